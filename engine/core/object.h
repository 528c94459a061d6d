#pragma once
// The base of everything a scene owns and a handle can name: scene objects and components.
#include <compare>
#include <cstdint>

namespace cb {

class Scene;

// Slot index plus generation. Generation 0 never names a live object, so a
// value-initialised id is "nothing".
struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const SlotId&) const = default;
  constexpr auto operator<=>(const SlotId&) const = default;
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  Scene& scene() const { return *scene_; }
  SlotId id() const { return id_; }
  // True from the moment Destroy() is called; the memory stays until the end of the frame,
  // so a raw pointer held inside one callback never dangles.
  bool destroyed() const { return destroyed_; }
  // Creation order within the scene: a larger number was made later.
  uint64_t serial() const { return serial_; }

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  SlotId id_;
  uint64_t serial_ = 0;
  bool destroyed_ = false;
};

}  // namespace cb
