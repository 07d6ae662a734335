// Letters of any script made alike in either case, for finding a team by part of its name:
// Unicode's simple case folding ("Мозырь" and "МОЗЫРЬ" both become "мозырь", a final sigma
// a sigma, "ẞ" a "ß"), one character to one character. The letters' case comes from the
// platform's or a library's case mapping, never from a table of the program's own: ICU's
// u_foldCase where there is ICU (case_fold_posix.cpp), and on Windows the system's own
// linguistic upper and lower case of the invariant locale (LCMapStringEx), the lower case
// of the upper case (case_fold_win32.cpp), which folds the same letters alike. They differ only
// where Unicode's folding keeps apart what upper case joins: the dotless ı and the dotted İ of
// Turkish fold to i on Windows and stay themselves with ICU.
//
// A byte that does not begin a well-formed UTF-8 character (a legacy code page's letter)
// stays as it is; ASCII letters fold to lower case.
#ifndef STANDINGS_TEXT_CASE_FOLD_H_
#define STANDINGS_TEXT_CASE_FOLD_H_

#include <string>
#include <string_view>

std::string foldCase(std::string_view text);

// True when `text` holds `part` once both are folded; an empty `part` is in every text.
bool containsFolded(std::string_view text, std::string_view part);

// The platform's half (one file per OS): `characters` (Unicode scalar values, none ASCII)
// folded in place; the count may change only where the platform's mapping says so.
void foldCharacters(std::u32string& characters);

#endif  // STANDINGS_TEXT_CASE_FOLD_H_
