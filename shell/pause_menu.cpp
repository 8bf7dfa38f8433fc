#include "shell/pause_menu.h"

#include "platform/input/input.h"

namespace jv {

PauseMenu::PauseMenu() {
    Operation("PauseGame", &PauseMenu::PauseGame);
    Operation("ResumeGame", &PauseMenu::ResumeGame);
    Operation("PauseRestart", &PauseMenu::PauseRestart);
    Operation("PauseMainMenu", &PauseMenu::PauseMainMenu);
}

void PauseMenu::Update() {
    if (match) match->HideControlsOfSeatsOut();
    // Only a running or counting-down match can be paused; once its end has
    // begun the end sequence owns the screen.
    const bool ended = !match || match->Ended();
    if (ended && paused_) ResumeGame();
    if (GameObject* b = PauseButton.get()) {
        const bool show = !ended && !paused_;
        if (b->activeSelf() != show) b->SetActive(show);
    }
}

void PauseMenu::LateUpdate() {
    // The time scale changes between frames: a frame that has counted its
    // game time also runs its physics and timers by it, so a pause and a
    // resume cut the match at a frame's edge and the trace picks up exactly
    // where it stopped.
    if (!scalePending_) return;
    scalePending_ = false;
    Time::SetTimeScale(paused_ ? 0.0f : 1.0f);
}

void PauseMenu::OnDestroy() {
    // Leaving the scene while paused must not leave the next scene frozen.
    if (paused_) Time::SetTimeScale(1.0f);
}

void PauseMenu::ShowControls(bool on) {
    if (!match) return;
    if (!on) {
        hiddenControls_.clear();
        for (const Ref<GameObject>& c : match->Joystick) {
            GameObject* o = c.get();
            if (!o || !o->activeSelf()) continue;
            // A held button is let go, as a lifted finger would, so no
            // press is left hanging over the pause.
            for (SeatButton* b : o->GetComponents<SeatButton>()) b->Release();
            o->SetActive(false);
            hiddenControls_.push_back(c);
        }
        return;
    }
    for (const Ref<GameObject>& c : hiddenControls_)
        if (GameObject* o = c.get()) o->SetActive(true);
    hiddenControls_.clear();
}

void PauseMenu::PauseGame() {
    if (paused_ || !match || match->Ended()) return;
    paused_ = true;
    scalePending_ = true;
    ShowControls(false);
    if (GameObject* b = PauseButton.get()) b->SetActive(false);
    if (GameObject* p = PausePanel.get()) p->SetActive(true);
}

void PauseMenu::ResumeGame() {
    if (!paused_) return;
    paused_ = false;
    scalePending_ = true;
    if (GameObject* p = PausePanel.get()) p->SetActive(false);
    ShowControls(true);
}

void PauseMenu::PauseRestart() {
    Time::SetTimeScale(1.0f);
    paused_ = false;
    if (match) match->RestartButton();
}

void PauseMenu::PauseMainMenu() {
    Time::SetTimeScale(1.0f);
    paused_ = false;
    if (match) match->MainMenuButton();
}

}  // namespace jv
