#include <windows.h>

#include "text/case_fold.h"

namespace {

std::wstring utf16Of(const std::u32string& characters) {
  std::wstring text;
  text.reserve(characters.size());
  for (const char32_t code : characters) {
    if (code < 0x10000) {
      text.push_back(static_cast<wchar_t>(code));
    } else {
      const char32_t rest = code - 0x10000;
      text.push_back(static_cast<wchar_t>(0xD800 + (rest >> 10)));
      text.push_back(static_cast<wchar_t>(0xDC00 + (rest & 0x3FF)));
    }
  }
  return text;
}

std::u32string utf32Of(const std::wstring& text) {
  std::u32string characters;
  characters.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(text[i]);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        characters.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    characters.push_back(unit);
  }
  return characters;
}

// `text` mapped by the invariant locale's `flag` (LCMAP_UPPERCASE, LCMAP_LOWERCASE); as it
// was when the system cannot map it.
std::wstring mapped(const std::wstring& text, DWORD flag) {
  const int length = static_cast<int>(text.size());
  const int needed = LCMapStringEx(LOCALE_NAME_INVARIANT, flag, text.data(), length, nullptr, 0,
                                   nullptr, nullptr, 0);
  if (needed <= 0) return text;
  std::wstring out(static_cast<size_t>(needed), L'\0');
  const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, flag, text.data(), length, out.data(),
                                    needed, nullptr, nullptr, 0);
  if (written <= 0) return text;
  out.resize(static_cast<size_t>(written));
  return out;
}

}  // namespace

void foldCharacters(std::u32string& characters) {
  // The upper case first: it joins the letters that have two lower cases (σ and ς, s and ſ)
  // and the title case, then the lower case of that.
  // Linguistic: Unicode's case of every letter, where the default (the file system's) leaves
  // some out (the final sigma, the capital sharp s, the Kelvin sign).
  const std::wstring upper = mapped(utf16Of(characters), LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING);
  characters = utf32Of(mapped(upper, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING));
}
