#include "app/scene_list.h"

#include "platform/engine/world.h"
// scene headers: begin
#include "shell/shell_scenes.h"
#include "tournament/tournament_scenes.h"
#include "games/sumo/sumo_scene.h"
#include "games/bumper/bumper_scene.h"
#include "games/tanks/tank_scene.h"
#include "games/run/run_scene.h"
#include "games/race/race_scene.h"
#include "games/bank/bank_scene.h"
#include "games/chicken/chicken_scene.h"
// scene headers: end

namespace jv {

// Build-index order. Adding a scene is one row here.
void RegisterGameScenes(World& world) {
    struct Row {
        const char* name;
        void (*build)();
    };
    static const Row kScenes[] = {
        // shell scenes
        {"ADSPLASH", BuildAdSplashScene},
        {"mainmenu", BuildMainMenuScene},
        {"Intro", BuildIntroScene},
        {"menu", BuildMenuScene},
        // tournament scenes
        {"TournamentScene", BuildTournamentScene},
        // sumo scenes
        {"Sumo", BuildSumoScene},
        // race scenes
        {"RaceMap1", BuildRaceMap1},
        {"RaceMap2", BuildRaceMap2},
        {"RaceMap3", BuildRaceMap3},
        {"RaceMap4", BuildRaceMap4},
        {"RaceMap5", BuildRaceMap5},
        {"RaceMap6", BuildRaceMap6},
        // bumper scenes
        {"Bumpercar", BuildBumpercarScene},
        // run scenes
        {"SampleScene", BuildSampleScene},
        {"RunMap2", BuildRunMap2},
        {"RunMap3", BuildRunMap3},
        {"RunMap4", BuildRunMap4},
        // tank scenes
        {"TankMap1", BuildTankMap1},
        {"TankMap2", BuildTankMap2},
        {"TankMap3", BuildTankMap3},
        {"TankMap4", BuildTankMap4},
        {"TankMap5", BuildTankMap5},
        {"TankMap6", BuildTankMap6},
        {"TankMap7", BuildTankMap7},
        {"TankMap8", BuildTankMap8},
        {"TankDeathmatch1", BuildTankDeathmatch1},
        {"TankDeathmatch2", BuildTankDeathmatch2},
        // other games
        {"BankGame", BuildBankScene},
        {"ChikkenGame", BuildChikkenScene},
        // battleground scenes
        {nullptr, nullptr},
    };
    for (const Row& r : kScenes)
        if (r.name) world.RegisterScene(r.name, r.build);
}

}  // namespace jv
