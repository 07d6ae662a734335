#include "input/runlog_loader.h"

#include <cstdint>
#include <string>

#include "input/field_scanner.h"

namespace {

constexpr char kQuote = '"';

class Loader {
 public:
  explicit Loader(ContestState& state) : state_(state), stream_(state.runlogStream) {}

  void skipLine() { ::skipLine(stream_, state_.lineBuffer.data(), state_.lineBuffer.size()); }

  void skipQuotes(int count) {
    for (int i = 0; i < count; ++i) skipPast(stream_, kQuote);
  }

  std::string quotedText() { return readUntil(stream_, kQuote); }
  int32_t quotedNumber() { return toInteger(readUntil(stream_, kQuote)); }

  // Reads the first token of the next non-blank line; false at the section's closing tag or
  // when the stream gives out.
  bool nextRecord(const char* closingTag) {
    return readToken(stream_, token_) && token_ != closingTag;
  }

  void load();

 private:
  void loadUsers();
  void loadRuns();

  ContestState& state_;
  RunlogStream& stream_;
  std::string token_;
};

void Loader::load() {
  state_.lastSubmitTeam = kNoneMarker;
  state_.lastSuccessTeam = kNoneMarker;
  state_.shownMinute = 0;
  state_.teamCount = 0;
  state_.problemCount = 0;

  skipLine();
  skipQuotes(3);
  state_.contestDuration = quotedNumber();
  skipLine();
  skipPast(stream_, '>');
  state_.contestName = readUntil(stream_, '<');
  skipLine();
  skipLine();

  loadUsers();
  skipLine();
  skipLine();

  while (nextRecord("</problems>")) {
    skipLine();
    // Problem lines cost no memory until the cells are made, so a huge damaged file could
    // count past the int range; the count stops at its largest value instead.
    if (state_.problemCount < INT32_MAX) ++state_.problemCount;
  }
  skipLine();
  while (nextRecord("</languages>")) skipLine();
  skipLine();
  skipLine();

  const size_t problems = static_cast<size_t>(state_.problemCount);
  for (Team& team : state_.teams) {
    team.acceptMinute.assign(problems, -1);
    team.rejectCount.assign(problems, 0);
    team.solved.assign(problems, 0);
    team.solvedCount = 0;
    team.penalty = 0;
  }

  loadRuns();
}

void Loader::loadUsers() {
  while (nextRecord("</users>")) {
    Team team;
    skipQuotes(1);
    team.userId = quotedNumber();
    skipQuotes(1);
    team.name = quotedText();
    skipLine();
    state_.teams.push_back(std::move(team));
    ++state_.teamCount;
  }
}

void Loader::loadRuns() {
  while (nextRecord("</runs>")) {
    Run run;
    skipQuotes(3);
    run.time = quotedNumber();
    skipQuotes(1);
    run.verdict = quotedText();
    skipQuotes(1);
    run.userId = quotedNumber();
    skipQuotes(1);
    // The file numbers problems from 1. The smallest int has no predecessor; it stays as it
    // is, which lies outside every problem range just the same.
    int32_t problemNumber = quotedNumber();
    run.problem = problemNumber == INT32_MIN ? INT32_MIN : problemNumber - 1;
    skipQuotes(3);
    run.seventhValue = quotedNumber();
    skipQuotes(3);
    run.testNumber = quotedNumber();
    state_.runs.push_back(std::move(run));
    skipLine();
  }
}

}  // namespace

void loadRunlog(ContestState& state) { Loader(state).load(); }
