/*
 * Turns .mesh text into a Mesh and back. Parsing goes line by line: Reader cuts a line into words,
 * the first word picks the list to fill, and numbers are checked as they are read. Checks that
 * need the final vertex count wait until the whole text is read, so faces may come before the
 * vertices they use. Normals are computed only when the text gives none; then the bounds are set
 * and the mesh is validated.
 */
#include "engine/mesh/mesh_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/float_chars.h"

namespace cb {
namespace {

class Reader {
 public:
  Reader(const std::string& name) : name_(name) {}

  [[noreturn]] void Fail(size_t line, const std::string& what) const {
    throw AssetError(name_ + ":" + std::to_string(line) + ": " + what);
  }

  // Splits one line into words, dropping a # comment.
  static std::vector<std::string_view> Words(std::string_view line) {
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsSpace(line[i])) ++i;
      size_t start = i;
      while (i < line.size() && !IsSpace(line[i])) ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
  }

  float Number(size_t line, std::string_view word) const {
    float v = 0;
    // One leading plus sign is dropped before parsing, so "+1.5" reads as 1.5. A lone "+" is
    // passed on whole, and the messages below quote the word as it was typed.
    std::string_view w = word.size() > 1 && word[0] == '+' ? word.substr(1) : word;
    const std::errc parsed = ParseFloatText(w, v);
    if (parsed == std::errc::result_out_of_range)
      Fail(line, "\"" + std::string(word) + "\" is out of range (a coordinate lies within +-3.4e38)");
    if (parsed != std::errc()) Fail(line, "\"" + std::string(word) + "\" is not a number");
    if (!std::isfinite(v)) Fail(line, "\"" + std::string(word) + "\" is not a finite number");
    return v;
  }

  uint32_t Index(size_t line, std::string_view word) const {
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be consumed, so "1.5" and "3/1" fail although they start with digits. A
    // minus sign or a value above 4294967295 fails through ec.
    if (ec != std::errc() || end != word.data() + word.size())
      Fail(line, "\"" + std::string(word) + "\" is not a vertex index (a whole number from 0)");
    return v;
  }

  // Needs at least the key in w, because the count is w.size() - 1 and would wrap on an empty
  // list.
  void Expect(size_t line, const std::vector<std::string_view>& w, size_t min, size_t max,
              const char* usage) const {
    size_t values = w.size() - 1;
    if (values < min || values > max)
      Fail(line, "\"" + std::string(w[0]) + "\" takes " + usage + ", found " +
                     std::to_string(values) + " value" + (values == 1 ? "" : "s"));
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  // Only a reference is kept, so the name passed in must outlive the reader.
  const std::string& name_;
};

// The first line that gave an attribute, for the count-mismatch message.
struct Seen {
  // Zero means the attribute has not been seen, which works because lines count from 1.
  size_t firstLine = 0;
  void Note(size_t line) {
    if (!firstLine) firstLine = line;
  }
};

}  // namespace

std::shared_ptr<Mesh> ParseMeshText(std::string_view text, const std::string& name) {
  Reader r(name);
  auto mesh = std::make_shared<Mesh>();
  Seen normals, uvs, colors;
  std::vector<size_t> faceLines;  // the line of every triangle, for index errors

  size_t lineNo = 0, pos = 0;
  // With <= the text after the last newline is visited too, even when it is empty; that only
  // yields a line without words, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    auto w = Reader::Words(line);
    if (w.empty()) continue;
    std::string_view key = w[0];
    if (key == "v") {
      r.Expect(lineNo, w, 3, 3, "x y z");
      mesh->positions.push_back({r.Number(lineNo, w[1]), r.Number(lineNo, w[2]), r.Number(lineNo, w[3])});
    } else if (key == "n") {
      r.Expect(lineNo, w, 3, 3, "x y z");
      Vec3 n{r.Number(lineNo, w[1]), r.Number(lineNo, w[2]), r.Number(lineNo, w[3])};
      // Tested before the division below; the limit is on the squared length, so it refuses
      // lengths under 1e-6.
      if (n.SqrLength() < 1e-12f) r.Fail(lineNo, "a normal of length zero has no direction");
      // Hand-typed normals (0.7 0.7 0) are fine; they are stored at unit length.
      float len = n.Length();
      // A length within 1e-6 of 1 is kept as given, since dividing could change the last bits and
      // a written normal would not read back the same.
      mesh->normals.push_back(std::abs(len - 1.0f) < 1e-6f ? n : n / len);
      normals.Note(lineNo);
    } else if (key == "uv") {
      r.Expect(lineNo, w, 2, 2, "u v");
      mesh->uvs.push_back({r.Number(lineNo, w[1]), r.Number(lineNo, w[2])});
      uvs.Note(lineNo);
    } else if (key == "c") {
      r.Expect(lineNo, w, 3, 4, "r g b, or r g b a");
      // Alpha starts at 1, so "c 1 0 0" is stored as (1, 0, 0, 1).
      float c[4] = {0, 0, 0, 1};
      for (size_t i = 1; i < w.size(); ++i) {
        c[i - 1] = r.Number(lineNo, w[i]);
        if (c[i - 1] < 0.0f || c[i - 1] > 1.0f)
          r.Fail(lineNo, "colour value " + std::string(w[i]) + " is outside 0..1");
      }
      mesh->colors.push_back({c[0], c[1], c[2], c[3]});
      colors.Note(lineNo);
    } else if (key == "f") {
      if (w.size() < 4)
        r.Fail(lineNo, "\"f\" takes three or more vertex indices, found " + std::to_string(w.size() - 1));
      // A polygon of more than three corners is a fan from its first corner: list convex
      // polygons only, corners in order.
      uint32_t first = r.Index(lineNo, w[1]);
      uint32_t prev = r.Index(lineNo, w[2]);
      // For "f 0 1 2 3" this adds (0, 1, 2) and then (0, 2, 3): a line with k corners gives k - 2
      // triangles.
      for (size_t i = 3; i < w.size(); ++i) {
        uint32_t next = r.Index(lineNo, w[i]);
        mesh->indices.insert(mesh->indices.end(), {first, prev, next});
        // One entry per triangle, not per line, so that faceLines[i / 3] below finds the line of
        // index i. Index 4 belongs to triangle 1.
        faceLines.push_back(lineNo);
        prev = next;
      }
    } else {
      r.Fail(lineNo, "unknown line kind \"" + std::string(key) +
                         "\" (expected v, n, uv, c, f or a # comment)");
    }
  }

