#include "engine/anim/animation_controller_asset.h"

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

}  // namespace cb
