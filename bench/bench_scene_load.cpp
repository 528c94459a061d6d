// Loading and dumping scene files: a level of 1,000 objects in 100 groups, each object with
// a component of ten fields including a reference to its neighbour.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_loader.h"

namespace {

// Generates scene text in memory and times loading it into a fresh scene, loading a long flat list
// of siblings, and dumping a loaded scene back to text. Waypoint gives the loader and the dumper
// fields of varied kinds to handle, and has to be added to the type registry before text that uses
// it is loaded. Text is generated outside the timed loops, so only engine work is measured.
class Waypoint : public cb::Component {
  CB_COMPONENT(Waypoint, cb::Component)
 public:
  bool loop = false;
  int32_t order = 0;
  float wait = 0;
  float speed = 1;
  std::string label;
  cb::Vec3 offset;
  cb::Quat facing;
  cb::Color tint;
  cb::Ref<cb::SceneObject> next;
  std::vector<float> delays;
};

// These names are the keys LevelText writes under "fields", so a rename has to be made in both
// places.
void Waypoint::Describe(cb::TypeBuilder<Waypoint>& t) {
  t.Field("loop", &Waypoint::loop);
  t.Field("order", &Waypoint::order);
  t.Field("wait", &Waypoint::wait);
  t.Field("speed", &Waypoint::speed);
  t.Field("label", &Waypoint::label);
  t.Field("offset", &Waypoint::offset);
  t.Field("facing", &Waypoint::facing);
  t.Field("tint", &Waypoint::tint);
  t.Field("next", &Waypoint::next);
  t.Field("delays", &Waypoint::delays);
}

std::string LevelText(int groups, int perGroup) {
  std::string s = "{\"objects\": [\n";
  for (int g = 0; g < groups; ++g) {
    s += std::string(g ? ",\n" : "") + "{\"name\": \"Group " + std::to_string(g) + "\", \"children\": [\n";
    for (int i = 0; i < perGroup; ++i) {
      int id = g * perGroup + i;
      // The references form a ring: with 100 groups of 10, point 34 names p35 and point 999 wraps
      // to p0. All but the last point to an object further on in the text.
      int next = (id + 1) % (groups * perGroup);
      // The comma goes before every entry but the first, which leaves no trailing comma in the
      // array.
      s += std::string(i ? ",\n" : "") + "  {\"name\": \"Point " + std::to_string(id) + "\", \"id\": \"p" +
           std::to_string(id) + "\", \"position\": [" + std::to_string(i) + ", 0.5, " + std::to_string(g) +
           "], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"Waypoint\", \"fields\": {"
           "\"loop\": true, \"order\": " + std::to_string(id) + ", \"wait\": 0.25, \"speed\": 3.5, "
           "\"label\": \"point\", \"offset\": [0, 1, 0], \"facing\": [0, 90, 0], \"tint\": \"#FF8000\", "
           "\"next\": \"@p" + std::to_string(next) + "\", \"delays\": [0.1, 0.2, 0.3]}}]}";
    }
    s += "]}";
  }
  return s + "\n]}\n";
}

void BM_LoadSceneText(benchmark::State& state) {
  cb::TypeRegistry registry;
  registry.Add<Waypoint>();
  const std::string text = LevelText(100, 10);
  for (auto _ : state) {
    // A new scene for each iteration keeps objects from piling up; its construction and
    // destruction fall inside the measured time.
    cb::Scene scene;
    cb::LoadSceneText(scene, registry, text, "level.json");
    benchmark::DoNotOptimize(scene.objectCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // 100 groups plus 1,000 points; a fixed number, so it must change along with the arguments to
  // LevelText.
  state.counters["objects"] = 1100;
}
BENCHMARK(BM_LoadSceneText)->Unit(benchmark::kMillisecond);

// Many siblings in one list: the load must grow linearly with their number (compare the
// time per object across the sizes).
void BM_LoadSiblings(benchmark::State& state) {
  // Stays empty because the siblings carry no components.
  cb::TypeRegistry registry;
  const int count = static_cast<int>(state.range(0));
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < count; ++i) text += std::string(i ? ",\n" : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
  text += "]}";
  for (auto _ : state) {
    cb::Scene scene;
    cb::LoadSceneText(scene, registry, text, "siblings.json");
    benchmark::DoNotOptimize(scene.objectCount());
  }
  // The rate is count times iterations over elapsed time, and inverting it gives seconds per
  // object: 10,000 objects in 20 ms would show 2 microseconds.
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadSiblings)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_DumpScene(benchmark::State& state) {
  cb::TypeRegistry registry;
  registry.Add<Waypoint>();
  cb::Scene scene;
  cb::LoadSceneText(scene, registry, LevelText(100, 10), "level.json");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string dump = cb::DumpScene(scene);
    // The scene does not change between iterations, so the last dump's size stands for each of
    // them in the byte total.
    bytes = dump.size();
    benchmark::DoNotOptimize(dump.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DumpScene)->Unit(benchmark::kMillisecond);

}  // namespace
