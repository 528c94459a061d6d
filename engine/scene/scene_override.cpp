#include "engine/scene/scene_override.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/scene/json_text.h"
#include "engine/scene/scene_reader.h"

namespace cb {
namespace {

using scene_detail::Json;
using scene_detail::JsonDocument;
using scene_detail::JsonNode;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past a string whose opening quote is at `i`.
size_t SkipString(std::string_view text, size_t i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return text.size();
}

// Past a comment starting at `i`, or `i` when none does.
size_t SkipComment(std::string_view text, size_t i) {
  if (i + 1 >= text.size() || text[i] != '/') return i;
  if (text[i + 1] == '/') {
    const size_t end = text.find('\n', i);
    return end == std::string_view::npos ? text.size() : end;
  }
  if (text[i + 1] == '*') {
    const size_t end = text.find("*/", i + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return i;
}

// Past the value that starts at `start` (the parser gives where values start, not where they end).
size_t ValueEnd(std::string_view text, size_t start) {
  if (start >= text.size()) return start;
  const char first = text[start];
  if (first == '"') return SkipString(text, start);
  if (first != '[' && first != '{') {
    size_t i = start;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != ',' && text[i] != ']' && text[i] != '}' && text[i] != '/') ++i;
    return i;
  }
  int depth = 0;
  for (size_t i = start; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      i = SkipString(text, i);
    } else if (const size_t past = SkipComment(text, i); past != i) {
      i = past;
    } else {
      if (c == '[' || c == '{') ++depth;
      if ((c == ']' || c == '}') && --depth == 0) return i + 1;
      ++i;
    }
  }
  return text.size();
}

// The spaces that start the line holding `at`.
std::string IndentOfLine(std::string_view text, size_t at) {
  size_t begin = at;
  while (begin > 0 && text[begin - 1] != '\n') --begin;
  size_t end = begin;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  return std::string(text.substr(begin, end - begin));
}

// A value's text (written from column 0) moved to start at `indent`.
std::string Indented(const std::string& valueText, const std::string& indent) {
  std::string out;
  for (char c : valueText) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

using Members = std::vector<std::pair<std::string, JsonNode>>;

JsonNode ObjectOf(Members members) {
  JsonNode o = JsonNode::Object();
  for (auto& [key, value] : members) o.Add(key, std::move(value));
  return o;
}

// A value's text on one line: "{\n  \"a\": 1\n}" is "{ \"a\": 1 }". A string in JSON holds no
// raw line break, so every one is layout.
std::string OneLine(const std::string& valueText) {
  std::string out;
  for (size_t i = 0; i < valueText.size(); ++i) {
    if (valueText[i] != '\n') {
      out += valueText[i];
      continue;
    }
    while (i + 1 < valueText.size() && valueText[i + 1] == ' ') ++i;
    out += ' ';
  }
  return out;
}

// A value's text as the dump writes it, without the newline that ends a document.
std::string ValueText(const JsonNode& node) {
  std::string text = node.Write();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

struct TextEdit {
  size_t at = 0;
  size_t removed = 0;
  std::string inserted;
};

class OverrideWriter {
 public:
  OverrideWriter(std::string_view text, const std::string& file, const Component& component)
      : text_(text), file_(file), component_(component), objectPath_(component.sceneObject().path()) {
    scene_detail::ParseJson(text_, file_, document_);
  }

  std::string Write(const std::vector<std::string>& fields) {
    Members values = FieldValues(fields);
    const Json& objects = SceneObjects();
    const std::vector<const SceneObject*> chain = LiveChain();

    // Down the file's tree by name, as far as it lists the object's ancestors.
    const Json* list = &objects;
    const Json* entry = nullptr;
    bool inCopy = false;  // inside a template instance: the file lists overrides, not everything
    size_t depth = 0;
    for (; depth < chain.size(); ++depth) {
      const Json* found = list ? FindByName(*list, chain[depth]->name()) : nullptr;
      if (!found) break;
      if (found->contains("template")) inCopy = true;
      entry = found;
      const auto children = found->find("children");
      list = children != found->end() && children->is_array() ? &*children : nullptr;
    }

    const int sameTypeBefore = SameTypeComponentsBefore();
    if (depth < chain.size()) {
      if (!inCopy) Refuse(depth == 0 ? NotInFileAtTop() : "it is not in the file: it was made while the game ran");
      if (sameTypeBefore > 0) Refuse(NotFirstOfType());
      // The missing part of the way, as override entries inside the instance.
      JsonNode node = ObjectEntry(chain.back()->name(), ComponentsEntry(std::move(values)));
      for (size_t i = chain.size() - 1; i > depth; --i) {
        JsonNode children = JsonNode::Array();
        children.Add(std::move(node));
        node = JsonNode::Object();
        node.Add("name", JsonNode::String(chain[i - 1]->name()));
        node.Add("children", std::move(children));
      }
      AddTo(*entry, "children", std::move(node));
      return Finish();
    }

    const Json* componentEntry = FindComponentEntry(*entry, sameTypeBefore);
    if (!componentEntry) {
      if (!inCopy || sameTypeBefore > 0)
        Refuse(inCopy ? NotFirstOfType() : "the file does not list this component: it was added while the game ran");
      AddTo(*entry, "components", ComponentEntry(std::move(values)));
      return Finish();
    }
    const auto fieldsIt = componentEntry->find("fields");
    if (fieldsIt == componentEntry->end() || !fieldsIt->is_object()) {
      if (fieldsIt != componentEntry->end()) Refuse("its \"fields\" in the file are not an object; mend the file");
      Members fieldsMember;
      fieldsMember.emplace_back("fields", ObjectOf(std::move(values)));
      InsertMembers(*componentEntry, std::move(fieldsMember));
      return Finish();
    }
    Members missing;
    for (auto& [name, value] : values) {
      const auto given = fieldsIt->find(name);
      if (given == fieldsIt->end()) {
        missing.emplace_back(name, std::move(value));
        continue;
      }
      const size_t start = Offset(*given);
      const size_t end = ValueEnd(text_, start);
      const bool multiLine = text_.substr(start, end - start).find('\n') != std::string_view::npos;
      const std::string written = ValueText(value);
      edits_.push_back({start, end - start, multiLine ? Indented(written, IndentOfLine(text_, start)) : OneLine(written)});
    }
    if (!missing.empty()) InsertMembers(*fieldsIt, std::move(missing));
    return Finish();
  }

 private:
  [[noreturn]] void Refuse(const std::string& problem, const std::string& field = {}) const {
    throw SceneError({file_, objectPath_, component_.type().name, field, 0, 0}, problem);
  }

  Members FieldValues(const std::vector<std::string>& fields) const {
    const TypeInfo& type = component_.type();
    Members values;
    for (const std::string& name : fields) {
      const FieldInfo* f = type.FindField(name);
      if (!f) Refuse("the component has no such field", name);
      if (!Spelled(*f->type))
        Refuse("it holds a reference, a binding or a rotation, which a save cannot spell as the file does; "
               "change it in the file",
               name);
      values.emplace_back(name, scene_detail::ValueNode(*f->type, f->In(TypeInfo::OwnerOf(const_cast<Component&>(component_)))));
    }
    return values;
  }

  // Whether a live value is written the way the file gives it.
  static bool Spelled(const ValueType& type) {
    switch (type.kind) {
      case FieldKind::ObjectRef: case FieldKind::ComponentRef: case FieldKind::Binding: case FieldKind::Quat:
        return false;
      case FieldKind::Struct:
        return std::all_of(type.structType().fields.begin(), type.structType().fields.end(),
                           [](const FieldInfo& f) { return Spelled(*f.type); });
      case FieldKind::List: return Spelled(*type.element);
      default: return true;
    }
  }

  const Json& SceneObjects() const {
    const Json& root = document_.root;
    const auto objects = root.is_object() ? root.find("objects") : root.end();
    if (!root.is_object() || objects == root.end() || !objects->is_array())
      throw SceneError({file_, {}, {}, {}, 0, 0}, "it is not a scene file (no \"objects\" list)");
    return *objects;
  }

  // The object and its ancestors, root first; each must be the only one of its name among
  // its siblings, or the file could not say which one it is.
  std::vector<const SceneObject*> LiveChain() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &component_.sceneObject(); o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    for (const SceneObject* o : chain) {
      const std::vector<SceneObject*>& siblings = o->parent() ? o->parent()->children() : o->scene().roots();
      const auto same = std::count_if(siblings.begin(), siblings.end(), [o](const SceneObject* s) {
        return !s->destroyed() && s->name() == o->name();
      });
      if (same > 1)
        Refuse("\"" + o->name() + "\" has a sibling of the same name in the running scene; rename one in the file so "
               "that a save can tell them apart");
    }
    return chain;
  }

  const Json* FindByName(const Json& entries, const std::string& name) const {
    const Json* found = nullptr;
    for (const Json& e : entries) {
      if (!e.is_object()) continue;
      const auto n = e.find("name");
      if (n == e.end() || !n->is_string() || n->get_ref<const std::string&>() != name) continue;
      if (found) Refuse("the file has two objects named \"" + name + "\" side by side; rename one");
      found = &e;
    }
    return found;
  }

  int SameTypeComponentsBefore() const {
    int n = 0;
    for (const auto& c : component_.sceneObject().components()) {
      if (c.get() == &component_) break;
      if (!c->destroyed() && &c->type() == &component_.type()) ++n;
    }
    return n;
  }

  // The entry for the component: the file lists an object's components in order, so the
  // live one that has `before` of its type ahead of it is the listed one with as many.
  const Json* FindComponentEntry(const Json& entry, int before) const {
    const auto components = entry.find("components");
    if (components == entry.end() || !components->is_array()) return nullptr;
    for (const Json& c : *components) {
      if (!c.is_object()) continue;
      const auto type = c.find("type");
      if (type == c.end() || !type->is_string() || type->get_ref<const std::string&>() != component_.type().name) continue;
      if (before-- == 0) return &c;
    }
    return nullptr;
  }

  std::string NotInFileAtTop() const {
    return "it is not in the file: it was made while the game ran, or it is a template instance without a "
           "\"name\" (give the instance one in the file)";
  }
  std::string NotFirstOfType() const {
    return "a template instance's override reaches only the first component of a type, and this is not the first";
  }

  JsonNode ComponentEntry(Members values) const {
    JsonNode c = JsonNode::Object();
    c.Add("type", JsonNode::String(component_.type().name));
    c.Add("fields", ObjectOf(std::move(values)));
    return c;
  }
  JsonNode ComponentsEntry(Members values) const {
    JsonNode list = JsonNode::Array();
    list.Add(ComponentEntry(std::move(values)));
    return list;
  }
  static JsonNode ObjectEntry(const std::string& name, JsonNode components) {
    JsonNode o = JsonNode::Object();
    o.Add("name", JsonNode::String(name));
    o.Add("components", std::move(components));
    return o;
  }

  size_t Offset(const Json& value) const {
    const auto it = document_.offsets.find(&value);
    if (it == document_.offsets.end()) Refuse("the file's text could not be followed; mend the file");
    return it->second;
  }

  bool SpansLines(size_t open) const {
    return text_.substr(open, ValueEnd(text_, open) - open).find('\n') != std::string_view::npos;
  }

  // `item` after the last entry of the list `key` of `entry`; the list is made when the
  // entry has none.
  void AddTo(const Json& entry, const std::string& key, JsonNode item) {
    const auto list = entry.find(key);
    if (list == entry.end()) {
      JsonNode array = JsonNode::Array();
      array.Add(std::move(item));
      Members member;
      member.emplace_back(key, std::move(array));
      InsertMembers(entry, std::move(member));
      return;
    }
    if (!list->is_array()) Refuse("its \"" + key + "\" in the file is not a list; mend the file");
    std::vector<std::string> texts{ValueText(item)};
    Append(*list, list->empty() ? nullptr : &list->back(), std::move(texts));
  }

  // New members after an object's last one.
  void InsertMembers(const Json& object, Members members) {
    std::vector<std::string> texts;
    for (auto& [key, value] : members) texts.push_back(scene_detail::QuotedString(key) + ": " + ValueText(value));
    Append(object, object.empty() ? nullptr : &std::prev(object.end()).value(), std::move(texts));
  }

  // Entries (members or items, as text written from column 0) after `last` of `container`,
  // in its layout: a line each when it spans lines, on its line otherwise.
  void Append(const Json& container, const Json* last, std::vector<std::string> entries) {
    const size_t open = Offset(container);
    const bool multiLine = SpansLines(open);
    const size_t at = last ? ValueEnd(text_, Offset(*last)) : open + 1;
    const std::string indent = last ? IndentOfLine(text_, Offset(*last)) : IndentOfLine(text_, open) + "  ";
    std::string inserted;
    for (size_t i = 0; i < entries.size(); ++i) {
      const bool after = i > 0 || last;
      if (after) inserted += ",";
      inserted += multiLine ? "\n" + indent : after ? " " : "";
      inserted += multiLine ? Indented(entries[i], indent) : OneLine(entries[i]);
    }
    edits_.push_back({at, 0, std::move(inserted)});
  }

  std::string Finish() {
    std::sort(edits_.begin(), edits_.end(), [](const TextEdit& a, const TextEdit& b) { return a.at > b.at; });
    std::string out(text_);
    for (const TextEdit& e : edits_) out.replace(e.at, e.removed, e.inserted);
    // The new text must read back; a fault here would otherwise cost the file.
    JsonDocument check;
    scene_detail::ParseJson(out, file_, check);
    return out;
  }

  std::string_view text_;
  const std::string& file_;
  const Component& component_;
  std::string objectPath_;
  JsonDocument document_;
  std::vector<TextEdit> edits_;
};

}  // namespace

std::string OverrideFieldsInSceneText(std::string_view text, const std::string& fileName,
                                      const Component& component, const std::vector<std::string>& fields) {
  return OverrideWriter(text, fileName, component).Write(fields);
}

}  // namespace cb
