// A pipe or standard input on Windows. A pipe is looked at with PeekNamedPipe, and read only
// when it holds bytes, so that stop() is seen between two looks; the looks come closer while
// bytes flow and farther, up to kLongestLookMs, while the pipe is quiet. A file is read
// straight.
//
// A pipe that cannot be looked into (Wine's, for a Unix pipe) and a console are read by a
// thread of their own, which hands each read on and waits for it to be taken: stop() ends a
// wait for it at once. That thread is left to end with its ReadFile, which nothing can cut
// short everywhere; until then it holds the handle (and closes it if it is the source's).
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/stream_source.h"
#include "support/native_text.h"
#include "support/windows_error_text.h"

namespace {

constexpr int kLongestLookMs = 20;
constexpr DWORD kHandOnBytes = 64 * 1024;

// What the reading thread of a handle that cannot be looked into hands on.
struct HandOn {
  std::mutex mutex;
  std::condition_variable changed;
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool ownsHandle = false;
  std::vector<char> bytes;  // a read not yet taken whole
  std::size_t taken = 0;
  bool ended = false;
  DWORD error = 0;         // why it ended, 0 for the writer's end
  bool abandoned = false;  // the source is gone: the thread ends after its read
};

void readOn(const std::shared_ptr<HandOn>& handOn) {
  std::vector<char> buffer(kHandOnBytes);
  while (true) {
    DWORD got = 0;
    const bool ok = ReadFile(handOn->handle, buffer.data(), kHandOnBytes, &got, nullptr) != 0;
    const DWORD error = ok ? 0 : GetLastError();
    std::unique_lock<std::mutex> lock(handOn->mutex);
    if (!handOn->abandoned && (!ok || got == 0)) {
      handOn->ended = true;
      handOn->error = error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : error;
    } else if (!handOn->abandoned) {
      handOn->bytes.assign(buffer.data(), buffer.data() + got);
      handOn->taken = 0;
    }
    handOn->changed.notify_all();
    handOn->changed.wait(lock, [&] { return handOn->bytes.empty() || handOn->abandoned; });
    if (handOn->ended || handOn->abandoned) break;
  }
  if (handOn->ownsHandle) CloseHandle(handOn->handle);
}

class HandleSource : public LiveSource {
 public:
  // `handle` INVALID_HANDLE_VALUE: `path` is opened at the first read.
  HandleSource(HANDLE handle, std::string path, std::string name, const LiveOptions& options)
      : LiveSource(options.onChange), handle_(handle), owned_(handle == INVALID_HANDLE_VALUE),
        path_(std::move(path)), name_(std::move(name)) {}
  ~HandleSource() override {
    if (handOn_) {
      std::lock_guard<std::mutex> lock(handOn_->mutex);
      handOn_->abandoned = true;
      handOn_->changed.notify_all();
    } else if (owned_ && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }

 protected:
  std::size_t next(char* into, std::size_t room) override;
  void interrupt() override {
    if (!handOn_) return;
    std::lock_guard<std::mutex> lock(handOn_->mutex);
    handOn_->changed.notify_all();
  }

 private:
  std::size_t failReading(DWORD error) {
    return fail("cannot read " + name_ + ": " + windowsErrorText(error));
  }
  std::size_t lookAndRead(char* into, DWORD room);
  std::size_t takeHandedOn(char* into, std::size_t room);

  HANDLE handle_;
  bool owned_;
  bool opened_ = false;
  enum class Way { kLook, kHandOn, kFile } way_ = Way::kFile;
  std::shared_ptr<HandOn> handOn_;
  std::string path_;
  std::string name_;
};

std::size_t HandleSource::next(char* into, std::size_t room) {
  if (!opened_) {
    opened_ = true;
    if (handle_ == INVALID_HANDLE_VALUE) {
      handle_ = CreateFileW(nativePath(path_).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      if (handle_ == INVALID_HANDLE_VALUE) return failReading(GetLastError());
    }
    const DWORD type = GetFileType(handle_);
    way_ = type == FILE_TYPE_PIPE ? Way::kLook : type == FILE_TYPE_CHAR ? Way::kHandOn : Way::kFile;
  }
  setStatus({LiveState::kLive, 0});
  const DWORD most = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
  if (way_ == Way::kLook) return lookAndRead(into, most);
  if (way_ == Way::kHandOn) return takeHandedOn(into, room);
  if (stopRequested()) return end();
  DWORD got = 0;
  if (!ReadFile(handle_, into, most, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return end();
    return failReading(error);
  }
  return got == 0 ? end() : got;
}

std::size_t HandleSource::lookAndRead(char* into, DWORD room) {
  int lookMs = 1;
  while (true) {
    if (stopRequested()) return end();
    DWORD available = 0;
    if (!PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) return end();
      // A pipe that cannot be looked into.
      way_ = Way::kHandOn;
      return takeHandedOn(into, room);
    }
    if (available == 0) {
      if (!pause(lookMs)) return end();
      lookMs = std::min(lookMs * 2, kLongestLookMs);
      continue;
    }
    DWORD got = 0;
    if (!ReadFile(handle_, into, std::min(room, available), &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return end();
      return failReading(error);
    }
    return got == 0 ? end() : got;
  }
}

std::size_t HandleSource::takeHandedOn(char* into, std::size_t room) {
  if (!handOn_) {
    handOn_ = std::make_shared<HandOn>();
    handOn_->handle = handle_;
    handOn_->ownsHandle = owned_;
    std::thread(readOn, handOn_).detach();
  }
  std::unique_lock<std::mutex> lock(handOn_->mutex);
  handOn_->changed.wait(lock, [&] {
    return !handOn_->bytes.empty() || handOn_->ended || stopRequested();
  });
  if (stopRequested()) {
    lock.unlock();
    return end();
  }
  if (handOn_->bytes.empty()) {
    const DWORD error = handOn_->error;
    lock.unlock();
    return error == 0 ? end() : failReading(error);
  }
  const std::size_t size = std::min(room, handOn_->bytes.size() - handOn_->taken);
  std::memcpy(into, handOn_->bytes.data() + handOn_->taken, size);
  handOn_->taken += size;
  if (handOn_->taken == handOn_->bytes.size()) {
    handOn_->bytes.clear();
    handOn_->changed.notify_all();
  }
  return size;
}

}  // namespace

std::unique_ptr<LiveSource> openStandardInput(const LiveOptions& options) {
  return std::make_unique<HandleSource>(GetStdHandle(STD_INPUT_HANDLE), "-", "standard input",
                                        options);
}

std::unique_ptr<LiveSource> openStream(const std::string& path, const LiveOptions& options) {
  return std::make_unique<HandleSource>(INVALID_HANDLE_VALUE, path, "'" + path + "'", options);
}
