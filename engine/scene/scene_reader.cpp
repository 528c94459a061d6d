/*
 * Turns a parsed scene or template document into live objects, stopping at the first problem with
 * a SceneError that says where it is. The first pass walks the tree, makes objects and components
 * and records ids, but only queues each component's "fields" in pending_. The second pass,
 * ApplyFields, sets them once the file's objects and ids exist, so a field may refer to something
 * listed further down. The queue holds pointers into the parsed document, which must stay in place
 * until then. Here marks the value that Fail reports by line and column, so it comes before the
 * check that may fail.
 */
#include "engine/scene/scene_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

#include "engine/core/template_asset.h"

namespace cb::scene_detail {
namespace {

bool IsOneOf(const std::string& key, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (key == a) return true;
  return false;
}

// Every key a plain object may have; a template instance takes "template" as well.
constexpr const char* kObjectKeys[] = {"name",     "tag",      "layer", "active",     "id",
                                       "position", "rotation", "scale", "components", "children"};

bool IsObjectKey(const std::string& key) {
  return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

}  // namespace

// `resolvedPath` is what gets opened; `file` is the name shown in errors. The error_code overloads
// keep a failing lookup from throwing a filesystem exception, so it ends in the "no such file"
// message instead.
std::string ReadFileText(const std::string& resolvedPath, const std::string& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(resolvedPath, ec))
    throw SceneError({.file = file}, "it is a folder (looked at " + resolvedPath + "); name a scene or template file");
  if (!std::filesystem::is_regular_file(resolvedPath, ec))
    throw SceneError({.file = file}, "no such file (looked at " + resolvedPath +
                                         "; asset paths are relative to the assets folder)");
  // Binary mode keeps \r\n as it is on Windows, so positions counted in the text match the file.
  std::ifstream in(resolvedPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that could not be opened leaves failbit on `in` without eofbit, which is caught here.
  // An empty file passes: inserting nothing sets failbit on `text`, not on `in`, and the result is
  // an empty string.
  if (!in && !in.eof()) throw SceneError({.file = file}, "cannot read the file");
  return text.str();
}

// Works on the text of the path alone, without looking at the disk: "ui/../a//b.json" becomes
// "a/b.json". Different spellings of one path thus compare equal, though symbolic links are not
// followed.
std::string NormalAssetPath(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

// With `max` 2, the names a, b, c give "a, b, ...".
std::string NameList(const std::vector<std::string>& names, size_t max) {
  if (names.empty()) return "none";
  std::string out;
  for (size_t i = 0; i < names.size() && i < max; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > max) out += ", ...";
  return out;
}

// Returns an empty string when no candidate is near enough, which callers take as "make no
// suggestion". Of equally near candidates the first in the list wins, because only a smaller
// distance replaces the best.
std::string Closest(const std::string& name, const std::vector<std::string>& candidates) {
  // Edit distance, case-insensitive; a typo is a third of the name away, plus one.
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  std::string best;
  // The first distance that is too far. "postion" has 7 letters, so 7 / 3 + 2 = 4 and up to 3
  // edits are accepted; "position" is 1 edit away.
  size_t bestDistance = name.size() / 3 + 2;
  // Long names get no suggestion, which bounds the work at 64 by 64 steps for a candidate.
  if (name.size() > 64) return best;
  for (const std::string& cand : candidates) {
    if (cand.size() > 64) continue;
    // One row of the edit distance table is enough: after step i, row[j] is the distance between
    // the first i letters of `name` and the first j of `cand`. It starts as the distance from an
    // empty name, which is j insertions.
    std::vector<size_t> row(cand.size() + 1);
    for (size_t j = 0; j <= cand.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= name.size(); ++i) {
      // `diag` keeps the previous row's value at j - 1, which the loop has already overwritten by
      // the time it is needed.
      size_t diag = row[0];
      row[0] = i;
      for (size_t j = 1; j <= cand.size(); ++j) {
        size_t up = row[j];
        size_t cost = lower(name[i - 1]) == lower(cand[j - 1]) ? 0 : 1;
        // The cheapest of dropping a letter of `name`, adding a letter of `cand`, or matching or
        // replacing one.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
        diag = up;
      }
    }
    if (row[cand.size()] < bestDistance) {
      bestDistance = row[cand.size()];
      best = cand;
    }
  }
  return best;
}

std::string Describe(const Json& j) {
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
  // while the error message is being built.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  // 37 bytes and the three dots make 40, so a large value cannot flood the message.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// The reader -------------------------------------------------------------------------------

SceneReader::SceneReader(Scene& scene, const TypeRegistry& registry, std::string file,
                         const JsonDocument& document)
    : scene_(scene), registry_(registry), file_(std::move(file)), document_(document) {}

SceneReader::Where SceneReader::At(const std::string& objectPath, const std::string& component,
                                   const std::string& field) const {
  // Line and column stay 0 here; Fail fills them in from here_.
  return Where{.file = file_, .objectPath = objectPath, .component = component, .field = field};
}

// Callers count on this not returning: the code after a failed check uses the value without
// testing it again. The position is looked up only now, so a load without errors does not pay for
// it.
void SceneReader::Fail(const Where& where, const std::string& problem) const {
  Where located = where;
  if (here_) std::tie(located.line, located.column) = document_.LineColumnOf(here_);
  throw SceneError(std::move(located), problem);
}

// What a file of one kind holds at its top level: one key, and the shape of its value.
struct FileKind {
  const char* noun;   // "scene"
  const char* key;    // "objects"
  const char* shape;  // "[...]"
};

namespace {
constexpr FileKind kSceneFile{"scene", "objects", "[...]"};
constexpr FileKind kTemplateFile{"template", "root", "{...}"};
}  // namespace

// The one top-level key of a `kind` file; `other` is the kind it may have been mistaken for.
const Json& SceneReader::TopLevel(const FileKind& kind, const FileKind& other) {
  const Json& doc = document_.root;
  const std::string noun = kind.noun, key = kind.key, shape = kind.shape;
  Here(doc);
  if (!doc.is_object()) Fail(At(""), "a " + noun + " file is a JSON object {\"" + key + "\": " + shape + "}");
  // Foreign keys are looked for before the missing one, to give the more helpful message. A
  // template file loaded as a scene stops at "root" and is told that this key is for template
  // files, not just that "objects" is missing.
  for (auto& [k, value] : doc.items()) {
    if (k != key) {
      Here(value);
      Fail(At("", "", k), "unknown top-level key; a " + noun + " file has only \"" + key + "\"" +
                              (doc.contains(other.key)
                                   ? " (\"" + std::string(other.key) + "\" is for " + other.noun + " files)"
                                   : std::string()));
    }
  }
  auto found = doc.find(key);
  if (found == doc.end()) Fail(At(""), "a " + noun + " file needs \"" + key + "\": " + shape);
  return *found;
}

void SceneReader::ReadScene() {
  const Json& objects = TopLevel(kSceneFile, kTemplateFile);
  Here(objects);
  if (!objects.is_array()) Fail(At("", "", "objects"), "must be a list of objects");
  for (size_t i = 0; i < objects.size(); ++i)
    ReadObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
  // Must wait until the loop above has read the last object, or a reference to a later id would
  // find nothing.
  for (const PendingComponent& p : pending_) ApplyFields(p);
}

SceneObject& SceneReader::ReadTemplate() {
  SceneObject& o = ReadObject(TopLevel(kTemplateFile, kSceneFile), nullptr, "root");
  for (const PendingComponent& p : pending_) ApplyFields(p);
  return o;
}

// `label` names the object in messages until its own name is known ("objects[2]").
SceneObject& SceneReader::ReadObject(const Json& j, SceneObject* parent, const std::string& label) {
  Here(j);
  if (!j.is_object()) Fail(At(label), "an object is a JSON object {...}; got " + Describe(j));
  std::string parentPath;
  // A child's label is its parent's path plus "/children[i]", so cutting at the last slash gives
  // the parent's path: "A/B/children[2]" yields "A/B". Callers that pass a parent must keep to
  // that form.
  if (parent) parentPath = label.substr(0, label.rfind('/'));
  // Tested before the name, because a template instance may leave "name" out and keep the one from
  // the template.
  if (j.contains("template")) return ReadTemplateInstance(j, parent, label, parentPath);

  auto name = j.find("name");
  if (name == j.end() || !name->is_string())
    Fail(At(label, "", "name"), "every object needs a \"name\" string");
  const std::string& n = name->get_ref<const std::string&>();
  const std::string path = parent ? parentPath + "/" + n : n;
  for (auto& [key, value] : j.items())
    if (!IsObjectKey(key)) {
      std::vector<std::string> known(std::begin(kObjectKeys), std::end(kObjectKeys));
      // Not in kObjectKeys, but added here so that a slip such as "templat" gets a suggestion.
      known.push_back("template");
      std::string near = Closest(key, known);
      Here(value);
      Fail(At(path, "", key), "unknown object key" + (near.empty() ? "" : "; did you mean \"" + near + "\"?"));
    }

  CountObjects(1, path);
  SceneObject& o = scene_.CreateObject(n, parent);
  ReadObjectKeys(j, o, path);
  if (auto comps = j.find("components"); comps != j.end()) {
    Here(*comps);
    if (!comps->is_array()) Fail(At(path, "", "components"), "must be a list of components");
    for (size_t i = 0; i < comps->size(); ++i) ReadComponent((*comps)[i], o, path, i);
  }
  if (auto children = j.find("children"); children != j.end()) {
    Here(*children);
    if (!children->is_array()) Fail(At(path, "", "children"), "must be a list of objects");
    for (size_t i = 0; i < children->size(); ++i)
      ReadObject((*children)[i], &o, path + "/children[" + std::to_string(i) + "]");
  }
  return o;
}

SceneObject& SceneReader::ReadTemplateInstance(const Json& j, SceneObject* parent,
                                               const std::string& label,
                                               const std::string& parentPath) {
  // operator[] on a const Json requires the key to exist; ReadObject has checked that before
  // calling.
  const Json& t = j["template"];
  Here(t);
  // Used in messages until the copy exists: the name given in the file if there is one, otherwise
  // the position label.
  std::string shownPath = label;
  if (auto name = j.find("name"); name != j.end() && name->is_string())
    shownPath = (parent ? parentPath + "/" : "") + name->get<std::string>();
  if (!t.is_string()) Fail(At(shownPath, "", "template"), "must be the template's asset path");
  for (auto& [key, value] : j.items()) {
    if (key != "template" && !IsObjectKey(key)) {
      Here(value);
      Fail(At(shownPath, "", key),
           "a template instance takes name, tag, layer, active, id, pose, components and "
           "children (overrides); other keys belong in the template file");
    }
  }
  Where where = At(shownPath, "", "template");
  Here(t);
  std::shared_ptr<Asset> asset = LoadAsset(TemplateAsset::kAssetType, t.get<std::string>(), where);
  // `tmpl` borrows from `asset`, so the shared_ptr has to live until Instantiate is done. A null
  // asset casts to null and ends in the same error.
  auto* tmpl = dynamic_cast<TemplateAsset*>(asset.get());
  if (!tmpl) Fail(where, "the \"template\" asset loader returned something that is not a template");

  CountObjects(tmpl->content().objectCount(), shownPath);
  SceneObject& o = scene_.Instantiate(*tmpl, parent);
  if (auto name = j.find("name"); name != j.end()) {
    Here(*name);
    if (!name->is_string()) Fail(At(shownPath, "", "name"), "must be a string");
    o.SetName(name->get<std::string>());
  }
  // Built from o.name() after any renaming, so an instance without a "name" appears under the name
  // the template gave it, and its children's paths start from that.
  const std::string path = (parent ? parentPath + "/" : "") + o.name();
  ReadObjectKeys(j, o, path);
  ReadOverrides(j, o, path);
  return o;
}

void SceneReader::CountObjects(size_t more, const std::string& objectPath) {
  // A running total for this reader: a plain object adds 1, an instance the object count of its
  // template. Exactly kMaxObjectsPerLoad still passes.
  objectsMade_ += more;
  // Checked before the objects are made: a few small templates that include each other ten
  // times over would otherwise expand to more objects than memory holds.
  if (objectsMade_ > kMaxObjectsPerLoad)
    Fail(At(objectPath), "this file makes more than " + std::to_string(kMaxObjectsPerLoad) +
                             " objects with its templates; does a template include many copies of another?");
}

// The "components" and "children" of a template instance (or of a child inside one) change
// what the copy already has: a component of a type the object carries gets the listed fields
// (its first one of that type), other types are added; a child whose name matches an existing
// child is changed in place, any other child is added.
void SceneReader::ReadOverrides(const Json& j, SceneObject& o, const std::string& path) {
  if (auto comps = j.find("components"); comps != j.end()) {
    Here(*comps);
    if (!comps->is_array()) Fail(At(path, "", "components"), "must be a list of components");
    for (size_t i = 0; i < comps->size(); ++i) ReadComponent((*comps)[i], o, path, i, true);
  }
  auto children = j.find("children");
  if (children == j.end()) return;
  Here(*children);
  if (!children->is_array()) Fail(At(path, "", "children"), "must be a list of objects");
  for (size_t i = 0; i < children->size(); ++i) {
    const Json& c = (*children)[i];
    const std::string label = path + "/children[" + std::to_string(i) + "]";
    // Stays null for an entry that has a "template" key, even if its name matches a child: such an
    // entry adds a new instance and does not change the existing child.
    SceneObject* existing = nullptr;
    if (c.is_object() && !c.contains("template"))
      if (auto name = c.find("name"); name != c.end() && name->is_string()) {
        const std::string& wanted = name->get_ref<const std::string&>();
        existing = o.FindChild(wanted);
        // Changing the first of two namesakes would be a silent guess at the designer's intent.
        int namesakes = 0;
        // Counts only when a match was found; a new name needs no check for ambiguity.
        for (int k = 0; existing && k < o.childCount(); ++k) namesakes += o.child(k)->name() == wanted;
        if (namesakes > 1) {
          Here(*name);
          Fail(At(path + "/" + wanted, "", "name"),
               std::to_string(namesakes) + " children of the template are named \"" + wanted +
                   "\", so the override is ambiguous; rename them in the template");
        }
      }
    if (!existing) {
      // Entries that are not objects or have no usable name come here too, and ReadObject refuses
      // them with its own message.
      ReadObject(c, &o, label);
      continue;
    }
    const std::string childPath = path + "/" + existing->name();
    for (auto& [key, value] : c.items()) {
      if (!IsObjectKey(key)) {
        Here(value);
        Fail(At(childPath, "", key), "unknown object key");
      }
    }
    // "name" passes the key check but is not applied here: in an override it only selects the
    // child, so a child of a copy cannot be renamed this way.
    ReadObjectKeys(c, *existing, childPath);
    // Overrides descend one level at a time. To change Hand under Arm, the file lists a child
    // "Arm" whose "children" hold an entry "Hand"; keys not listed on the way keep the template's
    // values.
    ReadOverrides(c, *existing, childPath);
  }
}

// Shared by plain objects, template instances and overridden children. A missing key leaves the
// object's present value alone, which is what lets an override list only its changes. Names,
// components and children are handled by the callers.
void SceneReader::ReadObjectKeys(const Json& j, SceneObject& o, const std::string& path) {
  if (auto tag = j.find("tag"); tag != j.end()) {
    Here(*tag);
    if (!tag->is_string()) Fail(At(path, "", "tag"), "must be a string");
    o.SetTag(tag->get<std::string>());
  }
  if (auto layer = j.find("layer"); layer != j.end()) {
    Where w = At(path, "", "layer");
    int32_t l = ReadInt(*layer, w, "a layer");
    // The range in the message is fixed text and has to follow kLayerCount if that changes.
    if (l < 0 || l >= kLayerCount) Fail(w, "a layer is 0..31; got " + std::to_string(l));
    o.SetLayer(l);
  }
  if (auto active = j.find("active"); active != j.end()) {
    Here(*active);
    if (!active->is_boolean()) Fail(At(path, "", "active"), "must be true or false");
    o.SetActive(active->get<bool>());
  }
  if (auto pos = j.find("position"); pos != j.end()) {
    Where w = At(path, "", "position");
    o.transform().SetLocalPosition(ReadVec3(*pos, w));
  }
  if (auto rot = j.find("rotation"); rot != j.end()) {
    Where w = At(path, "", "rotation");
    o.transform().SetLocalRotation(ReadRotation(*rot, w));
  }
  if (auto scale = j.find("scale"); scale != j.end()) {
    Where w = At(path, "", "scale");
    o.transform().SetLocalScale(ReadVec3(*scale, w));
  }
  if (auto id = j.find("id"); id != j.end()) {
    Here(*id);
    if (!id->is_string() || id->get_ref<const std::string&>().empty())
      Fail(At(path, "", "id"), "must be a non-empty string (refer to it as \"@id\")");
    const std::string& s = id->get_ref<const std::string&>();
    // References carry the "@" themselves, so an id "@door" would have to be written "@@door".
    // Reading s[0] relies on the empty string having been refused above.
    if (s[0] == '@') Fail(At(path, "", "id"), "write the id without \"@\"; references add it");
    if (auto seen = idPaths_.find(s); seen != idPaths_.end())
      Fail(At(path, "", "id"), "the id \"" + s + "\" is already taken by object \"" + seen->second +
                                   "\"; ids are unique per file");
    // Both maps are filled together: ids_ leads to the object, while idPaths_ holds the path that
    // the duplicate check above shows for the first owner.
    ids_[s] = &o;
    idPaths_[s] = path;
  }
}

void SceneReader::ReadComponent(const Json& j, SceneObject& o, const std::string& path,
                                size_t index, bool overrideExisting) {
  // Names the entry by its position until a valid "type" is known.
  const std::string label = "components[" + std::to_string(index) + "]";
  Here(j);
  if (!j.is_object()) Fail(At(path, "", label), "a component is {\"type\": ..., \"fields\": {...}}");
  auto type = j.find("type");
  if (type == j.end() || !type->is_string())
    Fail(At(path, "", label), "a component needs a \"type\" string");
  const std::string& typeName = type->get_ref<const std::string&>();
  for (auto& [key, value] : j.items()) {
    if (!IsOneOf(key, {"type", "enabled", "fields"})) {
      Here(value);
      Fail(At(path, typeName, key), "unknown component key; a component has type, enabled and fields");
    }
  }
  // Errors about the type itself should point at its value, not at the whole component entry.
  Here(*type);
  const TypeInfo* info = registry_.Find(typeName);
  if (!info) {
    std::vector<std::string> known;
    for (const TypeInfo* t : registry_.types()) known.push_back(t->name);
    std::string near = Closest(typeName, known);
    Fail(At(path, typeName),
         "unknown component type" + (near.empty() ? "" : "; did you mean \"" + near + "\"?") +
             " (a type must be registered, e.g. by Register<Folder>Types)");
  }
  if (!info->isComponent || !info->create)
    Fail(At(path, typeName), "this type cannot be placed in a scene (abstract or not a component)");
  // Only overrides look for a component to change; on a plain object two entries of one type make
  // two components. TypeInfo is compared by address, so the registry and the component must share
  // the same instance. Two override entries of one type both reach the first such component.
  Component* existing = nullptr;
  if (overrideExisting)
    for (auto& have : o.components())
      if (&have->type() == info) {
        existing = have.get();
        break;
      }
  Component& c = existing ? *existing : o.AddComponent(*info);
  if (auto enabled = j.find("enabled"); enabled != j.end()) {
    Here(*enabled);
    if (!enabled->is_boolean()) Fail(At(path, typeName, "enabled"), "must be true or false");
    c.SetEnabled(enabled->get<bool>());
  }
  if (auto fields = j.find("fields"); fields != j.end()) {
    Here(*fields);
    if (!fields->is_object())
      Fail(At(path, typeName, "fields"), "must be an object of field names and values");
    // Only queued, since the values may refer to objects not read yet. Entries are applied in file
    // order. Without "fields" nothing is queued, and the component keeps its defaults or the
    // template's values.
    pending_.push_back({&c, &*fields, path});
  }
}

// Runs in the second pass, for new and overridden components alike. OwnerOf gives the address that
// the field descriptions work from, the same one the dump uses to read the values back.
void SceneReader::ApplyFields(const PendingComponent& p) {
  const TypeInfo& type = p.component->type();
  Where where = At(p.objectPath, type.name);
  ReadRecord(type, *p.fields, TypeInfo::OwnerOf(*p.component), where);
}

}  // namespace cb::scene_detail
