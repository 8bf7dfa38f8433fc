#pragma once

namespace jv {

// The party shell's scenes, in build-index order: the splash (the app's
// first scene), the front menu, the party intro and the party menu.
void BuildAdSplashScene();
void BuildMainMenuScene();
void BuildIntroScene();
void BuildMenuScene();

}  // namespace jv
