#pragma once

namespace jv {

class GameObject;

// The party shell's scenes, in build-index order: the splash (the app's
// first scene), the front menu, the party intro and the party menu.
void BuildAdSplashScene();
void BuildMainMenuScene();
void BuildIntroScene();
void BuildMenuScene();

// The tournament panels of the party menu. The tournament sits above the
// shell, so the app hands its builders over; a menu built without them has
// no tournament panels beyond the list.
struct TournamentPanelBuilders {
    // The random roller: three fixed slots, or three drawn tank maps.
    GameObject* (*randomRoller)(GameObject& parent, bool tanks) = nullptr;
    // The five-match chooser; `menu` receives its back button.
    GameObject* (*bigTournament)(GameObject& parent, GameObject& menu) = nullptr;
    // The two-team chooser, named "VSTournamentCamera"; `menu` receives its back button.
    GameObject* (*vsTournament)(GameObject& parent, GameObject& menu) = nullptr;
};
void SetTournamentPanelBuilders(TournamentPanelBuilders builders);

}  // namespace jv
