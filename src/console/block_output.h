// Whole screens handed to an output in large blocks, a screen or 64 KiB at a time, whichever
// comes first: nothing can tell where the writes of a file or pipe fall, and a write per line
// would cost a system call for every team. What a block goes to, and how, is the platform's.
#ifndef STANDINGS_CONSOLE_BLOCK_OUTPUT_H_
#define STANDINGS_CONSOLE_BLOCK_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/screen_sink.h"

class BlockOutput : public ScreenSink {
 public:
  static constexpr size_t kBlockBytes = size_t{64} << 10;

  void write(std::string_view text) override;
  void flush() override;
  bool failed() const override { return failed_; }

 protected:
  enum class LineEnds {
    kAsWritten,
    kCrLf,  // each line feed goes out as CR LF, as a text-mode write on Windows ends lines
  };
  explicit BlockOutput(LineEnds lineEnds) : lineEnds_(lineEnds) {}

  // Writes all of `bytes` out; false when the output cannot take them (a closed pipe, a full
  // disk), after which nothing more is handed over.
  virtual bool handOver(std::string_view bytes) = 0;

 private:
  void send(std::string_view bytes);

  LineEnds lineEnds_;
  bool failed_ = false;
  std::string held_;  // text not yet handed over, its line ends as they go out
};

#endif  // STANDINGS_CONSOLE_BLOCK_OUTPUT_H_
