// The parameter side of AnimationController: named values the game sets and transitions read.
#include <cstdio>

#include "engine/anim/animation_controller.h"

namespace cb {

AnimationController::ParameterValue* AnimationController::Param(const std::string& name,
                                                                 ParameterKind kind, const char* verb) {
  if (!EnsureReady()) {
    if (reported_.insert("(no controller)").second)
      std::fprintf(stderr, "animation: AnimationController on \"%s\" has no controller asset: set its "
                   "\"controller\" field (asked to %s \"%s\")\n",
                   sceneObject().name().c_str(), verb, name.c_str());
    return nullptr;
  }
  const int p = controller->FindParameter(name);
  if (p >= 0 && controller->parameters[p].kind == kind) return &params_[p];
  if (reported_.insert(std::string(verb) + " " + name).second) {
    std::string found = p < 0 ? "there is no such parameter"
                              : std::string("it is a ") + ParameterKindName(controller->parameters[p].kind);
    std::fprintf(stderr, "animation: %s \"%s\" on \"%s\": %s in %s (declare it as a %s parameter)\n", verb,
                 name.c_str(), sceneObject().name().c_str(), found.c_str(), controller->path().c_str(),
                 ParameterKindName(kind));
  }
  return nullptr;
}

void AnimationController::SetBool(const std::string& name, bool value) {
  if (ParameterValue* v = Param(name, ParameterKind::Bool, "SetBool")) v->b = value;
}

void AnimationController::SetFloat(const std::string& name, float value) {
  if (ParameterValue* v = Param(name, ParameterKind::Float, "SetFloat")) v->f = value;
}

void AnimationController::SetInteger(const std::string& name, int32_t value) {
  if (ParameterValue* v = Param(name, ParameterKind::Int, "SetInteger")) v->i = value;
}

void AnimationController::SetTrigger(const std::string& name) {
  if (ParameterValue* v = Param(name, ParameterKind::Trigger, "SetTrigger")) v->b = true;
}

void AnimationController::ResetTrigger(const std::string& name) {
  if (ParameterValue* v = Param(name, ParameterKind::Trigger, "ResetTrigger")) v->b = false;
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
