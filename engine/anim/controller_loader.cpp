/*
 * Turns a controller's JSON file into an AnimationControllerAsset, refusing bad input with an
 * error that names the file and the place in it. LoadAnimationController reads the parameters
 * first, then hands each layer to Reader, which turns parameter and state names into indexes as it
 * goes. That fixes the order: parameters before layers, and within a layer states before
 * transitions. Clips are loaded through the AssetLibrary while the states are read, so a clip that
 * fails to load fails the controller too. Problems end in a thrown AssetError, so callers never
 * receive a half-read controller.
 */
#include "engine/anim/asset_loaders.h"
#include "engine/anim/json_reading.h"

namespace cb {

using namespace anim_json;

namespace {

// Holds references only, so the library, the path and the asset must outlive it. It looks names up
// in `out` as that stands at the time of the call, so the parameters must be in before ReadLayer
// runs.
struct Reader {
  AssetLibrary& assets;
  const std::string& file;
  AnimationControllerAsset& out;

  // Returns the parameter's index in out.parameters, which is what motions and conditions store
  // instead of the name. Blend trees pass numericOnly, since a bool or trigger gives no value to
  // blend along; conditions accept the four kinds.
  int Parameter(const Json& v, const std::string& where, bool numericOnly) {
    std::string name = Text(v, file, where);
    int p = out.FindParameter(name);
    if (p < 0) Refuse(file, where, "no parameter named \"" + name + "\" (declare it under \"parameters\")");
    ParameterKind k = out.parameters[p].kind;
    if (numericOnly && k != ParameterKind::Float && k != ParameterKind::Int)
      Refuse(file, where, "a blend tree follows a float or int parameter; \"" + name + "\" is a " +
                              ParameterKindName(k));
    return p;
  }

  AssetRef<AnimationClip> Clip(const Json& v, const std::string& where) {
    std::string clipPath = Text(v, file, where);
    // The library's error speaks of the clip file. Catching it here adds which controller, and
    // which state or child in it, asked for that clip.
    try {
      return assets.Load<AnimationClip>(clipPath);
    } catch (const AssetError& e) {
      Refuse(file, where, std::string("its clip cannot be loaded: ") + e.what());
    }
  }

  // A state with none of the three motion keys is accepted and gets a default Motion with no
  // children; PoseBinding::ApplyLayer allows for such an empty state.
  Motion ReadMotion(const Json& state, const std::string& where) {
    Motion m;
    // Each contains() adds 0 or 1, so a state with both "clip" and "blend1d" counts 2 and is
    // refused. The loop below relies on this: it fills one Motion and would mix two trees in it.
    int kinds = state.contains("clip") + state.contains("blend1d") + state.contains("blend2d");
    if (kinds > 1) Refuse(file, where, "a state has one of \"clip\", \"blend1d\", \"blend2d\"");
    if (state.contains("clip")) {
      m.kind = Motion::Kind::Clip;
      m.clip = Clip(state["clip"], where + ".clip");
      return m;
    }
    for (const char* key : {"blend1d", "blend2d"}) {
      if (!state.contains(key)) continue;
      // The character at index 5 is the digit in both keys: '1' in "blend1d", '2' in "blend2d". A
      // new key in the list must keep to that pattern or this test picks the wrong form.
      const bool twoD = key[5] == '2';
      const std::string at = where + "." + key;
      const Json& tree = state[key];
      // The allowed keys depend on the form, so "parameter" in a 2D tree or "parameters" in a 1D
      // one is reported instead of being ignored.
      OnlyKeys(tree, {twoD ? "parameters" : "parameter", "children"}, file, at);
      m.kind = twoD ? Motion::Kind::Blend2D : Motion::Kind::Blend1D;
      if (twoD) {
        const Json& ps = Required(tree, "parameters", file, at);
        if (!ps.is_array() || ps.size() != 2) Refuse(file, at + ".parameters", "name two parameters, x then y");
        m.parameterX = Parameter(ps[0], at + ".parameters[0]", true);
        m.parameterY = Parameter(ps[1], at + ".parameters[1]", true);
      } else {
        m.parameterX = Parameter(Required(tree, "parameter", file, at), at + ".parameter", true);
      }
      const Json& children = Required(tree, "children", file, at);
      if (!children.is_array() || children.empty()) Refuse(file, at + ".children", "list at least one clip");
      for (size_t c = 0; c < children.size(); ++c) {
        const std::string ca = at + ".children[" + std::to_string(c) + "]";
        OnlyKeys(children[c], {"clip", twoD ? "position" : "threshold"}, file, ca);
        BlendChild child;
        child.clip = Clip(Required(children[c], "clip", file, ca), ca + ".clip");
        if (twoD) {
          const Json& p = Required(children[c], "position", file, ca);
          if (!p.is_array() || p.size() != 2) Refuse(file, ca + ".position", "expected [x, y]");
          const Vec2 position{Number(p[0], file, ca), Number(p[1], file, ca)};
          // The child is compared with the positions already taken, so the error falls on the
          // later of two equal ones.
          for (const Vec2& o : m.positions)
            if (o == position)
              Refuse(file, ca + ".position", "two children at the same position cannot be told apart");
          m.positions.push_back(position);
        } else {
          const float threshold = Number(Required(children[c], "threshold", file, ca), file, ca + ".threshold");
          // Strictly rising: 0, 0.5, 1 passes, while 0, 0.5, 0.5 is refused at the third child.
          // Two neighbours therefore never span a zero-width interval, and the list is sorted by
          // construction.
          if (!m.thresholds.empty() && threshold <= m.thresholds.back())
            Refuse(file, ca + ".threshold", "thresholds must rise from child to child");
          m.thresholds.push_back(threshold);
        }
        // Pushed in the same pass as its position or threshold, so children[c] pairs with
        // positions[c] or thresholds[c]. Keep the lists in step when changing this loop.
        m.children.push_back(std::move(child));
      }
    }
    return m;
  }

