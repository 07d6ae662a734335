// Times an event of a contest followed live, from the moment its line is written to the feed
// to the moment the view's next frame holds it, in a large contest: the feed comes through a
// FIFO (the stream source), is read on the live feed's thread, and the showing thread, woken
// as the view's key loop is, brings the contest and the standings up to date and makes the
// frame as the full-screen view makes it (board, marks, ANSI bytes).
//
//   live_event_bench FEED [EVENTS]      (default 50)
//
// FEED is read whole first; then each event, a new submission with its judgement (an
// acceptance for a team in the middle of the board), is written a tenth of a second after
// the frame of the one before. Prints the best, median and worst of the EVENTS. A state that
// tells the end of updates is left out of what the FIFO gets: the contest stays live. Linux
// only.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/live_run_cursor.h"
#include "app/navigation.h"
#include "console/ansi_frame.h"
#include "input/live_feed.h"
#include "input/memory_budget.h"
#include "input/stream_source.h"
#include "text/charset.h"
#include "timing.h"
#include "view/board_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

class Signal {
 public:
  void notify() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      changed_ = true;
    }
    condition_.notify_one();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    condition_.wait(lock, [this] { return changed_; });
    changed_ = false;
  }
  bool waitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool changed = condition_.wait_for(lock, time, [this] { return changed_; });
    changed_ = false;
    return changed;
  }

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  bool changed_ = false;
};

