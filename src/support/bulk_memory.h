// Forwards to the bulk memory's present place until it moves here.
#include "state/bulk_memory.h"
