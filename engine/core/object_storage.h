#pragma once
// Where a scene's objects and components live: fixed-size slots carved from large blocks, one
// pool of slots per kind (a component type, or scene objects), and a freed slot reused by the
// next one made of its kind.
//
// Why: a frame's passes read many components of a few types in list order, and each fighter's
// code reads its own objects' transforms and components together. The general heap scatters
// them between every other allocation of the game (strings, lists, physics and navigation
// records), so a pass over a big scene touched lines and pages strewn across the heap. A pool
// holds one kind's slots in runs side by side, in the order they were made, and the blocks are
// big enough to be backed by huge pages where the system gives them.
//
// Slots hand out raw memory; the scene constructs in it and destroys before freeing. Under
// AddressSanitizer a free slot is poisoned and waits in line behind others before it is
// reused, so a read through a stale pointer is still reported.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace cb {

class ObjectStorage {
 public:
  using PoolId = uint16_t;

  ObjectStorage() = default;
  ~ObjectStorage();
  ObjectStorage(const ObjectStorage&) = delete;
  ObjectStorage& operator=(const ObjectStorage&) = delete;

  // The pool of `key` (one per key, made at its first call) with slots of `size` bytes aligned
  // to `alignment` (a power of two). Every call with one key must give the same size.
  PoolId PoolFor(const void* key, size_t size, size_t alignment);
  // A slot of the pool, uninitialised.
  void* Allocate(PoolId pool);
  // Gives a slot back; its contents are gone. Never allocates, so it is safe in destructors.
  void Free(PoolId pool, void* slot) noexcept;

  // For tests and figures: slots handed out and not freed, and bytes taken from the system.
  size_t liveSlots() const { return live_; }
  size_t reservedBytes() const { return reserved_; }

 private:
  // Blocks grow from small (a template's scene holds a handful of objects) to the size of a
  // huge page, which the big ones are aligned to.
  static constexpr size_t kFirstBlockBytes = size_t{64} << 10;
  static constexpr size_t kHugeBlockBytes = size_t{2} << 20;

  struct Pool {
    size_t slotSize = 0;
    size_t alignment = 0;
    std::byte* next = nullptr;  // the unused rest of the pool's current run
    std::byte* end = nullptr;
    size_t runSlots = 0;  // slots in the next run taken; doubles up to a cap
    // Freed slots, oldest first, linked through their first bytes.
    void* freeHead = nullptr;
    void* freeTail = nullptr;
    size_t freeCount = 0;
  };
  struct Block {
    std::byte* memory;
    size_t bytes;
    size_t alignment;
  };
  // `bytes` at `alignment` from the current block, or a new block when it has no room.
  std::byte* TakeRun(size_t bytes, size_t alignment);
  void NewBlock(size_t atLeast);

  std::vector<Pool> pools_;
  std::unordered_map<const void*, PoolId> poolOf_;  // looked up only, never walked
  std::vector<Block> blocks_;
  std::byte* blockNext_ = nullptr;
  std::byte* blockEnd_ = nullptr;
  size_t nextBlockBytes_ = kFirstBlockBytes;
  size_t live_ = 0;
  size_t reserved_ = 0;
};

}  // namespace cb
