/*
 * Builds a JsonNode tree from a live scene, or from one object and its subtree, and writes that
 * tree out as text. ObjectNode recurses down the hierarchy and passes each component to
 * RecordNode, which walks the described fields and asks ValueNode for each value; ValueNode turns
 * back to RecordNode for structs and to itself for list elements. Destroyed objects and components
 * are skipped on the way. ValueNode also supplies the values that scene_override.cpp writes into
 * scene files, so a change to a value's form here changes saved files too.
 */
#include "engine/scene/scene_dump.h"

#include "engine/core/scene.h"
#include "engine/scene/json_text.h"

namespace cb {
namespace {

using scene_detail::JsonNode;

JsonNode Floats(std::initializer_list<float> values) {
  JsonNode a = JsonNode::Array();
  for (float v : values) a.Add(JsonNode::Float(v));
  return a;
}

// A component reference gives the path of its object, so references to two components of one
// object read the same. The static_cast relies on a referenced Object being either a SceneObject
// or a Component; another kind would make it undefined behaviour.
JsonNode RefNode(const RefBase& ref) {
  Object* o = ref.object();
  if (!o) return JsonNode::Null();
  if (auto* so = dynamic_cast<SceneObject*>(o)) return JsonNode::String(so->path());
  return JsonNode::String(static_cast<Component*>(o)->sceneObject().path());
}

JsonNode ArgNode(const OpArg& arg) {
  switch (ArgKindOf(arg)) {
    case ArgKind::None: return JsonNode::Null();
    case ArgKind::Bool: return JsonNode::Bool(std::get<bool>(arg));
    case ArgKind::Int: return JsonNode::Int(std::get<int32_t>(arg));
    case ArgKind::Float: return JsonNode::Float(std::get<float>(arg));
    case ArgKind::String: return JsonNode::String(std::get<std::string>(arg));
  }
  return JsonNode::Null();
}

// Declared ahead because ValueNode and RecordNode call each other.
JsonNode RecordNode(const TypeInfo& type, const void* owner);

}  // namespace

// `v` must point at a value of exactly the type that `type.kind` stands for, since the
// static_casts check nothing.
JsonNode scene_detail::ValueNode(const ValueType& type, const void* v) {
  switch (type.kind) {
    case FieldKind::Bool: return JsonNode::Bool(*static_cast<const bool*>(v));
    case FieldKind::Int: return JsonNode::Int(*static_cast<const int32_t*>(v));
    case FieldKind::Float: return JsonNode::Float(*static_cast<const float*>(v));
    case FieldKind::String: return JsonNode::String(*static_cast<const std::string*>(v));
    case FieldKind::Vec2: {
      auto& x = *static_cast<const Vec2*>(v);
      return Floats({x.x, x.y});
    }
    case FieldKind::Vec3: {
      auto& x = *static_cast<const Vec3*>(v);
      return Floats({x.x, x.y, x.z});
    }
    case FieldKind::Quat: {
      auto& q = *static_cast<const Quat*>(v);
      return Floats({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
      auto& c = *static_cast<const Color*>(v);
      return Floats({c.r, c.g, c.b, c.a});
    }
    case FieldKind::LayerMask: {
      JsonNode a = JsonNode::Array();
      // Layers come out in ascending order: a mask holding 5 and 0 gives [0, 5], an empty one [].
      for (int l = 0; l < kLayerCount; ++l)
        if (static_cast<const LayerMask*>(v)->Contains(l)) a.Add(JsonNode::Int(l));
      return a;
    }
    case FieldKind::Enum: {
      int64_t x = type.enumGet(v);
      if (const std::string* name = type.enumInfo->NameOf(x)) return JsonNode::String(*name);
      return JsonNode::Int(x);  // a value without a name still shows what it is
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return RefNode(*static_cast<const RefBase*>(v));
    case FieldKind::Asset: {
      auto& a = *static_cast<const AssetRefBase*>(v);
      return a.asset ? JsonNode::String(a.asset->path()) : JsonNode::Null();
    }
    case FieldKind::Binding: {
      auto& b = *static_cast<const OperationBinding*>(v);
      JsonNode n = JsonNode::Object();
      n.Add("target", RefNode(b.target));
      n.Add("operation", JsonNode::String(b.operation));
      // A binding without an argument has no "arg" key at all, rather than a null one.
      if (ArgKindOf(b.arg) != ArgKind::None) n.Add("arg", ArgNode(b.arg));
      return n;
    }
    case FieldKind::Struct: return RecordNode(type.structType(), v);
    case FieldKind::List: {
      JsonNode a = JsonNode::Array();
      void* list = const_cast<void*>(v);  // listAt is not const; nothing is written
      size_t n = type.listSize(v);
      for (size_t i = 0; i < n; ++i) a.Add(ValueNode(*type.element, type.listAt(list, i)));
      return a;
    }
  }
  return JsonNode::Null();
}

namespace {

using scene_detail::ValueNode;

// `owner` is the address f.In works from: TypeInfo::OwnerOf for a component, the value's own
// address for a nested struct. Keys follow the order of type.fields.
JsonNode RecordNode(const TypeInfo& type, const void* owner) {
  JsonNode n = JsonNode::Object();
  for (const FieldInfo& f : type.fields)
    n.Add(f.name, ValueNode(*f.type, f.In(const_cast<void*>(owner))));
  return n;
}

JsonNode ObjectNode(const SceneObject& o) {
  const Transform& t = o.transform();
  Vec3 p = t.localPosition(), s = t.localScale(), w = t.position();
  Quat r = t.localRotation();
  JsonNode n = JsonNode::Object();
  n.Add("name", JsonNode::String(o.name()));
  n.Add("tag", JsonNode::String(o.tag()));
  n.Add("layer", JsonNode::Int(o.layer()));
  n.Add("active", JsonNode::Bool(o.activeSelf()));
  n.Add("position", Floats({p.x, p.y, p.z}));
  n.Add("rotation", Floats({r.x, r.y, r.z, r.w}));
  n.Add("scale", Floats({s.x, s.y, s.z}));
  n.Add("worldPosition", Floats({w.x, w.y, w.z}));
  // `comps` refers to a node stored in `n`, so it is filled before the next n.Add and not used
  // after it.
  JsonNode& comps = n.Add("components", JsonNode::Array());
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    JsonNode cn = JsonNode::Object();
    cn.Add("type", JsonNode::String(c->type().name));
    cn.Add("enabled", JsonNode::Bool(c->enabled()));
    cn.Add("fields", RecordNode(c->type(), TypeInfo::OwnerOf(*c)));
    comps.Add(std::move(cn));
  }
  JsonNode& children = n.Add("children", JsonNode::Array());
  for (const SceneObject* ch : o.children())
    if (!ch->destroyed()) children.Add(ObjectNode(*ch));
  return n;
}

}  // namespace

std::string DumpScene(const Scene& scene) {
  JsonNode doc = JsonNode::Object();
  JsonNode& roots = doc.Add("objects", JsonNode::Array());
  for (const SceneObject* o : scene.roots())
    if (!o->destroyed()) roots.Add(ObjectNode(*o));
  return doc.Write();
}

// ObjectNode leaves the destroyed check to its caller, and there is none here: the given object
// itself is written even when destroyed.
std::string DumpObject(const SceneObject& object) { return ObjectNode(object).Write(); }

}  // namespace cb
