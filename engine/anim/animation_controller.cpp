#include "engine/anim/animation_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "engine/anim/animation_reports.h"
#include "engine/anim/blend_weights.h"
#include "engine/core/scene.h"

namespace cb {

void AnimationController::Describe(TypeBuilder<AnimationController>& t) {
  CB_FIELD(t, controller);
  CB_FIELD(t, speed);
  t.Operation("SetTrigger", &AnimationController::SetTrigger);
  t.Operation("ResetTrigger", &AnimationController::ResetTrigger);
  t.Operation("Play", &AnimationController::PlayOnBaseLayer);
}

namespace {

constexpr double kMaxPassesPerFrame = 64;

// std::floor, without the library call it is in this build: a state's time is never negative,
// and below 2^52 (where every larger double is whole already) truncation is the same floor. A
// zero, a NaN or anything else takes std::floor itself.
double FloorOfTime(double t) {
  return t > 0 && t < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(t)) : std::floor(t);
}

// Seconds into the clip for a state's normalised time.
float ClipTime(const AnimationClip& clip, double normalizedTime) {
  double n = clip.loop ? normalizedTime - FloorOfTime(normalizedTime) : std::min(normalizedTime, 1.0);
  return static_cast<float>(n * clip.length);
}

// The first component that has the operation: on `o`, else up its parent chain.
const OperationInfo* FindReceiver(SceneObject& o, const std::string& operation, Component** receiver) {
  for (SceneObject* at = &o; at; at = at->parent())
    for (auto& c : at->components()) {
      if (c->destroyed()) continue;
      if (const OperationInfo* op = c->type().FindOperation(operation)) {
        *receiver = c.get();
        return op;
      }
    }
  return nullptr;
}

// An event's whole-number argument also serves an operation that takes a float.
OpArg ArgFor(const OperationInfo& op, const OpArg& arg) {
  if (op.arg == ArgKind::Float && ArgKindOf(arg) == ArgKind::Int) return static_cast<float>(std::get<int32_t>(arg));
  return arg;
}

}  // namespace

bool AnimationController::Prepare() {
  if (!controller) return false;
  if (readyFor_ == controller.get()) return true;
  const AnimationControllerAsset& a = *controller;
  readyFor_ = &a;
  params_.assign(a.parameters.size(), {});
  for (size_t i = 0; i < a.parameters.size(); ++i) {
    params_[i].f = a.parameters[i].defaultFloat;
    params_[i].i = a.parameters[i].defaultInt;
    params_[i].b = a.parameters[i].defaultBool;
  }
  layers_.assign(a.layers.size(), {});
  poseStill_ = false;
  parked_ = false;
  for (size_t l = 0; l < a.layers.size(); ++l) {
    layers_[l].current.state = a.layers[l].defaultState;
    layers_[l].weight = std::clamp(a.layers[l].defaultWeight, 0.0f, 1.0f);
  }
  binding_ = PoseBinding{};
  return true;
}

void AnimationController::Start() {
  if (EnsureReady()) Bind();
}

void AnimationController::Bind() {
  std::vector<std::string> problems;
  binding_.Bind(sceneObject(), *controller, scene().Service<AnimationMix>(), problems);
  poseStill_ = false;  // the mix runs once before any frame can repeat it
  parked_ = false;
  for (const std::string& p : problems) Report(p);
  CheckEvents();
}

void AnimationController::CheckEvents() {
  std::set<std::string> seen;
  controller->ForEachClip([&](const AnimationClip& clip) {
    for (const ClipEvent& e : clip.events) {
      Component* receiver = nullptr;
      const OperationInfo* op = FindReceiver(sceneObject(), e.operation, &receiver);
      char at[32];
      std::snprintf(at, sizeof at, "%g", e.time);
      std::string problem;
      if (!op) {
        problem = clip.path() + ": the event at " + at + " s calls \"" + e.operation +
                  "\", but no component on \"" + sceneObject().name() +
                  "\" or above it has that operation (add the component, or fix the clip's event)";
      } else if (op->arg != ArgKindOf(ArgFor(*op, e.arg))) {
        problem = clip.path() + ": the event at " + at + " s gives \"" + e.operation +
                  "\" " + ArgKindName(ArgKindOf(e.arg)) + ", but " + receiver->type().name + "." +
                  e.operation + " takes " + ArgKindName(op->arg);
      }
      if (!problem.empty() && seen.insert(problem).second) Report(problem);
    }
  });
}

