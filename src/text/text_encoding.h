// What the run log's texts (the contest name, the team names, the verdicts) are written in,
// as far as their bytes tell: a console that has to be told which character set to show
// chooses by it. Run logs come in UTF-8 or in a legacy code page, never marked as such.
#ifndef STANDINGS_TEXT_TEXT_ENCODING_H_
#define STANDINGS_TEXT_TEXT_ENCODING_H_

#include <string_view>

#include "contest/contest.h"

enum class TextEncoding {
  kAscii,  // every text is ASCII, which every character set shows alike
  kUtf8,   // every text is well-formed UTF-8, and at least one is more than ASCII
  kOther,  // some text is not UTF-8: a legacy code page's bytes, or damage
};

// Looks at texts one at a time.
class TextEncodingSurvey {
 public:
  void add(std::string_view text);
  TextEncoding result() const;

 private:
  bool beyondAscii_ = false;
  bool notUtf8_ = false;
};

// The encoding of every text of the contest that the screen can show.
TextEncoding contestTextEncoding(const Contest& contest);

#endif  // STANDINGS_TEXT_TEXT_ENCODING_H_
