// Whole screens on a Windows output handle. On a console, colours are text attributes set
// between two writes, nothing is cleared, and run log texts are shown by
// the printable rule: of UTF-8, names measured in display columns, when the console was set
// to show UTF-8; otherwise of a single-byte code page. To a file or pipe only the screen's
// characters are written, in blocks (block_output.h). Either way lines end in CR LF, as a
// text-mode write on Windows ends them.
#ifndef STANDINGS_CONSOLE_WIN32_SCREEN_H_
#define STANDINGS_CONSOLE_WIN32_SCREEN_H_

#include <string>
#include <string_view>

#include "console/block_output.h"
#include "text/charset.h"

struct Win32ScreenMode {
  bool console = false;  // colours, and the printable rule for run log texts
  bool utf8 = false;     // the console shows UTF-8: names measured in its columns
};

class Win32Screen : public BlockOutput {
 public:
  // `handle` is a Windows HANDLE, which is a plain pointer; taken as one, so that this
  // header needs no <windows.h>.
  Win32Screen(void* handle, Win32ScreenMode mode)
      : BlockOutput(LineEnds::kCrLf), handle_(handle), mode_(mode) {}

  void write(std::string_view text) override;
  void setColour(Colour colour, std::string& pending) override;
  void clear(std::string& pending) override;
  bool showsColours() const override { return mode_.console; }
  // On a console, run log texts are shown by the character set it was set to show.
  const Charset* charset() const override;
  // True when the writes failed because the pipe's reader went away.
  bool readerWentAway() const { return failed() && readerGone_; }

 protected:
  bool handOver(std::string_view bytes) override;

 private:
  void writePending(std::string& pending);

  void* handle_;
  Win32ScreenMode mode_;
  bool readerGone_ = false;
};

#endif  // STANDINGS_CONSOLE_WIN32_SCREEN_H_
