#include "shell/adsplash.h"

namespace jv {

ADSPLASH::ADSPLASH() { Operation("LoadMainMenu", &ADSPLASH::LoadMainMenu); }

// The full 2 s even when the front menu could be shown sooner: the splash is
// the publisher's and must be seen.
void ADSPLASH::Start() { Invoke("LoadMainMenu", 2.0f); }

void ADSPLASH::LoadMainMenu() { SceneManager::LoadScene("mainmenu"); }

}  // namespace jv