  // The parameter's kind decides which comparisons are legal, so the parameter is resolved before
  // the operator is judged.
  TransitionCondition Condition(const Json& c, const std::string& where) {
    if (!c.is_array() || c.empty() || c.size() > 3)
      Refuse(file, where, "a condition is [\"Trigger\"], [\"Bool\", \"true\"|\"false\"] or [\"Number\", \">\", 0.5]");
    TransitionCondition cond;
    cond.parameter = Parameter(c[0], where + "[0]", false);
    const ParameterDef& p = out.parameters[cond.parameter];
    // A lone name means "is true": ["Jump"] reads like ["Jump", "true"]. For a float or int that
    // implied "true" is refused just below, so a number needs its comparison written out.
    std::string op = c.size() > 1 ? Text(c[1], file, where + "[1]") : "true";
    bool numeric = p.kind == ParameterKind::Float || p.kind == ParameterKind::Int;
    if (op == "true" || op == "false") {
      if (numeric) Refuse(file, where, "\"" + p.name + "\" is a number: compare it with >, <, == or !=");
      if (op == "false" && p.kind == ParameterKind::Trigger)
        Refuse(file, where, "a trigger condition waits for the trigger; \"false\" means nothing for it");
      cond.op = op == "true" ? ConditionOp::IsTrue : ConditionOp::IsFalse;
      if (c.size() > 2) Refuse(file, where, "a bool or trigger condition takes no value");
      return cond;
    }
    if (!numeric) Refuse(file, where, "\"" + p.name + "\" is a " + ParameterKindName(p.kind) + ": use \"true\" or \"false\"");
    if (op == ">") cond.op = ConditionOp::Greater;
    else if (op == "<") cond.op = ConditionOp::Less;
    else if (op == "==" || op == "!=") {
      if (p.kind != ParameterKind::Int)
        Refuse(file, where, "compare the float \"" + p.name + "\" with > or <; equality is for ints");
      cond.op = op == "==" ? ConditionOp::Equals : ConditionOp::NotEquals;
    } else {
      Refuse(file, where + "[1]", "unknown comparison \"" + op + "\" (use >, <, ==, !=, true, false)");
    }
    // A value is needed from here on, as the true and false forms have returned: ["Speed", ">"]
    // has two entries and is refused, ["Speed", ">", 0.5] passes.
    if (c.size() != 3) Refuse(file, where, "give the value to compare with");
    cond.value = Number(c[2], file, where + "[2]");
    return cond;
  }

