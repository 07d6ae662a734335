#include "support/block_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "support/bulk_memory.h"

namespace {

// Just past the last line feed in [begin, end); null when there is none.
char* pastLastLineFeed(char* begin, char* end) {
  for (char* at = end; at > begin; --at) {
    if (at[-1] == '\n') return at;
  }
  return nullptr;
}

}  // namespace

BlockPipeline::BlockPipeline(ByteSource& source, std::string_view head, Settings settings,
                             Work work)
    : source_(source),
      settings_(std::move(settings)),
      work_(std::move(work)),
      slots_(static_cast<std::size_t>(std::max(1, settings_.blocks))),
      carry_(head) {
  const uint64_t rest = source.expected();
  expectedSize_ = rest == ByteSource::kUnknown ? rest : head.size() + rest;
  settings_.blockBytes = std::max<std::size_t>(settings_.blockBytes, 1);
}

BlockPipeline::~BlockPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (second_.joinable()) second_.join();
  for (Slot& slot : slots_) release(slot);
  if (arena_ != nullptr) {
    freeBulk(arena_, slots_.size() * (settings_.blockBytes + settings_.padding));
  }
}



void BlockPipeline::grow(Slot& slot, std::size_t capacity, std::size_t keep) {
  if (settings_.beforeTaking) settings_.beforeTaking(capacity);
  const std::size_t stride = settings_.blockBytes + settings_.padding;
  char* memory = nullptr;
  bool own = true;
  if (capacity == settings_.blockBytes && keep == 0) {
    // Blocks of the usual size share one piece of memory: one large page rather than a
    // page fault for every small page of each.
    if (arena_ == nullptr) {
      arena_ = static_cast<char*>(allocateBulk(slots_.size() * stride));
    }
    memory = arena_ + static_cast<std::size_t>(&slot - slots_.data()) * stride;
    own = false;
  } else {
    memory = static_cast<char*>(allocateBulk(capacity + settings_.padding));
    if (keep != 0) std::memcpy(memory, slot.memory, keep);
  }
  release(slot);
  slot.memory = memory;
  slot.capacity = capacity;
  slot.ownMemory = own;
}

void BlockPipeline::release(Slot& slot) {
  if (slot.ownMemory) freeBulk(slot.memory, slot.capacity + settings_.padding);
  slot.ownMemory = false;
  slot.memory = nullptr;
  slot.capacity = 0;
}

void BlockPipeline::fill(Slot& slot) {
  const std::size_t carried = carry_.size();
  // Room for the carried start of a line and as much again of what follows it, where lines
  // may grow the block; for an input smaller than a block, room for the whole of it and a
  // byte more, so that its end is seen before the block is full.
  std::size_t capacity = std::max(settings_.blockBytes,
                                  settings_.growForLongLines ? 2 * carried : carried);
  const uint64_t expected = source_.expected();
  if (!atEnd_ && expected < capacity - carried) {
    capacity = carried + static_cast<std::size_t>(expected) + 1;
  }
  if (slot.capacity < capacity) grow(slot, capacity, 0);
  capacity = slot.capacity;
  char* memory = slot.memory;
  if (carried != 0) std::memcpy(memory, carry_.data(), carried);
  std::size_t size = carried;
  std::size_t linesEnd = 0;
  for (;;) {
    if (atEnd_) {
      linesEnd = size;
      break;
    }
    if (size < capacity) {
      errno = 0;
      const std::size_t got = source_.read(memory + size, capacity - size);
      // A read that failed ends the input, with what it gave before.
      if (got < capacity - size && source_.failed()) {
        readError_ = errno != 0 ? errno : EIO;
        atEnd_ = true;
      }
      if (got == 0) {
        atEnd_ = true;
        continue;
      }
      size += got;
      if (size < capacity) continue;
    }
    if (char* end = pastLastLineFeed(memory, memory + size)) {
      linesEnd = static_cast<std::size_t>(end - memory);
      break;
    }
    if (!settings_.growForLongLines) {
      linesEnd = size;
      break;
    }
    // Not one whole line in the block: it grows for the line to fit.
    grow(slot, capacity * 2, size);
    capacity = slot.capacity;
    memory = slot.memory;
  }
  Block& block = slot.block;
  block.data = slot.memory;
  block.size = linesEnd;
  block.offset = offset_;
  block.startsLine = carryStartsLine_;
  carry_.assign(slot.memory + linesEnd, size - linesEnd);
  carryStartsLine_ = linesEnd != 0 && slot.memory[linesEnd - 1] == '\n';
  offset_ += linesEnd;
}

