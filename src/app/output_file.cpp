#include "app/output_file.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <system_error>

#include "support/native_text.h"
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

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

// A new file that nothing else has opened: its name is free when it is made.
std::FILE* createNew(const std::string& path) {
  const std::filesystem::path native = nativePath(path);
#ifdef _WIN32
  const int fd = _wopen(native.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
#else
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
#endif
  return file;
}

// The temporary file beside `path`: the first of its names that is free (one left by a run
// that was killed is passed over).
std::FILE* createBeside(const std::string& path, std::string& temporary) {
  constexpr int kNames = 100;
  for (int attempt = 0; attempt < kNames; ++attempt) {
    temporary = path + ".tmp" + (attempt == 0 ? std::string() : std::to_string(attempt));
    std::FILE* file = createNew(temporary);
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

}  // namespace

bool writeStandardOutput(const StreamWriter& write, std::string& reason) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const int error = writeThrough(stdout, write);
  if (error == 0) return true;
  // A reader that went away (`head`) is no fault to tell of.
  reason = error == EPIPE ? std::string() : std::strerror(error);
  return false;
}

bool writeFileWhole(const std::string& path, const StreamWriter& write, std::string& reason) {
  std::string temporary;
  errno = 0;
  std::FILE* file = createBeside(path, temporary);
  if (file == nullptr) {
    reason = std::strerror(errno != 0 ? errno : EEXIST);
    return false;
  }
  int error = writeThrough(file, write);
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error == 0) {
    std::error_code renamed;
    std::filesystem::rename(nativePath(temporary), nativePath(path), renamed);
    if (!renamed) return true;
    reason = renamed.message();
  } else {
    reason = std::strerror(error);
  }
  std::error_code ignored;
  std::filesystem::remove(nativePath(temporary), ignored);
  return false;
}