  // Fills `layer` in place, starting from LayerDef's own defaults; an optional key that is absent
  // leaves its default standing.
  void ReadLayer(const Json& l, const std::string& where, LayerDef& layer) {
    OnlyKeys(l, {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"}, file, where);
    layer.name = Text(Required(l, "name", file, where), file, where + ".name");
    if (l.contains("weight")) layer.defaultWeight = Number(l["weight"], file, where + ".weight");
    // Tested outside the branch above, so the weight in force is checked whether it came from the
    // file or from the default.
    if (layer.defaultWeight < 0 || layer.defaultWeight > 1)
      Refuse(file, where + ".weight", "a layer's weight lies between 0 and 1");
    if (l.contains("blending")) {
      std::string b = Text(l["blending"], file, where + ".blending");
      if (b == "override") layer.blending = LayerBlending::Override;
      else if (b == "additive") layer.blending = LayerBlending::Additive;
      else Refuse(file, where + ".blending", "\"override\" or \"additive\", not \"" + b + "\"");
    }
    if (l.contains("mask")) {
      if (!l["mask"].is_array()) Refuse(file, where + ".mask", "expected a list of object paths");
      // Paths are taken as text. No object tree exists at load time, so a mask entry that matches
      // nothing is not noticed here.
      for (const Json& m : l["mask"]) layer.mask.push_back(Text(m, file, where + ".mask"));
    }
    const Json& states = Required(l, "states", file, where);
    if (!states.is_array() || states.empty()) Refuse(file, where + ".states", "a layer has at least one state");
    for (size_t s = 0; s < states.size(); ++s) {
      const std::string sa = where + ".states[" + std::to_string(s) + "]";
      OnlyKeys(states[s], {"name", "clip", "blend1d", "blend2d", "speed"}, file, sa);
      StateDef st;
      st.name = Text(Required(states[s], "name", file, sa), file, sa + ".name");
      // `st` is not in the list yet, so the search sees the earlier states only. Unique names let
      // defaultState and the transitions name a state without doubt.
      if (layer.FindState(st.name) >= 0) Refuse(file, sa + ".name", "two states named \"" + st.name + "\"");
      if (states[s].contains("speed")) st.speed = Number(states[s]["speed"], file, sa + ".speed");
      st.motion = ReadMotion(states[s], sa);
      layer.states.push_back(std::move(st));
    }
    // Resolved after the loop so that it may name a state anywhere in the list.
    if (l.contains("defaultState")) {
      std::string d = Text(l["defaultState"], file, where + ".defaultState");
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) Refuse(file, where + ".defaultState", "no state named \"" + d + "\" on this layer");
    }
    if (!l.contains("transitions")) return;
    const Json& transitions = l["transitions"];
    if (!transitions.is_array()) Refuse(file, where + ".transitions", "expected a list");
    for (size_t t = 0; t < transitions.size(); ++t) {
      const std::string ta = where + ".transitions[" + std::to_string(t) + "]";
      const Json& j = transitions[t];
      OnlyKeys(j, {"from", "to", "when", "exitTime", "duration", "canTransitionToSelf"}, file, ta);
      TransitionDef tr;
      std::string from = Text(Required(j, "from", file, ta), file, ta + ".from");
      std::string to = Text(Required(j, "to", file, ta), file, ta + ".to");
      // The word "any" is taken before any lookup, so as a source it means the any-state marker
      // and not a state of that name.
      tr.from = from == "any" ? TransitionDef::kAnyState : layer.FindState(from);
      tr.to = layer.FindState(to);
      // Tests the word as well as the index, so that "any" passes whatever number kAnyState is.
      if (from != "any" && tr.from < 0) Refuse(file, ta + ".from", "no state named \"" + from + "\" (or \"any\")");
      if (tr.to < 0) Refuse(file, ta + ".to", "no state named \"" + to + "\"");
      if (j.contains("when")) {
        if (!j["when"].is_array()) Refuse(file, ta + ".when", "expected a list of conditions");
        for (size_t c = 0; c < j["when"].size(); ++c)
          tr.conditions.push_back(Condition(j["when"][c], ta + ".when[" + std::to_string(c) + "]"));
      }
      if (j.contains("exitTime")) {
        // The flag records that the key was given, so an exitTime of 0 still counts as one and
        // satisfies the check further down.
        tr.hasExitTime = true;
        tr.exitTime = Number(j["exitTime"], file, ta + ".exitTime");
      }
      if (j.contains("duration")) tr.duration = Number(j["duration"], file, ta + ".duration");
      // A duration of 0 is allowed.
      if (tr.duration < 0) Refuse(file, ta + ".duration", "a crossfade cannot last less than 0 s");
      if (j.contains("canTransitionToSelf"))
        tr.canTransitionToSelf = Flag(j["canTransitionToSelf"], file, ta + ".canTransitionToSelf");
      // Without either it would fire on every frame.
      if (tr.conditions.empty() && !tr.hasExitTime)
        Refuse(file, ta, "a transition needs conditions (\"when\") or an \"exitTime\"");
      // Stricter than the check above: an exit time alone is enough for a transition from a named
      // state, but not for one from any state.
      if (tr.from == TransitionDef::kAnyState && tr.conditions.empty())
        Refuse(file, ta, "an any-state transition needs conditions, or it would fire from everywhere");
      layer.transitions.push_back(std::move(tr));
    }
  }
};

}  // namespace

std::shared_ptr<AnimationControllerAsset> LoadAnimationController(AssetLibrary& assets,
                                                                  const std::string& path) {
  const Json doc = ReadFile(assets, path, "animation controller");
  OnlyKeys(doc, {"parameters", "layers"}, path, "");
  auto out = std::make_shared<AnimationControllerAsset>();
  // Refers to the asset itself, so parameters appended below are visible to it by the time the
  // layers are read.
  Reader r{assets, path, *out};
  if (doc.contains("parameters")) {
    const Json& ps = doc["parameters"];
    if (!ps.is_array()) Refuse(path, "parameters", "expected a list");
    for (size_t i = 0; i < ps.size(); ++i) {
      const std::string where = "parameters[" + std::to_string(i) + "]";
      OnlyKeys(ps[i], {"name", "type", "default"}, path, where);
      ParameterDef p;
      p.name = Text(Required(ps[i], "name", path, where), path, where + ".name");
      // Checked before the push, so the new parameter cannot match itself. Lookups go by name, and
      // a second one of that name would be ambiguous.
      if (out->FindParameter(p.name) >= 0) Refuse(path, where, "two parameters named \"" + p.name + "\"");
      std::string type = Text(Required(ps[i], "type", path, where), path, where + ".type");
      if (type == "bool") p.kind = ParameterKind::Bool;
      else if (type == "float") p.kind = ParameterKind::Float;
      else if (type == "int") p.kind = ParameterKind::Int;
      else if (type == "trigger") p.kind = ParameterKind::Trigger;
      else Refuse(path, where + ".type", "\"bool\", \"float\", \"int\" or \"trigger\", not \"" + type + "\"");
      if (ps[i].contains("default")) {
        const Json& d = ps[i]["default"];
        const std::string da = where + ".default";
        // How "default" is read depends on the kind, which is why "type" is settled first, in
        // whatever order the file lists the keys.
        switch (p.kind) {
          case ParameterKind::Bool: p.defaultBool = Flag(d, path, da); break;
          case ParameterKind::Float: p.defaultFloat = Number(d, path, da); break;
          case ParameterKind::Int:
            // The test is on how the number is written: 3 passes, while 3.0 is parsed as floating
            // point and refused.
            if (!d.is_number_integer()) Refuse(path, da, "an int parameter's default is a whole number");
            p.defaultInt = d.get<int32_t>();
            break;
          // Refuse does not return, so this case needs no break.
          case ParameterKind::Trigger: Refuse(path, da, "a trigger starts unset; it has no default");
        }
      }
      out->parameters.push_back(std::move(p));
    }
  }
  const Json& layers = Required(doc, "layers", path, "");
  if (!layers.is_array() || layers.empty()) Refuse(path, "layers", "a controller has at least one layer");
  for (size_t i = 0; i < layers.size(); ++i) {
    // The layer is created in the list and then filled there. ReadLayer must not add to
    // out->layers, as that could move the layer it is writing to.
    out->layers.emplace_back();
    r.ReadLayer(layers[i], "layers[" + std::to_string(i) + "]", out->layers.back());
  }
  // Comes last, when the parameters and layers are complete; nothing is added to either after it.
  out->Index();
  return out;
}

}  // namespace cb