  const size_t n = mesh->positions.size();
  for (size_t i = 0; i < mesh->indices.size(); ++i)
    if (mesh->indices[i] >= n)
      r.Fail(faceLines[i / 3], "vertex index " + std::to_string(mesh->indices[i]) +
                                   " is out of range: the file has " + std::to_string(n) +
                                   " vertices (indices count from 0)");
  // A count of zero means the attribute was left out and passes. Otherwise the message points at
  // the first line that gave it.
  auto checkCount = [&](const char* what, size_t count, const Seen& seen) {
    if (count != 0 && count != n)
      r.Fail(seen.firstLine, std::to_string(count) + " " + what + " lines for " +
                                 std::to_string(n) + " \"v\" lines (give one per vertex, or none)");
  };
  checkCount("\"n\"", mesh->normals.size(), normals);
  checkCount("\"uv\"", mesh->uvs.size(), uvs);
  checkCount("\"c\"", mesh->colors.size(), colors);
  if (mesh->indices.empty()) throw AssetError(name + ": the mesh has no faces (\"f\" lines)");

  // Runs after the range check, so each triangle contributes. The corner order of the faces
  // decides which way these normals point.
  if (mesh->normals.empty()) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  // Also covers the computed normals, which no check on a single line has seen.
  mesh->Validate(name);
  return mesh;
}

namespace {
// The space goes in front, so values can follow the line's key directly, as in "v 1 2 3".
void Put(std::string& out, float v) {
  out += ' ';
  out += ShortestFloatText(v);
}
}  // namespace

std::string WriteMeshText(const Mesh& mesh) {
  std::string out = "# cagebreak mesh: " + std::to_string(mesh.vertexCount()) + " vertices, " +
                    std::to_string(mesh.triangleCount()) + " triangles\n";
  for (Vec3 p : mesh.positions) {
    out += 'v';
    Put(out, p.x), Put(out, p.y), Put(out, p.z);
    out += '\n';
  }
  for (Vec3 p : mesh.normals) {
    out += 'n';
    Put(out, p.x), Put(out, p.y), Put(out, p.z);
    out += '\n';
  }
  for (Vec2 p : mesh.uvs) {
    out += "uv";
    Put(out, p.x), Put(out, p.y);
    out += '\n';
  }
  for (Color c : mesh.colors) {
    out += 'c';
    Put(out, c.r), Put(out, c.g), Put(out, c.b), Put(out, c.a);
    out += '\n';
  }
  // The bound i + 2 leaves out an incomplete last triple and, unlike size() - 2, cannot wrap when
  // there are no indices.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    out += "f " + std::to_string(mesh.indices[i]) + ' ' + std::to_string(mesh.indices[i + 1]) + ' ' +
           std::to_string(mesh.indices[i + 2]) + '\n';
  return out;
}

}  // namespace cb