void BlockPipeline::workOn(Slot& slot, int worker, std::unique_lock<std::mutex>& lock) {
  slot.state = State::kWorking;
  lock.unlock();
  std::exception_ptr failure;
  try {
    work_(slot.block, worker);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  slot.failure = failure;
  slot.state = State::kWorked;
}

bool BlockPipeline::mayRead(int worker) const {
  return !reading_ && !atEnd_ && slotOf(filled_).state == State::kFree &&
         (worker == 0 || settings_.readOnEitherThread);
}

BlockPipeline::Slot* BlockPipeline::unclaimed() {
  for (uint64_t sequence = delivered_; sequence < filled_; ++sequence) {
    if (slotOf(sequence).state == State::kFilled) return &slotOf(sequence);
  }
  return nullptr;
}

BlockPipeline::Slot* BlockPipeline::readNext(std::unique_lock<std::mutex>& lock) {
  Slot& slot = slotOf(filled_);
  const uint64_t sequence = filled_;
  reading_ = true;
  lock.unlock();
  std::exception_ptr failure;
  try {
    fill(slot);
    slot.block.sequence = sequence;
    slot.block.slot = static_cast<int>(&slot - slots_.data());
    if (slot.block.size != 0 && settings_.afterReading) settings_.afterReading(slot.block);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  reading_ = false;
  Slot* read = nullptr;
  if (failure) {
    // Nothing is read after it; it comes out of next() once the blocks before are delivered.
    readFailure_ = failure;
    atEnd_ = true;
  } else if (slot.block.size != 0) {
    slot.state = State::kRead;
    ++filled_;
    read = &slot;
    if (filled_ == 2 && settings_.secondThread) {
      // Without a second thread this one works on every block itself.
      try {
        second_ = std::thread(&BlockPipeline::workOnSecondThread, this);
      } catch (const std::system_error&) {
      }
    }
  }
  changed_.notify_all();
  return read;
}

void BlockPipeline::workOnSecondThread() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || unclaimed() != nullptr || mayRead(1); });
    if (stopping_) return;
    if (Slot* slot = unclaimed()) {
      workOn(*slot, 1, lock);
    } else {
      readNext(lock);
    }
    changed_.notify_all();
  }
}

void BlockPipeline::admitRead(std::unique_lock<std::mutex>& lock) {
  while (admitted_ < filled_) {
    Slot& slot = slotOf(admitted_);
    if (settings_.admit) {
      // Alone: every block before it has been delivered and given back.
      const bool alone = delivered_ == admitted_;
      lock.unlock();
      bool admitted = false;
      try {
        admitted = settings_.admit(slot.block, alone);
      } catch (...) {
        lock.lock();
        throw;
      }
      lock.lock();
      if (!admitted) return;
    }
    slot.state = State::kFilled;
    ++admitted_;
    changed_.notify_all();
  }
}

const BlockPipeline::Block* BlockPipeline::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (delivered_ != 0) {
    Slot& given = slotOf(delivered_ - 1);
    if (given.state == State::kDelivered) {
      given.state = State::kFree;
      changed_.notify_all();
    }
  }
  for (;;) {
    admitRead(lock);
    // Delivering first gives blocks back for reading; reading next keeps the second thread
    // busy; working here rather than waiting.
    if (delivered_ < filled_ && slotOf(delivered_).state == State::kWorked) {
      Slot& slot = slotOf(delivered_++);
      slot.state = State::kDelivered;
      if (slot.failure) std::rethrow_exception(slot.failure);
      return &slot.block;
    }
    if (mayRead(0)) {
      readNext(lock);
    } else if (Slot* slot = unclaimed()) {
      workOn(*slot, 0, lock);
      changed_.notify_all();
    } else if (!reading_ && atEnd_ && delivered_ == filled_) {
      if (readFailure_) std::rethrow_exception(readFailure_);
      return nullptr;
    } else {
      changed_.wait(lock);
    }
  }
}
