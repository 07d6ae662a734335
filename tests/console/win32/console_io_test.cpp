/*
 * Checks Win32ConsoleIo against FakeWin32Console, which records calls, drawn cell blocks and
 * buffer contents. Each frame must be drawn in one write of cells whose text and colours match the
 * ANSI frame a terminal would get for the same window. Wide names must line up by columns, and
 * start() and finish() must switch and restore the code page, input mode and screen buffer in a
 * fixed order. Other tests cover restoring from another thread, resizes, having no buffer of its
 * own, one-screen and file output, and a failed draw that ends the key loop. Each test calls
 * start() before use; finish() restores once.
 */
#include "console/win32/console_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/key_loop.h"
#include "app/run_cursor.h"
#include "contest_builder.h"
#include "fake_console.h"
#include "console/ansi_frame.h"

namespace {

// The console sets ENHANCED_KEY on keys from the grey navigation block, so the faked arrows, End
// and Page Down carry it as real presses do.
constexpr DWORD kGrey = ENHANCED_KEY;
const std::string kKyiv = "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2";  // Київ
const std::string kTokyo = "\xe6\x9d\xb1\xe4\xba\xac";         // 東京

// Passes everything on to the console under test, and keeps each frame the replay gave it:
// the frame a terminal would have been given for the same window.
class FrameRecorder : public ConsoleIo {
 public:
  // Every member only forwards to the wrapped console except showFrame, which also keeps a copy of
  // the frame and its window.
  explicit FrameRecorder(ConsoleIo& console) : console_(console) {}
  bool fullScreen() const override { return console_.fullScreen(); }
  bool interactive() const override { return console_.interactive(); }
  ScreenSink& screen() override { return console_.screen(); }
  const Charset& charset() const override { return console_.charset(); }
  Window window() const override { return console_.window(); }
  void showFrame(const std::vector<ScreenLine>& frame, Window window) override {
    frames.push_back(frame);
    windows.push_back(window);
    console_.showFrame(frame, window);
  }
  ConsoleEvent nextEvent(int timeoutMs) override { return console_.nextEvent(timeoutMs); }
  bool failed() const override { return console_.failed(); }
  void finish() override { console_.finish(); }

  std::vector<std::vector<ScreenLine>> frames;
  std::vector<Window> windows;

 private:
  ConsoleIo& console_;
};

// Thirty teams, among them a Cyrillic and a Japanese name, on three problems.
std::unique_ptr<ReplayedContest> namesContest() {
  // Teams 1 to 28 have plain ASCII names; 29 and 30 carry the Cyrillic and the Japanese name.
  std::vector<TeamSpec> teams;
  for (int32_t id = 1; id <= 28; ++id) {
    teams.push_back({id, "Team " + std::to_string(100 + id)});
  }
  teams.push_back({29, kKyiv + " Polytechnic"});
  teams.push_back({30, kTokyo + " Tech"});
  auto state = std::make_unique<ReplayedContest>(buildContest(teams, 3,
                            {{60, "WA", 29, 0},
                             {120, "OK", 29, 0},
                             {180, "OK", 30, 1},
                             {240, "WA", 3, 2},
                             {300, "OK", 30, 2},
                             {360, "OK", 5, 0}},
                            18000, "Practice"));
  state->engine.at(0);
  return state;
}

// The text of a frame as a terminal shows it: its ANSI bytes without colours, every control
// sequence taken out (the cursor, the erases, the attributes that show without colours), a
// line a row.
std::vector<std::string> terminalRows(const std::vector<ScreenLine>& frame, Window window) {
  std::string bytes = ansiFrame(frame, window, false);
  // Each "\x1b[" sequence runs to its final byte in '@'..'~' and is erased with it. The next
  // search starts at the same place, because the erase moved the rest of the text there. For
  // example, "\x1b[92m+" loses five bytes and keeps "+".
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at)) {
    size_t end = at + 2;
    while (end < bytes.size() && (bytes[end] < '@' || bytes[end] > '~')) ++end;
    bytes.erase(at, end + 1 - at);
  }
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos;
       start = end + 2, end = bytes.find("\r\n", start)) {
    rows.push_back(bytes.substr(start, end - start));
  }
  rows.push_back(bytes.substr(start));
  // For an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row
  // is erased. Like cellRows, trailing empty rows are then dropped.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string frameColours(const ScreenLine& line, size_t columns) {
  // This lays out the line the way the console draws it, so colours can be compared cell by cell
  // with what was written.
  std::vector<CHAR_INFO> cells = lineCells(line, columns, CellText(true, 437));
  return FakeWin32Console::colours(cells.data(), cells.size());
}

