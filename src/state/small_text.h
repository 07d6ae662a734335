// A byte string that holds short texts inside the object, for a run's verdict.
//
// A verdict is nearly always two letters, and a large contest has a million runs: a
// std::string (32 bytes) for each was the larger part of a Run and of the program's memory.
// This one takes 12 bytes and keeps up to 11 in place; a longer text goes to the heap whole,
// so any verdict is still held byte for byte. It reads as a std::string_view.
#ifndef STANDINGS_STATE_SMALL_TEXT_H_
#define STANDINGS_STATE_SMALL_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "state/copy_bytes.h"

class SmallText {
 public:
  SmallText() = default;
  // Implicit, so that a text is given as to a std::string.
  SmallText(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
  SmallText(const SmallText& other) { assign(other.view()); }
  SmallText(SmallText&& other) noexcept { take(other); }
  SmallText& operator=(const SmallText& other) {
    assign(other.view());
    return *this;
  }
  SmallText& operator=(SmallText&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  SmallText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  ~SmallText() { release(); }

  // `text` may lie in this object's own bytes.
  void assign(std::string_view text) {
    if (text.size() <= kInline) {
      char copy[kInline];
      copyBytes(copy, text.data(), text.size());
      release();
      copyBytes(bytes_, copy, text.size());
      size_ = static_cast<unsigned char>(text.size());
      return;
    }
    const size_t length = text.size();
    char* block = new char[sizeof length + length];
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    release();
    std::memcpy(bytes_, &block, sizeof block);
    size_ = kOnHeap;
  }

  std::string_view view() const {
    if (size_ != kOnHeap) return std::string_view(bytes_, size_);
    const char* block = heapBlock();
    size_t length = 0;
    std::memcpy(&length, block, sizeof length);
    return std::string_view(block + sizeof length, length);
  }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  size_t size() const { return view().size(); }
  bool empty() const { return size_ == 0; }

  friend bool operator==(const SmallText& a, const SmallText& b) { return a.view() == b.view(); }
  friend bool operator==(const SmallText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(std::string_view a, const SmallText& b) { return a == b.view(); }
  friend bool operator!=(const SmallText& a, const SmallText& b) { return !(a == b); }
  friend bool operator!=(const SmallText& a, std::string_view b) { return !(a == b); }
  friend bool operator!=(std::string_view a, const SmallText& b) { return !(a == b); }

 private:
  static constexpr size_t kInline = 11;
  static constexpr unsigned char kOnHeap = 0xff;

  char* heapBlock() const {
    char* block = nullptr;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  void release() {
    if (size_ == kOnHeap) delete[] heapBlock();
    size_ = 0;
  }
  // Takes over the text of `other`, which is left empty; this object holds nothing before.
  void take(SmallText& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    size_ = other.size_;
    other.size_ = 0;
  }

  // The text, or, with size_ kOnHeap, the address of a heap block that holds the length
  // (a size_t) and then the text. The address is copied in and out byte-wise, so the object
  // needs no alignment and packs between the 4-byte fields of a Run.
  char bytes_[kInline] = {};
  unsigned char size_ = 0;  // the length of a text held here, or kOnHeap
};

static_assert(sizeof(SmallText) == 12, "a run's verdict should stay small");
static_assert(sizeof(char*) <= 11, "the heap address must fit in the inline bytes");

#endif  // STANDINGS_STATE_SMALL_TEXT_H_
