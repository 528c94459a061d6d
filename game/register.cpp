/*
 * Adds the game's component types to the registry, one Add call per type, grouped by subsystem. A
 * component class needs both its header among the includes and its own line in the function. What
 * a type offers by name, such as its fields and operations, is set out in that type's Describe, so
 * a change there needs no change here.
 */
#include "game/register.h"

#include "engine/core/reflection.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_manager.h"
#include "game/audio/ragdoll_fall_sound_player.h"
#include "game/audio/sound_manager.h"
#include "game/combat/bullet.h"
#include "game/combat/character.h"
#include "game/combat/coin.h"
#include "game/combat/currency_manager.h"
#include "game/combat/destroy_after_time.h"
#include "game/combat/field_of_view.h"
#include "game/combat/move_in_direction.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/editor/curve_controller.h"
#include "game/flow/game_managers.h"
#include "game/levels/cage.h"
#include "game/levels/boss_spawnpoint_parameters.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/levels/nav_builder.h"
#include "game/levels/random_ai_type_spawnholder.h"
#include "game/levels/door_look.h"
#include "game/levels/spawn_position.h"
#include "game/player/controller_manager.h"
#include "game/player/directional_tracker.h"
#include "game/player/player_controller.h"
#include "game/player/sumo_anim_controller.h"
#include "game/player/track_fallower.h"
#include "game/ui/ally_marker.h"
#include "game/ui/base_shop_panel_controller.h"
#include "game/ui/camera_blood.h"
#include "game/ui/colour_blind_palette.h"
#include "game/ui/fps_counter.h"
#include "game/ui/frame_rate_setting.h"
#include "game/ui/gang_shop_panel_controller.h"
#include "game/ui/lose_screen_controller.h"
#include "game/ui/move_hint.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "game/ui/start_screen_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_screen_controller.h"

namespace cagebreak {

// Each subsystem adds its types here, in the subsystem order of the game's layout.
void RegisterGameTypes(cb::TypeRegistry& types) {
  // flow
  types.Add<GameManagers>();
  // levels
  types.Add<LevelManager>();
  types.Add<LevelController>();
  types.Add<NavBuilder>();
  types.Add<SpawnPosition>();
  types.Add<BossSpawnpointParameters>();
  types.Add<RandomAITypeSpawnholder>();
  types.Add<Cage>();
  types.Add<DoorLook>();
  // combat
  types.Add<Character>();
  types.Add<Bullet>();
  types.Add<MoveInDirection>();
  types.Add<DestroyAfterTime>();
  types.Add<FieldOfView>();
  types.Add<Coin>();
  types.Add<CurrencyManager>();
  // ai
  types.Add<AIManager>();
  types.Add<AIController>();
  // player
  types.Add<PlayerController>();
  types.Add<ControllerManager>();
  types.Add<DirectionalTracker>();
  // The tracker it follows is a plain scene object, not the DirectionalTracker component added
  // just above.
  types.Add<TrackFallower>();
  // Reads the speed, movement and target of a PlayerController, and takes the strafing direction
  // from that player's DirectionalTracker.
  types.Add<SumoAnimController>();
  // ui
  types.Add<UIFadeOut>();
  types.Add<FPSCounter>();
  types.Add<CameraBlood>();
  // Holds the reference through which UpdateBaseShopPanelTexts reaches the panel type added next.
  types.Add<UIManager>();
  // Its Describe names operations as well as fields: the refresh and the three purchases.
  types.Add<BaseShopPanelController>();
  types.Add<GangShopPanelController>();
  // This type and the next have their headers under game/combat but are added with the ui group.
  types.Add<ShoulderGun>();
  types.Add<ShoulderGunSpawnPoint>();
  types.Add<StartScreenController>();
  types.Add<WinScreenController>();
  types.Add<LoseScreenController>();
  types.Add<PauseMenu>();
  types.Add<SettingsMenu>();
  types.Add<MoveHint>();
  types.Add<FrameRateSetting>();
  // Only the component gets a line; PaletteEntry is a record kept inside its entries list.
  types.Add<ColourBlindPalette>();
  types.Add<AllyMarker>();
  // audio
  types.Add<SoundManager>();
  types.Add<RagdollFallSoundPlayer>();
  // editor
  types.Add<CurveController>();
}

}  // namespace cagebreak
