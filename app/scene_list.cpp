#include "app/scene_list.h"

#include "platform/engine/world.h"
// scene headers: begin
#include "shell/shell_scenes.h"
#include "tournament/tournament_scenes.h"
#include "games/sumo/sumo_scene.h"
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
        // bumper scenes
        // run scenes
        // tank scenes
        // other games
        // battleground scenes
        {nullptr, nullptr},
    };
    for (const Row& r : kScenes)
        if (r.name) world.RegisterScene(r.name, r.build);
}

}  // namespace jv
