#pragma once
// A component's reflected fields as the developer overlay shows and edits them: one row per
// field, records and lists opened below their field. Rows point at the live values, so they
// are rebuilt every frame the overlay draws and never kept across frames.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace cb {

struct FieldRow {
  std::string label;  // "speed", "[2]" inside a list, "health" inside a record
  std::string field;  // the component's field the row belongs to ("waves" for "waves[2].count")
  int depth = 0;      // 0 for the component's own fields
  const ValueType* type = nullptr;
  void* value = nullptr;  // the live value
  // References (objects, components, binding targets): the object they name, when it is live.
  Ref<SceneObject> link;
  std::string text;  // the value as the overlay prints it
  // Numbers, flags, enums, colours and vectors can be edited in place.
  bool editable() const;
};

// Lists show at most this many entries; the rest are counted in the list's text.
inline constexpr size_t kListRowsShown = 32;

std::vector<FieldRow> ReflectFields(Component& component);

// A value typed into the overlay: numbers for int and float fields (and a layer mask's bits),
// a flag, an enum value's name, a colour, a vector.
using FieldEdit = std::variant<bool, double, std::string, Vec2, Vec3, Color>;

// Writes `edit` into the row's field through its reflected type. False, with the field left
// as it was, when the field cannot take it: a kind that is not editable, a value of another
// kind, a number that is not finite or outside an int field's range, an unknown enum name.
bool EditField(const FieldRow& row, const FieldEdit& edit);

}  // namespace cb
