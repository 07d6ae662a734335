/*
 * Maps keys to commands through one table, kKeyRows, whose rows also hold the words of the key
 * help, so that a binding and its help are written together. commandForKey searches that table,
 * and keyHelpLines builds each cursor's help from it once. applyCommand turns a command into
 * changes to the cursor and the ViewState and returns a Reaction that tells the caller whether to
 * recompute, redraw or quit. followsAfter, scrollsByHand and clampOffset let the caller keep the
 * view in line after each command.
 */
#include "app/keys.h"

#include <algorithm>
#include <array>

#include "app/board_cursor.h"

namespace {

// One key bound to one command. A row with fewer than three bindings has its other places
// value-initialised, so their command is Command::kNone, the enum's zero, and commandForKey skips
// them.
struct Binding {
  Key key;
  Command command;
};

// Where a row of keys is told: in the help of both cursors, or of the replay alone (in a
// ceremony its keys do nothing).
enum class Listed { kBoth, kReplayOnly };

// A row of the key help: the keys as it names them, what they do, and what each of them asks
// for. Each key is bound once in the whole table.
struct KeyRow {
  std::string_view keys;
  std::string_view replay;    // the words in a replay's help
  std::string_view ceremony;  // in a ceremony's, where they differ; empty: the replay's
  Listed listed;
  std::array<Binding, 3> bindings;  // unused places: Command::kNone
};

using C = Command;
using N = KeyName;

constexpr Key named(KeyName name) { return Key::named(name); }
constexpr Key typed(char32_t character) { return Key::typed(character); }

// The order of the rows is the order of the help lines. commandForKey returns the first binding
// that matches.
constexpr KeyRow kKeyRows[] = {
    {"Right, M", "apply the next submission", "reveal the next result", Listed::kBoth,
     {{{named(N::kRight), C::kStepForward}, {typed('M'), C::kStepForward}}}},
    {"Left, K", "take the last applied submission back", "take the last result back",
     Listed::kBoth, {{{named(N::kLeft), C::kStepBack}, {typed('K'), C::kStepBack}}}},
    {"Ctrl+Right, Left", "a contest minute on, back (Shift too)", "", Listed::kReplayOnly,
     {{{named(N::kCtrlRight), C::kMinuteForward}, {named(N::kCtrlLeft), C::kMinuteBack}}}},
    {"Home, End", "the start, the end", "the frozen board, every result out", Listed::kBoth,
     {{{named(N::kHome), C::kToStart}, {named(N::kEnd), C::kToEnd}}}},
    {"Up, Down", "scroll the table by a row", "", Listed::kBoth,
     {{{named(N::kUp), C::kRowUp}, {named(N::kDown), C::kRowDown}}}},
    {"Page Up, Down", "scroll the table by a page", "", Listed::kBoth,
     {{{named(N::kPageUp), C::kPageUp}, {named(N::kPageDown), C::kPageDown}}}},
    {"Ctrl+Home, End", "the first, the last page", "", Listed::kBoth,
     {{{named(N::kCtrlHome), C::kFirstPage}, {named(N::kCtrlEnd), C::kLastPage}}}},
    {"<, >", "problem columns left, right", "", Listed::kBoth,
     {{{typed('<'), C::kColumnLeft}, {typed('>'), C::kColumnRight}}}},
    {"Shift+Page Up, Dn", "problem columns by a page", "", Listed::kBoth,
     {{{named(N::kShiftPageUp), C::kColumnPageLeft},
       {named(N::kShiftPageDown), C::kColumnPageRight}}}},
    {"Space", "play, pause; + and - faster, slower", "", Listed::kBoth,
     {{{typed(' '), C::kPlay}, {typed('+'), C::kFaster}, {typed('-'), C::kSlower}}}},
    {"g", "the next board: all teams, each group", "", Listed::kReplayOnly,
     {{{typed('g'), C::kNextBoard}}}},
    {"p", "possible final ranks, or not", "", Listed::kBoth,
     {{{typed('p'), C::kPossibleRanks}}}},
    {"/, n, N", "find a team; the next, the previous", "", Listed::kBoth,
     {{{typed('/'), C::kFind}, {typed('n'), C::kFindNext}, {typed('N'), C::kFindPrevious}}}},
    {"?, F1", "this help", "", Listed::kBoth,
     {{{typed('?'), C::kHelp}, {named(N::kF1), C::kHelp}}}},
    {"q, Esc", "end; the last view stays", "", Listed::kBoth,
     {{{typed('q'), C::kQuitInView}, {named(N::kEscape), C::kQuit}}}},
};

// The column the words of a help line start at.
constexpr size_t kWordsColumn = 19;

// Builds one cursor's help: the title and a blank line, then a line for each row listed for that
// cursor, then a blank line and the closing hint. A ceremony uses a row's ceremony words when they
// are not empty, and the replay's words otherwise.
std::vector<std::string> helpLines(KeyHelp which) {
  const bool ceremony = which == KeyHelp::kCeremony;
  std::vector<std::string> lines{ceremony ? "Keys of the ceremony" : "Keys", ""};
  for (const KeyRow& row : kKeyRows) {
    if (ceremony && row.listed == Listed::kReplayOnly) continue;
    std::string line(row.keys);
    // Pads the keys to kWordsColumn, or adds two spaces when they are longer. For example,
    // "Shift+Page Up, Dn" has 17 characters, so max(19, 19) puts its words at column 19, the same
    // column as the shorter rows.
    line.resize(std::max(kWordsColumn, line.size() + 2), ' ');
    line.append(ceremony && !row.ceremony.empty() ? row.ceremony : row.replay);
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  lines.emplace_back("Any key closes this help.");
  return lines;
}

// The pace of play: from x1/4 to x16, each step doubling it.
constexpr int kSlowest = -2;
// view.speed is a power of two, clamped by applyCommand to the range [kSlowest, kFastest].
// playHint shows -2 as x1/4 and 4 as x16.
constexpr int kFastest = 4;

// The largest row offset that still fills the window. With 30 teams and 12 rows it is 18, which
// shows rows 18 to 29. When every team fits it is 0, which also keeps the unsigned subtraction
// from wrapping.
size_t lastOffset(const ViewLimits& limits) {
  return limits.teams > limits.pageRows ? limits.teams - limits.pageRows : 0;
}

// Sets the row offset, held at or below lastOffset, and asks for a redraw even when the offset
// does not change. When the table is not cut to a window, nothing changes and the reaction is
// empty.
Reaction scroll(ViewState& view, const ViewLimits& limits, size_t to) {
  Reaction reaction;
  if (!limits.scrolls) return reaction;
  view.offset = std::min(to, lastOffset(limits));
  reaction.redraw = true;
  return reaction;
}

// Does for the problem columns what scroll does for the rows, with lastFirstProblem as the
// ceiling.
Reaction scrollColumns(ViewState& view, const ViewLimits& limits, size_t to) {
  Reaction reaction;
  if (!limits.scrolls) return reaction;
  view.firstProblem = std::min(to, limits.lastFirstProblem);
  reaction.redraw = true;
  return reaction;
}

// Play starts only where keys come from a person (limits.plays) and the cursor says it can go on
// from the view. Otherwise the reaction is empty and Space does nothing.
Reaction startPlay(BoardCursor& cursor, ViewState& view, const ViewLimits& limits) {
  Reaction reaction;
  if (!limits.plays || !cursor.readyToPlay(view)) return reaction;
  view.playing = true;
  reaction.redraw = true;
  return reaction;
}

}  // namespace

// Scans every row's bindings in table order. Places holding kNone are skipped, so an unused place
// can never match a key.
Command commandForKey(const Key& key) {
  for (const KeyRow& row : kKeyRows) {
    for (const Binding& binding : row.bindings) {
      if (binding.command != Command::kNone && binding.key == key) return binding.command;
    }
  }
  return Command::kNone;
}

// Each help text is built on first use as a function-local static, and later calls return that
// same vector, so the reference stays valid.
const std::vector<std::string>& keyHelpLines(KeyHelp which) {
  static const std::vector<std::string> kReplay = helpLines(KeyHelp::kReplay);
  static const std::vector<std::string> kCeremony = helpLines(KeyHelp::kCeremony);
  return which == KeyHelp::kCeremony ? kCeremony : kReplay;
}

// This text is written out by hand rather than built from kKeyRows, so a change to the table has
// to be made here as well.
std::string_view keysUsageText() {
  // Longer words than the help's, for a reader with time; in the order of the table.
  static constexpr std::string_view kUsage =
      "  Right arrow, M     apply the next submission\n"
      "  Left arrow, K      take the last applied submission back\n"
      "  Ctrl+Right         on to the minute of the next submission: apply it and the ones\n"
      "                     after it in that minute (Shift+Right too)\n"
      "  Ctrl+Left          back to the start of the minute of the last applied submission:\n"
      "                     take it back and the ones before it in that minute (Shift+Left too)\n"
      "  Home, End          the start (nothing applied), the end (everything applied)\n"
      "  Up, Down           scroll the table by a row\n"
      "  Page Up, Page Down scroll the table by a page\n"
      "  Ctrl+Home, Ctrl+End  the first, the last page of the table\n"
      "  <, >               scroll the problem columns by one, when they do not all fit\n"
      "  Shift+Page Up, Shift+Page Down  scroll the problem columns by a page\n"
      "  Space              play: a contest minute every 250 ms; any key stops it\n"
      "  +, -               while playing: twice as fast, half as fast\n"
      "  g                  the next board: all teams, then each group of the contest that\n"
      "                     has teams, by name, its teams ranked among themselves (as\n"
      "                     --group shows one)\n"
      "  p                  show or hide each team's best and worst possible final rank, were\n"
      "                     every result not yet known to come out either way; the footer\n"
      "                     tells the team found in words, and the medals it can still win\n"
      "  /                  find a team by part of its name (letters of any script in\n"
      "                     either case); the view then follows it. Enter keeps it, Esc\n"
      "                     goes back, Enter on no text lets it go; scrolling stops the\n"
      "                     following\n"
      "  n, N               the next, the previous team whose name holds the text found\n"
      "  ?, F1              show the keys over the board until the next key\n"
      "  Esc, q             end; the last view stays on the screen\n";
  return kUsage;
}

// Works in three stages. An open help takes the key and only closes. Play is paused by every
// command except faster and slower. Then the command acts, and the redraw owed to the pause is
// merged into what it returns.
Reaction applyCommand(Command command, BoardCursor& cursor, ViewState& view,
                      const ViewLimits& limits) {
  Reaction reaction;
  // Even Esc only closes the help; it takes a second key to quit.
  if (view.help) {
    view.help = false;
    reaction.redraw = true;
    return reaction;
  }
  // The keys + and - change the pace only during play. When play is stopped they reach the switch
  // and do nothing.
  if (view.playing) {
    if (command == Command::kFaster || command == Command::kSlower) {
      // For example, at speed 3 (x8) a + gives 4 (x16), and another + stays at 4.
      view.speed =
          std::clamp(view.speed + (command == Command::kFaster ? 1 : -1), kSlowest, kFastest);
      reaction.redraw = true;
      return reaction;
    }
    // Any other key stops play first. Space and an unbound key end there, while a real command,
    // such as Left, goes on to act.
    view.playing = false;
    reaction.redraw = true;
    // Space pauses; it does not start play again at once.
    if (command == Command::kPlay || command == Command::kNone) return reaction;
  }

  // moved holds what the command itself did, and reaction keeps the redraw from a paused play. The
  // two are joined at the end.
  Reaction moved;
  switch (command) {
    case Command::kQuit:
      moved.quit = true;
      break;
    case Command::kStepForward:
    case Command::kStepBack:
    case Command::kToStart:
    case Command::kToEnd:
    case Command::kMinuteForward:
    case Command::kMinuteBack:
    case Command::kNextBoard:
      // The cursor reports whether it was set. Being set, even to the place it already stood,
      // means the standings must be recomputed.
      moved.recompute = cursor.move(command);
      break;
    case Command::kRowUp:
      // At offset 0 this stays at 0, so the unsigned offset does not wrap.
      moved = scroll(view, limits, view.offset > 0 ? view.offset - 1 : 0);
      break;
    case Command::kRowDown:
      moved = scroll(view, limits, view.offset + 1);
      break;
    case Command::kPageUp:
      // Subtracting at most the offset itself keeps the result from going below zero: at offset 5
      // with 12 rows it goes to 0. A window that reports 0 rows still moves by 1.
      moved = scroll(view, limits,
                     view.offset - std::min(view.offset, std::max<size_t>(limits.pageRows, 1)));
      break;
    case Command::kPageDown:
      // This may go past the last page; scroll clamps it to lastOffset.
      moved = scroll(view, limits, view.offset + std::max<size_t>(limits.pageRows, 1));
      break;
    case Command::kFirstPage:
      moved = scroll(view, limits, 0);
      break;
    case Command::kLastPage:
      moved = scroll(view, limits, lastOffset(limits));
      break;
    case Command::kPlay:
      moved = startPlay(cursor, view, limits);
      break;
    case Command::kQuitInView:
      // q quits only in the full-screen view. On a file or pipe only Esc (kQuit) ends.
      moved.quit = limits.scrolls;
      break;
    case Command::kHelp:
      // The help box exists only in the full-screen view; elsewhere this key changes nothing.
      view.help = limits.scrolls;
      moved.redraw = limits.scrolls;
      break;
    case Command::kPossibleRanks:
      // Files and pipes keep their layout: no column to show them in.
      if (limits.scrolls) view.possibleRanks = !view.possibleRanks;
      moved.redraw = limits.scrolls;
      break;
    case Command::kColumnLeft:
      moved = scrollColumns(view, limits, view.firstProblem > 0 ? view.firstProblem - 1 : 0);
      break;
    case Command::kColumnRight:
      moved = scrollColumns(view, limits, view.firstProblem + 1);
      break;
    case Command::kColumnPageLeft:
      // Uses the same guard as Page Up: at firstProblem 2 with 5 columns per page it goes to 0.
      moved = scrollColumns(view, limits,
                            view.firstProblem - std::min(view.firstProblem,
                                                         std::max<size_t>(limits.pageProblems, 1)));
      break;
    case Command::kColumnPageRight:
      moved =
          scrollColumns(view, limits, view.firstProblem + std::max<size_t>(limits.pageProblems, 1));
      break;
    // These leave moved empty, so the result carries only a redraw, and only when play was
    // stopped.
    case Command::kNone:
    case Command::kFaster:
    case Command::kSlower:
    // The loop finds; here they only stop play, as any key does.
    case Command::kFind:
    case Command::kFindNext:
    case Command::kFindPrevious:
      break;
  }
  moved.redraw = moved.redraw || reaction.redraw;
  return moved;
}

// A recompute always starts following again. A scroll by hand that asked for a redraw ends
// following; one that did nothing, as on a file, leaves it as it was. Any other command, including
// the column scrolls, keeps following as it was.
bool followsAfter(Command command, const Reaction& reaction, bool following) {
  if (reaction.recompute) return true;
  return scrollsByHand(command) ? following && !reaction.redraw : following;
}

std::string playHint(const ViewState& view) {
  if (!view.playing) return std::string();
  // For example, speed 2 gives "playing x4" and speed -1 gives "playing x1/2". A negative speed
  // shifts by its size, so the shift amount is never negative.
  if (view.speed >= 0) return "playing x" + std::to_string(1 << view.speed);
  return "playing x1/" + std::to_string(1 << -view.speed);
}

// Only the row scrolls count here. Scrolling the problem columns does not stop the view from
// following.
bool scrollsByHand(Command command) {
  switch (command) {
    case Command::kRowUp:
    case Command::kRowDown:
    case Command::kPageUp:
    case Command::kPageDown:
    case Command::kFirstPage:
    case Command::kLastPage:
      return true;
    default:
      return false;
  }
}

// For limits that have changed: pulls both offsets back within their last page and never raises
// them.
void clampOffset(ViewState& view, const ViewLimits& limits) {
  view.offset = std::min(view.offset, lastOffset(limits));
  view.firstProblem = std::min(view.firstProblem, limits.lastFirstProblem);
}
