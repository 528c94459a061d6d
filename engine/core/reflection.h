#pragma once
// Reflection: every component (and every plain record it holds) describes its fields once,
// by name and in declared order, and lists the operations a scene may bind by name. That one
// description serves scene loading, cloning, by-name field lookups and scene dumps.
//
//   class Coin : public cb::Component {
//     CB_COMPONENT(Coin, cb::Component)
//    public:
//     float magnetSmoothTime = 0.2f;
//     cb::Ref<cb::SceneObject> target;
//     void Collect();
//   };
//   void Coin::Describe(cb::TypeBuilder<Coin>& t) {
//     CB_FIELD(t, magnetSmoothTime);  // the scene name is the member's name
//     CB_FIELD(t, target);
//     t.Operation("Collect", &Coin::Collect);
//   }
//
// A field whose scene name differs from its member spells it: t.Field("name", &Coin::member).
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cb {

class Component;
class SceneObject;
struct TypeInfo;

enum class FieldKind : uint8_t {
  Bool, Int, Float, String, Vec2, Vec3, Quat, Color, LayerMask, Enum,
  ObjectRef,     // Ref<SceneObject>
  ComponentRef,  // Ref<SomeComponent>
  Asset,         // AssetRef<SomeAsset>
  Binding,       // OperationBinding
  Struct,        // a plain record with its own description
  List,          // std::vector of any of the above
};
const char* FieldKindName(FieldKind kind);

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;  // in declared order

  const std::string* NameOf(int64_t v) const;
  const int64_t* ValueOf(std::string_view name) const;
};

// An argument a scene passes to a bound operation.
using OpArg = std::variant<std::monostate, bool, int32_t, float, std::string>;
enum class ArgKind : uint8_t { None, Bool, Int, Float, String };
ArgKind ArgKindOf(const OpArg& a);
const char* ArgKindName(ArgKind kind);

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> invoke;
};

// A scene-set call: a UI button's click, an animation clip's event.
struct OperationBinding {
  Ref<Component> target;
  std::string operation;
  OpArg arg;

  // Calls the operation when the target still exists; returns whether it ran.
  bool Invoke() const;
};

// How one value is stored; a list's element has a ValueType of its own.
struct ValueType {
  FieldKind kind = FieldKind::Int;
  const EnumInfo* enumInfo = nullptr;      // Enum
  // Component and record types are reached through functions: descriptions refer to one
  // another in cycles (a hub and its fighters), so they are built lazily, on first use.
  const TypeInfo& (*refType)() = nullptr;     // ComponentRef: the referenced component type
  const char* assetType = nullptr;            // Asset
  const TypeInfo& (*structType)() = nullptr;  // Struct
  const ValueType* element = nullptr;      // List
  // Typed copy-assignment of one value.
  void (*copy)(void* dst, const void* src) = nullptr;
  // Enum values pass through int64.
  int64_t (*enumGet)(const void* v) = nullptr;
  void (*enumSet)(void* v, int64_t) = nullptr;
  // List access.
  size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, size_t n) = nullptr;
  void* (*listAt)(void* list, size_t i) = nullptr;
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The field inside its owner. The owner is a Component* for components and the record
  // itself for plain records (see TypeInfo::OwnerOf).
  std::function<void*(void* owner)> address;

  void* In(void* owner) const { return address(owner); }
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  // Whether the class (or a base below Component) overrides the per-step callbacks: the
  // scene's passes visit only such components.
  bool hasFixedUpdate = false;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  // Makes a component with its declared defaults in `size` bytes at `alignment` (a scene's
  // storage gives the memory; see Scene::AttachComponent); empty for abstract types and
  // records.
  Component* (*create)(void* memory) = nullptr;
  size_t size = 0;
  size_t alignment = 0;
  std::vector<FieldInfo> fields;          // base fields first, then declared order
  std::vector<OperationInfo> operations;  // base operations first

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
  // The owner pointer a component's fields expect.
  static void* OwnerOf(Component& c) { return &c; }
};

template <class T>
const TypeInfo& TypeOf();

// Value types ---------------------------------------------------------------------------

template <class V>
struct ValueTraits;  // specialised below; a field of an unsupported type fails to compile

namespace detail {
template <class V>
void CopyAs(void* d, const void* s) {
  *static_cast<V*>(d) = *static_cast<const V*>(s);
}
template <class V>
ValueType MakeValueType(FieldKind kind) {
  ValueType t;
  t.kind = kind;
  t.copy = &CopyAs<V>;
  return t;
}
template <class T>
concept DescribedRecord = requires { T::kTypeName; } && !std::is_base_of_v<Component, T>;
template <class T>
concept HasEnumInfo = std::is_enum_v<T> && requires(T v) {
  { EnumInfoOf(v) } -> std::convertible_to<const EnumInfo&>;
};
}  // namespace detail

template <class V>
const ValueType& ValueTypeOf() {
  static const ValueType t = ValueTraits<V>::Make();
  return t;
}

#define CB_PRIMITIVE_VALUE(Type, Kind)                                                 \
  template <>                                                                          \
  struct ValueTraits<Type> {                                                           \
    static ValueType Make() { return detail::MakeValueType<Type>(FieldKind::Kind); }   \
  };
