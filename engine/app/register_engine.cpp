/*
 * Passes one registry or library through the engine folders' own registration functions, component
 * types in one call and asset loaders in the other.
 */
#include "engine/app/register_engine.h"

#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"

namespace cb {

void RegisterEngineTypes(TypeRegistry& types) {
  RegisterMeshTypes(types);
  RegisterPhysicsTypes(types);
  RegisterNavTypes(types);
  RegisterAnimTypes(types);
  RegisterFxTypes(types);
  RegisterUITypes(types);
  RegisterAudioTypes(types);
  RegisterRenderTypes(types);
}

void RegisterEngineAssets(AssetLibrary& assets, const TypeRegistry& types) {
  // Of these calls only this one takes the type registry, so it is the reason RegisterEngineTypes
  // must run first on the same registry.
  RegisterSceneAssets(assets, types);
  RegisterMeshAssets(assets);
  RegisterNavAssets(assets);
  RegisterAnimAssets(assets);
  RegisterUIAssets(assets);
  RegisterAudioAssets(assets);
  RegisterRenderAssets(assets);
}

}  // namespace cb