std::vector<std::string> cellRows(const std::vector<CHAR_INFO>& cells, COORD size) {
  std::vector<std::string> rows;
  for (SHORT row = 0; row < size.Y; ++row) {
    // Cells are in row order, size.X to a row.
    rows.push_back(FakeWin32Console::text(&cells[static_cast<size_t>(row * size.X)],
                                          static_cast<size_t>(size.X)));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The keys of a session at the console: each batch comes after a wait, so each is a frame.
void pressSessionKeys(FakeWin32Console& console) {
  // 'M' comes as a typed character with Shift; the rest are virtual keys, and Ctrl+End also
  // carries LEFT_CTRL_PRESSED. Esc ends runKeyLoop, so it draws no frame of its own.
  console.pressLater('M', 'M', SHIFT_PRESSED);
  console.pressLater(VK_RIGHT, 0, kGrey);
  console.pressLater(VK_END, 0, kGrey);
  console.pressLater(VK_DOWN, 0, kGrey);
  console.pressLater(VK_NEXT, 0, kGrey);
  console.pressLater(VK_END, 0, kGrey | LEFT_CTRL_PRESSED);
  console.pressLater(VK_LEFT, 0, kGrey);
  console.pressLater(VK_ESCAPE, 27);
}

TEST(Win32ConsoleIo, EveryFrameIsTheTerminalsFrameInCells) {
  auto state = namesContest();
  FakeWin32Console console(70, 20);
  pressSessionKeys(console);
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, contestTextEncoding(state->contest));
  io.start();
  ASSERT_TRUE(io.fullScreen());
  ASSERT_TRUE(io.interactive());
  FrameRecorder recorder(io);
  RunCursor cursor(state->contest, state->engine);
  runKeyLoop(state->contest, cursor, recorder);

  // The first frame and one for each key before Esc.
  ASSERT_EQ(recorder.frames.size(), 8u);
  // Equal counts mean every frame the loop showed reached the console as a draw, and nothing else
  // was drawn.
  ASSERT_EQ(console.drawn.size(), recorder.frames.size());
  for (size_t i = 0; i < recorder.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const std::vector<ScreenLine>& frame = recorder.frames[i];
    const Window window = recorder.windows[i];
    EXPECT_EQ(window.rows, 20u);
    EXPECT_EQ(window.columns, 70u);
    // Drawn at once: the whole window in one write.
    ASSERT_EQ(console.drawnSizes[i].X, 70);
    ASSERT_EQ(console.drawnSizes[i].Y, 20);
    EXPECT_EQ(cellRows(console.drawn[i], console.drawnSizes[i]), terminalRows(frame, window));
    for (size_t row = 0; row < frame.size(); ++row) {
      // Each frame row is 70 cells wide, so row r starts at cell r * 70.
      EXPECT_EQ(FakeWin32Console::colours(&console.drawn[i][row * 70], 70),
                frameColours(frame[row], 70))
          << "row " << row;
    }
  }
  // On the table's last page the footer still ends the window.
  const std::vector<std::string> last = cellRows(console.drawn.back(), console.drawnSizes.back());
  ASSERT_EQ(last.size(), 20u);
  EXPECT_EQ(last.back(), "                                                   Author: Velmorandis");
  // After End, the down arrow scrolled the leader out of the window.
  EXPECT_EQ(cellRows(console.drawn[4], console.drawnSizes[4])[6].substr(0, 12), "  2 Team 105");
}

TEST(Win32ConsoleIo, UnicodeNamesLineUpInCells) {
  auto state = namesContest();
  // Tall enough for every row: the names all show.
  FakeWin32Console console(70, 40);
  console.pressLater(VK_END, 0, kGrey);
  console.pressLater(VK_ESCAPE, 27);
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, contestTextEncoding(state->contest));
  io.start();
  RunCursor cursor(state->contest, state->engine);
  runKeyLoop(state->contest, cursor, io);
  const HANDLE own = console.ownBuffer();
  size_t teamRows = 0;
  size_t kyivRow = 0;
  size_t tokyoRow = 0;
  // Rows 6 to 35 are the 30 team rows. The row that holds each Unicode name is found by searching.
  for (size_t row = 6; row < 36; ++row) {
    const std::string text = console.rowText(own, row);
    if (text.find(kKyiv) != std::string::npos) kyivRow = row;
    if (text.find(kTokyo) != std::string::npos) tokyoRow = row;
    const auto& cells = console.buffers.at(own).cells;
    // The penalty's last digit in the same column in every row, then at most a move mark.
    EXPECT_NE(cells[row * 70 + 49].Char.UnicodeChar, L' ') << text;
    EXPECT_EQ(cells[row * 70 + 50].Char.UnicodeChar, L' ') << text;
    ++teamRows;
  }
  EXPECT_EQ(teamRows, 30u);
  // The four-byte and two-cell names still end their rows in the same columns as ASCII names do.
  EXPECT_EQ(console.rowText(own, tokyoRow),
            "  1 " + kTokyo + " Tech                 .   +   +    2     8");
  EXPECT_EQ(console.rowText(own, kyivRow),
            "  3 " + kKyiv + " Polytechnic         +1   .   .    1    22 \xe2\x96\xbc" "2");
}