CB_PRIMITIVE_VALUE(bool, Bool)
CB_PRIMITIVE_VALUE(int32_t, Int)
CB_PRIMITIVE_VALUE(float, Float)
CB_PRIMITIVE_VALUE(std::string, String)
CB_PRIMITIVE_VALUE(Vec2, Vec2)
CB_PRIMITIVE_VALUE(Vec3, Vec3)
CB_PRIMITIVE_VALUE(Quat, Quat)
CB_PRIMITIVE_VALUE(Color, Color)
CB_PRIMITIVE_VALUE(LayerMask, LayerMask)
CB_PRIMITIVE_VALUE(OperationBinding, Binding)
#undef CB_PRIMITIVE_VALUE

// Enums: declare `const cb::EnumInfo& EnumInfoOf(MyEnum)` next to the enum.
template <class E>
  requires detail::HasEnumInfo<E>
struct ValueTraits<E> {
  static ValueType Make() {
    ValueType t = detail::MakeValueType<E>(FieldKind::Enum);
    t.enumInfo = &EnumInfoOf(E{});
    t.enumGet = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); };
    t.enumSet = [](void* v, int64_t x) { *static_cast<E*>(v) = static_cast<E>(x); };
    return t;
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static ValueType Make() {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return detail::MakeValueType<Ref<T>>(FieldKind::ObjectRef);
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref fields name a SceneObject or a Component");
      ValueType t = detail::MakeValueType<Ref<T>>(FieldKind::ComponentRef);
      t.refType = &TypeOf<T>;
      return t;
    }
  }
};

template <class T>
struct ValueTraits<AssetRef<T>> {
  static ValueType Make() {
    ValueType t = detail::MakeValueType<AssetRef<T>>(FieldKind::Asset);
    t.assetType = T::kAssetType;
    return t;
  }
};

template <class R>
  requires detail::DescribedRecord<R>
struct ValueTraits<R> {
  static ValueType Make() {
    ValueType t = detail::MakeValueType<R>(FieldKind::Struct);
    t.structType = &TypeOf<R>;
    return t;
  }
};

template <class V>
struct ValueTraits<std::vector<V>> {
  static ValueType Make() {
    using L = std::vector<V>;
    ValueType t = detail::MakeValueType<L>(FieldKind::List);
    t.element = &ValueTypeOf<V>();
    t.listSize = [](const void* l) { return static_cast<const L*>(l)->size(); };
    t.listResize = [](void* l, size_t n) { static_cast<L*>(l)->resize(n); };
    t.listAt = [](void* l, size_t i) -> void* {
      if constexpr (std::is_same_v<V, bool>) {
        static_assert(!std::is_same_v<V, bool>, "use std::vector<int32_t> for lists of flags");
        return nullptr;
      } else {
        return &(*static_cast<L*>(l))[i];
      }
    };
    return t;
  }
};

