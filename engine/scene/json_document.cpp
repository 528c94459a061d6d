// Parsing a scene or template file, keeping where every value starts so that a message about
// a value (not only a syntax error) can give its line and column.
#include <cstdio>
#include <iterator>
#include <set>
#include <tuple>

#include "engine/scene/scene_reader.h"

namespace cb::scene_detail {
namespace {

// Deeper files are refused before any recursive reader sees them: real scenes nest a dozen
// levels, and the limit keeps a hostile file from exhausting the stack.
constexpr int kMaxJsonDepth = 128;

struct StopParse {
  std::string problem;
};

// A char iterator that publishes how far the parser has read.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
  reference operator*() const { return *p_; }
  TrackingIterator& operator++() {
    *cursor_ = ++p_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }

 private:
  const char* p_;
  const char** cursor_;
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

void ParseJson(std::string_view text, const std::string& file, JsonDocument& out) {
  out.text = text;
  out.offsets.clear();
  const char* cursor = text.data();
  std::vector<size_t> starts;
  // nlohmann keeps the last of two equal keys; a designer who pastes a block twice would
  // never learn which one counts, so a repeated key is an error.
  std::vector<std::set<std::string>> openObjects;
  auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxJsonDepth)
      throw StopParse{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    const size_t read = static_cast<size_t>(cursor - text.data());
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        starts.push_back(read > 0 ? read - 1 : 0);
        break;
      case Json::parse_event_t::array_start: starts.push_back(read > 0 ? read - 1 : 0); break;
      case Json::parse_event_t::value: starts.push_back(ValueStart(text, read, parsed)); break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty()) openObjects.pop_back();
        break;
      case Json::parse_event_t::key: {
        const std::string& k = parsed.get_ref<const std::string&>();
        if (!openObjects.empty() && !openObjects.back().insert(k).second)
          throw StopParse{"the key \"" + k + "\" appears twice in one object; keep one"};
        break;
      }
      default: break;
    }
    return true;
  };
  try {
    out.root = Json::parse(TrackingIterator(text.data(), &cursor),
                           TrackingIterator(text.data() + text.size(), &cursor), watch,
                           /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const StopParse& stop) {
    SceneError::Where where{.file = file};
    std::tie(where.line, where.column) = LineColumnAt(text, static_cast<size_t>(cursor - text.data()));
    throw SceneError(where, stop.problem);
  } catch (const Json::parse_error& e) {
    // what(): "[json.exception.parse_error.101] parse error at line 3, column 14: <detail>"
    SceneError::Where where{.file = file};
    std::string what = e.what();
    std::string detail = what;
    size_t at = what.find(" at line ");
    if (at != std::string::npos &&
        std::sscanf(what.c_str() + at, " at line %d, column %d", &where.line, &where.column) == 2) {
      size_t colon = what.find(": ", at);
      if (colon != std::string::npos) detail = what.substr(colon + 2);
    } else if (size_t bracket = what.find("] "); bracket != std::string::npos) {
      detail = what.substr(bracket + 2);
    }
    throw SceneError(where, "JSON syntax: " + detail);
  } catch (const Json::exception& e) {
    // Not a syntax error but still the parser's: a number beyond the double range (1e400).
    std::string what = e.what();
    size_t bracket = what.find("] ");
    throw SceneError({.file = file},
                     "JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
  }
  size_t next = 0;
  AssignOffsets(out.root, starts, next, out.offsets);
}

}  // namespace cb::scene_detail
