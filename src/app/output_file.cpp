#include "app/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <streambuf>

#include "support/output_target.h"

namespace {

// A stream's bytes straight to a C stream. The writers hand over large pieces, so no buffer
// of its own; the first failed write keeps its errno for the message.
class StdioBuffer : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* file) : file_(file) {}
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (error_ != 0) return 0;
    errno = 0;
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), file_);
    if (written != static_cast<size_t>(count)) fail();
    return static_cast<std::streamsize>(written);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override {
    if (error_ != 0) return -1;
    errno = 0;
    if (std::fflush(file_) != 0) fail();
    return error_ != 0 ? -1 : 0;
  }

 private:
  void fail() { error_ = errno != 0 ? errno : EIO; }

  std::FILE* file_;
  int error_ = 0;
};

// Writes through `file` and flushes; the errno of the first failure, or 0.
int writeThrough(std::FILE* file, const StreamWriter& write) {
  StdioBuffer buffer(file);
  std::ostream out(&buffer);
  write(out);
  out.flush();
  if (buffer.error() != 0) return buffer.error();
  return out.good() ? 0 : EIO;
}

}  // namespace

bool writeStandardOutput(const StreamWriter& write, std::string& reason) {
  const int error = writeThrough(binaryStandardOutput(), write);
  if (error == 0 || readerWentAway(error)) return true;
  reason = std::strerror(error);
  return false;
}

bool writeFileWhole(const std::string& path, const StreamWriter& write, std::string& reason) {
  const std::unique_ptr<OutputTarget> target = OutputTarget::open(path, reason);
  if (!target) return false;
  const int error = writeThrough(target->stream(), write);
  if (error != 0) {
    // The target, given up, takes its temporary file away.
    reason = std::strerror(error);
    return false;
  }
  return target->commit(reason);
}
