// Text gathered in a string and handed to a stream in large pieces: the writers build their
// output a row at a time with string appends, and a stream call per item would cost more
// than building it.
#ifndef STANDINGS_EXPORT_OUTPUT_CHUNKS_H_
#define STANDINGS_EXPORT_OUTPUT_CHUNKS_H_

#include <ostream>
#include <string>

class OutputChunks {
 public:
  static constexpr size_t kChunkBytes = size_t{64} << 10;

  explicit OutputChunks(std::ostream& out) : out_(out) { text_.reserve(2 * kChunkBytes); }

  // What is not handed over yet; append to it.
  std::string& text() { return text_; }

  // A natural break (a row's end): hands the text over once it is large enough.
  void lineDone() {
    if (text_.size() >= kChunkBytes) handOver();
  }

  // Hands over the rest.
  void finish() {
    handOver();
    out_.flush();
  }

  // False once the stream has failed: the caller may stop building.
  bool good() const { return out_.good(); }

 private:
  void handOver() {
    if (out_.good() && !text_.empty())
      out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  std::ostream& out_;
  std::string text_;
};

#endif  // STANDINGS_EXPORT_OUTPUT_CHUNKS_H_
