#include "app/scene_list.h"

#include "battleground/battle_scenes.h"

#include "games/game_catalogue.h"
#include "platform/engine/world.h"
#include "shell/shell_scenes.h"
#include "tournament/tournament_scenes.h"

namespace jv {

void InstallGameParts() {
    SetGameCatalogue(GamesCatalogue());
    SetTournamentPanelBuilders({BuildRandomRollerPanel, BuildBigTournamentPanel, BuildVsTournamentPanel});
}

// Build-index order: the shell's scenes, the scoreboards, then every built
// game and map in catalogue order. A game's scenes are its catalogue rows.
void RegisterGameScenes(World& world) {
    InstallGameParts();
    struct Row {
        const char* name;
        void (*build)();
    };
    static const Row kScenes[] = {
        // shell scenes
        {"ADSPLASH", BuildAdSplashScene},
        {"mainmenu", BuildFrontMenuScene},
        {"Intro", BuildIntroScene},
        {"menu", BuildMenuScene},
        // tournament scenes
        {"TournamentScene", BuildTournamentScene},
        {"TournamentSceneVS", BuildTournamentSceneVS},
    };
    for (const Row& r : kScenes) world.RegisterScene(r.name, r.build);
    for (const CatalogueRow& r : GameCatalogue())
        if (r.built && r.build) world.RegisterScene(r.scene, r.build);
    // battleground scenes
    world.RegisterScene("battleground", BuildBattlegroundScene);
}

}  // namespace jv
