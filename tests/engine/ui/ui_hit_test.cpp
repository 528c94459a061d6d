// Pointer hit tests and buttons: topmost first, the groups' blocking and interactable flags,
// and a press from the Input service clicking the button under it before the updates run.
#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "tests/engine/ui/ui_fixture.h"

namespace cb {
namespace {

// Sends pointer and key events through Input, runs whole frames, and checks which element is hit
// and how often a button's bindings run. The fixture lays a button over a full-screen image and
// binds it by name to a counter component. Direct HitTest and ButtonAt queries cover stacking and
// group flags, while clicks need a frame to be run after the event is pushed.
class ClickCounter : public Component {
  CB_COMPONENT(ClickCounter, Component)
 public:
  int32_t clicks = 0;
  // -1 means no update has run yet, which 0 could not tell from an update that saw no clicks.
  int32_t seenInUpdate = -1;
  void Count() { ++clicks; }
  void Update() override { seenInUpdate = clicks; }
};
void ClickCounter::Describe(TypeBuilder<ClickCounter>& t) {
  // Bindings find the method by this string, so it must match the "Count" used in the fixture.
  t.Field("clicks", &ClickCounter::clicks);
  t.Operation("Count", &ClickCounter::Count);
}

// Destroys another object from within a click, to test a button that disappears while its own
// bindings are being run.
class ButtonDestroyer : public Component {
  CB_COMPONENT(ButtonDestroyer, Component)
 public:
  Ref<SceneObject> victim;
  void DestroyVictim() { scene().Destroy(victim); }
};
void ButtonDestroyer::Describe(TypeBuilder<ButtonDestroyer>& t) {
  t.Operation("DestroyVictim", &ButtonDestroyer::DestroyVictim);
}

// Member order matters: back is created before face and so lies under it, and button is added to
// the object that face created.
struct ButtonFixture : UIFixture, ::testing::Test {
  ClickCounter& counter = scene.CreateObject("Handler").AddComponent<ClickCounter>();
  UIImage& back = Image("Back", {0, 0}, {540, 960});
  UIImage& face = Image("Button", {100, 100}, {200, 80});
  UIButton& button = face.sceneObject().AddComponent<UIButton>();