void AnimationController::Report(const std::string& problem) {
  bindProblems_.push_back(problem);
  scene().Service<AnimationReports>().Print((controller ? controller->path() : std::string("?")) + " on \"" +
                                            sceneObject().name() + "\": " + problem);
}

// The frame -----------------------------------------------------------------------------------

void AnimationController::LateUpdate() {
  if (!EnsureReady()) return;
  if (!binding_.bound()) Bind();
  const float dt = std::max(0.0f, scene().time().deltaTime() * speed);
  if (parked_ && parkedAt_ == parameterChanges_) {
    HoldStill(dt);
    return;
  }
  pending_.clear();
  const int layers = static_cast<int>(layers_.size());
  for (int l = 0; l < layers; ++l) {
    layers_[l].current.weightsFresh = layers_[l].previous.weightsFresh = false;
    Advance(l, dt);
    TryTransitions(l);
  }
  // Written every frame even when it held still: a script may have moved a bone since, and a
  // transform's write count tells physics what was written, as it always has.
  if (PoseHoldsStill()) {
    binding_.WriteKept();
  } else {
    binding_.Reset();
    for (int l = 0; l < layers; ++l) {
      SampleLayer(l);
      binding_.ApplyLayer(l, l == 0 ? 1.0f : layers_[l].weight, controller->layers[l].blending);
    }
    binding_.WriteMixed(poseStill_);  // a still pose is kept for the frames that repeat it
  }
  // Before the events, which may change the controller (and so unpark it).
  parked_ = CanPark();
  parkedAt_ = parameterChanges_;
  FireEvents();
}

bool AnimationController::CanPark() const {
  if (!poseStill_ || !pending_.empty()) return false;
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& r = layers_[l];
    // The try this frame found nothing and none in reach waits for an exit time (TryTransitions).
    if (r.quietState != r.current.state || r.quietParameters != parameterChanges_) return false;
    const Motion& m = controller->layers[l].states[r.current.state].motion;
    if (m.kind == Motion::Kind::Clip && !m.clip->events.empty()) return false;
  }
  return true;
}

void AnimationController::HoldStill(float dt) {
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& r = layers_[l];
    r.current.weightsFresh = r.previous.weightsFresh = false;
    AdvanceState(controller->layers[l].states[r.current.state], r.current, dt);
  }
  binding_.WriteKept();
}

bool AnimationController::PoseHoldsStill() {
  // The mix is a function of each layer's state, fade and weight (and of the time and the
  // parameters only through clips with more than one key, and blend trees), so a frame whose
  // layers all hold the same still state, unfaded, at the same weights as the frame before
  // mixes the very pose the last one did. A popping text or a cage at rest costs no mix then.
  bool still = true;
  bool same = true;
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& r = layers_[l];
    const Motion& m = controller->layers[l].states[r.current.state].motion;
    still = still && !r.fading &&
            (m.kind == Motion::Kind::None || (m.kind == Motion::Kind::Clip && binding_.Still(m.clipIndex)));
    const float weight = l == 0 ? 1.0f : r.weight;
    same = same && r.mixedState == r.current.state && r.mixedWeight == weight;
    r.mixedState = r.current.state;
    r.mixedWeight = weight;
  }
  const bool holds = poseStill_ && still && same;
  poseStill_ = still;
  return holds;
}

void AnimationController::Advance(int layer, float dt) {
  LayerRun& r = layers_[layer];
  const LayerDef& def = controller->layers[layer];
  if (r.fading) {
    AdvanceState(def.states[r.previous.state], r.previous, dt);
    r.fadeElapsed += dt;
    if (r.fadeElapsed >= r.fadeDuration) r.fading = false;
  }
  AdvanceState(def.states[r.current.state], r.current, dt);
}

