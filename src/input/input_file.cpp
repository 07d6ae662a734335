#include "input/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "input/load_result.h"
#include "support/native_text.h"

std::unique_ptr<InputFile> InputFile::open(const std::string& path) {
  // Looked at before it is opened: opening a device or a folder would be for nothing.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
  std::string reason;
  if (error) {
    reason = error.message();
  } else if (std::filesystem::is_directory(status)) {
    reason = std::make_error_code(std::errc::is_a_directory).message();
  } else if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status)) {
    reason = "not a regular file or a pipe";
  }
  if (!reason.empty()) throw LoadError(LoadError::Kind::kCannotRead, path, reason);

  errno = 0;
  std::FILE* file = openForReading(path);
  if (file == nullptr) {
    throw LoadError(LoadError::Kind::kCannotRead, path, std::strerror(errno != 0 ? errno : EACCES));
  }
  // The size of a regular file, so that the loaders can size their arrays ahead; a pipe's,
  // or a file's too large for a long, stays unknown.
  uint64_t size = ByteSource::kUnknown;
  if (std::filesystem::is_regular_file(status) && std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) {
      const int seekError = errno != 0 ? errno : EIO;
      std::fclose(file);
      throw LoadError(LoadError::Kind::kCannotRead, path, std::strerror(seekError));
    }
    if (end >= 0) size = static_cast<uint64_t>(end);
  }
  return std::unique_ptr<InputFile>(new InputFile(path, file, size));
}