  ButtonFixture() { button.onClick.push_back({&counter, "Count", {}}); }
  // Press and release go into separate frames, so the pointer is up again at the end and the next
  // Tap counts as a new press.
  void Tap(Vec2 p) {
    input.Push(InputEvent::Press(p));
    scene.RunFrame(1.0f / 60);
    input.Push(InputEvent::Release(p));
    scene.RunFrame(1.0f / 60);
  }
};

TEST_F(ButtonFixture, TopmostElementWinsAndTextLetsThePointerThrough) {
  EXPECT_EQ(ui.HitTest({150, 120}), &face);
  EXPECT_EQ(ui.HitTest({50, 50}), &back);
  EXPECT_EQ(ui.HitTest({600, 50}), nullptr) << "off the screen";
  UIText& label = Rect("Label", {100, 100}, {200, 80}).sceneObject().AddComponent<UIText>();
  EXPECT_EQ(ui.HitTest({150, 120}), &face) << "texts are no raycast targets by default";
  label.raycastTarget = true;
  EXPECT_EQ(ui.HitTest({150, 120}), &label);
  label.sceneObject().SetActive(false);
  // With the label inactive and the background disabled, only the button's image is left to hit.
  back.SetEnabled(false);
  EXPECT_EQ(ui.HitTest({50, 50}), nullptr);
  EXPECT_FALSE(ui.IsPointerOverUI({50, 50}));
  EXPECT_TRUE(ui.IsPointerOverUI({150, 120}));
}

TEST_F(ButtonFixture, APressOnTheButtonClicksBeforeTheUpdates) {
  Tap({150, 120});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(counter.seenInUpdate, 1) << "the click lands before the frame's updates";
  Tap({50, 50});
  EXPECT_EQ(counter.clicks, 1) << "a press elsewhere clicks nothing";
  // No release follows: the first frame clicks and the second sees the pointer still held.
  input.Push(InputEvent::Press({150, 120}));
  scene.RunFrame(1.0f / 60);
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(counter.clicks, 2) << "holding does not click again";
}

TEST_F(ButtonFixture, GroupsDecideWhatBlocksAndWhatClicks) {
  SceneObject& panel = scene.CreateObject("Panel", &canvas.sceneObject());
  UIGroup& group = panel.AddComponent<UIGroup>();
  // The panel was created after the background, so the button stays on top of it while coming
  // under the group's flags.
  face.sceneObject().SetParent(&panel, false);

  group.interactable = false;
  EXPECT_EQ(ui.ButtonAt({150, 120}), nullptr);
  EXPECT_EQ(ui.HitTest({150, 120}), &face) << "not interactable, but it still blocks";
  group.interactable = true;
  button.interactable = false;
  EXPECT_EQ(ui.ButtonAt({150, 120}), nullptr);
  button.interactable = true;

  // A faded-out screen: alpha 0 but still blocking until its fade clears the flag.
  group.alpha = 0;
  // Alpha plays no part in hit testing; only the flags decide.
  EXPECT_EQ(ui.ButtonAt({150, 120}), &button);
  group.blocksRaycasts = false;
  EXPECT_EQ(ui.HitTest({150, 120}), &back) << "the pointer passes through to what lies behind";

  // A group that ignores its parents starts afresh.
  UIGroup& own = face.sceneObject().AddComponent<UIGroup>();
  // The panel's group still has blocksRaycasts off, so the hit below shows that its flag no longer
  // reaches the button.
  own.ignoreParentGroups = true;
  EXPECT_EQ(ui.HitTest({150, 120}), &face);
}

TEST_F(ButtonFixture, LaterCanvasesAndHigherSortingOrderLieOnTop) {
  UICanvas& overlay = scene.CreateObject("Overlay").AddComponent<UICanvas>();
  SceneObject& o = scene.CreateObject("Cover", &overlay.sceneObject());
  UIRect& r = o.AddComponent<UIRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  UIImage& cover = o.AddComponent<UIImage>();
  EXPECT_EQ(ui.HitTest({150, 120}), &cover);
  // With equal sorting orders the later canvas was on top; a lower order outweighs creation order
  // and puts it beneath the first one.
  overlay.sortingOrder = -1;
  EXPECT_EQ(ui.HitTest({150, 120}), &face);
}

TEST_F(ButtonFixture, AHandlerThatDestroysItsButtonLeavesTheOtherBindingsSafe) {
  ButtonDestroyer& destroyer = scene.CreateObject("Destroyer").AddComponent<ButtonDestroyer>();
  destroyer.victim = &face.sceneObject();
  // Placed at the front so the button's object is destroyed before the "Count" binding gets its
  // turn.
  button.onClick.insert(button.onClick.begin(), OperationBinding{&destroyer, "DestroyVictim", {}});
  Tap({150, 120});
  EXPECT_EQ(counter.clicks, 1) << "the bindings after it still run";
  EXPECT_EQ(ui.HitTest({150, 120}), &back);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// A pad's A button and Enter press the default button of the screen on show, paused or not,
// and never one that is hidden behind another screen.
TEST_F(ButtonFixture, PadAAndEnterPressTheDefaultButtonOnShowEvenWhilePaused) {
  // Key down and key up get a frame each, so every call is a fresh key press.
  auto press = [&](Key k) {
    input.Push(InputEvent::KeyDown(k));
    scene.RunFrame(1.0f / 60);
    input.Push(InputEvent::KeyUp(k));
    scene.RunFrame(1.0f / 60);
  };
  press(Key::PadA);
  EXPECT_EQ(counter.clicks, 0) << "no default button yet";
  button.isDefault = true;
  press(Key::PadA);
  EXPECT_EQ(counter.clicks, 1);
  scene.time().RequestPause(true);
  press(Key::Enter);
  EXPECT_EQ(counter.clicks, 2) << "menus work while paused";
  scene.time().RequestPause(false);

  UIImage& cover = Image("Cover", {0, 0}, {540, 960});  // another screen on top
  press(Key::PadA);
  EXPECT_EQ(counter.clicks, 2) << "a covered button is not on show";
  cover.sceneObject().SetActive(false);
  // The cover is hidden again by now, so this flag alone must stop the press.
  button.interactable = false;
  press(Key::PadA);
  EXPECT_EQ(counter.clicks, 2);
}

}  // namespace
}  // namespace cb
