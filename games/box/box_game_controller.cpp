/*
 * Runs the mystery box: Update flips the face on a timer while the match is on and the box is
 * unlocked, and ShowFace stores that face's value. A boxer's hit sets PressCount to its seat and
 * then calls BoxButton, which books the value and locks the box until BoxPlay opens it. Scores
 * live in ColorCount by seat; the colour values and labels are copies.
 */
#include "games/box/box_game_controller.h"

#include <algorithm>
#include <functional>
#include <string>

#include "games/box/boxplayer.h"
#include "games/box/popup_label.h"

namespace jv {

BoxGameController::BoxGameController() {
    matchSeconds = 40;
    time = 40;
    Operation("BoxButton", &BoxGameController::BoxButton);
    Operation("BoxPlay", &BoxGameController::BoxPlay);
}

void BoxGameController::MakeBot(GameObject& boxer) {
    if (auto* b = boxer.GetComponent<Boxplayer>()) b->IsAIPlayer = true;
}

void BoxGameController::SetMoving(GameObject& boxer, bool on) {
    if (auto* b = boxer.GetComponent<Boxplayer>()) b->IsMove = on;
}

void BoxGameController::OnSeatsOccupied() {
    PressButton = true;
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
}

void BoxGameController::OnStartGame() {
    TimedMatchController::OnStartGame();
    PressButton = false;
}

MatchResult BoxGameController::DecideResult() {
    // Sorts a copy, since ColorCount has to stay in seat order for the ranking.
    TournamentArray.assign(ColorCount.begin(), ColorCount.end());
    std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
    MatchResult r = ScoreRankedEnd(ColorCount);
    // A single match that ends level leaves the tournament keys alone.
    if (r.tie && !IsCups()) r.zeroAll = false;
    return r;
}

void BoxGameController::Update() {
    PressTimer += Time::deltaTime();
    TimedMatchController::Update();
    // The draw is 1 to 5, the upper bound being left out. The same face can come twice running.
    if (IsStart && !PressButton && PressTimer >= kFaceEvery) ShowFace(Random::Range(1, 6));
    RedValue = ColorCount[0];
    BlueValue = ColorCount[1];
    GreenValue = ColorCount[2];
    YellowValue = ColorCount[3];
}

void BoxGameController::FixedUpdate() {
    for (int k = 0; k < 4; ++k)
        if (Text* t = ColorText[static_cast<size_t>(k)].get()) t->SetText(std::to_string(ColorCount[static_cast<size_t>(k)]));
}

void BoxGameController::ShowFace(int draw) {
    // Draw 4 gives index 3, worth 5; draw 5 gives index 4, the bomb, worth -5.
    const int face = std::clamp(draw, 1, 5) - 1;
    for (int i = 0; i < 5; ++i)
        if (GameObject* img = Img[static_cast<size_t>(i)].get()) img->SetActive(i == face);
    BlockCount = kFaceValue[static_cast<size_t>(face)];
    IsBomb = face == 4;
    PressTimer = 0;
}

// The caller sets PressCount first. A take while locked is dropped, so of two boxers arriving
// together only the first scores.
void BoxGameController::BoxButton() {
    if (PressButton) return;
    if (Animation* a = Anim.get()) a->Play("MisteryBoxAnimation");
    if (AudioSource* s = Source.get()) s->PlayOneShot(IsBomb ? BombSound : CoinSound);
    if (ScorePopup) {
        GameObject* popup = Instantiate(ScorePopup, transform().position(), transform().rotation());
        // A bomb's value carries its own minus sign, so only the others get a plus.
        PopupLabel::SetLabel(*popup, IsBomb ? std::to_string(BlockCount) : "+" + std::to_string(BlockCount));
    }
    if (PressCount >= 0 && PressCount <= 3) {
        if (GameObject* light = BoxLight[static_cast<size_t>(PressCount)].get()) light->SetActive(true);
        // There is no floor: a bomb taken at 2 leaves -3.
        ColorCount[static_cast<size_t>(PressCount)] += BlockCount;
    }
    Invoke("BoxPlay", kLockAfterTake);
    PressButton = true;
}

void BoxGameController::BoxPlay() {
    for (auto& light : BoxLight)
        if (light) light->SetActive(false);
    PressTimer = kFaceEvery;  // a new face on the next frame
    PressButton = false;
}

}  // namespace jv
