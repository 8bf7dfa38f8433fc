#include "shell/front_menu.h"

#include "platform/store/player_prefs.h"
#include "shell/global_value.h"
#include "shell/service.h"
#include "shell/stored_keys.h"

namespace jv {

FrontMenu::FrontMenu() {
    Operation("MoreGame", &FrontMenu::MoreGame);
    Operation("AskQuit", &FrontMenu::AskQuit);
    Operation("CancelQuit", &FrontMenu::CancelQuit);
    Operation("ConfirmQuit", &FrontMenu::ConfirmQuit);
}

void FrontMenu::AskQuit() {
    if (GameObject* p = QuitPanel.get()) p->SetActive(true);
    if (GameObject* b = QuitButton.get()) b->SetActive(false);
}

void FrontMenu::CancelQuit() {
    if (GameObject* p = QuitPanel.get()) p->SetActive(false);
    if (GameObject* b = QuitButton.get()) b->SetActive(true);
}

void FrontMenu::ConfirmQuit() {
    if (Service* s = FindMainCameraService()) s->GameExit();
}

void FrontMenu::Start() {
    if (Service* s = FindMainCameraService()) s->CallUIType();
}

void FrontMenu::Update() {
    // The host may answer at any time, so the buttons follow the flag every frame.
    bool uiType = GlobalValue::UITpyeAppear() == 1;
    if (GameObject* b = MoreGameButton.get()) b->SetActive(uiType);
    if (GameObject* b = MoreGameButton2.get())
        b->SetActive(uiType && PlayerPrefs::GetInt(keys::kStartMoreGame) == 1);
}

void FrontMenu::MoreGame() {
    // The party scenes are tuned for a gentle 3D gravity; the home button
    // puts the shooter's back.
    Physics::SetGravity({0, -1, 0});
    SceneManager::LoadScene("Intro");
}

}  // namespace jv
