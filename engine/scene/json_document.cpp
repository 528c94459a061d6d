// Parsing a scene or template file, keeping where every value starts so that a message about
// a value (not only a syntax error) can give its line and column.
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <tuple>

#include "engine/core/tracking_iterator.h"
#include "engine/scene/scene_reader.h"

namespace cb::scene_detail {
namespace {

// Deeper files are refused before any recursive reader sees them: real scenes nest a dozen
// levels, and the limit keeps a hostile file from exhausting the stack.
constexpr int kMaxJsonDepth = 128;

struct StopParse {
  std::string problem;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// The parser reports a value once it has read it (a number with one character more, to see
// where it ends); walk back from there to the value's first character.
size_t ValueStart(std::string_view text, size_t read, const Json& value) {
  size_t p = read;
  auto skipSpaceBack = [&] {
    while (p > 0 && IsSpace(text[p - 1])) --p;
  };
  skipSpaceBack();
  if (p == 0) return 0;
  if (value.is_number()) {
    if (!IsNumberChar(text[p - 1])) {
      --p;
      skipSpaceBack();
    }
    while (p > 0 && IsNumberChar(text[p - 1])) --p;
    return p;
  }
  if (value.is_string()) {
    // p - 1 is the closing quote; the opening one is the previous quote not escaped.
    for (size_t q = p - 1; q-- > 0;) {
      if (text[q] != '"') continue;
      size_t slashes = 0;
      while (q >= slashes + 1 && text[q - slashes - 1] == '\\') ++slashes;
      if (slashes % 2 == 0) return q;
    }
    return p - 1;
  }
  while (p > 0 && IsLetter(text[p - 1])) --p;  // true, false, null
  return p;
}

// Values come from the parser in document order: a container when it opens, a scalar when
// read. An ordered_json visited depth first, members in order, gives the same sequence.
void AssignOffsets(const Json& v, const std::vector<size_t>& starts, size_t& next,
                   std::map<const Json*, size_t>& out) {
  if (next < starts.size()) out[&v] = starts[next];
  ++next;
  if (v.is_object()) {
    for (auto& [key, member] : v.items()) AssignOffsets(member, starts, next, out);
  } else if (v.is_array()) {
    for (const Json& e : v) AssignOffsets(e, starts, next, out);
  }
}

// 1-based line and column of a byte offset; a column counts bytes.
std::pair<int, int> LineColumnAt(std::string_view text, size_t offset) {
  int line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

std::pair<int, int> JsonDocument::LineColumnOf(const Json* value) const {
  auto it = offsets.find(value);
  return it == offsets.end() ? std::pair<int, int>{0, 0} : LineColumnAt(text, it->second);
}

namespace {

// Builds the document from the parser's events. The library's own builder with a callback
// (the way to learn positions) rescans the parent array at every object's end, which makes a
// file of many sibling objects load in quadratic time; this one does constant work an event.
class DocumentBuilder {
 public:
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  DocumentBuilder(std::string_view text, const char* const& cursor, std::vector<size_t>& starts,
                  const std::function<bool()>& stopRequested)
      : text_(text), cursor_(cursor), starts_(starts), stopRequested_(stopRequested) {}

  Json& root() { return root_; }

  bool null() { return Scalar(nullptr); }
  bool boolean(bool v) { return Scalar(v); }
  bool number_integer(Json::number_integer_t v) { return Scalar(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v); }
  bool number_float(Json::number_float_t v, const string_t&) { return Scalar(v); }
  bool string(string_t& v) { return Scalar(std::move(v)); }
  bool binary(binary_t& v) { return Scalar(std::move(v)); }

  bool start_object(std::size_t) {
    Open(Json::object());
    keys_.emplace_back();
    return true;
  }
  bool key(string_t& k) {
    // nlohmann keeps the last of two equal keys; a designer who pastes a block twice would
    // never learn which one counts, so a repeated key is an error.
    if (!keys_.back().insert(k).second) throw StopParse{"the key \"" + k + "\" appears twice in one object; keep one"};
    // The keys are known to differ, so the member goes on the end without ordered_map's search.
    auto& members = static_cast<std::vector<std::pair<const string_t, Json>>&>(open_.back()->get_ref<Json::object_t&>());
    members.emplace_back(std::move(k), nullptr);
    slot_ = &members.back().second;
    return true;
  }
  bool end_object() {
    keys_.pop_back();
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    Open(Json::array());
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // what(): "[json.exception.parse_error.101] parse error at line 3, column 14: <detail>"; a
    // number beyond the double range (1e400) comes as out_of_range, with no position.
    std::string what = e.what();
    std::string detail = what;
    if (size_t at = what.find(" at line "); at != std::string::npos) {
      if (size_t colon = what.find(": ", at); colon != std::string::npos) detail = what.substr(colon + 2);
    } else if (size_t bracket = what.find("] "); bracket != std::string::npos) {
      detail = what.substr(bracket + 2);
    }
    throw StopParse{"JSON syntax: " + detail};
  }

 private:
  size_t Read() const { return static_cast<size_t>(cursor_ - text_.data()); }

  // Where the next value goes: the root, the member whose key came last, or the array's end.
  Json& Place(Json&& v) {
    if (++events_ % 4096 == 0 && stopRequested_ && stopRequested_()) throw StopParse{"loading stopped: quit requested"};
    if (open_.empty()) return root_ = std::move(v);
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.get_ref<Json::array_t&>().push_back(std::move(v));
      return parent.get_ref<Json::array_t&>().back();
    }
    return *slot_ = std::move(v);
  }
  template <class T>
  bool Scalar(T&& v) {
    Json& placed = Place(Json(std::forward<T>(v)));
    starts_.push_back(ValueStart(text_, Read(), placed));
    return true;
  }
  void Open(Json&& container) {
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth))
      throw StopParse{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    const size_t read = Read();
    starts_.push_back(read > 0 ? read - 1 : 0);
    open_.push_back(&Place(std::move(container)));
  }

  std::string_view text_;
  const char* const& cursor_;
  std::vector<size_t>& starts_;
  const std::function<bool()>& stopRequested_;
  Json root_;
  // The containers being read, innermost last. A parent's elements may move as it grows, but
  // only the innermost one grows, and its own address stays put.
  std::vector<Json*> open_;
  std::vector<std::set<string_t>> keys_;
  Json* slot_ = nullptr;
  size_t events_ = 0;
};

}  // namespace

void ParseJson(std::string_view text, const std::string& file, JsonDocument& out,
               const std::function<bool()>& stopRequested) {
  out.text = text;
  out.offsets.clear();
  const char* cursor = text.data();
  std::vector<size_t> starts;
  DocumentBuilder builder(text, cursor, starts, stopRequested);
  try {
    Json::sax_parse(TrackingIterator(text.data(), &cursor), TrackingIterator(text.data() + text.size(), &cursor),
                    &builder, nlohmann::detail::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  } catch (const StopParse& stop) {
    SceneError::Where where{.file = file};
    std::tie(where.line, where.column) = LineColumnAt(text, static_cast<size_t>(cursor - text.data()));
    throw SceneError(where, stop.problem);
  }
  out.root = std::move(builder.root());
  size_t next = 0;
  AssignOffsets(out.root, starts, next, out.offsets);
}

}  // namespace cb::scene_detail
