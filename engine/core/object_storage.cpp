#include "engine/core/object_storage.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CB_STORAGE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CB_STORAGE_ASAN)
#define CB_STORAGE_ASAN 1
#endif
#if defined(CB_STORAGE_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace cb {
namespace {

#if defined(CB_STORAGE_ASAN)
// A freed slot waits behind this many others of its pool before it is handed out again, so a
// stale pointer reads poisoned memory for a while rather than the slot's next occupant.
constexpr size_t kQuarantineSlots = 64;
void Poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
constexpr size_t kQuarantineSlots = 0;
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

// A pool's runs double from a few slots to this many bytes: a type with one instance in a
// template costs little, and a type with thousands has them in long runs.
constexpr size_t kFirstRunSlots = 4;
constexpr size_t kMaxRunBytes = size_t{64} << 10;

void* LinkOf(void* slot) {
  void* next;
  Unpoison(slot, sizeof next);
  std::memcpy(&next, slot, sizeof next);
  Poison(slot, sizeof next);
  return next;
}

void SetLink(void* slot, void* next) {
  Unpoison(slot, sizeof next);
  std::memcpy(slot, &next, sizeof next);
  Poison(slot, sizeof next);
}

}  // namespace

ObjectStorage::~ObjectStorage() {
  for (const Block& b : blocks_) {
    Unpoison(b.memory, b.bytes);
    ::operator delete(b.memory, std::align_val_t{b.alignment});
  }
}

ObjectStorage::PoolId ObjectStorage::PoolFor(const void* key, size_t size, size_t alignment) {
  if (auto it = poolOf_.find(key); it != poolOf_.end()) {
    assert(pools_[it->second].slotSize >= size && "one pool key, two slot sizes");
    return it->second;
  }
  assert(alignment && (alignment & (alignment - 1)) == 0 && "slot alignment must be a power of two");
  assert(pools_.size() < 0xffff && "too many pools for a PoolId");
  alignment = std::max(alignment, alignof(void*));
  Pool pool;
  // A slot holds the free list's link once freed, and each slot keeps its alignment.
  pool.slotSize = (std::max(size, sizeof(void*)) + alignment - 1) & ~(alignment - 1);
  pool.alignment = alignment;
  pool.runSlots = kFirstRunSlots;
  const auto id = static_cast<PoolId>(pools_.size());
  pools_.push_back(pool);
  poolOf_.emplace(key, id);
  return id;
}

void* ObjectStorage::Allocate(PoolId id) {
  Pool& pool = pools_[id];
  void* slot;
  if (pool.freeCount > kQuarantineSlots) {
    slot = pool.freeHead;
    pool.freeHead = LinkOf(slot);
    if (--pool.freeCount == 0) pool.freeTail = nullptr;
  } else {
    if (pool.next == pool.end) {
      const size_t bytes = pool.runSlots * pool.slotSize;
      pool.next = TakeRun(bytes, pool.alignment);
      pool.end = pool.next + bytes;
      pool.runSlots = std::max<size_t>(pool.runSlots, std::min(pool.runSlots * 2, kMaxRunBytes / pool.slotSize));
    }
    slot = pool.next;
    pool.next += pool.slotSize;
  }
  Unpoison(slot, pool.slotSize);
  ++live_;
  return slot;
}

void ObjectStorage::Free(PoolId id, void* slot) noexcept {
  if (!slot) return;
  Pool& pool = pools_[id];
  Poison(slot, pool.slotSize);
  SetLink(slot, nullptr);
  if (pool.freeTail) SetLink(pool.freeTail, slot);
  else pool.freeHead = slot;
  pool.freeTail = slot;
  ++pool.freeCount;
  --live_;
}

std::byte* ObjectStorage::TakeRun(size_t bytes, size_t alignment) {
  auto alignUp = [alignment](std::byte* p) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    return p + (((address + alignment - 1) & ~(alignment - 1)) - address);
  };
  std::byte* at = blockNext_ ? alignUp(blockNext_) : nullptr;
  if (!at || at + bytes > blockEnd_) {
    NewBlock(bytes + alignment);
    at = alignUp(blockNext_);
  }
  blockNext_ = at + bytes;
  return at;
}

void ObjectStorage::NewBlock(size_t atLeast) {
  size_t bytes = nextBlockBytes_;
  while (bytes < atLeast) bytes *= 2;
  const bool huge = bytes >= kHugeBlockBytes;
  const size_t alignment = huge ? kHugeBlockBytes : alignof(std::max_align_t);
  blocks_.reserve(blocks_.size() + 1);  // before the memory, so a failure here leaks nothing
  auto* memory = static_cast<std::byte*>(::operator new(bytes, std::align_val_t{alignment}));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Advice only: where huge pages are off (or the kernel says no) the block keeps small pages.
  if (huge) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  Poison(memory, bytes);
  blocks_.push_back({memory, bytes, alignment});
  blockNext_ = memory;
  blockEnd_ = memory + bytes;
  reserved_ += bytes;
  nextBlockBytes_ = std::min(nextBlockBytes_ * 2, kHugeBlockBytes);
}

}  // namespace cb
