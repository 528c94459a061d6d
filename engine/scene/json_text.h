#pragma once
// Internal to engine/scene: a small JSON tree that the dump fills and writes with a fixed
// layout. Scalars are formatted once, when made, so the text never depends on a library's
// float printing: floats take their shortest round-trip form ("0.1", not 0.10000000149).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cb {
struct ValueType;
}

namespace cb::scene_detail {

class JsonNode {
 public:
  static JsonNode Null();
  static JsonNode Bool(bool b);
  static JsonNode Int(int64_t v);
  static JsonNode Float(float f);  // NaN and infinities, which JSON lacks, become strings
  static JsonNode String(std::string_view s);
  static JsonNode Array();
  static JsonNode Object();

  // Arrays: append; objects: add a key (in the order written; keys are not sorted).
  JsonNode& Add(JsonNode item);
  JsonNode& Add(std::string key, JsonNode value);

  // Two-space indentation; arrays holding only scalars stay on one line ([1, 2, 3]).
  std::string Write() const;

 private:
  enum class Kind : uint8_t { Scalar, Array, Object };
  void WriteTo(std::string& out, int indent) const;
  bool IsFlat() const;

  Kind kind_ = Kind::Scalar;
  std::string scalar_;  // the scalar's JSON text
  std::vector<std::pair<std::string, JsonNode>> members_;
  std::vector<JsonNode> items_;
};

// A live value as the dump writes it: in a scene file's own syntax, except references and
// bindings (the referenced object's path in place of an id) and rotations (a quaternion).
JsonNode ValueNode(const ValueType& type, const void* value);

// Shortest text that reads back as the same float.
std::string FloatText(float f);
// A JSON string literal with quotes and escapes.
std::string QuotedString(std::string_view s);

}  // namespace cb::scene_detail