// Builder ------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  using Owner = T;
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &ValueTypeOf<V>();
    f.address = [member](void* owner) -> void* {
      if constexpr (std::is_base_of_v<Component, T>)
        return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
      else
        return &(static_cast<T*>(owner)->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (T::*fn)()) {
    return AddOp(std::move(name), ArgKind::None,
                 [fn](T& self, const OpArg&) { (self.*fn)(); });
  }
  TypeBuilder& Operation(std::string name, void (T::*fn)(bool)) {
    return AddOp(std::move(name), ArgKind::Bool,
                 [fn](T& self, const OpArg& a) { (self.*fn)(std::get<bool>(a)); });
  }
  TypeBuilder& Operation(std::string name, void (T::*fn)(int32_t)) {
    return AddOp(std::move(name), ArgKind::Int,
                 [fn](T& self, const OpArg& a) { (self.*fn)(std::get<int32_t>(a)); });
  }
  TypeBuilder& Operation(std::string name, void (T::*fn)(float)) {
    return AddOp(std::move(name), ArgKind::Float,
                 [fn](T& self, const OpArg& a) { (self.*fn)(std::get<float>(a)); });
  }
  TypeBuilder& Operation(std::string name, void (T::*fn)(const std::string&)) {
    return AddOp(std::move(name), ArgKind::String,
                 [fn](T& self, const OpArg& a) { (self.*fn)(std::get<std::string>(a)); });
  }

 private:
  template <class F>
  TypeBuilder& AddOp(std::string name, ArgKind arg, F call) {
    static_assert(std::is_base_of_v<Component, T>, "only components have operations");
    OperationInfo op;
    op.name = std::move(name);
    op.arg = arg;
    op.invoke = [call](Component& c, const OpArg& a) { call(static_cast<T&>(c), a); };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info_;
};

// A field named in scene files by its member's name, written once so the two cannot drift.
#define CB_FIELD(builder, member) \
  (builder).Field(#member, &std::remove_reference_t<decltype(builder)>::Owner::member)

namespace detail {
void InheritBase(TypeInfo& info, const TypeInfo& base);

// CB_COMPONENT declares a component's name, base and description in whatever access the class
// has at that point; reflection reaches them through this one friend.
struct ReflectionAccess {
  template <class T>
  struct BaseOf {
    using type = typename T::Base;
  };
  template <class T>
  static constexpr std::string_view Name() { return T::kTypeName; }
  template <class T>
  static void Describe(TypeBuilder<T>& builder) { T::Describe(builder); }
  // T has a CB_COMPONENT of its own, not only an inherited one.
  template <class T>
  static constexpr bool DescribesItself() {
    if constexpr (requires { &T::Describe; })
      return std::is_same_v<decltype(&T::Describe), void (*)(TypeBuilder<T>&)>;
    else
      return false;
  }
};

// The nearest reflected base of a component, found by overload resolution: every class with a
// CB_COMPONENT (and Component itself) declares a hidden friend
//   T* CbNearestReflected(T*, ReflectTag<T>);
// A T* converts best to its nearest base's pointer, and AnyReflectTagBut<T> converts to the
// tag of every class but T, which leaves T's own overload out.
template <class T>
struct ReflectTag {};
template <class T>
struct AnyReflectTagBut {
  template <class U>
    requires(!std::is_same_v<U, T>)
  operator ReflectTag<U>() const;
};
template <class T>
using NearestReflectedBase = std::remove_pointer_t<decltype(CbNearestReflected(
    static_cast<T*>(nullptr), AnyReflectTagBut<T>{}))>;
template <class T, class Base>
constexpr bool IsNearestReflectedBase() {
  if constexpr (requires { typename NearestReflectedBase<T>; })
    return std::is_same_v<NearestReflectedBase<T>, Base>;
  else
    return false;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    using Access = detail::ReflectionAccess;
    TypeInfo i;
    i.name = std::string(Access::Name<T>());
    if constexpr (std::is_base_of_v<Component, T>) {
      i.isComponent = true;
      if constexpr (!std::is_same_v<T, Component>) {
        detail::InheritBase(i, TypeOf<typename Access::BaseOf<T>::type>());
        // &T::Update names Component's own member only when nothing on the way down to T
        // declares one.
        i.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        i.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
      }
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        // T() value-initialises: members without an initialiser start at zero, as they did
        // when components came from the heap through make_unique.
        i.create = [](void* memory) -> Component* { return ::new (memory) T(); };
        i.size = sizeof(T);
        i.alignment = alignof(T);
      }
    }
    TypeBuilder<T> builder(i);
    Access::Describe<T>(builder);
    return i;
  }();
  return info;
}

// Puts inside a component class: its name, its base and its description. `BaseType` is the
// nearest base class with a CB_COMPONENT of its own (or cb::Component): type queries and field
// accessors walk that chain, so any other base is refused at compile time. The macro leaves
// the access of what follows as it was; type() stays public through Component.
#define CB_COMPONENT(Type, BaseType)                                                          \
  friend struct ::cb::detail::ReflectionAccess;                                               \
  [[maybe_unused]] friend constexpr Type* CbNearestReflected(Type*, ::cb::detail::ReflectTag<Type>) {   \
    return nullptr;                                                                           \
  }                                                                                           \
  using Base = BaseType;                                                                      \
  static constexpr std::string_view kTypeName = #Type;                                        \
  static void Describe(::cb::TypeBuilder<Type>& t);                                           \
  const ::cb::TypeInfo& ReflectedType() const override {                                      \
    static_assert(std::is_base_of_v<BaseType, Type>,                                          \
                  "CB_COMPONENT(" #Type ", " #BaseType "): " #BaseType                        \
                  " is not a base class of " #Type);                                          \
    static_assert(::cb::detail::IsNearestReflectedBase<Type, BaseType>(),                     \
                  "CB_COMPONENT(" #Type ", " #BaseType "): name the nearest base class of "   \
                  #Type " that has a CB_COMPONENT of its own");                               \
    return ::cb::TypeOf<Type>();                                                              \
  }

// Puts inside a plain record (a struct held by value in a component's field).
#define CB_RECORD(Type)                                  \
  static constexpr std::string_view kTypeName = #Type;   \
  static void Describe(::cb::TypeBuilder<Type>& t);

// Field lookups by name --------------------------------------------------------------------

// The field `name` of component `c` when it exists and holds a V; nullptr otherwise.
template <class V>
V* FieldByName(Component& c, std::string_view name);

// Copies every described field of `src` into `dst` (same type); no reference remapping.
void CopyFields(const TypeInfo& type, void* dstOwner, const void* srcOwner);
// Calls `remap` on every reference (object, component, binding target) inside a value,
// walking records and lists.
void ForEachRef(const ValueType& type, void* value, const std::function<void(RefBase&)>& remap);

// Keeps the registry of component types a scene file may name; filled by each engine folder
// and by the game at start-up (not a global: the app owns it and hands it to the loader).
class TypeRegistry {
 public:
  template <class T>
  void Add() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& type);
  const TypeInfo* Find(std::string_view name) const;
  const std::vector<const TypeInfo*>& types() const { return types_; }

 private:
  std::vector<const TypeInfo*> types_;  // in registration order
};

}  // namespace cb

// Component must be complete for FieldByName; reflection.h is included by component.h.