TEST(Win32ConsoleIo, TheWayOutGivesEverythingBackAndLeavesTheLastView) {
  auto state = namesContest();
  // Code page 866 and the white-on-blue attribute are the state that finish() must give back or
  // replace.
  FakeWin32Console console(70, 20, 866);
  console.buffers.at(FakeWin32Console::output()).cursor = {0, 2};   // below a prompt
  console.buffers.at(FakeWin32Console::output()).attribute = 0x1F;  // white on blue
  const DWORD originalMode = console.inputModeNow;
  console.pressLater(VK_END, 0, kGrey);
  // Esc and M come in one batch, so M is still queued when the loop stops on Esc; finish() must
  // flush it.
  console.later.push_back({FakeWin32Console::keyRecord(VK_ESCAPE, 27),
                           FakeWin32Console::keyRecord('M', 'M', SHIFT_PRESSED)});
  {
    Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                      ConsoleUse::kReplay, contestTextEncoding(state->contest));
    io.start();
    EXPECT_EQ(console.codePage, static_cast<UINT>(CP_UTF8));
    EXPECT_EQ(console.active, console.ownBuffer());
    EXPECT_FALSE(console.buffers.at(console.ownBuffer()).cursorVisible);
    // While the replay runs, the input mode is whatever keyInputMode derives from the original;
    // finish() must put the original back.
    EXPECT_EQ(console.inputModeNow, keyInputMode(originalMode));
    FrameRecorder recorder(io);
    RunCursor cursor(state->contest, state->engine);
    runKeyLoop(state->contest, cursor, recorder);
    io.finish();

    EXPECT_EQ(console.active, FakeWin32Console::output());
    EXPECT_EQ(console.codePage, 866u);
    EXPECT_EQ(console.inputModeNow, originalMode);
    EXPECT_TRUE(console.records.empty()) << "the M typed after Esc stays for nobody";
    // The output buffer ends with attribute 7 rather than the white on blue it had before start().
    EXPECT_EQ(console.buffers.at(FakeWin32Console::output()).attribute, 7);
    // The last frame, line by line, from the cursor on, in its colours; the cursor below.
    const std::vector<ScreenLine>& last = recorder.frames.back();
    const std::vector<std::string> rows = terminalRows(last, Window{20, 70});
    // Twenty lines and their line ends from row 2 of 20: the console scrolled by three, and
    // the first line went with the prompt's two.
    ASSERT_EQ(rows.size(), 20u);
    for (size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(console.rowText(FakeWin32Console::output(), i - 1), rows[i]) << "line " << i;
      EXPECT_EQ(console.rowColours(FakeWin32Console::output(), i - 1), frameColours(last[i], 70))
          << "line " << i;
    }
    EXPECT_EQ(console.buffers.at(FakeWin32Console::output()).cursor.X, 0);
    EXPECT_EQ(console.buffers.at(FakeWin32Console::output()).cursor.Y, 19);

    // Once only.
    const size_t calls = console.calls.size();
    io.finish();
    EXPECT_EQ(console.calls.size(), calls);
  }
  EXPECT_TRUE(console.buffers.at(console.ownBuffer()).closed);
  const std::vector<std::string> expectedOrder = {
      "setOutputCodePage(65001)",   "createScreenBuffer",
      "setActiveScreenBuffer(own)", "setActiveScreenBuffer(output)",
      "setOutputCodePage(866)",     "flushInput",
      "closeScreenBuffer"};
  // Cell writes are left out because their number depends on the frames; the remaining calls must
  // come in exactly this order.
  std::vector<std::string> order;
  for (const std::string& call : console.calls) {
    if (call != "writeCells") order.push_back(call);
  }
  EXPECT_EQ(order, expectedOrder);
}

