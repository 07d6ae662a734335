#include "input/line_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Just past the last line feed in [from, to) of `bytes`; `from` when there is none.
std::size_t pastLastLineFeed(const std::string& bytes, std::size_t from, std::size_t to) {
  for (std::size_t at = to; at > from; --at) {
    if (bytes[at - 1] == '\n') return at;
  }
  return from;
}

}  // namespace

std::string_view LineBuffer::received() {
  const std::size_t firstLine = whole_;
  if (skipping_) {
    const std::size_t feed = bytes_.find('\n', scanned_);
    if (feed == std::string::npos) {
      bytes_.resize(whole_);
      scanned_ = whole_;
      return {};
    }
    // The overlong line becomes its line feed alone.
    bytes_.erase(whole_, feed - whole_);
    scanned_ = whole_;
    skipping_ = false;
  }
  const std::size_t past = pastLastLineFeed(bytes_, scanned_, bytes_.size());
  if (past > scanned_) whole_ = past;
  scanned_ = bytes_.size();
  // Only lines that came whole in one go can be overlong here; the line under way is
  // measured below at every call.
  if (whole_ - firstLine > longest_) cutOverlongLines(firstLine);
  if (bytes_.size() - whole_ > longest_) {
    bytes_.resize(whole_);
    scanned_ = whole_;
    skipping_ = true;
    ++overlong_;
  }
  return std::string_view(bytes_).substr(firstLine, whole_ - firstLine);
}

void LineBuffer::lend(char* into, std::size_t room) {
  lent_ = into;
  lentRoom_ = room;
  lentUsed_ = 0;
}

std::size_t LineBuffer::endLoan() {
  const std::size_t used = lentUsed_;
  lent_ = nullptr;
  lentRoom_ = lentUsed_ = 0;
  return used;
}

std::string_view LineBuffer::append(const char* bytes, std::size_t size) {
  const std::size_t partial = bytes_.size() - whole_;
  // Straight into the loan: the line under way and the new lines after it, up to the last
  // line feed that fits, when nothing whole waits here to go first and no line can be
  // overlong. The rest is held here, after them.
  if (lent_ != nullptr && !skipping_ && whole_ == begin_ && partial + size <= longest_ &&
      partial < lentRoom_ - lentUsed_) {
    std::size_t head = std::min(size, lentRoom_ - lentUsed_ - partial);
    while (head > 0 && bytes[head - 1] != '\n') --head;
    if (head > 0) {
      char* at = lent_ + lentUsed_;
      std::memcpy(at, bytes_.data() + whole_, partial);
      std::memcpy(at + partial, bytes, head);
      lentUsed_ += partial + head;
      bytes_.clear();
      begin_ = whole_ = scanned_ = 0;
      const std::string_view lines(at, partial + head);
      if (head == size) return lines;
      // Whole lines may follow in the rest: the lines made whole are then in two places,
      // and only the later ones are told (a resume point looks at the last lines alone).
      bytes_.append(bytes + head, size - head);
      const std::string_view rest = received();
      return rest.empty() ? lines : rest;
    }
  }
  bytes_.append(bytes, size);
  return received();
}

void LineBuffer::cutOverlongLines(std::size_t from) {
  std::size_t start = from;
  while (start < whole_) {
    const std::size_t feed = bytes_.find('\n', start);
    const std::size_t length = feed - start;
    if (length > longest_) {
      bytes_.erase(start, length);
      whole_ -= length;
      scanned_ -= length;
      ++overlong_;
      start += 1;
    } else {
      start = feed + 1;
    }
  }
}

std::size_t LineBuffer::take(char* into, std::size_t room) {
  const std::size_t size = std::min(room, whole_ - begin_);
  if (size != 0) std::memcpy(into, bytes_.data() + begin_, size);
  begin_ += size;
  if (begin_ == whole_ && begin_ != 0) {
    // Only the line under way is left to keep: moved to the front.
    bytes_.erase(0, begin_);
    scanned_ -= begin_;
    whole_ = begin_ = 0;
  }
  return size;
}

void LineBuffer::dropPartial() {
  bytes_.resize(whole_);
  scanned_ = whole_;
  skipping_ = false;
}

void LineBuffer::endPartial() {
  if (skipping_) {
    bytes_.resize(whole_);
    skipping_ = false;
  }
  whole_ = scanned_ = bytes_.size();
}

void LineBuffer::clear() {
  bytes_.clear();
  begin_ = whole_ = scanned_ = 0;
  skipping_ = false;
}

uint64_t LineBuffer::takeOverlong() {
  const uint64_t count = overlong_;
  overlong_ = 0;
  return count;
}
