// The text of a frame's line, without its colours: what the tests of frames compare.
#ifndef STANDINGS_TESTS_FRAME_TEXT_H_
#define STANDINGS_TESTS_FRAME_TEXT_H_

#include <string>

#include "text/frame.h"

inline std::string textOf(const ScreenLine& line) {
  std::string text;
  for (const Span& span : line.spans) text += span.text;
  return text;
}

#endif  // STANDINGS_TESTS_FRAME_TEXT_H_
