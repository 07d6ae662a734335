// Bytes as they arrive, handed on a whole line at a time: a source that may have to go back
// to a line's start (a connection cut, a file rewritten) hands on no part of a line before
// its line feed has come, so that resuming after the last whole line is exact.
//
// A line longer than the longest allowed is never held whole: its bytes are dropped as they
// come, and its line feed alone is handed on in its place (so the lines after it keep their
// numbers); overlong() counts such lines.
#ifndef STANDINGS_INPUT_LINE_BUFFER_H_
#define STANDINGS_INPUT_LINE_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LineBuffer {
 public:
  explicit LineBuffer(std::size_t longestLine) : longest_(longestLine) {}

  // Where arriving bytes are appended; received() must follow each append.
  std::string& intake() { return bytes_; }
  // Takes in what was appended to intake() since the last call; returns the lines it made
  // whole (each with its line feed), valid until the buffer next changes.
  std::string_view received();

  // Lends the reader's own `room` bytes at `into` to the appends that follow, until
  // endLoan(): whole lines go straight there, without a copy kept here, as long as they fit
  // and come in order (before them, nothing but the line under way is held). Saves copying
  // every byte twice when bytes come faster than they are taken.
  void lend(char* into, std::size_t room);
  // The bytes written into the loan, which ends.
  std::size_t endLoan();
  // Takes in `size` bytes: the lines they make whole, as received() gives them (in the loan
  // or here). When they went to both, the later part alone: what comes last is what a
  // resume point is looked for in.
  std::string_view append(const char* bytes, std::size_t size);

  bool hasLines() const { return whole_ > begin_; }
  // Up to `room` bytes of the whole lines, in order.
  std::size_t take(char* into, std::size_t room);

  // The bytes after the last line feed are given up (the connection that sent them was
  // cut), or handed on as they are (the input ended without a last line feed).
  void dropPartial();
  void endPartial();
  // Everything given up: the input is read again from its start.
  void clear();

  // Lines cut for their length, since the last call.
  uint64_t takeOverlong();
  std::size_t longestLine() const { return longest_; }

 private:
  void cutOverlongLines(std::size_t from);

  std::size_t longest_;
  std::string bytes_;
  std::size_t begin_ = 0;    // the first byte not handed on
  std::size_t whole_ = 0;    // just past the last line feed
  std::size_t scanned_ = 0;  // bytes already looked at for line feeds
  bool skipping_ = false;    // the line under way is overlong: dropped until its line feed
  uint64_t overlong_ = 0;
  char* lent_ = nullptr;
  std::size_t lentRoom_ = 0;
  std::size_t lentUsed_ = 0;
};

#endif  // STANDINGS_INPUT_LINE_BUFFER_H_
