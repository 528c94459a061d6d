/*
 * Binds the probes' members to the names a scene file uses, so that loading can set fields and
 * bindings can call operations by name. The three component types enter a registry through
 * RegisterProbeTypes, while the wave record and the enum are reached through the fields that hold
 * them. At run time a Probe writes its callbacks to the log service of its own scene, and Created
 * also keeps a snapshot of loaded values.
 */
#include "tests/engine/scene/probe_components.h"

namespace cb::test {

// The argument only selects the overload. The table is built once and lives until the program
// ends, so the reference stays valid; its numbers must match the enumerators' order.
const EnumInfo& EnumInfoOf(ProbeKind) {
  static const EnumInfo info{"ProbeKind", {{"Melee", 0}, {"Ranged", 1}, {"Boss", 2}}};
  return info;
}

void ProbeWave::Describe(TypeBuilder<ProbeWave>& t) {
  t.Field("count", &ProbeWave::count);
  t.Field("kind", &ProbeWave::kind);
  t.Field("delays", &ProbeWave::delays);
  t.Field("spawnPoint", &ProbeWave::spawnPoint);
}

void ProbeTarget::Describe(TypeBuilder<ProbeTarget>& t) {
  t.Field("level", &ProbeTarget::level);
  t.Operation("Push", &ProbeTarget::Push);
  t.Operation("SetLevel", &ProbeTarget::SetLevel);
  t.Operation("SetSpeed", &ProbeTarget::SetSpeed);
  t.Operation("Toggle", &ProbeTarget::Toggle);
  t.Operation("Say", &ProbeTarget::Say);
}

// Only the field added here is listed; level and the operations are described by ProbeTarget.
void ProbeBoss::Describe(TypeBuilder<ProbeBoss>& t) { t.Field("rage", &ProbeBoss::rage); }

void Probe::Describe(TypeBuilder<Probe>& t) {
  t.Field("flag", &Probe::flag);
  t.Field("count", &Probe::count);
  t.Field("speed", &Probe::speed);
  t.Field("label", &Probe::label);
  t.Field("size", &Probe::size);
  t.Field("offset", &Probe::offset);
  t.Field("turn", &Probe::turn);
  t.Field("tint", &Probe::tint);
  t.Field("mask", &Probe::mask);
  t.Field("kind", &Probe::kind);
  t.Field("other", &Probe::other);
  t.Field("target", &Probe::target);
  t.Field("spawn", &Probe::spawn);
  t.Field("onClick", &Probe::onClick);
  t.Field("wave", &Probe::wave);
  t.Field("waves", &Probe::waves);
  t.Field("friends", &Probe::friends);
  t.Field("numbers", &Probe::numbers);
  t.Field("names", &Probe::names);
  t.Field("grid", &Probe::grid);
}

void Probe::Created() {
  // Both references may be empty, so each is tested before use. An untouched probe yields "probe
  // count=7 other=none target=none".
  seenAtCreated = label + " count=" + std::to_string(count) +
                  " other=" + (other ? other->name() : std::string("none")) +
                  " target=" + (target ? target->sceneObject().name() : std::string("none"));
  Log("created");
}

void Probe::Log(const std::string& what) {
  scene().Service<CallLog>().lines.push_back(sceneObject().name() + ":" + what);
}

void RegisterProbeTypes(TypeRegistry& registry) {
  registry.Add<Probe>();
  registry.Add<ProbeTarget>();
  registry.Add<ProbeBoss>();
}

}  // namespace cb::test
