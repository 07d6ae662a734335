#include "input/runlog_stream.h"

#include <gtest/gtest.h>

TEST(RunlogStream, Placeholder) { SUCCEED(); }
