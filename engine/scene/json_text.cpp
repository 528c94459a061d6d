/*
 * Builds a small JSON tree and prints it as indented text. The factory functions turn a scalar
 * into its final JSON text at once, Add hangs nodes under arrays and objects, and Write walks the
 * tree recursively through WriteTo.
 */
#include "engine/scene/json_text.h"

#include <cmath>

#include "engine/math/float_chars.h"

namespace cb::scene_detail {

std::string FloatText(float f) { return ShortestFloatText(f); }

std::string QuotedString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[(c >> 4) & 0xF];
          out += hex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

JsonNode JsonNode::Null() {
  JsonNode n;
  n.scalar_ = "null";
  return n;
}
JsonNode JsonNode::Bool(bool b) {
  JsonNode n;
  n.scalar_ = b ? "true" : "false";
  return n;
}
JsonNode JsonNode::Int(int64_t v) {
  JsonNode n;
  n.scalar_ = std::to_string(v);
  return n;
}
JsonNode JsonNode::Float(float f) {
  if (std::isnan(f)) return String("NaN");
  if (std::isinf(f)) return String(f > 0 ? "Infinity" : "-Infinity");
  JsonNode n;
  // "-0" would read back as the integer 0; "-0.0" keeps the sign for a JSON reader.
  n.scalar_ = f == 0 && std::signbit(f) ? "-0.0" : FloatText(f);
  return n;
}
JsonNode JsonNode::String(std::string_view s) {
  JsonNode n;
  n.scalar_ = QuotedString(s);
  return n;
}
JsonNode JsonNode::Array() {
  JsonNode n;
  n.kind_ = Kind::Array;
  return n;
}
JsonNode JsonNode::Object() {
  JsonNode n;
  n.kind_ = Kind::Object;
  return n;
}

// The returned reference points into the vector, so the next Add to the same node may leave it
// dangling. Finish filling a child before adding its sibling.
JsonNode& JsonNode::Add(JsonNode item) {
  items_.push_back(std::move(item));
  return items_.back();
}

// Keys are not checked for repeats: adding one twice writes it twice.
JsonNode& JsonNode::Add(std::string key, JsonNode value) {
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

// An empty array counts as flat and prints as []. One nested array or object, even an empty one,
// puts the whole array on separate lines.
bool JsonNode::IsFlat() const {
  if (kind_ == Kind::Object) return members_.empty();
  for (const JsonNode& i : items_)
    if (i.kind_ != Kind::Scalar) return false;
  return true;
}

// Writes neither leading indentation nor a final newline, since the value may follow a key on the
// same line. The caller pads each item, and indent is the column of the closing bracket.
void JsonNode::WriteTo(std::string& out, int indent) const {
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  switch (kind_) {
    case Kind::Scalar: out += scalar_; return;
    case Kind::Array:
      if (IsFlat()) {
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) out += (i ? ", " : "") + items_[i].scalar_;
        out += ']';
        return;
      }
      out += "[\n";
      for (size_t i = 0; i < items_.size(); ++i) {
        out += pad;
        items_[i].WriteTo(out, indent + 2);
        out += i + 1 < items_.size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<size_t>(indent), ' ') + "]";
      return;
    case Kind::Object:
      if (members_.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (size_t i = 0; i < members_.size(); ++i) {
        out += pad + QuotedString(members_[i].first) + ": ";
        members_[i].second.WriteTo(out, indent + 2);
        out += i + 1 < members_.size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<size_t>(indent), ' ') + "}";
      return;
  }
}

std::string JsonNode::Write() const {
  std::string out;
  WriteTo(out, 0);
  out += '\n';
  return out;
}

}  // namespace cb::scene_detail
