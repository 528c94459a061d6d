// Field values by their declared kind; the table in docs/scene-format.md.
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/template_asset.h"
#include "engine/math/color.h"
#include "engine/scene/scene_reader.h"

namespace cb::scene_detail {
namespace {

// Names come out in declaration order and serve only ReadRecord's error text, so the list is built
// after a lookup has failed, not for each key.
std::vector<std::string> FieldNames(const TypeInfo& type) {
  std::vector<std::string> out;
  for (const FieldInfo& f : type.fields) out.push_back(f.name);
  return out;
}

// Words for ReadBinding's mismatch message, phrased to follow "takes", as in "takes a float
// argument".
const char* ArgNoun(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool argument";
    case ArgKind::Int: return "an int argument";
    case ArgKind::Float: return "a float argument";
    case ArgKind::String: return "a string argument";
  }
  return "?";
}

}  // namespace

// Fills a type's fields from a JSON object, driven by the keys present: a field the object leaves
// out is not touched and keeps its value in `owner`. Fields are written as they are read, so a
// failure part way leaves the earlier ones set. Recurses through ReadValue for nested structs and
// lists.
void SceneReader::ReadRecord(const TypeInfo& type, const Json& j, void* owner, Where& where) {
  Here(j);
  if (!j.is_object()) Fail(where, "a " + type.name + " is an object of its fields; got " + Describe(j));
  // `where` is shared down the whole recursion, so the path so far is saved, extended for each key
  // and put back at the end. With prefix "path[2]" and key "speed" the field becomes
  // "path[2].speed". A throw skips the restore, as the message needs the full path.
  const std::string prefix = where.field;
  for (auto& [key, value] : j.items()) {
    where.field = prefix.empty() ? key : prefix + "." + key;
    Here(value);
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      std::vector<std::string> names = FieldNames(type);
      std::string near = Closest(key, names);
      Fail(where, "unknown field of " + type.name +
                      (near.empty() ? "" : "; did you mean \"" + near + "\"?") +
                      " (fields: " + NameList(names) + ")");
    }
    // In(owner) gives the field's address inside this owner, and the field's declared type tells
    // ReadValue what lives there. The two must come from the same FieldInfo.
    ReadValue(*f->type, value, f->In(owner), where);
  }
  where.field = prefix;
}

// `what` names the value in the message ("x", "a colour channel"). Integers in the JSON are
// accepted too, as is_number covers both.
float SceneReader::ReadFloat(const Json& j, Where& where, const char* what) {
  Here(j);
  if (!j.is_number()) Fail(where, std::string(what) + " is a number; got " + Describe(j));
  // Reading through double lets an oversized number be seen before narrowing: 1e39 is finite here
  // but above FLT_MAX, about 3.4e38, so it is refused.
  double d = j.get<double>();
  // Beyond the float range the value would become infinite (or undefined to convert).
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
    Fail(where, "the number " + Describe(j) + " is beyond the float range");
  return static_cast<float>(d);
}

// Takes any JSON number that is whole and fits 32 bits. The three branches follow how nlohmann
// stores numbers: unsigned, signed, floating.
int32_t SceneReader::ReadInt(const Json& j, Where& where, const char* what) {
  Here(j);
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // This test must come before the signed one, because is_number_integer is also true for unsigned
  // values. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) Fail(where, "the number " + Describe(j) + " is beyond the int range");
    return static_cast<int32_t>(u);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) Fail(where, "the number " + Describe(j) + " is beyond the int range");
    return static_cast<int32_t>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is still a whole number; 1.5 is a mistake, not something to round.
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
        d <= static_cast<double>(hi))
      return static_cast<int32_t>(d);
    Fail(where, std::string(what) + " is a whole number; got " + Describe(j));
  }
  // Reached by values that are no number at all, such as "3" in quotes or true.
  Fail(where, std::string(what) + " is a whole number; got " + Describe(j));
}

Vec3 SceneReader::ReadVec3(const Json& j, Where& where) {
  Here(j);
  if (!j.is_array() || j.size() != 3) Fail(where, "a 3-vector is [x, y, z]; got " + Describe(j));
  // Braced initialisers are evaluated left to right, so with several bad components the first one
  // is reported, and `here_` points at that component.
  return {ReadFloat(j[0], where, "x"), ReadFloat(j[1], where, "y"), ReadFloat(j[2], where, "z")};
}

