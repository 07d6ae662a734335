/*
 * Folds each character on its own with ICU's default simple folding.
 */
#include <unicode/uchar.h>

#include "text/case_fold.h"

void foldCharacters(std::u32string& characters) {
  for (char32_t& code : characters) {
    code = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(code), U_FOLD_CASE_DEFAULT));
  }
}
