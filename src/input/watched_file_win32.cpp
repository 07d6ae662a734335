// A growing file on Windows: read at an offset, shared with its writer for writing and
// removal, told apart from its replacement by the volume's serial number and the file index.
#include <windows.h>

#include <string>

#include "input/watched_file.h"
#include "support/native_text.h"
#include "support/windows_error_text.h"

namespace {

// Lets the writer keep the file open for writing, and still rename or delete it, while it is read
// here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The volume serial number and the two halves of the file index together name one file; replaced()
// compares all three fields.
struct Identity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator!=(const Identity& other) const {
    return volume != other.volume || indexHigh != other.indexHigh || indexLow != other.indexLow;
  }
};

bool identityOf(HANDLE file, Identity& identity) {
  BY_HANDLE_FILE_INFORMATION about{};
  if (!GetFileInformationByHandle(file, &about)) return false;
  identity = {about.dwVolumeSerialNumber, about.nFileIndexHigh, about.nFileIndexLow};
  return true;
}

class Win32WatchedFile : public WatchedFile {
 public:
  Win32WatchedFile(HANDLE file, const Identity& identity, std::string path)
      : file_(file), identity_(identity), path_(std::move(path)) {}
  ~Win32WatchedFile() override { CloseHandle(file_); }
  Win32WatchedFile(const Win32WatchedFile&) = delete;
  Win32WatchedFile& operator=(const Win32WatchedFile&) = delete;

  int64_t readAt(uint64_t offset, char* into, std::size_t room, std::string& error) override {
    OVERLAPPED at{};
    // The 64-bit offset is split into the two 32-bit halves that OVERLAPPED takes: offset
    // 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // Capped at 1 << 30 bytes so it fits a DWORD; a larger request just gets a shorter count.
    const DWORD size = static_cast<DWORD>(room < (1u << 30) ? room : (1u << 30));
    if (!ReadFile(file_, into, size, &got, &at)) {
      const DWORD code = GetLastError();
      // Reading at or past the end fails with ERROR_HANDLE_EOF, which becomes the interface's 0
      // for the end for now.
      if (code == ERROR_HANDLE_EOF) return 0;
      error = windowsErrorText(code);
      return -1;
    }
    return got;
  }

  uint64_t size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
  }

  bool replaced() override {
    // Opened for its identity alone: no access to its bytes is asked for.
    const HANDLE now = CreateFileW(nativePath(path_).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A path that cannot be opened names no file, so nothing counts as replaced.
    if (now == INVALID_HANDLE_VALUE) return false;
    Identity identity;
    const bool known = identityOf(now, identity);
    CloseHandle(now);
    // When the new handle's identity cannot be read, the file is not taken as replaced.
    return known && identity != identity_;
  }

 private:
  HANDLE file_;
  Identity identity_;
  std::string path_;
};

}  // namespace

std::unique_ptr<WatchedFile> WatchedFile::open(const std::string& path, std::string& error) {
  const HANDLE file = CreateFileW(nativePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = windowsErrorText(GetLastError());
    return nullptr;
  }
  Identity identity;
  // Only disk files pass, which turns away pipes and character devices. The identity is taken
  // here, once, as what replaced() compares against.
  if (GetFileType(file) != FILE_TYPE_DISK || !identityOf(file, identity)) {
    error = "not a regular file";
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32WatchedFile>(file, identity, path);
}
