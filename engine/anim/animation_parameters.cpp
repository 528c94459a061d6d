// The parameter side of AnimationController: named values the game sets and transitions read.
#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_reports.h"
#include "engine/core/scene.h"

namespace cb {

AnimationController::ParameterValue* AnimationController::Param(const std::string& name,
                                                                 ParameterKind kind, const char* verb) {
  // The reports service is fetched only for a problem: a parameter is set several times a
  // frame per fighter, and the lookup cost more than the setting.
  if (!EnsureReady()) {
    scene().Service<AnimationReports>().Print("AnimationController on \"" + sceneObject().name() +
                  "\" has no controller asset: set its \"controller\" field (asked to " + verb + " \"" + name +
                  "\")");
    return nullptr;
  }
  const int p = controller->FindParameter(name);
  if (p >= 0 && controller->parameters[p].kind == kind) return &params_[p];
  std::string found = p < 0 ? "there is no such parameter"
                            : std::string("it is a ") + ParameterKindName(controller->parameters[p].kind);
  scene().Service<AnimationReports>().Print(std::string(verb) + " \"" + name + "\" on \"" + sceneObject().name() + "\": " + found + " in " +
                controller->path() + " (declare it as a " + ParameterKindName(kind) + " parameter)");
  return nullptr;
}

AnimationController::ParameterValue* AnimationController::Param(AnimationParameter& parameter,
                                                                 ParameterKind kind, const char* verb) {
  // Where it was found last still holds while this controller plays that same layout (a layout
  // does not change its parameters once loaded).
  if (parameter.layout_ && parameter.layout_.get() == readyFor_ && readyFor_ == controller.get() &&
      parameter.kind_ == kind)
    return &params_[static_cast<size_t>(parameter.index_)];
  ParameterValue* v = Param(parameter.name_, kind, verb);
  if (v) {
    parameter.layout_ = controller.shared();
    parameter.index_ = static_cast<int>(v - params_.data());
    parameter.kind_ = kind;
  } else {
    parameter.layout_.reset();
  }
  return v;
}

template <class T>
void AnimationController::Store(ParameterValue& v, T ParameterValue::*field, T value) {
  // Counted when the value changes (a NaN always does) and some condition reads it: the count
  // tells the transitions whether a try could find anything new.
  T& slot = v.*field;
  if (slot == value) return;
  slot = value;
  const size_t p = static_cast<size_t>(&v - params_.data());
  if (p >= readyFor_->conditionReads.size() || readyFor_->conditionReads[p]) ++parameterChanges_;
}

void AnimationController::SetBool(const std::string& name, bool value) {
  if (ParameterValue* v = Param(name, ParameterKind::Bool, "SetBool")) Store(*v, &ParameterValue::b, value);
}

void AnimationController::SetFloat(const std::string& name, float value) {
  if (ParameterValue* v = Param(name, ParameterKind::Float, "SetFloat")) Store(*v, &ParameterValue::f, value);
}

void AnimationController::SetBool(AnimationParameter& parameter, bool value) {
  if (ParameterValue* v = Param(parameter, ParameterKind::Bool, "SetBool")) Store(*v, &ParameterValue::b, value);
}

void AnimationController::SetFloat(AnimationParameter& parameter, float value) {
  if (ParameterValue* v = Param(parameter, ParameterKind::Float, "SetFloat")) Store(*v, &ParameterValue::f, value);
}

void AnimationController::SetInteger(const std::string& name, int32_t value) {
  if (ParameterValue* v = Param(name, ParameterKind::Int, "SetInteger")) Store(*v, &ParameterValue::i, value);
}

void AnimationController::SetTrigger(const std::string& name) {
  if (ParameterValue* v = Param(name, ParameterKind::Trigger, "SetTrigger")) Store(*v, &ParameterValue::b, true);
}

void AnimationController::ResetTrigger(const std::string& name) {
  if (ParameterValue* v = Param(name, ParameterKind::Trigger, "ResetTrigger")) Store(*v, &ParameterValue::b, false);
}

bool AnimationController::GetBool(const std::string& name) {
  ParameterValue* v = Param(name, ParameterKind::Bool, "GetBool");
  return v && v->b;
}

float AnimationController::GetFloat(const std::string& name) {
  ParameterValue* v = Param(name, ParameterKind::Float, "GetFloat");
  return v ? v->f : 0.0f;
}

int32_t AnimationController::GetInteger(const std::string& name) {
  ParameterValue* v = Param(name, ParameterKind::Int, "GetInteger");
  return v ? v->i : 0;
}

bool AnimationController::IsTriggerSet(const std::string& name) {
  ParameterValue* v = Param(name, ParameterKind::Trigger, "IsTriggerSet");
  return v && v->b;
}

bool AnimationController::HasParameter(std::string_view name, ParameterKind kind) const {
  if (!controller) return false;
  int p = controller->FindParameter(name);
  return p >= 0 && controller->parameters[p].kind == kind;
}

}  // namespace cb
