// Texts from the contest inside HTML and SVG: UTF-8 whatever the run log held, escaped so
// that no name can open a tag or end an attribute.
#ifndef STANDINGS_EXPORT_MARKUP_TEXT_H_
#define STANDINGS_EXPORT_MARKUP_TEXT_H_

#include <string>
#include <string_view>

// `text` escaped for an element's content or a quoted attribute: & < > " ' as references.
// Every byte that does not begin a well-formed UTF-8 character, and every character that
// markup may not hold (controls other than tab and line ends, noncharacters), becomes
// U+FFFD.
void appendMarkupText(std::string& out, std::string_view text);

#endif  // STANDINGS_EXPORT_MARKUP_TEXT_H_
