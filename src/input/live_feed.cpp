/*
 * Reads a contest feed on its own thread and turns it into a contest that other threads can
 * follow. readLoop takes bytes from the LiveSource, strips a leading byte order mark, and passes
 * whole lines to take(). take() parses them and applies them to the shared FeedTables under
 * mutex_, then wakes waiters and calls onChange_. Callers start() the feed, block in
 * waitForContest() until a contest and a problem exist, and then call update() to bring the
 * contest up to date from the tables. When the source starts over, everything is rebuilt from
 * empty tables.
 */
#include "input/live_feed.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/feed_line_parser.h"

namespace {

// Each read asks for up to 65536 bytes.
constexpr std::size_t kReadBytes = std::size_t{1} << 16;
// RapidJSON looks at strings 16 aligned bytes at a time, past the end of a line.
constexpr std::size_t kPadding = 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LiveFeed::LiveFeed(std::unique_ptr<LiveSource> source, std::string name, uint64_t budgetBytes)
    : source_(std::move(source)),
      name_(std::move(name)),
      budget_(budgetBytes),
      longestLine_(longestLineFor(budget_)),
      tables_(std::make_unique<FeedTables>(budget_)),
      follower_(name_) {}

// The source is stopped before the thread is joined, so the thread never outlives the members it
// reads.
LiveFeed::~LiveFeed() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void LiveFeed::start(std::function<void()> onChange, std::string alreadyRead) {
  onChange_ = std::move(onChange);
  // `alreadyRead` holds the bytes used to recognise the format. They are parsed before anything
  // new is read from the source.
  thread_ = std::thread(&LiveFeed::readLoop, this, std::move(alreadyRead));
}

void LiveFeed::stop() { source_->stop(); }

void LiveFeed::readLoop(std::string pending) {
  // `pending`: bytes read and not yet parsed, the line under way.
  bool first = true;
  if (!pending.empty()) {
    // A byte order mark is stripped only at the very start, from `alreadyRead` or else from the
    // first read; `first` is cleared after either.
    if (pending.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
      pending.erase(0, kByteOrderMark.size());
    }
    first = false;
    take(pending, false);
  }
  std::vector<char> buffer(kReadBytes);
  while (true) {
    const std::size_t got = source_->read(buffer.data(), buffer.size());
    if (got > 0) {
      std::string_view bytes(buffer.data(), got);
      if (first && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
      }
      first = false;
      pending.append(bytes);
      take(pending, false);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // stoppedBy_ is set when the budget runs out, and reading stops after that block.
        if (!stoppedBy_.empty()) break;
      }
      continue;
    }
    // A zero-byte read after the source went back to its start: tables, summary and budget are
    // renewed at the same limit, the line under way is dropped, and a byte order mark is looked
    // for again. startedOver_ tells update() to remake the contest.
    if (source_->startedOver()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        tables_ = std::make_unique<FeedTables>(budget_);
        summary_ = FeedReadSummary{};
        startedOver_ = true;
        contestReady_ = false;
        budget_ = MemoryBudget(budget_.limit());
      }
      pending.clear();
      first = true;
      continue;
    }
    break;
  }
  // When the source failed, the unfinished last line is not parsed.
  if (!source_->failed()) take(pending, true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
  if (onChange_) onChange_();
}

