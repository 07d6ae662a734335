// Finding a team by part of its name, and following it: the prompt of the full-screen view
// as a state machine over keys, with no terminal in it, so that a table of cases tests it.
//
// `/` opens the prompt with an empty text. Each change of the text looks for the first team,
// in board order, whose name contains it, and the view goes there and follows that team;
// while no name contains the text (or it is empty) the view is as it was before `/`. Enter
// keeps what was found (on an empty text it lets go of the team followed); Esc goes back
// to the view from before `/`. Afterwards `n` and `N` go on to the next and the previous
// team whose name contains the text kept, round the board's ends.
//
// The team found is the one the view highlights; while it is followed, the view keeps its
// row in sight. Scrolling by hand stops the following, not the highlight.
#ifndef STANDINGS_APP_FIND_PROMPT_H_
#define STANDINGS_APP_FIND_PROMPT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"
#include "contest/contest.h"
#include "standings/standings.h"

// True when `name` holds `text`, letters of any script matching in either case (Unicode's
// simple case folding, case_fold.h); every other character, and every byte of a text that
// is not UTF-8, matches only itself. Texts in UTF-8 match whole characters: no character's
// bytes start inside another's.
bool nameContains(std::string_view name, std::string_view text);

// The first row, in board order, whose team's name contains `text`, looking from row
// `start` on (`forward`) or back, round the board's ends, each row once.
std::optional<size_t> findRow(const Contest& contest, const Standings& standings,
                              std::string_view text, size_t start, bool forward);

class FindPrompt {
 public:
  // Typed text beyond this many bytes is dropped: no name a person types is longer, and a
  // paste of megabytes must not be searched for at every character.
  static constexpr size_t kMaxTextBytes = 1024;

  // What a key did to the view.
  struct Reaction {
    bool redraw = false;
    // The scroll offset to go back to: the view as it was before the prompt opened.
    std::optional<size_t> offset;
  };

  bool isOpen() const { return open_; }
  // The text typed, in UTF-8.
  const std::string& text() const { return text_; }
  // The text is not empty and no team's name contains it.
  bool noMatch() const { return noMatch_; }
  // The team found (an index into Contest::teams), and whether the view follows it.
  std::optional<uint32_t> team() const { return found_.team; }
  bool following() const { return found_.following; }

  // Opens the prompt with an empty text; `offset` is the view's scroll offset, which the
  // view goes back to when the prompt finds nothing.
  Reaction open(size_t offset);

  // A key typed into the open prompt: a character other than a control character adds to
  // the text, Backspace takes its last character, Ctrl+U clears it, Enter and Esc close
  // the prompt. Every other key does nothing here.
  Reaction type(const Key& key, const Contest& contest, const Standings& standings);

  // `n` (forward) and `N`: the next or the previous team after the one found whose name
  // contains the text kept, which is then followed.
  Reaction again(bool forward, const Contest& contest, const Standings& standings);

  // Finds and follows the first team whose name contains `text`, as a search kept by Enter
  // would. False, with nothing changed, when `text` is empty or no name contains it.
  bool follow(std::string_view text, const Contest& contest, const Standings& standings);

  // The view was scrolled by hand: it no longer follows the team (which stays highlighted).
  void stopFollowing() { found_.following = false; }

 private:
  struct Found {
    std::optional<uint32_t> team;
    bool following = false;
  };

  // Looks for the text from the top of the board, or goes back to the view from before.
  Reaction search(const Contest& contest, const Standings& standings);
  Reaction goBack();

  bool open_ = false;
  std::string text_;
  bool noMatch_ = false;
  std::string kept_;  // the text of the last search that found a team
  Found found_;
  Found before_;  // as it was when the prompt opened
  size_t offsetBefore_ = 0;
};

#endif  // STANDINGS_APP_FIND_PROMPT_H_