void AnimationController::AdvanceState(const StateDef& def, StateRun& run, float dt) {
  const Motion& m = def.motion;
  const bool blend = m.kind == Motion::Kind::Blend1D || m.kind == Motion::Kind::Blend2D;
  // One set of weights serves the length and the leading child: the parameters hold still here.
  if (blend) {
    MotionWeights(m, run.weights);
    run.weightsFresh = true;
  }
  const double from = run.normalizedTime;
  const double rate = std::max(0.0f, def.speed) / std::max(1e-4f, MotionLength(m, run.weights));
  // A frame plays at most kMaxPassesPerFrame passes of the clip: the event loop below walks
  // every pass, so an enormous speed or frame time must not become an enormous loop (or an
  // infinite time, whose fraction is NaN). A NaN step (infinity times zero) plays nothing.
  double step = dt * rate;
  if (!(step >= 0)) step = 0;
  run.normalizedTime = from + std::min(step, kMaxPassesPerFrame);
  if (m.kind == Motion::Kind::Clip) {
    CollectEvents(*m.clip, from, run.normalizedTime);
  } else if (blend) {
    // Only the leading child's events: a run blended in at a few percent takes no steps.
    size_t lead = static_cast<size_t>(std::max_element(run.weights.begin(), run.weights.end()) - run.weights.begin());
    CollectEvents(*m.children[lead].clip, from, run.normalizedTime);
  }
}

void AnimationController::CollectEvents(const AnimationClip& clip, double from, double to) {
  if (to <= from || clip.events.empty()) return;
  // Each event fires when its moment lies in [from, to): once per pass, however long the step.
  if (clip.loop) {
    // The pass before `from` too: an event at the clip's very end belongs to it.
    for (double pass = std::max(0.0, FloorOfTime(from) - 1); pass <= FloorOfTime(to); ++pass)
      for (const ClipEvent& e : clip.events) {
        double at = pass + e.time / clip.length;
        if (at >= from && at < to) pending_.push_back(&e);
      }
    return;
  }
  if (from >= 1) return;  // a clip that does not loop has played out
  for (const ClipEvent& e : clip.events) {
    double at = e.time / clip.length;
    if (at >= from && (at < to || to >= 1)) pending_.push_back(&e);
  }
}

void AnimationController::TryTransitions(int layer) {
  LayerRun& r = layers_[layer];
  if (r.fading) return;  // a crossfade runs to its end; triggers wait for it
  const LayerDef& def = controller->layers[layer];
  // The conditions read only the parameters, and the states a transition may leave only the
  // current one; so while neither has changed since a try that found nothing, and no
  // transition in reach waits for an exit time, a try would find nothing again.
  if (r.quietState == r.current.state && r.quietParameters == parameterChanges_) return;
  for (bool anyState : {true, false}) {
    for (int index : anyState ? def.fromAny : def.fromState[r.current.state]) {
      const TransitionDef& t = def.transitions[index];
      if (anyState && t.to == r.current.state && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && r.current.normalizedTime < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      for (const TransitionCondition& c : t.conditions)
        if (controller->parameters[c.parameter].kind == ParameterKind::Trigger) params_[c.parameter].b = false;
      ++parameterChanges_;  // the triggers consumed may matter to the other layers
      Enter(layer, t.to, t.duration, 0);
      return;
    }
  }
  if (!def.timedFrom[r.current.state]) {
    r.quietState = r.current.state;
    r.quietParameters = parameterChanges_;
  }
}

bool AnimationController::ConditionsHold(const TransitionDef& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const ParameterValue& v = params_[c.parameter];
    const bool isInt = controller->parameters[c.parameter].kind == ParameterKind::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case ConditionOp::IsTrue: ok = v.b; break;
      case ConditionOp::IsFalse: ok = !v.b; break;
      case ConditionOp::Greater: ok = number > c.value; break;
      case ConditionOp::Less: ok = number < c.value; break;
      case ConditionOp::Equals: ok = v.i == static_cast<int32_t>(c.value); break;
      case ConditionOp::NotEquals: ok = v.i != static_cast<int32_t>(c.value); break;
    }
    if (!ok) return false;
  }
  return true;
}

void AnimationController::Enter(int layer, int state, float duration, double normalizedTime) {
  LayerRun& r = layers_[layer];
  parked_ = false;
  r.fading = duration > 0;
  if (r.fading) {
    // A swap, so the runs keep their weight buffers and a transition allocates nothing.
    std::swap(r.previous, r.current);
    r.fadeElapsed = 0;
    r.fadeDuration = duration;
  }
  r.current.state = state;
  r.current.normalizedTime = normalizedTime;
  r.current.weightsFresh = false;
}

void AnimationController::SampleLayer(int layer) {
  const LayerRun& r = layers_[layer];
  const LayerDef& def = controller->layers[layer];
  const bool additive = def.blending == LayerBlending::Additive;
  const float in = r.fading ? std::clamp(r.fadeElapsed / r.fadeDuration, 0.0f, 1.0f) : 1.0f;
  if (r.fading) SampleState(def.states[r.previous.state], r.previous, 1 - in, additive);
  SampleState(def.states[r.current.state], r.current, in, additive);
}

