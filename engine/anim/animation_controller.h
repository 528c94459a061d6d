#pragma once
// Plays a controller layout on the object it sits on: keeps the parameter values, runs each
// layer's states and transitions, mixes the layers' clips into the local transforms of the
// named child objects, and fires the clips' events.
//
// The pose is evaluated in LateUpdate, after the updates and routines of the frame, so
// parameters set anywhere in a frame show in that frame's pose. Clip events call an
// operation by name on the first component that has it, on this object or else up its parent
// chain (a fighter's model may sit below the object with the game's components); they run
// after the pose is written, in time order, each once per pass of its clip. A disabled
// controller holds its pose and fires nothing; its parameters can still be set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_controller_asset.h"
#include "engine/anim/animation_parameter.h"
#include "engine/anim/pose_binding.h"
#include "engine/core/component.h"

namespace cb {

class AnimationController : public Component {
  CB_COMPONENT(AnimationController, Component)
 public:
  AssetRef<AnimationControllerAsset> controller;
  float speed = 1;  // playback rate of every layer

  // Parameters. Setting or reading a name the layout lacks, or with the wrong kind, does
  // nothing (reads give 0/false) and is reported on stderr once per scene, naming the layout.
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int32_t value);
  // A trigger stays set until a transition that waits for it fires (consuming it) or it is
  // reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name);
  float GetFloat(const std::string& name);
  int32_t GetInteger(const std::string& name);
  bool IsTriggerSet(const std::string& name);
  bool HasParameter(std::string_view name, ParameterKind kind) const;
  // The same, for a parameter set every frame: the name is searched for once per layout, and
  // a missing name or wrong kind is reported as above.
  void SetBool(AnimationParameter& parameter, bool value);
  void SetFloat(AnimationParameter& parameter, float value);

  int layerCount() const;
  // Clamped to 0..1. Layer 0 always counts fully whatever its stored weight.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Switches the layer to the state at once (no crossfade), at a normalised time (1 = one pass
  // of its clip). False when the layer or state does not exist.
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  std::string_view currentStateName(int layer = 0) const;
  // Counts passes: 2.25 is a quarter into the third pass of a looping clip.
  float currentStateNormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // What the controller found wrong when it bound to its object (paths that name no object,
  // events naming operations no component has), one line each; also printed on stderr.
  const std::vector<std::string>& bindProblems() const { return bindProblems_; }

  // Binding-friendly forms for scene buttons and events.
  void PlayOnBaseLayer(const std::string& state) { Play(state, 0); }

  void Start() override;
  void LateUpdate() override;

 private:
  // Run-time state of one controller; the layout itself is shared in the asset.
  struct ParameterValue {
    float f = 0;
    int32_t i = 0;
    bool b = false;
  };
  struct StateRun {
    int state = -1;
    double normalizedTime = 0;
    // A blend tree's children's weights as this frame's advance found them, kept for the
    // sampling after it (the parameters hold still in between); fresh only within one pose pass.
    std::vector<float> weights;
    bool weightsFresh = false;
  };
  struct LayerRun {
    StateRun current;
    StateRun previous;  // the state being faded out, while fading
    bool fading = false;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
    // The state and the parameter change count of the last try that found no transition to
    // take, when none in reach waits for an exit time (TryTransitions).
    int quietState = -1;
    uint32_t quietParameters = 0;
    // The state and weight at the last mix (PoseHoldsStill).
    int mixedState = -1;
    float mixedWeight = 0;
  };

  // Prepares the run-time state for the layout `controller` names, when it changed (first use
  // included); false with no layout. Asked on every frame and parameter write, so inline.
  bool EnsureReady() { return (readyFor_ && readyFor_ == controller.get()) || Prepare(); }
  bool Prepare();
  const AnimationController& Ready() const;
  ParameterValue* Param(const std::string& name, ParameterKind kind, const char* verb);
  ParameterValue* Param(AnimationParameter& parameter, ParameterKind kind, const char* verb);
  template <class T>
  void Store(ParameterValue& v, T ParameterValue::*field, T value);
  void Bind();
  void CheckEvents();
  void Advance(int layer, float dt);
  void AdvanceState(const StateDef& def, StateRun& run, float dt);
  void CollectEvents(const AnimationClip& clip, double from, double to);
  void TryTransitions(int layer);
  bool ConditionsHold(const TransitionDef& t) const;
  void Enter(int layer, int state, float duration, double normalizedTime);
  // True when this frame's mix would repeat the last one's bit for bit, so the binding has
  // kept it; notes the layers for the next frame either way.
  bool PoseHoldsStill();
  // Whether the frames to come may take HoldStill while nothing changes the controller: its
  // pose holds still (PoseHoldsStill), no layer has a transition to try or an event to fire.
  bool CanPark() const;
  // A parked frame: the layers' times advance and the kept pose is written, as a full frame
  // would do for a still pose with nothing to try.
  void HoldStill(float dt);
  void SampleLayer(int layer);
  void SampleState(const StateDef& def, const StateRun& run, float weight, bool additive);
  void MotionWeights(const Motion& m, std::vector<float>& weights) const;
  // For a blend tree, `weights` are its children's weights now (MotionWeights).
  float MotionLength(const Motion& m, const std::vector<float>& weights) const;
  void FireEvents();
  void Invoke(const ClipEvent& event);
  void Report(const std::string& problem);

  const AnimationControllerAsset* readyFor_ = nullptr;
  std::vector<ParameterValue> params_;
  std::vector<LayerRun> layers_;
  // Counts the parameter writes that changed a value some transition reads (and the triggers
  // consumed).
  uint32_t parameterChanges_ = 0;
  // Whether the last mix held still (every layer unfaded in a state with no clip or one
  // whose curves have one key each).
  bool poseStill_ = false;
  // Parked: frames take HoldStill while parameterChanges_ is still parkedAt_. Anything else
  // that could change the mix or a transition's answer (a state entered, a layer weight set, a
  // new layout or binding) unparks.
  bool parked_ = false;
  uint32_t parkedAt_ = 0;
  PoseBinding binding_;
  std::vector<std::string> bindProblems_;
  std::vector<const ClipEvent*> pending_;
  // The weights of a blend tree the advance left none for (a state entered this frame);
  // reused so that evaluating one allocates nothing.
  std::vector<float> scratch_;
};

}  // namespace cb