// The value of `"name":"..."` in `line`, empty when it has none.
std::string member(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

// Writes `bytes`, whole lines, to `out`, leaving out a state that tells the end of updates:
// after it a live feed is over, and the contest would take no more events.
void writeLive(const std::string& bytes, std::FILE* out) {
  size_t from = 0;
  for (size_t at = bytes.find("\"type\":\"state\""); at != std::string::npos;
       at = bytes.find("\"type\":\"state\"", at + 1)) {
    const size_t start = bytes.rfind('\n', at) == std::string::npos ? 0 : bytes.rfind('\n', at) + 1;
    const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
    if (bytes.substr(start, end - start).find("\"end_of_updates\":\"") == std::string::npos) {
      continue;
    }
    std::fwrite(bytes.data() + from, 1, start - from, out);
    from = end;
  }
  std::fwrite(bytes.data() + from, 1, bytes.size() - from, out);
}

// The last submission line of the feed: where the events take their time and problem from.
std::string lastSubmission(const std::string& path) {
  std::ifstream feed(path);
  std::string line;
  std::string last;
  while (std::getline(feed, line)) {
    if (line.find("\"type\":\"submissions\"") != std::string::npos) last = line;
  }
  return last;
}

struct Frames {
  LiveRunCursor& cursor;
  const Contest& contest;
  BoardMarker marker;
  Utf8Charset charset;
  size_t nameColumns;
  uint64_t bytes = 0;

  Frames(LiveRunCursor& runs, const Contest& shown)
      : cursor(runs), contest(shown), nameColumns(boardNameColumns(shown, charset)) {
    marker.start(contest, cursor.standings(), cursor.boldTeam());
  }

  // What the key loop does on a wake: the contest brought up to date, the board made, marked
  // and drawn.
  void onWake() {
    const Reaction reaction = cursor.refresh();
    if (reaction.recompute) {
      cursor.settle();
      marker.step(contest, cursor.standings(), cursor.boldTeam());
    }
    BoardFrameRequest request;
    request.window = Window{50, 160};
    request.nameColumns = nameColumns;
    request.marks = &marker.marks();
    request.clock = cursor.clock();
    const std::vector<ScreenLine> frame =
        boardFrame(contest, cursor.standings(), request, charset);
    bytes += ansiFrame(frame, request.window, true).size();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: live_event_bench FEED [EVENTS]\n");
    return 2;
  }
  const std::string feedPath = argv[1];
  const int events = argc > 2 ? std::atoi(argv[2]) : 50;
  const std::string model = lastSubmission(feedPath);
  if (model.empty()) {
    std::fprintf(stderr, "live_event_bench: %s has no submission\n", feedPath.c_str());
    return 1;
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("live_event_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string fifo = (folder / "feed").string();
  if (mkfifo(fifo.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    return 1;
  }

  Signal signal;
  std::atomic<bool> whole{false};
  std::FILE* writer = nullptr;
  std::thread feeder([&] {
    writer = std::fopen(fifo.c_str(), "wb");
    std::ifstream feed(feedPath, std::ios::binary);
    std::vector<char> buffer(std::size_t{1} << 20);
    std::string lines;
    while (feed.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
           feed.gcount() > 0) {
      lines.append(buffer.data(), static_cast<size_t>(feed.gcount()));
      const size_t whole = lines.rfind('\n');
      if (whole == std::string::npos) continue;
      writeLive(lines.substr(0, whole + 1), writer);
      lines.erase(0, whole + 1);
    }
    writeLive(lines, writer);
    std::fflush(writer);
    whole = true;
    signal.notify();
  });

  LiveOptions options;
  options.onChange = [&signal] { signal.notify(); };
  LiveFeed live(openStream(fifo, options), "bench", MemoryBudget::defaultLimit());
  live.start([&signal] { signal.notify(); });
  if (!live.waitForContest()) {
    std::fprintf(stderr, "live_event_bench: %s\n", live.error().c_str());
    return 1;
  }
  LiveRunCursor cursor(live);
  Frames frames(cursor, live.contest());
  // The whole feed in: the contest as it stands once the writer is done and nothing changes.
  const double loading = secondsOf([&] {
    while (!whole) {
      signal.waitFor(std::chrono::milliseconds(100));
      frames.onWake();
    }
    while (signal.waitFor(std::chrono::milliseconds(300))) frames.onWake();
    frames.onWake();
  });
  const Contest& contest = live.contest();
  std::printf("contest: %zu teams, %u problems, %zu runs, read and shown in %.2f s\n",
              contest.teams.size(), contest.problemCount, contest.runs.size(), loading);

  const std::string problem = member(model, "problem_id");
  const std::string time = member(model, "time");
  const std::string contestTime = member(model, "contest_time");
  std::vector<double> latencies;
  for (int i = 0; i < events; ++i) {
    const uint32_t team = contest.teams.size() / 2 + static_cast<uint32_t>(i);
    const std::string teamId = contest.teams[team % contest.teams.size()].id;
    const std::string id = "bench-" + std::to_string(i);
    std::ostringstream lines;
    lines << R"({"type":"submissions","id":")" << id << R"(","data":{"id":")" << id
          << R"(","language_id":"cpp17","problem_id":")" << problem << R"(","team_id":")"
          << teamId << R"(","time":")" << time << R"(","contest_time":")" << contestTime
          << R"(","files":[]}})" << '\n'
          << R"({"type":"judgements","id":")" << id << R"(","data":{"id":")" << id
          << R"(","submission_id":")" << id << R"(","judgement_type_id":"AC",)"
          << R"("start_contest_time":")" << contestTime << R"(","end_contest_time":")"
          << contestTime << R"(","current":true}})" << '\n';
    const std::string bytes = lines.str();
    const size_t before = contest.runs.size();
    const auto start = Clock::now();
    std::fwrite(bytes.data(), 1, bytes.size(), writer);
    std::fflush(writer);
    // Until the frame holds the new run, judged.
    while (true) {
      signal.wait();
      frames.onWake();
      if (contest.runs.size() > before && !cursor.standings().rows.empty() &&
          contest.verdicts[contest.runs.back().verdict].text == "AC") {
        break;
      }
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("an event to its frame, %d events: best %.2f ms, median %.2f ms, worst %.2f ms\n",
              events, latencies.front(), latencies[latencies.size() / 2], latencies.back());
  std::printf("(%llu bytes of frames)\n", static_cast<unsigned long long>(frames.bytes));

  std::fclose(writer);
  live.stop();
  feeder.join();
  std::filesystem::remove_all(folder);
  return 0;
}