TEST(Win32ConsoleIo, CtrlCFromAnotherThreadRestoresAndNothingIsDrawnAfter) {
  auto state = namesContest();
  FakeWin32Console console(70, 20, 437);
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, TextEncoding::kUtf8);
  io.start();
  ScreenLine line;
  line.spans = {{Colour::kGreen, "Practice"}};
  line.columns = 8;
  io.showFrame({line}, io.window());
  // restoreNow() runs on another thread, as a Ctrl+C handler would. It must switch back to the
  // output buffer, restore the code page, and copy the last frame there in its colours.
  std::thread control([&io] { io.restoreNow(); });
  control.join();
  EXPECT_EQ(console.active, FakeWin32Console::output());
  EXPECT_EQ(console.codePage, 437u);
  EXPECT_EQ(console.rowText(FakeWin32Console::output(), 0), "Practice");
  EXPECT_EQ(console.rowColours(FakeWin32Console::output(), 0).substr(0, 9), "gggggggg.");
  EXPECT_EQ(console.buffers.at(FakeWin32Console::output()).attribute, 7);
  const size_t draws = console.drawn.size();
  // After the restore, showFrame draws nothing and finish() adds no second copy of the view.
  io.showFrame({line}, io.window());
  io.finish();
  EXPECT_EQ(console.drawn.size(), draws);
  EXPECT_EQ(console.rowText(FakeWin32Console::output(), 1), "") << "the last view once only";
}

struct CodePageCase {
  const char* what;
  TextEncoding texts;
  UINT found;
  bool setsUtf8;
};

TEST(Win32ConsoleIo, TheCodePageBecomesUtf8ForUtf8TextsOnly) {
  // The code page changes only for UTF-8 texts on a console not already at CP_UTF8, and then it is
  // set once and restored once. charset().utf8() follows the texts alone, so legacy texts under a
  // UTF-8 console still get a non-UTF-8 charset.
  const CodePageCase cases[] = {
      {"ascii texts", TextEncoding::kAscii, 437, false},
      {"utf-8 texts", TextEncoding::kUtf8, 437, true},
      {"utf-8 texts, utf-8 already", TextEncoding::kUtf8, CP_UTF8, false},
      {"legacy texts", TextEncoding::kOther, 1251, false},
      {"legacy texts under utf-8", TextEncoding::kOther, CP_UTF8, false},
  };
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeWin32Console console(80, 24, c.found);
    Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                      ConsoleUse::kReplay, c.texts);
    io.start();
    EXPECT_EQ(console.codePage, c.setsUtf8 ? CP_UTF8 : c.found);
    EXPECT_EQ(io.charset().utf8(), c.texts == TextEncoding::kUtf8);
    io.finish();
    EXPECT_EQ(console.codePage, c.found);
    int changes = 0;
    for (const std::string& call : console.calls) {
      // rfind with position 0 matches only at the start, so this counts calls whose names begin
      // with setOutputCodePage.
      changes += call.rfind("setOutputCodePage", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(changes, c.setsUtf8 ? 2 : 0);
  }
}

