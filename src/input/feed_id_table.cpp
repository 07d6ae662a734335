#include "input/feed_id_table.h"

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = 256 << 10;
constexpr std::size_t kFirstSlots = 64;
// What the budget counts for an id beyond its bytes: its entry, two slots at the most and
// the entries' copy while they grow.
constexpr uint64_t kIdBytes = 2 * 16 + 2 * 4;
// A new id that has to look further than this for a free slot turns the table to mixed
// hashes.
constexpr std::size_t kLongestProbe = 64;

// A bijection of 32-bit values that spreads neighbours far apart (MurmurHash3's finaliser).
uint32_t mix(uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

}  // namespace

bool FeedIdTable::same(const Entry& entry, std::string_view id) {
  // Ids are short: a call to memcmp would cost more than the compare.
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (entry.text[i] != id[i]) return false;
  }
  return true;
}

uint32_t FeedIdTable::hashOf(std::string_view id, bool* numeric) {
  // Decimal numbers below 2^32 without a leading zero, their own value: two such ids with
  // the same hash are the same.
  *numeric = false;
  if (!id.empty() && id.size() <= 10 && (id[0] != '0' || id.size() == 1)) {
    uint64_t value = 0;
    bool digits = true;
    for (const char c : id) {
      digits = digits && c >= '0' && c <= '9';
      value = value * 10 + static_cast<unsigned char>(c - '0');
    }
    if (digits && value <= UINT32_MAX) {
      *numeric = true;
      return static_cast<uint32_t>(value);
    }
  }
  // FNV-1a for the rest.
  uint32_t hash = 2166136261u;
  for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::size_t FeedIdTable::firstSlot(uint32_t hash) const {
  return (mixed_ ? mix(hash) : hash) & (slots_.size() - 1);
}

FeedIdTable::Probe FeedIdTable::probe(std::string_view id, uint32_t hash, bool numeric,
                                      MemoryBudget& budget) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = firstSlot(hash);
  for (std::size_t step = 0;; slot = (slot + 1) & mask, ++step) {
    const uint32_t held = slots_[slot];
    if (held == 0) {
      if (step <= kLongestProbe || mixed_) return Probe{kNone, slot};
      // Ids that crowd together: every later look would walk past them again.
      mixed_ = true;
      rebuild(slots_.size(), budget);
      return probe(id, hash, numeric, budget);
    }
    const Entry& entry = entries_[held - 1];
    if (entry.hash == hash && entry.size == id.size() && entry.numeric == numeric &&
        (numeric || same(entry, id))) {
      return Probe{held - 1, slot};
    }
  }
}

uint32_t FeedIdTable::find(std::string_view id, MemoryBudget& budget) {
  if (slots_.empty()) return kNone;
  bool numeric = false;
  const uint32_t hash = hashOf(id, &numeric);
  return probe(id, hash, numeric, budget).number;
}

uint32_t FeedIdTable::intern(std::string_view id, MemoryBudget& budget) {
  if ((entries_.size() + 1) * 2 > slots_.size()) {
    rebuild(slots_.empty() ? kFirstSlots : slots_.size() * 2, budget);
  }
  bool numeric = false;
  const uint32_t hash = hashOf(id, &numeric);
  const Probe found = probe(id, hash, numeric, budget);
  if (found.number != kNone) return found.number;
  // Far beyond what a line may hold under any budget, but the size has 31 bits.
  if (id.size() > INT32_MAX) budget.take(UINT64_MAX, "the ids of the feed's objects");
  budget.take(kIdBytes + id.size(), "the ids of the feed's objects");
  entries_.push_back(Entry{keep(id), static_cast<uint32_t>(id.size()), numeric, hash});
  slots_[found.slot] = static_cast<uint32_t>(entries_.size());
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

void FeedIdTable::rebuild(std::size_t slotCount, MemoryBudget& budget) {
  // The slots are counted with the ids (kIdBytes); only the old and new table side by side
  // while moving is scratch.
  budget.check(slotCount * sizeof(uint32_t) * 2, "the ids of the feed's objects");
  slots_ = std::vector<uint32_t, BulkAllocator<uint32_t>>(slotCount, 0);
  const std::size_t mask = slotCount - 1;
  for (uint32_t number = 0; number < entries_.size(); ++number) {
    std::size_t slot = firstSlot(entries_[number].hash);
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = number + 1;
  }
}
