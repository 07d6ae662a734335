// The character set of the user's locale (LC_CTYPE), as the C library decodes, classifies and
// measures it: what a terminal in that locale shows. The locale must have been set from the
// environment first.
#ifndef STANDINGS_CONSOLE_POSIX_LOCALE_CHARSET_H_
#define STANDINGS_CONSOLE_POSIX_LOCALE_CHARSET_H_

#include "text/charset.h"

class LocaleCharset : public Charset {
 public:
  LocaleCharset();
  Glyph next(std::string_view text) const override;
  bool utf8() const override { return utf8_; }

 private:
  bool utf8_;
};

#endif  // STANDINGS_CONSOLE_POSIX_LOCALE_CHARSET_H_
