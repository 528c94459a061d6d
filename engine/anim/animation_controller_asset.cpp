/*
 * Finds states and parameters by name and derives the lookup tables that controllers use while
 * playing a layout. Index fills them from the layers and their transitions, storing positions into
 * those vectors, so it has to run again if a layer's states or transitions are reordered. Its
 * lists are emptied or reassigned first, so a second run does not pile up entries.
 */
#include "engine/anim/animation_controller_asset.h"

#include <algorithm>

namespace cb {

const char* ParameterKindName(ParameterKind k) {
  switch (k) {
    case ParameterKind::Bool: return "bool";
    case ParameterKind::Float: return "float";
    case ParameterKind::Int: return "int";
    case ParameterKind::Trigger: return "trigger";
  }
  return "?";
}

int LayerDef::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimationControllerAsset::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

void AnimationControllerAsset::Index() {
  clips.clear();
  // Clips are matched by address, so states playing A, B and A get indices 0, 1 and 0 while
  // `clips` holds two entries.
  auto indexOf = [&](const AnimationClip& clip) {
    auto it = std::find(clips.begin(), clips.end(), &clip);
    if (it != clips.end()) return static_cast<int>(it - clips.begin());
    clips.push_back(&clip);
    return static_cast<int>(clips.size() - 1);
  };
  // The same walk as ForEachClip, so that both meet the clips in one order.
  conditionReads.assign(parameters.size(), 0);
  for (LayerDef& layer : layers) {
    for (const TransitionDef& t : layer.transitions)
      for (const TransitionCondition& c : t.conditions)
        if (c.parameter >= 0 && static_cast<size_t>(c.parameter) < parameters.size())
          conditionReads[static_cast<size_t>(c.parameter)] = 1;
    for (StateDef& s : layer.states) {
      if (s.motion.clip) s.motion.clipIndex = indexOf(*s.motion.clip);
      for (BlendChild& c : s.motion.children)
        if (c.clip) c.clipIndex = indexOf(*c.clip);
    }
    layer.fromAny.clear();
    layer.fromState.assign(layer.states.size(), {});
    bool anyTimed = false;
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      const TransitionDef& tr = layer.transitions[t];
      if (tr.from == TransitionDef::kAnyState) {
        layer.fromAny.push_back(static_cast<int>(t));
        anyTimed = anyTimed || tr.hasExitTime;
      } else if (tr.from >= 0 && static_cast<size_t>(tr.from) < layer.states.size()) {
        layer.fromState[static_cast<size_t>(tr.from)].push_back(static_cast<int>(t));
      }
    }
    // An any-state transition can be taken from each state, so one with an exit time marks the
    // whole layer. Without one, if only state 0 of two has a timed transition, the result is {1,
    // 0}.
    layer.timedFrom.assign(layer.states.size(), anyTimed ? 1 : 0);
    for (size_t st = 0; st < layer.states.size(); ++st)
      for (int t : layer.fromState[st])
        if (layer.transitions[static_cast<size_t>(t)].hasExitTime) layer.timedFrom[st] = 1;
  }
}

}  // namespace cb
