#include "console/win32/screen.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "console/win32/console_api.h"
#include "view/screen_stream.h"

namespace {

// Captures what a Win32Screen writes to an anonymous pipe, the way a redirected standard
// output receives it.
class PipeCapture {
 public:
  PipeCapture() { EXPECT_TRUE(CreatePipe(&readEnd_, &writeEnd_, nullptr, 1 << 16)); }
  ~PipeCapture() {
    if (readEnd_ != nullptr) CloseHandle(readEnd_);
    if (writeEnd_ != nullptr) CloseHandle(writeEnd_);
  }
  HANDLE writeEnd() const { return writeEnd_; }
  std::string takeAll() {
    CloseHandle(writeEnd_);
    writeEnd_ = nullptr;
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(readEnd_, buffer, static_cast<DWORD>(sizeof buffer), &count, nullptr) &&
           count > 0) {
      text.append(buffer, count);
    }
    return text;
  }
  void closeReadEnd() {
    CloseHandle(readEnd_);
    readEnd_ = nullptr;
  }

 private:
  HANDLE readEnd_ = nullptr;
  HANDLE writeEnd_ = nullptr;
};

TEST(Win32Screen, FileOrPipeGetsOnlyTheCharactersWithCrLfLineEnds) {
  PipeCapture capture;
  Win32Screen screen(capture.writeEnd(), Win32ScreenMode{});
  ScreenStream out(screen);
  clearScreen(out);
  out << width(4) << setGreen << "+" << setGrey << fromRunlog("x\x1bz\r") << newline;
  out << newline << setRed << "61 of " << 300 << newline;
  out.flush();
  EXPECT_EQ(capture.takeAll(), "   +x\x1bz\r\r\n\r\n61 of 300\r\n");
  EXPECT_EQ(screen.charset(), nullptr);
  EXPECT_FALSE(screen.showsColours());
}

// On a console the colour is a call between two writes: whatever the line holds so far must
// be written before it, or the colour would reach back over it. A pipe stands in for the
// console here, so only the order of the writes shows.
TEST(Win32Screen, ConsoleWritesThePendingTextBeforeEachColourAndClear) {
  PipeCapture capture;
  Win32Screen screen(capture.writeEnd(), Win32ScreenMode{true, false});
  std::string pending = "Team";
  screen.setColour(Colour::kYellow, pending);
  EXPECT_EQ(pending, "");
  pending = "x\n";
  screen.clear(pending);
  EXPECT_EQ(pending, "");
  screen.setColour(Colour::kGrey, pending);  // nothing pending: nothing written
  EXPECT_EQ(capture.takeAll(), "Teamx\r\n");
  EXPECT_NE(screen.charset(), nullptr);
  EXPECT_TRUE(screen.showsColours());
}

TEST(Win32Screen, Utf8CodePageMeasuresDisplayColumns) {
  const std::string wide = "\xe6\x9d\xb1\xe4\xba\xac";  // 東京
  EXPECT_EQ(shownColumns(*Win32Screen(nullptr, Win32ScreenMode{true, true}).charset(), wide), 4u);
  EXPECT_EQ(shownColumns(*Win32Screen(nullptr, Win32ScreenMode{true, false}).charset(), wide), 6u);
}

TEST(Win32Screen, AWriteErrorFailsTheScreenForGood) {
  PipeCapture capture;
  capture.closeReadEnd();
  Win32Screen screen(capture.writeEnd(), Win32ScreenMode{});
  EXPECT_FALSE(screen.failed());
  screen.write("line\n");
  screen.flush();
  EXPECT_TRUE(screen.failed());
}

TEST(Win32Screen, APipeIsNotAConsole) {
  PipeCapture capture;
  EXPECT_FALSE(systemConsole().isConsole(capture.writeEnd()));
}

}  // namespace
