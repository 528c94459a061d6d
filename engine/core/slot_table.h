#pragma once
// Generational slots: a stable small index per live entry, and a generation that changes when
// the slot is freed, so an old id never names the entry that reuses its slot.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace cb {

template <class T>
class SlotTable {
 public:
  SlotId Insert(T* entry) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].entry = entry;
    return {index, slots_[index].generation};
  }

  // The entry, or nullptr once its slot was freed.
  T* Get(SlotId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.entry : nullptr;
  }

  // The id stops naming its entry now, while the slot stays taken until Remove: a lookup
  // then answers from the table alone, without reading the entry.
  void Vacate(SlotId id) {
    if (Get(id)) slots_[id.index].entry = nullptr;
  }

  void Remove(SlotId id) {
    Slot& s = slots_[id.index];
    s.entry = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 stays "nothing"
    free_.push_back(id.index);
  }

 private:
  struct Slot {
    T* entry = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace cb
