#pragma once
// A controller layout: the parameters, and the layers with their states, blend trees and
// transitions. Shared by every AnimationController that names it; the per-object state
// (parameter values, current states, layer weights) lives in the component.
// File format: docs/animation-format.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/math/vector.h"

namespace cb {

enum class ParameterKind : uint8_t { Bool, Float, Int, Trigger };
const char* ParameterKindName(ParameterKind k);

struct ParameterDef {
  std::string name;
  ParameterKind kind = ParameterKind::Float;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionOp : uint8_t {
  IsTrue,     // bool true, or trigger set (the trigger is consumed when the transition fires)
  IsFalse,    // bool false
  Greater,    // float or int
  Less,
  Equals,     // int
  NotEquals,  // int
};

struct TransitionCondition {
  int parameter = -1;  // index into the parameters
  ConditionOp op = ConditionOp::IsTrue;
  float value = 0;
};

struct TransitionDef {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index on the layer, or kAnyState
  int to = 0;
  std::vector<TransitionCondition> conditions;  // all must hold
  // Fires only once the source state's normalised time (1 = one pass of its clip) reaches it.
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // crossfade seconds
  // For any-state transitions: whether one may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct BlendChild {
  AssetRef<AnimationClip> clip;
  int clipIndex = -1;  // into the layout's `clips`
};

struct Motion {
  enum class Kind : uint8_t { None, Clip, Blend1D, Blend2D };
  Kind kind = Kind::None;
  AssetRef<AnimationClip> clip;  // Kind::Clip
  int clipIndex = -1;            // Kind::Clip: into the layout's `clips`
  int parameterX = -1;           // blend trees (float parameters)
  int parameterY = -1;           // 2-D trees
  std::vector<BlendChild> children;
  // One per child, side by side with `children`, in the form the blend weights take them.
  std::vector<float> thresholds;  // 1-D trees, rising
  std::vector<Vec2> positions;    // 2-D trees
};

struct StateDef {
  std::string name;
  Motion motion;
  float speed = 1;
};

enum class LayerBlending : uint8_t {
  Override,  // replaces the layers below by its weight
  Additive,  // adds its clips' change from their first key, scaled by its weight
};

struct LayerDef {
  std::string name;
  float defaultWeight = 1;  // layer 0 always counts fully
  LayerBlending blending = LayerBlending::Override;
  // Object paths the layer may move, each with everything below it; empty for all.
  std::vector<std::string> mask;
  int defaultState = 0;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;  // in file order; any-state ones are tried first

  // Made by Index from the above. The transitions as they are tried, by where they start
  // (indices into `transitions`, each group in file order): any-state ones, then each state's
  // own. And for each state whether one it may take waits for an exit time: with the
  // parameters unchanged, only those can begin to hold as the state plays on.
  std::vector<int> fromAny;
  std::vector<std::vector<int>> fromState;
  std::vector<uint8_t> timedFrom;

  int FindState(std::string_view name) const;
};

class AnimationControllerAsset : public Asset {
 public:
  static constexpr const char* kAssetType = "animcontroller";

  std::vector<ParameterDef> parameters;
  std::vector<LayerDef> layers;  // at least one
  // Made by Index: every clip a state plays, each once, in the order ForEachClip meets them.
  // The controllers bound to this layout keep their per-clip data in this order.
  std::vector<const AnimationClip*> clips;
  // Made by Index, one per parameter: whether some transition's conditions read it. A change
  // of one that none reads (a blend tree's speed, set every frame) gives no transition a reason
  // to be tried again.
  std::vector<uint8_t> conditionReads;

  int FindParameter(std::string_view name) const;
  // Fills the lists above and the motions' clip indices; run once the layout is complete.
  void Index();

  // Calls f(const AnimationClip&) for each clip a state plays, its own or a blend tree's.
  template <class F>
  void ForEachClip(F&& f) const {
    for (const LayerDef& layer : layers)
      for (const StateDef& s : layer.states) {
        if (s.motion.clip) f(*s.motion.clip);
        for (const BlendChild& c : s.motion.children)
          if (c.clip) f(*c.clip);
      }
  }
};

}  // namespace cb
