/*
 * Turns a component's reflected fields into a flat list of text rows and writes typed values back
 * through them. ReflectFields starts at the component's own fields and AddRows recurses into
 * records and lists, so a parent's row comes just before its children's. A row carries a raw
 * pointer to the live value, and EditField writes through it once the value fits the field's kind.
 * Destroying the component or resizing a list can leave such pointers dangling, so rows have to be
 * used before either happens.
 */
#include "engine/overlay/field_rows.h"

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/math/number_text.h"

namespace cb {
namespace {

std::string VectorText(std::initializer_list<float> parts) {
  std::string out = "(";
  for (float p : parts) {
    if (out.size() > 1) out += ", ";
    out += FormatFloat(p);
  }
  return out + ")";
}

// A component resolves to the scene object that holds it, since a row's link has to be a scene
// object; other kinds of object give null.
SceneObject* ObjectOf(Object* o) {
  if (!o) return nullptr;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->sceneObject();
  return nullptr;
}

// "?" marks an object that is neither a scene object nor a component; ObjectOf gives null for it,
// so its row has text but no link.
std::string ObjectText(Object* o) {
  if (!o) return "none";
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so->path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->sceneObject().path() + " (" + c->type().name + ")";
  return "?";
}

// `field` is handed down unchanged while `label` and `depth` change: waves[2].count ends a chain
// of rows "waves" at 0, "[2]" at 1 and "count" at 2, all with field "waves". `type` must describe
// what `value` points at, since the casts below check nothing.
void AddRows(const std::string& field, const std::string& label, int depth, const ValueType& type, void* value,
             std::vector<FieldRow>& rows) {
  FieldRow row;
  row.label = label;
  row.field = field;
  row.depth = depth;
  row.type = &type;
  row.value = value;
  switch (type.kind) {
    case FieldKind::Bool: row.text = *static_cast<bool*>(value) ? "true" : "false"; break;
    case FieldKind::Int: row.text = FormatInt(*static_cast<int32_t*>(value)); break;
    case FieldKind::Float: row.text = FormatFloat(*static_cast<float*>(value)); break;
    case FieldKind::String: row.text = '"' + *static_cast<std::string*>(value) + '"'; break;
    case FieldKind::Vec2: {
      const Vec2& v = *static_cast<Vec2*>(value);
      row.text = VectorText({v.x, v.y});
      break;
    }
    case FieldKind::Vec3: {
      const Vec3& v = *static_cast<Vec3*>(value);
      row.text = VectorText({v.x, v.y, v.z});
      break;
    }
    case FieldKind::Quat: {
      const Quat& q = *static_cast<Quat*>(value);
      row.text = VectorText({q.x, q.y, q.z, q.w});
      break;
    }
    case FieldKind::Color: {
      const Color& c = *static_cast<Color*>(value);
      row.text = VectorText({c.r, c.g, c.b, c.a});
      break;
    }
    case FieldKind::LayerMask: row.text = std::to_string(static_cast<LayerMask*>(value)->bits); break;
    case FieldKind::Enum: {
      const int64_t v = type.enumGet(value);
      const std::string* name = type.enumInfo->NameOf(v);
      // A stored value without a name prints as its number.
      row.text = name ? *name : std::to_string(v);
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* target = static_cast<RefBase*>(value)->object();
      row.link = ObjectOf(target);
      row.text = ObjectText(target);
      break;
    }
    case FieldKind::Binding: {
      const auto& b = *static_cast<OperationBinding*>(value);
      Component* target = b.target.get();
      row.link = ObjectOf(target);
      row.text = ObjectText(target) + "." + b.operation;
      break;
    }
    case FieldKind::Asset: row.text = "asset"; break;
    case FieldKind::Struct: row.text = type.structType().name; break;
    case FieldKind::List: {
      const size_t n = type.listSize(value);
      row.text = std::to_string(n) + (n == 1 ? " entry" : " entries");
      if (n > kListRowsShown) row.text += ", first " + std::to_string(kListRowsShown) + " shown";
      break;
    }
  }
  // Pushed before the recursion to keep parents ahead of their children. `row` is moved from here,
  // so the code below uses `type` and `value`.
  rows.push_back(std::move(row));

  if (type.kind == FieldKind::Struct) {
    for (const FieldInfo& f : type.structType().fields) AddRows(field, f.name, depth + 1, *f.type, f.In(value), rows);
  } else if (type.kind == FieldKind::List) {
    // The cap holds for each list separately: 40 lists of 40 numbers give 1 + 32 + 32 * 32 = 1057
    // rows.
    const size_t n = std::min(type.listSize(value), kListRowsShown);
    for (size_t i = 0; i < n; ++i)
      AddRows(field, "[" + std::to_string(i) + "]", depth + 1, *type.element, type.listAt(value, i), rows);
  }
}

template <class V>
const V* As(const FieldEdit& e) {
  // Matches the exact alternative without converting, so an int field takes a double and not a
  // bool.
  return std::get_if<V>(&e);
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

}  // namespace

// Has to name the same kinds as EditField's cases, and DrawEditor needs a widget for each. Strings
// and quaternions are shown but not edited.
bool FieldRow::editable() const {
  switch (type->kind) {
    case FieldKind::Bool: case FieldKind::Int: case FieldKind::Float: case FieldKind::Vec2:
    case FieldKind::Vec3: case FieldKind::Color: case FieldKind::LayerMask: case FieldKind::Enum:
      return true;
    default:
      return false;
  }
}

std::vector<FieldRow> ReflectFields(Component& component) {
  std::vector<FieldRow> rows;
  void* owner = TypeInfo::OwnerOf(component);
  for (const FieldInfo& f : component.type().fields) AddRows(f.name, f.name, 0, *f.type, f.In(owner), rows);
  return rows;
}

// The accepting returns use the comma operator: the write happens first, then true is the result.
bool EditField(const FieldRow& row, const FieldEdit& edit) {
  if (!row.value || !row.type) return false;
  switch (row.type->kind) {
    case FieldKind::Bool:
      if (const bool* b = As<bool>(edit)) return *static_cast<bool*>(row.value) = *b, true;
      return false;
    case FieldKind::Float:
      // The range is checked before narrowing: 1e39 is finite as a double but beyond a float, so
      // it is refused.
      if (const double* d = As<double>(edit); d && std::isfinite(*d) &&
                                              std::fabs(*d) <= std::numeric_limits<float>::max())
        return *static_cast<float*>(row.value) = static_cast<float>(*d), true;
      return false;
    // A double holds each int32_t exactly, so 2147483647 passes and 2147483648 is refused.
    case FieldKind::Int:
      // A typed 2.5 is refused rather than rounded: an int field means whole numbers.
      if (const double* d = As<double>(edit); d && std::isfinite(*d) && *d == std::trunc(*d) &&
                                              *d >= std::numeric_limits<int32_t>::min() &&
                                              *d <= std::numeric_limits<int32_t>::max())
        return *static_cast<int32_t*>(row.value) = static_cast<int32_t>(*d), true;
      return false;
    case FieldKind::LayerMask:
      // No isfinite is needed: NaN fails the comparisons and infinity exceeds the maximum.
      if (const double* d = As<double>(edit); d && *d >= 0 && *d <= std::numeric_limits<uint32_t>::max() &&
                                              *d == std::trunc(*d))
        return static_cast<LayerMask*>(row.value)->bits = static_cast<uint32_t>(*d), true;
      return false;
    case FieldKind::Enum:
      if (const std::string* name = As<std::string>(edit))
        if (const int64_t* v = row.type->enumInfo->ValueOf(*name)) return row.type->enumSet(row.value, *v), true;
      return false;
    case FieldKind::Vec2:
      if (const Vec2* v = As<Vec2>(edit); v && Finite(*v)) return *static_cast<Vec2*>(row.value) = *v, true;
      return false;
    case FieldKind::Vec3:
      if (const Vec3* v = As<Vec3>(edit); v && Finite(*v)) return *static_cast<Vec3*>(row.value) = *v, true;
      return false;
    case FieldKind::Color:
      if (const Color* c = As<Color>(edit); c && Finite(*c)) return *static_cast<Color*>(row.value) = *c, true;
      return false;
    default:
      return false;
  }
}

}  // namespace cb
