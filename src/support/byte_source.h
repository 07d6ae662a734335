// Where an input's bytes come from, in order: a file, bytes held in memory, and (for a
// contest followed live) a pipe, a growing file or a contest server. Every loader reads
// through this one interface, so that a format is told and read the same whatever the
// source.
#ifndef STANDINGS_SUPPORT_BYTE_SOURCE_H_
#define STANDINGS_SUPPORT_BYTE_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `room` bytes into `into`, waiting for at least one; 0 at the end, or when reading
  // failed.
  virtual std::size_t read(char* into, std::size_t room) = 0;
  // Whether the end came from a failed read.
  virtual bool failed() const = 0;
  // The bytes still to come as far as known, kUnknown when not: a small input then takes a
  // buffer only as large as itself.
  virtual uint64_t expected() const = 0;
  static constexpr uint64_t kUnknown = UINT64_MAX;
};

// A file opened by the caller, read from where it stands; it stays the caller's.
class FileByteSource : public ByteSource {
 public:
  // `size`: the file's, when known; kUnknown when not.
  FileByteSource(std::FILE* file, uint64_t size) : file_(file), left_(size) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override;
  uint64_t expected() const override { return left_; }

 private:
  std::FILE* file_;
  uint64_t left_;
};

// Bytes held in memory, which must outlive the source.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : rest_(bytes) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override { return false; }
  uint64_t expected() const override { return rest_.size(); }

 private:
  std::string_view rest_;
};

#endif  // STANDINGS_SUPPORT_BYTE_SOURCE_H_
