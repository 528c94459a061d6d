/*
 * Searches and walks type descriptions at run time: finds fields and operations by name, calls
 * bindings, copies values and visits references. A TypeInfo carries its base's entries ahead of
 * its own, so one pass over its lists covers the whole chain. Field access goes through
 * FieldInfo::In to an untyped pointer, which the field's ValueType then interprets. Lookups by
 * name are linear scans that return null on a miss.
 */
#include "engine/core/reflection.h"

#include "engine/core/component.h"

namespace cb {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "2-vector";
    case FieldKind::Vec3: return "3-vector";
    case FieldKind::Quat: return "quaternion";
    case FieldKind::Color: return "colour";
    case FieldKind::LayerMask: return "layer mask";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Asset: return "asset";
    case FieldKind::Binding: return "operation binding";
    case FieldKind::Struct: return "record";
    case FieldKind::List: return "list";
  }
  return "?";
}

const std::string* EnumInfo::NameOf(int64_t v) const {
  for (auto& [n, x] : values)
    if (x == v) return &n;
  return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view valueName) const {
  for (auto& [n, x] : values)
    if (n == valueName) return &x;
  return nullptr;
}

ArgKind ArgKindOf(const OpArg& a) {
  // The case numbers are positions in OpArg, so a reordering of that variant must be matched here.
  switch (a.index()) {
    case 1: return ArgKind::Bool;
    case 2: return ArgKind::Int;
    case 3: return ArgKind::Float;
    case 4: return ArgKind::String;
    default: return ArgKind::None;
  }
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  return "?";
}

bool OperationBinding::Invoke() const {
  Component* c = target.get();
  if (!c) return false;
  const OperationInfo* op = c->type().FindOperation(operation);
  // The kinds must match exactly, as the stored call unpacks arg with std::get, which throws on
  // another alternative; an int is not converted for a float operation.
  if (!op || op->arg != ArgKindOf(arg)) return false;
  op->invoke(*c, arg);
  return true;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // Base fields come first, so when a name repeats the base's field is the one found, the reverse
  // of FindOperation.
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  // Later entries override: a derived type may redeclare a base operation.
  for (auto it = operations.rbegin(); it != operations.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, not names, and starts at the type itself, so a type is its own kind.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void detail::InheritBase(TypeInfo& info, const TypeInfo& base) {
  info.base = &base;
  // These assignments replace both lists, so they must run before the type adds its own entries.
  info.fields = base.fields;
  info.operations = base.operations;
}

void CopyFields(const TypeInfo& type, void* dstOwner, const void* srcOwner) {
  for (const FieldInfo& f : type.fields)
    f.type->copy(f.In(dstOwner), f.In(const_cast<void*>(srcOwner)));
}

void ForEachRef(const ValueType& type, void* value, const std::function<void(RefBase&)>& remap) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: remap(*static_cast<RefBase*>(value)); break;
    case FieldKind::Binding: remap(static_cast<OperationBinding*>(value)->target); break;
    case FieldKind::Struct:
      for (const FieldInfo& f : type.structType().fields) ForEachRef(*f.type, f.In(value), remap);
      break;
    case FieldKind::List: {
      const ValueType& e = *type.element;
      // Elements that cannot hold a reference end the case here, so a long list of floats is not
      // walked.
      if (e.kind != FieldKind::ObjectRef && e.kind != FieldKind::ComponentRef &&
          e.kind != FieldKind::Binding && e.kind != FieldKind::Struct && e.kind != FieldKind::List)
        break;
      size_t n = type.listSize(value);
      for (size_t i = 0; i < n; ++i) ForEachRef(e, type.listAt(value, i), remap);
      break;
    }
    default: break;
  }
}

void TypeRegistry::Add(const TypeInfo& type) {
  // The first type registered under a name stays. The registry keeps only the pointer, so the type
  // must outlive it.
  if (Find(type.name)) return;
  types_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const TypeInfo* t : types_)
    if (t->name == name) return t;
  return nullptr;
}

}  // namespace cb
