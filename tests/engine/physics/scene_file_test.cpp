// Physics components as a scene file names them: the fields load through reflection and the
// loaded scene behaves (layers kept apart by the settings, a coin volume holding the player).
#include "engine/core/reflection.h"
#include "engine/physics/register.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

TEST_F(PhysicsTest, LoadedSceneKeepsItsLayersAndVolumes) {
  TypeRegistry types;
  RegisterPhysicsTypes(types);
  types.Add<ContactLog>();
  LoadSceneText(scene, types, R"({ "objects": [
    { "name": "Settings", "components": [ { "type": "PhysicsSettings", "fields": {
        "gravity": [0, -20, 0], "ignoredLayerPairs": [ { "first": 11, "second": 0 } ],
        "defaultQueryLayers": [9] } } ] },
    { "name": "Wall", "layer": 9, "position": [0, 0, 5],
      "components": [ { "type": "BoxCollider", "fields": { "size": [4, 4, 1] } } ] },
    { "name": "Coin", "tag": "Coin", "components": [
        { "type": "RigidBody", "fields": { "useGravity": false, "mass": 0.1 } },
        { "type": "SphereCollider", "fields": { "radius": 0.2 } },
        { "type": "ContactLog" } ],
      "children": [ { "name": "Magnet", "components": [
        { "type": "SphereCollider", "fields": { "radius": 2, "isTrigger": true } } ] } ] },
    { "name": "Player", "layer": 8, "position": [1, 0, 0], "components": [
        { "type": "RigidBody", "fields": { "useGravity": false, "freezeRotationX": true } },
        { "type": "CapsuleCollider", "fields": { "center": [0, 1, 0], "radius": 0.4, "height": 1.8, "axis": "Y" } } ] },
    { "name": "Dead", "layer": 11, "position": [-1, 0, 0], "components": [
        { "type": "RigidBody", "fields": { "isKinematic": true } },
        { "type": "CapsuleCollider", "enabled": true, "fields": { "center": [0, 1, 0] } } ] }
  ] })", "physics.json");
  for (auto* l : scene.FindComponents<ContactLog>()) l->log = &log;
  Steps(1);
  // The player is in the coin's magnet; the dead fighter (layer 11) is not seen by layer 0.
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Enter:Player"}));
  EXPECT_EQ(world().Raycast({0, 1, 0}, {0, 0, 1})->collider->sceneObject().name(), "Wall");
  EXPECT_EQ(Settings().CollisionRow(0), LayerMask::All().Without(11));
}

}  // namespace
}  // namespace cb::test
