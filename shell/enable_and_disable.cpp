#include "shell/enable_and_disable.h"

namespace jv {

namespace {
bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

void EnableAndDisable::Update() {
    if (SceneManager::ActiveSceneName() != "battleground") return;
    // The kit makes its controls at run time; look until they are there.
    if (!Freak) Freak = Find("Controles-Mobile");
    bool anyPanel = Shown(B1) || Shown(B2) || Shown(B3) || Shown(B4) || Shown(B5) || Shown(B6);
    if (GameObject* controls = Freak.get()) controls->SetActive(!anyPanel);
    if (Shown(B3)) Time::SetTimeScale(0.0f);
}

}  // namespace jv
