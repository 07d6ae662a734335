#include "console/win32/byte_input.h"

#include <algorithm>
#include <chrono>

namespace {

// A pipe has nothing to wait on for its bytes; it is looked at again this often.
constexpr int kPipeLookMs = 10;

using Clock = std::chrono::steady_clock;

}  // namespace

ByteKeyInput::ByteKeyInput(HANDLE input)
    : input_(input), pipe_(GetFileType(input) == FILE_TYPE_PIPE) {}

bool ByteKeyInput::readable(int timeoutMs, Clock::time_point deadline) {
  if (!pipe_ || timeoutMs < 0) return true;
  while (true) {
    DWORD available = 0;
    // Fails once the writer has gone: the read then sees the end.
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) || available > 0) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    Sleep(static_cast<DWORD>(std::min<decltype(left)>(left, kPipeLookMs)));
  }
}

void ByteKeyInput::read() {
  char bytes[256];
  DWORD count = 0;
  if (!ReadFile(input_, bytes, static_cast<DWORD>(sizeof bytes), &count, nullptr) || count == 0) {
    // The end of a file, a pipe whose writer has gone, or no standard input at all.
    decoder_.pause(keys_);
    ended_ = true;
    return;
  }
  for (DWORD i = 0; i < count; ++i) decoder_.feed(static_cast<unsigned char>(bytes[i]), keys_);
}

ConsoleEvent ByteKeyInput::next(int timeoutMs) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  while (true) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return {ConsoleEvent::Kind::kKey, key};
    }
    if (ended_) return {ConsoleEvent::Kind::kEnd};
    if (!readable(timeoutMs, deadline)) return {ConsoleEvent::Kind::kTimeout};
    read();
  }
}