TEST(Win32ConsoleIo, ASizeChangeDrawsAFrameForTheNewWindow) {
  auto state = namesContest();
  FakeWin32Console console(70, 20);
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, TextEncoding::kUtf8);
  io.start();
  // The resize is queued before Esc, so the loop draws a second frame at 60 by 15. The footer on
  // its last row is cut to 60 columns.
  console.resizeLater(60, 15);
  console.pressLater(VK_ESCAPE, 27);
  RunCursor cursor(state->contest, state->engine);
  runKeyLoop(state->contest, cursor, io);
  ASSERT_GE(console.drawn.size(), 2u);
  EXPECT_EQ(console.drawnSizes[0].X, 70);
  EXPECT_EQ(console.drawnSizes[1].X, 60);
  EXPECT_EQ(console.drawnSizes[1].Y, 15);
  EXPECT_EQ(console.rowText(console.ownBuffer(), 14),
            "                                                   Author: V");
}

TEST(Win32ConsoleIo, WithoutAScreenBufferOfItsOwnWholeScreensAreWritten) {
  FakeWin32Console console(80, 24);
  // Without a buffer of its own, the console cannot show full-screen frames, yet keys are still
  // read, and the original buffer stays active.
  console.canCreateBuffers = false;
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, TextEncoding::kAscii);
  io.start();
  EXPECT_FALSE(io.fullScreen());
  EXPECT_TRUE(io.interactive());
  io.finish();
  EXPECT_EQ(console.active, FakeWin32Console::output());
}

TEST(Win32ConsoleIo, OneScreenTakesNoKeysAndNoScreenBufferButShowsUtf8) {
  FakeWin32Console console(80, 24, 437);
  const DWORD originalMode = console.inputModeNow;
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kOneScreen, TextEncoding::kUtf8);
  io.start();
  EXPECT_FALSE(io.fullScreen());
  EXPECT_FALSE(io.interactive());
  EXPECT_EQ(console.codePage, static_cast<UINT>(CP_UTF8));
  EXPECT_EQ(console.inputModeNow, originalMode);
  io.finish();
  EXPECT_EQ(console.codePage, 437u);
  EXPECT_EQ(console.buffers.size(), 1u);
}

TEST(Win32ConsoleIo, OutputToAFileChangesNothingInTheConsole) {
  FakeWin32Console console(80, 24, 437);
  const DWORD originalMode = console.inputModeNow;
  // When the output handle is a file, the code page is never set to UTF-8 and no buffer is made.
  // The charset is not UTF-8 even for UTF-8 texts.
  Win32ConsoleIo io(console, FakeWin32Console::file(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, TextEncoding::kUtf8);
  io.start();
  EXPECT_FALSE(io.fullScreen());
  EXPECT_TRUE(io.interactive());
  EXPECT_EQ(console.codePage, 437u);
  EXPECT_FALSE(io.charset().utf8());
  io.finish();
  EXPECT_EQ(console.inputModeNow, originalMode);
  EXPECT_EQ(console.buffers.size(), 1u);
  for (const std::string& call : console.calls) EXPECT_NE(call, "setOutputCodePage(65001)");
}

TEST(Win32ConsoleIo, AFailedDrawEndsTheReplay) {
  auto state = namesContest();
  FakeWin32Console console(70, 20);
  // failWrites makes cell writes fail, so the first frame's draw fails, and the loop stops before
  // reading the queued M.
  console.failWrites = true;
  console.pressLater('M', 'M', SHIFT_PRESSED);
  Win32ConsoleIo io(console, FakeWin32Console::output(), FakeWin32Console::input(),
                    ConsoleUse::kReplay, TextEncoding::kAscii);
  io.start();
  RunCursor cursor(state->contest, state->engine);
  runKeyLoop(state->contest, cursor, io);
  EXPECT_TRUE(io.failed());
  EXPECT_EQ(state->engine.standings().cursor, 0) << "no key was taken after the failure";
}

}  // namespace