// Parses the whole lines of `pending` (all of it when `last`) and applies them, keeping the
// line under way. A line past the longest one allowed is passed over as unreadable.
void LiveFeed::take(std::string& pending, bool last) {
  // For example, pending "ab\ncd" gives cut 2, then 3: "ab\n" is parsed and "cd" is kept. With no
  // line feed and more than longestLine_ bytes, the bytes count as one broken line and are
  // dropped.
  std::size_t cut = last ? pending.size() : pending.rfind('\n');
  if (cut == std::string::npos) {
    if (pending.size() > longestLine_) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (summary_.brokenLines++ == 0) summary_.firstBroken = summary_.lines + 1;
      pending.clear();
    }
    return;
  }
  if (!last) ++cut;  // the line feed goes with its line
  if (cut == 0 || cut > pending.size()) return;
  std::vector<char> block(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(cut));
  // The zeroed padding lets the parser read past the last line.
  block.resize(cut + kPadding, '\0');
  pending.erase(0, cut);
  char* begin = block.data();
  char* end = begin + cut;
  const FeedParseScratch scratch = feedParseScratch(begin, end);
  FeedBatch batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      // The parse scratch is charged to the budget before parsing and given back once the batch is
      // applied.
      budget_.take(scratch.bytes(), "reading the feed");
    } catch (const MemoryBudgetExceeded&) {
      stoppedBy_ = "stopped: no memory left for more of the feed";
      source_->stop();
      return;
    }
  }
  FeedLineParser parser;
  parser.parse(begin, end, scratch, batch);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      tables_->apply(batch);
    } catch (const MemoryBudgetExceeded&) {
      stoppedBy_ = "stopped: no memory left for more of the feed";
      source_->stop();
    }
    budget_.give(scratch.bytes());
    if (batch.brokenLines != 0 && summary_.brokenLines == 0) {
      summary_.firstBroken = summary_.lines + batch.firstBroken;
    }
    summary_.lines += batch.lines;
    summary_.brokenLines += batch.brokenLines;
    bool problems = false;
    // The contest is ready once its record and at least one problem are present.
    for (uint32_t n = 0; n < tables_->problems.records.size() && !problems; ++n) {
      problems = tables_->problems.present(n);
    }
    contestReady_ = tables_->contest.present && problems;
    // The end of updates makes the feed final and stops the source, so readLoop ends.
    if (!tables_->state.endOfUpdates.empty() && !final_) {
      final_ = true;
      source_->stop();
    }
  }
  changed_.notify_all();
  if (onChange_) onChange_();
}

bool LiveFeed::waitForContest() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return contestReady_ || ended_; });
  // False only when the feed ended without a contest because the source failed. Otherwise the
  // follower is started even without a contest.
  if (!contestReady_ && source_->failed()) return false;
  // Without a contest or problems, making it says so.
  LoadedContest loaded = follower_.start(*tables_, summary_, budget_);
  startedOver_ = false;
  contest_ = std::move(loaded.contest);
  report_ = std::move(loaded.report);
  return true;
}

void LiveFeed::waitForEnd() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return ended_; });
}

FeedFollower::Update LiveFeed::update() {
  std::lock_guard<std::mutex> lock(mutex_);
  FeedFollower::Update update;
  try {
    // After a start over, nothing changes until the new tables hold a contest; then the contest is
    // made whole again and marked remade.
    if (startedOver_) {
      if (!contestReady_) return update;
      startedOver_ = false;
      contest_ = follower_.start(*tables_, summary_, budget_).contest;
      update.remade = true;
      return update;
    }
    return follower_.update(*tables_, contest_, summary_, budget_);
  } catch (const LoadError& error) {
    // The feed no longer holds a contest (a collection removed): the board stays as it was.
    notes_.push_back(error.what());
  } catch (const MemoryBudgetExceeded&) {
    stoppedBy_ = "stopped: no memory left for more of the feed";
    source_->stop();
  }
  return update;
}

std::string LiveFeed::error() const { return source_->failed() ? source_->error() : ""; }

std::string LiveFeed::statusText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!stoppedBy_.empty()) return stoppedBy_;
  if (final_) return "final";
  return liveStatusText(source_->status());
}

bool LiveFeed::final() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return final_;
}

bool LiveFeed::ended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

std::vector<std::string> LiveFeed::takeNotes() {
  // The source's notes come first, then the feed's own.
  std::vector<std::string> notes = source_->takeNotes();
  std::lock_guard<std::mutex> lock(mutex_);
  notes.insert(notes.end(), notes_.begin(), notes_.end());
  notes_.clear();
  return notes;
}
