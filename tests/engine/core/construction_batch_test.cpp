// Construction batches nest: what an inner batch builds (a template cloned while a file
// loads) wakes with the outermost batch, and goes with it when that batch is aborted.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace cb::test {
namespace {

TEST(ConstructionBatch, InnerBatchWakesWithTheOuterOne) {
  Scene scene;
  Log log;
  SceneObject& original = scene.CreateObject("original");
  original.SetActive(false);
  original.AddComponent<Recorder>().log = &log;
  original.GetComponent<Recorder>()->label = "copy";

  scene.BeginConstruction();
  SceneObject& copy = scene.Clone(original);  // its own batch, nested
  copy.GetComponent<Recorder>()->log = &log;  // the log is not a described field
  copy.SetActive(true);
  EXPECT_TRUE(log.lines.empty());  // asleep until the outer batch ends
  scene.EndConstruction();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"copy:created", "copy:enable"}));
}

TEST(ConstructionBatch, AbortTakesAwayWhatInnerBatchesBuilt) {
  Scene scene;
  Log log;
  SceneObject& original = scene.CreateObject("original");
  original.SetActive(false);
  original.AddComponent<Recorder>().log = &log;

  scene.BeginConstruction();
  SceneObject& copy = scene.Clone(original);  // a root of its own, not a child of the batch
  copy.GetComponent<Recorder>()->log = &log;
  copy.SetActive(true);
  scene.AbortConstruction();
  EXPECT_EQ(scene.objectCount(), 1u);
  scene.RunFrame(0.02f);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace cb::test
