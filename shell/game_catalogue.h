#pragma once

// Every game and map of the party collection, one row each. The rows live
// with the games (games/game_catalogue.cpp), which alone can name the scene
// builders; the app hands them over at start-up, and from then on the scene
// list, the menu's map pickers, the five-match chooser and the rollers all
// read them here:
//
//     {"TankFlag1", BuildTankFlag1, SceneKind::TankFlag, Seating::TwoTeam, true},
//
// A game that is not built yet has its row with no builder and built =
// false: the menu shows it greyed, no chooser or roller picks it.

#include <span>
#include <string>
#include <vector>

namespace jv {

// What a scene is to the menus: a game of the grid, or a map of one of the
// map pickers (in picker order, one kind per picker).
enum class SceneKind { Game, RunMap, TankMap, TankDeathmatch, TankFlag, RaceMap };
// Which scoreboard a tournament match of it goes to.
enum class Seating { FourSeat, TwoTeam };

struct CatalogueRow {
    const char* scene;  // the scene name, as the hand-off keys carry it
    void (*build)();    // its scene builder; null until the game is built
    SceneKind kind;
    Seating seating;
    bool built;
};

void SetGameCatalogue(std::span<const CatalogueRow> rows);
std::span<const CatalogueRow> GameCatalogue();

// The row of `scene`, or null.
const CatalogueRow* FindCatalogueRow(const std::string& scene);
// Scene names of one kind in catalogue order ("TankMap1" .. "TankMap8"),
// built or not.
std::vector<std::string> ScenesOfKind(SceneKind kind);
// The scoreboard scene a tournament match of `scene` loads.
const char* ScoreboardSceneFor(const std::string& scene);

}  // namespace jv
