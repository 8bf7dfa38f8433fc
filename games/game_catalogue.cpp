/*
 * Ties each scene name to its builder, kind, seating and built flag in one compile-time table, and
 * hands that table out as a read-only view. The rows only point at the builders, so reading the
 * catalogue builds no scene. Position carries meaning: a row put in or moved up the table shifts
 * the build index of the rows after it. A builder must be declared by one of the scene headers
 * included here before a row can name it.
 */
#include "games/game_catalogue.h"

// scene headers: begin
#include "games/bank/bank_scene.h"
#include "games/bomb/bomb_scene.h"
#include "games/box/box_scene.h"
#include "games/bumper/bumper_scene.h"
#include "games/chicken/chicken_scene.h"
#include "games/colour_dash/colour_dash_scene.h"
#include "games/ghost/ghost_scene.h"
#include "games/ninja/ninja_scene.h"
#include "games/race/race_scene.h"
#include "games/run/run_scene.h"
#include "games/sea_battle/sea_battle_scene.h"
#include "games/soccer/soccer_scene.h"
#include "games/sumo/sumo_scene.h"
#include "games/tanks/flag_scene.h"
#include "games/tanks/tank_scene.h"
// scene headers: end

namespace jv {

namespace {
using K = SceneKind;
constexpr Seating kFour = Seating::FourSeat;
// Seating does not follow from kind: Soccer is a K::Game row like Sumo, yet it takes two teams, as
// the TankFlag rows do.
constexpr Seating kTeams = Seating::TwoTeam;

// Build-index order of the built scenes; within a kind, picker order.
// scene, builder, kind, seating, built
constexpr CatalogueRow kRows[] = {
    {"Sumo", BuildSumoScene, K::Game, kFour, true},
    {"RaceMap1", BuildRaceMap1, K::RaceMap, kFour, true},
    {"RaceMap2", BuildRaceMap2, K::RaceMap, kFour, true},
    {"RaceMap3", BuildRaceMap3, K::RaceMap, kFour, true},
    {"RaceMap4", BuildRaceMap4, K::RaceMap, kFour, true},
    {"RaceMap5", BuildRaceMap5, K::RaceMap, kFour, true},
    {"RaceMap6", BuildRaceMap6, K::RaceMap, kFour, true},
    {"Bumpercar", BuildBumpercarScene, K::Game, kFour, true},
    {"SampleScene", BuildSampleScene, K::RunMap, kFour, true},
    {"RunMap2", BuildRunMap2, K::RunMap, kFour, true},
    {"RunMap3", BuildRunMap3, K::RunMap, kFour, true},
    {"RunMap4", BuildRunMap4, K::RunMap, kFour, true},
    {"TankMap1", BuildTankMap1, K::TankMap, kFour, true},
    {"TankMap2", BuildTankMap2, K::TankMap, kFour, true},
    {"TankMap3", BuildTankMap3, K::TankMap, kFour, true},
    {"TankMap4", BuildTankMap4, K::TankMap, kFour, true},
    {"TankMap5", BuildTankMap5, K::TankMap, kFour, true},
    {"TankMap6", BuildTankMap6, K::TankMap, kFour, true},
    {"TankMap7", BuildTankMap7, K::TankMap, kFour, true},
    {"TankMap8", BuildTankMap8, K::TankMap, kFour, true},
    {"TankDeathmatch1", BuildTankDeathmatch1, K::TankDeathmatch, kFour, true},
    {"TankDeathmatch2", BuildTankDeathmatch2, K::TankDeathmatch, kFour, true},
    {"TankFlag1", BuildTankFlag1, K::TankFlag, kTeams, true},
    {"TankFlag2", BuildTankFlag2, K::TankFlag, kTeams, true},
    {"TankFlag3", BuildTankFlag3, K::TankFlag, kTeams, true},
    {"Soccer", BuildSoccerScene, K::Game, kTeams, true},
    {"SeaBattle", BuildSeaBattleScene, K::Game, kFour, true},
    {"Ghost", BuildGhostScene, K::Game, kFour, true},
    {"ColorDash", BuildColorDashScene, K::Game, kFour, true},
    {"BoxGame", BuildBoxGameScene, K::Game, kFour, true},
    {"Ninja", BuildNinjaScene, K::Game, kFour, true},
    {"ChikkenGame", BuildChikkenScene, K::Game, kFour, true},
    {"BankGame", BuildBankScene, K::Game, kFour, true},
    {"BomberGame", BuildBomberGameScene, K::Game, kFour, true},
};
}  // namespace

// The view points straight at the constant array, which lives as long as the program, so callers
// may keep it without copying. Its length comes from the array, so a new row needs no count
// changed.
std::span<const CatalogueRow> GamesCatalogue() { return kRows; }

}  // namespace jv
