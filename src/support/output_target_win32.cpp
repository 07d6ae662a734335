#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/native_text.h"
#include "support/output_target.h"
#include "support/random_letters.h"
#include "support/windows_error_text.h"

namespace {

namespace fs = std::filesystem;

// The reason for a failed call, in the words the C library has for the errors that a file
// write meets (as on POSIX), else in the system's.
std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::strerror(EEXIST);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::strerror(ENAMETOOLONG);
    default:
      break;
  }
  return windowsErrorText(error);
}

std::unique_ptr<OutputTarget> failure(DWORD error, std::string& reason) {
  reason = reasonOf(error);
  return nullptr;
}

// Marks the open file to be removed when its last handle closes, or takes the mark back. A
// temporary file so marked goes with the program however the program ends: the OS closes
// its handles.
bool removeOnClose(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

std::FILE* streamOf(HANDLE handle) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}

class Win32OutputTarget : public OutputTarget {
 public:
  // Written in place.
  explicit Win32OutputTarget(std::FILE* file) : file_(file) {}
  // A temporary file, marked to be removed on close, to become `final`, which exists when
  // `replacing`.
  Win32OutputTarget(std::FILE* file, HANDLE handle, std::wstring temporary, std::wstring final,
                    bool replacing)
      : file_(file),
        handle_(handle),
        temporary_(std::move(temporary)),
        final_(std::move(final)),
        replacing_(replacing) {}

  ~Win32OutputTarget() override {
    // A temporary file still marked goes as it is closed.
    if (file_ != nullptr) std::fclose(file_);
    if (unmarked_) DeleteFileW(temporary_.c_str());
  }

  std::FILE* stream() override { return file_; }

  bool commit(std::string& reason) override {
    reason.clear();
    if (std::fflush(file_) != 0) reason = std::strerror(errno != 0 ? errno : EIO);
    if (reason.empty() && !temporary_.empty()) {
      if (!FlushFileBuffers(handle_)) {
        reason = reasonOf(GetLastError());
      } else if (removeOnClose(handle_, false)) {
        unmarked_ = true;
      } else {
        reason = reasonOf(GetLastError());
      }
    }
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (reason.empty() && closed != 0) reason = std::strerror(errno != 0 ? errno : EIO);
    if (reason.empty() && !temporary_.empty()) {
      // ReplaceFileW keeps what the replaced file had: its attributes and its access rights.
      bool moved = replacing_ && ReplaceFileW(final_.c_str(), temporary_.c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
      if (!moved) {
        moved = MoveFileExW(temporary_.c_str(), final_.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      }
      if (!moved) reason = reasonOf(GetLastError());
    }
    if (!reason.empty()) return false;
    unmarked_ = false;
    return true;
  }

 private:
  std::FILE* file_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;  // the temporary file's, closed with file_
  std::wstring temporary_;                // empty when written in place
  std::wstring final_;
  bool replacing_ = false;
  bool unmarked_ = false;  // no longer removed on close, not yet renamed
};

std::unique_ptr<OutputTarget> openInPlace(const std::wstring& path, std::string& reason) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failure(GetLastError(), reason);
  std::FILE* file = streamOf(handle);
  if (file == nullptr) return failure(ERROR_NOT_ENOUGH_MEMORY, reason);
  return std::make_unique<Win32OutputTarget>(file);
}

std::unique_ptr<OutputTarget> openBeside(const fs::path& final, bool replacing,
                                         std::string& reason) {
  const fs::path folder = final.parent_path();
  const std::wstring name = final.filename().wstring();
  DWORD error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring base = error == ERROR_FILENAME_EXCED_RANGE ? L"standings" : name;
    const std::string letters = randomLetters(static_cast<uint64_t>(GetCurrentProcessId()));
    const std::wstring temporary =
        (folder / (base + L"." + std::wstring(letters.begin(), letters.end()) + L".tmp")).wstring();
    const HANDLE handle =
        CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      if (error == ERROR_FILENAME_EXCED_RANGE && base != L"standings") continue;
      break;
    }
    if (!removeOnClose(handle, true)) {
      error = GetLastError();
      CloseHandle(handle);
      DeleteFileW(temporary.c_str());
      break;
    }
    std::FILE* file = streamOf(handle);
    if (file == nullptr) return failure(ERROR_NOT_ENOUGH_MEMORY, reason);
    return std::make_unique<Win32OutputTarget>(file, handle, temporary, final.wstring(), replacing);
  }
  return failure(error, reason);
}

// Opens what stands at `path` without reading or writing it, links followed; the same
// sharing as any other program's use of it allows.
HANDLE openToLookAt(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The path of what `handle` names, its links resolved; `fallback` where the OS cannot say.
fs::path finalPathOf(HANDLE handle, const fs::path& fallback) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length == 0) return fallback;
    if (length < buffer.size()) {
      buffer.resize(length);
      return fs::path(buffer);
    }
    buffer.resize(length + 1);
  }
  return fallback;
}

}  // namespace

std::FILE* binaryStandardOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

bool readerWentAway(int error) { return error == EPIPE; }

bool standardOutputIsTerminal() {
  DWORD mode = 0;
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != INVALID_HANDLE_VALUE && output != nullptr && GetConsoleMode(output, &mode);
}

bool sameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2]{};
  const std::string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    const HANDLE handle = openToLookAt(nativePath(*paths[i]).wstring());
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &info[i]) != 0;
    CloseHandle(handle);
    if (!known) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

std::unique_ptr<OutputTarget> OutputTarget::open(const std::string& path, std::string& reason) {
  const fs::path native = nativePath(path);
  const HANDLE handle = openToLookAt(native.wstring());
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return failure(error, reason);
    // Nothing there, or a link to nothing: the file is made where the link points.
    fs::path final = native;
    std::error_code failed;
    for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(final, failed)); ++links) {
      const fs::path target = fs::read_symlink(final, failed);
      if (failed) break;
      final = target.is_absolute() ? target : final.parent_path() / target;
    }
    return openBeside(final, false, reason);
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    // A device (NUL, CON, a serial port) or a pipe.
    CloseHandle(handle);
    return openInPlace(native.wstring(), reason);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  const DWORD error = GetLastError();
  // A link is followed to the file it names, which is the one replaced.
  const DWORD own = GetFileAttributesW(native.c_str());
  const bool link = own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const fs::path final = link ? finalPathOf(handle, native) : native;
  CloseHandle(handle);
  if (!known) return failure(error, reason);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = std::strerror(EISDIR);
    return nullptr;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return failure(ERROR_ACCESS_DENIED, reason);
  }
  return openBeside(final, true, reason);
}