Quat SceneReader::ReadRotation(const Json& j, Where& where) {
  Here(j);
  if (j.is_array()) {
    // ReadVec3 checks the size as well; testing it here first gives a message that also mentions
    // the quaternion form.
    if (j.size() != 3) Fail(where, "a rotation is Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
    return Quat::Euler(ReadVec3(j, where));
  }
  // Requiring exactly one key refuses an object with anything beside "quat". The contains test
  // also guards the lookup below, since operator[] on a const object needs the key to exist.
  if (j.is_object() && j.size() == 1 && j.contains("quat")) {
    const Json& q = j["quat"];
    if (!q.is_array() || q.size() != 4) Fail(where, "\"quat\" is [x, y, z, w]; got " + Describe(q));
    Quat r{ReadFloat(q[0], where, "x"), ReadFloat(q[1], where, "y"), ReadFloat(q[2], where, "z"),
           ReadFloat(q[3], where, "w")};
    // Written by hand, a quaternion is rarely exactly unit length; a zero one is no rotation.
    double len = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z + double(r.w) * r.w);
    // The squares were summed in double, so a component of 1e30 gives 1e60, which a float could
    // not hold, and the length stays finite. Writing the test as !(len > 1e-6) would catch a NaN
    // too.
    if (!(len > 1e-6) || !std::isfinite(len)) Fail(where, "a quaternion of length zero is no rotation");
    // Scaled to unit length, so [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
    return Quat{float(r.x / len), float(r.y / len), float(r.z / len), float(r.w / len)};
  }
  Fail(where, "a rotation is Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}; got " + Describe(j));
}

