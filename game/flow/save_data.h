#pragma once
// The keys of the saved progress in the preference store, kept in one place because old
// saves depend on them: the global keys (the level, coins, the player and every current value
// of the hub), the spawn state of the active section's fighters, and the shoulder guns.
// GameManagers' SaveGame, LoadGame and their helpers (save_data.cpp) write and read them.
#include <string>
#include <string_view>

namespace cagebreak {

// The time stamp of the save (engine/store/time_stamp.h), as decimal text.
inline constexpr std::string_view kCurrentTimeKey = "CurrentTime";
// Present: sections spawn in full, ignoring the saved spawn state. Nothing writes it.
inline constexpr std::string_view kSpawnEnemiesOverrideKey = "SpawnEnemiesOverride";

// The words of the spawn state: a key is <holder name><word><marker index>, e.g.
// "EnemySpawnHolderSpawnEnemy3".
inline constexpr std::string_view kSpawnEnemyWord = "SpawnEnemy";
inline constexpr std::string_view kPositionXWord = "EnemyPositionX";
inline constexpr std::string_view kPositionYWord = "EnemyPositionY";
inline constexpr std::string_view kPositionZWord = "EnemyPositionZ";
inline constexpr std::string_view kActiveWord = "Active";

// True for a key of the saved spawn state, under any holder name and with any decimal index.
// No global or shoulder-gun key ends in a number after one of the words.
bool IsSpawnStateKey(std::string_view key);

// "ShoulderGun" + i and "ShoulderGunCurrentShootDelay" + i, i the mount's index.
std::string ShoulderGunKey(size_t mount);
std::string ShoulderGunDelayKey(size_t mount);

}  // namespace cagebreak