void AnimationController::SampleState(const StateDef& def, const StateRun& run, float weight, bool additive) {
  const Motion& m = def.motion;
  if (m.kind == Motion::Kind::Clip) {
    binding_.Accumulate(m.clipIndex, ClipTime(*m.clip, run.normalizedTime), weight, additive);
  } else if (m.kind != Motion::Kind::None) {
    // Children share the normalised time, so a walk and a run blended keep their steps together.
    const std::vector<float>* weights = &run.weights;
    if (!run.weightsFresh) {
      MotionWeights(m, scratch_);
      weights = &scratch_;
    }
    for (size_t i = 0; i < m.children.size(); ++i) {
      const AnimationClip& clip = *m.children[i].clip;
      binding_.Accumulate(m.children[i].clipIndex, ClipTime(clip, run.normalizedTime), weight * (*weights)[i],
                          additive);
    }
  }
}

void AnimationController::MotionWeights(const Motion& m, std::vector<float>& weights) const {
  auto value = [&](int p) {
    const bool isInt = controller->parameters[p].kind == ParameterKind::Int;
    return isInt ? static_cast<float>(params_[p].i) : params_[p].f;
  };
  if (m.kind == Motion::Kind::Blend1D)
    BlendWeights1D(m.thresholds, value(m.parameterX), weights);
  else
    BlendWeights2D(m.positions, {value(m.parameterX), value(m.parameterY)}, weights);
}

float AnimationController::MotionLength(const Motion& m, const std::vector<float>& weights) const {
  switch (m.kind) {
    case Motion::Kind::None: return 1;  // an empty state's exit time counts in seconds
    case Motion::Kind::Clip: return m.clip->length;
    default: break;
  }
  float length = 0;
  for (size_t i = 0; i < m.children.size(); ++i) length += weights[i] * m.children[i].clip->length;
  return length;
}

void AnimationController::FireEvents() {
  if (pending_.empty()) return;
  // An event may change the controller (its asset too); the events fired this frame stay alive.
  auto keep = controller.shared();
  std::vector<const ClipEvent*> due;
  due.swap(pending_);
  for (const ClipEvent* e : due) {
    if (!isActiveAndEnabled()) break;
    Invoke(*e);
  }
}

void AnimationController::Invoke(const ClipEvent& event) {
  Component* receiver = nullptr;
  const OperationInfo* op = FindReceiver(sceneObject(), event.operation, &receiver);
  if (!op) return;  // reported when the controller bound
  OpArg arg = ArgFor(*op, event.arg);
  if (op->arg != ArgKindOf(arg)) return;
  op->invoke(*receiver, arg);
}

// Layers and states --------------------------------------------------------------------------

const AnimationController& AnimationController::Ready() const {
  // Preparing the run-time state on first use is no change a caller can see.
  const_cast<AnimationController*>(this)->EnsureReady();
  return *this;
}

int AnimationController::layerCount() const { return static_cast<int>(Ready().layers_.size()); }

void AnimationController::SetLayerWeight(int layer, float weight) {
  EnsureReady();
  if (layer < 0 || layer >= layerCount()) {
    scene().Service<AnimationReports>().Print(
        "SetLayerWeight(" + std::to_string(layer) + ") on \"" + sceneObject().name() + "\": " +
        (controller ? controller->path() : std::string("no controller")) + " has " +
        std::to_string(layerCount()) + " layers");
    return;
  }
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
  parked_ = false;
}

float AnimationController::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;  // layerCount() prepares the state
  return layers_[layer].weight;
}

bool AnimationController::Play(std::string_view state, int layer, float normalizedTime) {
  if (!EnsureReady() || layer < 0 || layer >= layerCount()) return false;
  int s = controller->layers[layer].FindState(state);
  if (s < 0) return false;
  Enter(layer, s, 0, std::max(0.0f, normalizedTime));
  return true;
}

std::string_view AnimationController::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || !controller) return {};
  return controller->layers[layer].states[layers_[layer].current.state].name;
}

float AnimationController::currentStateNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return static_cast<float>(layers_[layer].current.normalizedTime);
}

bool AnimationController::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].fading;
}

}  // namespace cb