Color SceneReader::ReadColor(const Json& j, Where& where) {
  Here(j);
  if (j.is_string()) {
    if (std::optional<Color> c = ColorFromHex(j.get_ref<const std::string&>())) return *c;
    Fail(where, "a colour text is \"#RRGGBB\" or \"#RRGGBBAA\"; got " + Describe(j));
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    Fail(where, "a colour is [r, g, b], [r, g, b, a] or \"#RRGGBB\"; got " + Describe(j));
  // Alpha starts at 1, so a three-channel colour is opaque; the loop overwrites only as many
  // channels as the array has.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    ch[i] = ReadFloat(j[i], where, "a colour channel");
    if (ch[i] < 0 || ch[i] > 1)
      Fail(where, "colour channels are 0..1 (255 is written 1, or use \"#RRGGBB\"); got " + Describe(j));
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// Looks only at ids already in `ids_`, so a reference to an object not yet registered fails as
// unknown. Fields holding references must therefore be read after the objects they name are made.
SceneObject* SceneReader::ReadObjectRef(const Json& j, Where& where) {
  Here(j);
  if (j.is_null()) return nullptr;
  // The order of these tests matters: get_ref throws on a non-string, and a bare "@" is too short
  // to hold an id.
  if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@')
    Fail(where, "a reference is \"@id\" or null; got " + Describe(j));
  std::string id = j.get<std::string>().substr(1);
  auto it = ids_.find(id);
  if (it == ids_.end()) {
    std::vector<std::string> known;
    for (auto& [k, v] : ids_) known.push_back(k);
    std::string near = Closest(id, known);
    Fail(where, "unknown id \"@" + id + "\"" + (near.empty() ? "" : "; did you mean \"@" + near + "\"?") +
                    " (ids in this file: " + NameList(known) + ")");
  }
  return it->second;
}

// Resolves target, then operation, then argument, and writes `out` only once all three hold, so a
// failed binding leaves `out` as it was. Null clears it.
void SceneReader::ReadBinding(const Json& j, OperationBinding& out, Where& where) {
  Here(j);
  if (j.is_null()) {
    out = OperationBinding{};
    return;
  }
  if (!j.is_object())
    Fail(where, "a binding is {\"target\": \"@id\", \"operation\": \"Name\", \"arg\": ...}; got " + Describe(j));
  // Extra keys are refused first, so a misspelt "args" is named instead of being taken for a
  // missing argument.
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "operation" && key != "arg")
      Fail(where, "unknown binding key \"" + key + "\"; a binding has target, operation and arg");
  auto target = j.find("target");
  auto operation = j.find("operation");
  if (target == j.end() || operation == j.end() || !operation->is_string())
    Fail(where, "a binding needs \"target\": \"@id\" and \"operation\": \"Name\"");
  SceneObject* o = ReadObjectRef(*target, where);
  if (!o) Fail(where, "a binding needs a target object");
  const std::string& name = operation->get_ref<const std::string&>();
  Here(*operation);

  // The first component of the target that offers the operation, in attach order.
  Component* comp = nullptr;
  const OperationInfo* op = nullptr;
  // Used only for the error text, which is why the loop keeps collecting names from every live
  // component.
  std::vector<std::string> offered;
  for (auto& c : o->components()) {
    if (c->destroyed()) continue;
    for (const OperationInfo& candidate : c->type().operations) offered.push_back(candidate.name);
    if (!comp)
      if (const OperationInfo* found = c->type().FindOperation(name)) {
        comp = c.get();
        op = found;
      }
  }
  if (!comp) {
    std::string near = Closest(name, offered);
    Fail(where, "\"" + target->get<std::string>() + "\" has no operation \"" + name + "\"" +
                    (near.empty() ? "" : "; did you mean \"" + near + "\"?") +
                    " (its operations: " + NameList(offered) + ")");
  }
  OpArg arg;
  auto a = j.find("arg");
  bool fits = true;
  // The JSON type must match the operation's declared argument, and only a no-argument operation
  // accepts a missing or null "arg". For Int any number passes `fits`, so 1.5 gets ReadInt's more
  // exact whole-number message.
  switch (op->arg) {
    case ArgKind::None: fits = a == j.end() || a->is_null(); break;
    case ArgKind::Bool:
      fits = a != j.end() && a->is_boolean();
      if (fits) arg = a->get<bool>();
      break;
    case ArgKind::Int:
      fits = a != j.end() && a->is_number();
      if (fits) arg = ReadInt(*a, where, "the argument");
      break;
    case ArgKind::Float:
      fits = a != j.end() && a->is_number();
      if (fits) arg = ReadFloat(*a, where, "the argument");
      break;
    case ArgKind::String:
      fits = a != j.end() && a->is_string();
      if (fits) arg = a->get<std::string>();
      break;
  }
  // Points a mismatch at the argument; when there is none, the position stays on the operation
  // name.
  if (a != j.end()) Here(*a);
  if (!fits)
    Fail(where, comp->type().name + "." + name + " takes " + ArgNoun(op->arg) + "; got " +
                    (a == j.end() ? std::string("none") : Describe(*a)));
  out.target = Ref<Component>(comp);
  out.operation = name;
  out.arg = std::move(arg);
}

std::shared_ptr<Asset> SceneReader::LoadAsset(const std::string& type, const std::string& path,
                                              Where& where) {
  std::string normal = NormalAssetPath(path);
  // The empty test must come first, since back() on an empty string is undefined. A trailing slash
  // names a directory.
  if (normal.empty() || normal == "." || normal.back() == '/')
    Fail(where, "\"" + path + "\" is not a file path");
  if (!scene_.hasAssets())
    Fail(where, "cannot load " + type + " \"" + normal + "\": the scene has no asset library");
  try {
    return scene_.assets().Load(type, normal);
  } catch (const AssetError& e) {
    // A template that fails to load arrives here too: LoadTemplate turns its reader's SceneError
    // into an AssetError, and this adds the field that asked for it. Fail throws out of the
    // handler, and the sibling handler below does not catch that.
    Fail(where, "cannot load " + type + " \"" + normal + "\": " + e.what());
  } catch (const std::exception& e) {
    // A loader should throw AssetError; whatever it threw, the designer still learns which
    // field asked for the asset.
    Fail(where, "the " + type + " loader failed on \"" + normal + "\": " + e.what());
  }
}

// `dst` is untyped, so it must point at storage of exactly the C++ type that `type` describes; the
// casts check nothing. Each case either returns or fails.
void SceneReader::ReadValue(const ValueType& type, const Json& j, void* dst, Where& where) {
  Here(j);
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) Fail(where, "a bool field takes true or false; got " + Describe(j));
      *static_cast<bool*>(dst) = j.get<bool>();
      return;
    case FieldKind::Int: *static_cast<int32_t*>(dst) = ReadInt(j, where, "an int field"); return;
    case FieldKind::Float: *static_cast<float*>(dst) = ReadFloat(j, where, "a float field"); return;
    case FieldKind::String:
      if (!j.is_string()) Fail(where, "a string field takes \"text\"; got " + Describe(j));
      *static_cast<std::string*>(dst) = j.get<std::string>();
      return;
    case FieldKind::Vec2:
      if (!j.is_array() || j.size() != 2) Fail(where, "a 2-vector is [x, y]; got " + Describe(j));
      *static_cast<Vec2*>(dst) = {ReadFloat(j[0], where, "x"), ReadFloat(j[1], where, "y")};
      return;
    case FieldKind::Vec3: *static_cast<Vec3*>(dst) = ReadVec3(j, where); return;
    case FieldKind::Quat: *static_cast<Quat*>(dst) = ReadRotation(j, where); return;
    case FieldKind::Color: *static_cast<Color*>(dst) = ReadColor(j, where); return;
    case FieldKind::LayerMask: {
      if (!j.is_array()) Fail(where, "a layer mask is a list of layers [8, 9]; got " + Describe(j));
      LayerMask m;
      for (const Json& e : j) {
        Here(e);
        int32_t l = ReadInt(e, where, "a layer");
        // Checked before With, so only layers within the mask's range ever reach it. The mask is
        // built in a local and stored once the whole list has passed.
        if (l < 0 || l >= kLayerCount) Fail(where, "a layer is 0..31; got " + std::to_string(l));
        m = m.With(l);
      }
      *static_cast<LayerMask*>(dst) = m;
      return;
    }
    case FieldKind::Enum: {
      const EnumInfo& info = *type.enumInfo;
      std::vector<std::string> names;
      for (auto& [n, v] : info.values) names.push_back(n);
      if (!j.is_string())
        Fail(where, "an enum " + info.name + " takes a value's name (" + NameList(names) + "); got " + Describe(j));
      const int64_t* v = info.ValueOf(j.get_ref<const std::string&>());
      if (!v) {
        std::string near = Closest(j.get<std::string>(), names);
        Fail(where, "\"" + j.get<std::string>() + "\" is not a " + info.name +
                        (near.empty() ? "" : "; did you mean \"" + near + "\"?") + " (values: " +
                        NameList(names) + ")");
      }
      // The enum's C++ type is unknown here, so its own setter stores the number.
      type.enumSet(dst, *v);
      return;
    }
    case FieldKind::ObjectRef: {
      // The field stores the scene and the object's id, not this pointer.
      SceneObject* o = ReadObjectRef(j, where);
      *static_cast<RefBase*>(dst) = o ? RefBase{&scene_, o->id()} : RefBase{};
      return;
    }
    case FieldKind::ComponentRef: {
      SceneObject* o = ReadObjectRef(j, where);
      if (!o) {
        *static_cast<RefBase*>(dst) = RefBase{};
        return;
      }
      const TypeInfo& wanted = type.refType();
      // The first live component that is of the wanted type wins, in the object's component order;
      // an object with two matches always yields the earlier.
      for (auto& c : o->components())
        if (!c->destroyed() && c->type().IsA(wanted)) {
          *static_cast<RefBase*>(dst) = RefBase{&scene_, c->id()};
          return;
        }
      Fail(where, "\"" + j.get<std::string>() + "\" (object \"" + idPaths_[j.get<std::string>().substr(1)] +
                      "\") has no " + wanted.name + " component");
    }
    case FieldKind::Asset: {
      auto& ref = *static_cast<AssetRefBase*>(dst);
      if (j.is_null()) {
        ref.asset.reset();
        return;
      }
      if (!j.is_string())
        Fail(where, "an asset field takes its path under assets/ (\"" + std::string(type.assetType) +
                        "s/...\") or null; got " + Describe(j));
      // LoadAsset throws before the assignment, so a failed load leaves the field's former asset
      // in place.
      ref.asset = LoadAsset(type.assetType, j.get<std::string>(), where);
      return;
    }
    case FieldKind::Binding: ReadBinding(j, *static_cast<OperationBinding*>(dst), where); return;
    case FieldKind::Struct: ReadRecord(type.structType(), j, dst, where); return;
    case FieldKind::List: {
      if (!j.is_array()) Fail(where, "a list field takes [ ... ]; got " + Describe(j));
      // Sized before the loop so that listAt has an element for each index; an empty array leaves
      // an empty list. The element path is built like a record's, "points" becoming "points[0]".
      type.listResize(dst, j.size());
      const std::string prefix = where.field;
      for (size_t i = 0; i < j.size(); ++i) {
        where.field = prefix + "[" + std::to_string(i) + "]";
        ReadValue(*type.element, j[i], type.listAt(dst, i), where);
      }
      where.field = prefix;
      return;
    }
  }
  // Only a kind without a case above gets here.
  Fail(where, std::string("fields of kind ") + FieldKindName(type.kind) + " cannot be read");
}

}  // namespace cb::scene_detail
