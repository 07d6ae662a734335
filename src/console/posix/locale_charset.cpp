#include "console/posix/locale_charset.h"

#include <langinfo.h>

#include <cstring>
#include <cwchar>
#include <cwctype>

LocaleCharset::LocaleCharset() {
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

Charset::Glyph LocaleCharset::next(std::string_view text) const {
  std::mbstate_t state{};
  wchar_t wide = 0;
  const size_t length = std::mbrtowc(&wide, text.data(), text.size(), &state);
  // A byte that does not decode (in the C locale, every byte from 128 up), a sequence cut
  // short, and a zero byte are each one unprintable byte.
  if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2) || length == 0) {
    return {1, kUnprintable};
  }
  if (!std::iswprint(static_cast<wint_t>(wide))) return {length, kUnprintable};
  const int width = wcwidth(wide);
  return {length, width < 0 ? kUnprintable : width};
}
