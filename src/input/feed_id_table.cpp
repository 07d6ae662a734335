#include "input/feed_id_table.h"

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = 256 << 10;
constexpr std::size_t kFirstSlots = 64;
// What the budget counts for an id beyond its bytes: its entry, two slots at the most and
// the entries' copy while they grow.
constexpr uint64_t kIdBytes = 2 * 16 + 2 * 4;

}  // namespace

uint32_t FeedIdTable::hashOf(std::string_view id) {
  // FNV-1a: ids are short, and this spreads the sequential numbers they often are.
  uint32_t hash = 2166136261u;
  for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

uint32_t FeedIdTable::find(std::string_view id) const {
  if (slots_.empty()) return kNone;
  const uint32_t hash = hashOf(id);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) return kNone;
    const Entry& entry = entries_[held - 1];
    if (entry.hash == hash && entry.size == id.size() &&
        (id.empty() || std::memcmp(entry.text, id.data(), id.size()) == 0)) {
      return held - 1;
    }
  }
}

uint32_t FeedIdTable::intern(std::string_view id, MemoryBudget& budget) {
  if ((entries_.size() + 1) * 2 > slots_.size()) grow(budget);
  const uint32_t hash = hashOf(id);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  for (;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) break;
    const Entry& entry = entries_[held - 1];
    if (entry.hash == hash && entry.size == id.size() &&
        (id.empty() || std::memcmp(entry.text, id.data(), id.size()) == 0)) {
      return held - 1;
    }
  }
  budget.take(kIdBytes + id.size(), "the ids of the feed's objects");
  entries_.push_back(Entry{keep(id), static_cast<uint32_t>(id.size()), hash});
  slots_[slot] = static_cast<uint32_t>(entries_.size());
  return static_cast<uint32_t>(entries_.size() - 1);
}

const char* FeedIdTable::keep(std::string_view id) {
  if (id.empty()) return "";
  if (id.size() > blockSize_ - blockUsed_) {
    // An id longer than a block has a block of its own.
    blockSize_ = id.size() > kBlockBytes ? id.size() : kBlockBytes;
    blocks_.emplace_back(new char[blockSize_]);
    blockUsed_ = 0;
  }
  char* kept = blocks_.back().get() + blockUsed_;
  std::memcpy(kept, id.data(), id.size());
  blockUsed_ += id.size();
  return kept;
}

void FeedIdTable::grow(MemoryBudget& budget) {
  const std::size_t size = slots_.empty() ? kFirstSlots : slots_.size() * 2;
  // The slots are counted with the ids (kIdBytes); only the old and new table side by side
  // while moving is scratch.
  budget.check(size * sizeof(uint32_t) * 2, "the ids of the feed's objects");
  std::vector<uint32_t> slots(size, 0);
  const std::size_t mask = size - 1;
  for (uint32_t number = 0; number < entries_.size(); ++number) {
    std::size_t slot = entries_[number].hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = number + 1;
  }
  slots_.swap(slots);
}
