/*
 * Adds a game to the tournament chooser when its button is pressed and shows which matches it
 * fills. MyButton passes the level on first and reads GameCount afterwards, so the recorded
 * position is the chooser's count after the pick. FixedUpdate clears the labels once that count is
 * back at 0.
 */
#include "tournament/chose_button_script.h"

#include <vector>

#include "shell/game_catalogue.h"

namespace jv {

ChoseButtonScript::ChoseButtonScript() { Operation("MyButton", &ChoseButtonScript::MyButton); }

TournamentChooser* ChoseButtonScript::Chooser() const {
    if (IsVS) return VSScript.get();
    return BT.get();
}

namespace {
// One of the game's maps, each with equal chance.
std::string DrawMap(SceneKind kind) {
    const std::vector<std::string> maps = ScenesOfKind(kind);
    if (maps.empty()) return {};
    return maps[static_cast<size_t>(Random::Range(0, static_cast<int>(maps.size())))];
}
}  // namespace

std::string ChoseButtonScript::DrawRaceMap() { return DrawMap(SceneKind::RaceMap); }
std::string ChoseButtonScript::DrawRunMap() { return DrawMap(SceneKind::RunMap); }
std::string ChoseButtonScript::DrawTankMap() { return DrawMap(SceneKind::TankMap); }

void ChoseButtonScript::MyButton() {
    TournamentChooser* chooser = Chooser();
    // Once GameCount reaches Matches() the plan is full and further presses do nothing.
    if (!chooser || chooser->GameCount >= chooser->Matches()) return;
    // The two-team games have no map variants to draw.
    if (!IsVS) {
        // With none of the three flags set, MyLevelName stays as it was and that fixed scene is
        // added.
        if (IsRace) MyLevelName = DrawRaceMap();
        else if (IsRun) MyLevelName = DrawRunMap();
        else if (IsTanks) MyLevelName = DrawTankMap();
    }
    chooser->AddLevel(MyLevelName);
    chooser->PlaySound();
    if (Text* t = Mytext.get()) t->SetText(std::to_string(chooser->GameCount));
    Positions.push_back(chooser->GameCount);
    ShowPositions();
}

void ChoseButtonScript::ShowPositions() {
    Text* t = PositionsText.get();
    if (!t) return;
    std::string s;
    // A game picked first and third has Positions 1 and 3 and shows 第1·3场.
    for (int p : Positions) s += (s.empty() ? "" : "·") + std::to_string(p);
    t->SetText(s.empty() ? "" : "第" + s + "场");
}

void ChoseButtonScript::FixedUpdate() {
    TournamentChooser* chooser = Chooser();
    if (chooser && chooser->GameCount == 0) {
        if (Text* t = Mytext.get()) t->SetText("");
        if (!Positions.empty()) {
            Positions.clear();
            ShowPositions();
        }
    }
}

}  // namespace jv
