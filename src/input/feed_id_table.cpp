#include "input/feed_id_table.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 256 << 10;
constexpr std::size_t kFirstSlots = 64;
// What the budget counts for an id beyond its bytes: its entry, two slots at the most and
// the entries' copy while they grow. The array of numeric ids is counted as it grows.
constexpr uint64_t kIdBytes = 2 * 16 + 2 * 4;
// The array of numeric ids covers values up to twice the number of ids and this many more;
// ids beyond go to the hash table, so that a few large numbers cannot make it huge.
constexpr uint64_t kDenseSlack = 1 << 16;

// The hash table's key, drawn for each process: ids that collide in one run (crafted to
// fill one run of slots, which would make every look-up walk it) scatter in another, and no
// feed can know beforehand which ids collide.
struct HashKey {
  uint64_t k0;
  uint64_t k1;
};

const HashKey& hashKey() {
  static const HashKey key = [] {
    std::vector<unsigned> entropy;
    try {
      std::random_device device;
      for (int i = 0; i < 4; ++i) entropy.push_back(device());
    } catch (const std::exception&) {
      // No source of randomness: the clock and where the program lies in memory still
      // differ from run to run.
    }
    entropy.push_back(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    entropy.push_back(static_cast<unsigned>(reinterpret_cast<uintptr_t>(&entropy)));
    std::seed_seq seed(entropy.begin(), entropy.end());
    std::mt19937_64 generator(seed);
    const uint64_t k0 = generator();
    return HashKey{k0, generator()};
  }();
  return key;
}

uint64_t rotate(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

struct SipState {
  uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1;
    v1 = rotate(v1, 13);
    v1 ^= v0;
    v0 = rotate(v0, 32);
    v2 += v3;
    v3 = rotate(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotate(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotate(v1, 17);
    v1 ^= v2;
    v2 = rotate(v2, 32);
  }
};

// SipHash-1-3 (Aumasson and Bernstein's keyed hash, with the rounds that hash tables use) of
// `bytes` under the process's key: without the key no one can tell which texts collide.
uint64_t keyedHash(const unsigned char* bytes, std::size_t size) {
  const HashKey& key = hashKey();
  SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
             key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  const std::size_t whole = size - size % 8;
  for (std::size_t at = 0; at < whole; at += 8) {
    uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | bytes[at + static_cast<std::size_t>(i)];
    s.v3 ^= word;
    s.round();
    s.v0 ^= word;
  }
  uint64_t last = static_cast<uint64_t>(size) << 56;
  for (std::size_t i = whole; i < size; ++i) last |= uint64_t{bytes[i]} << (8 * (i - whole));
  s.v3 ^= last;
  s.round();
  s.v0 ^= last;
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The slot of an id in the hash table: the keyed hash of a text id, which is its hash; for
// a number, which is its own hash, the keyed hash of its value.
uint32_t slotHash(uint32_t hash, bool numeric) {
  if (!numeric) return hash;
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(hash), static_cast<unsigned char>(hash >> 8),
      static_cast<unsigned char>(hash >> 16), static_cast<unsigned char>(hash >> 24)};
  return static_cast<uint32_t>(keyedHash(bytes, sizeof bytes));
}

}  // namespace

FeedId feedId(std::string_view text) {
  FeedId id;
  id.text = text;
  if (text.size() <= kFeedIdWordBytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      id.word |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
  }
  // A decimal number below 2^32 without a leading zero is its value: two such ids with the
  // same value are the same.
  if (!text.empty() && text.size() <= 10 && (text[0] != '0' || text.size() == 1)) {
    uint64_t value = 0;
    bool digits = true;
    for (const char c : text) {
      digits = digits && c >= '0' && c <= '9';
      value = value * 10 + static_cast<unsigned char>(c - '0');
    }
    if (digits && value <= UINT32_MAX) {
      id.hash = static_cast<uint32_t>(value);
      id.numeric = true;
      return id;
    }
  }
  id.hash = static_cast<uint32_t>(
      keyedHash(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  return id;
}

FeedIdTable::Probe FeedIdTable::probe(const FeedId& id) const {
  const std::size_t mask = slots_.size() - 1;
  const std::size_t size = id.text.size();
  for (std::size_t slot = slotHash(id.hash, id.numeric) & mask;; slot = (slot + 1) & mask) {
    ++probes_;
    const uint32_t held = slots_[slot];
    if (held == 0) return Probe{kNone, slot};
    const Entry& entry = entries_[held - 1];
    if (entry.hash == id.hash && entry.size == size && entry.numeric == id.numeric &&
        (size <= kFeedIdWordBytes
             ? entry.word == id.word
             : id.numeric || std::memcmp(entry.text, id.text.data(), size) == 0)) {
      return Probe{held - 1, slot};
    }
  }
}

uint32_t FeedIdTable::find(const FeedId& id) const {
  if (id.numeric && id.hash < dense_.size()) return dense_[id.hash] - 1;  // kNone for 0
  if (slots_.empty()) return kNone;
  return probe(id).number;
}

uint32_t FeedIdTable::intern(const FeedId& id, MemoryBudget& budget) {
  if (id.numeric && id.hash >= dense_.size() &&
      id.hash < 2 * uint64_t{entries_.size()} + kDenseSlack) {
    growDense(id.hash, budget);
  }
  const bool dense = id.numeric && id.hash < dense_.size();
  Probe found{kNone, 0};
  if (dense) {
    if (dense_[id.hash] != 0) return dense_[id.hash] - 1;
  } else {
    if ((entries_.size() + 1) * 2 > slots_.size()) growSlots(budget);
    found = probe(id);
    if (found.number != kNone) return found.number;
  }

  // Far beyond what a line may hold under any budget, but the size has 31 bits.
  const std::string_view text = id.text;
  if (text.size() > INT32_MAX) budget.take(UINT64_MAX, "the ids of the feed's objects");
  const bool inWord = text.size() <= kFeedIdWordBytes;
  budget.take(kIdBytes + (inWord || id.numeric ? 0 : text.size()), "the ids of the feed's objects");
  Entry entry;
  if (inWord) {
    entry.word = id.word;
  } else {
    entry.text = id.numeric ? nullptr : keep(text);
  }
  entry.size = static_cast<uint32_t>(text.size());
  entry.numeric = id.numeric;
  entry.hash = id.hash;
  entries_.push_back(entry);
  const uint32_t number = static_cast<uint32_t>(entries_.size());
  if (dense) {
    dense_[id.hash] = number;
  } else {
    slots_[found.slot] = number;
  }
  return number - 1;
}

std::string FeedIdTable::id(uint32_t number) const {
  const Entry& entry = entries_[number];
  if (entry.size <= kFeedIdWordBytes) {
    std::string id(entry.size, '\0');
    for (std::size_t i = 0; i < entry.size; ++i) id[i] = static_cast<char>(entry.word >> (8 * i));
    return id;
  }
  if (entry.numeric) return std::to_string(entry.hash);
  return std::string(entry.text, entry.size);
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

void FeedIdTable::growSlots(MemoryBudget& budget) {
  const std::size_t size = slots_.empty() ? kFirstSlots : slots_.size() * 2;
  // The slots are counted with the ids (kIdBytes); only the old and new table side by side
  // while moving is scratch.
  budget.check(size * sizeof(uint32_t) * 2, "the ids of the feed's objects");
  slots_ = std::vector<uint32_t, BulkAllocator<uint32_t>>(size, 0);
  const std::size_t mask = size - 1;
  for (uint32_t number = 0; number < entries_.size(); ++number) {
    const Entry& entry = entries_[number];
    if (entry.numeric && entry.hash < dense_.size()) continue;
    std::size_t slot = slotHash(entry.hash, entry.numeric) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = number + 1;
  }
}

void FeedIdTable::growDense(uint32_t value, MemoryBudget& budget) {
  uint64_t size = dense_.empty() ? 1024 : dense_.size();
  while (size <= value) size *= 2;
  budget.take((size - dense_.size()) * sizeof(uint32_t), "the ids of the feed's objects");
  dense_.resize(size, 0);
  // The numeric ids in the hash table that the array covers now move to it; their slots stay
  // behind unused until the table grows.
  for (uint32_t number = 0; number < entries_.size(); ++number) {
    const Entry& entry = entries_[number];
    if (entry.numeric && entry.hash < size && dense_[entry.hash] == 0)
      dense_[entry.hash] = number + 1;
  }
}
