#include "tournament/chose_button_script.h"

namespace jv {

ChoseButtonScript::ChoseButtonScript() { Operation("MyButton", &ChoseButtonScript::MyButton); }

TournamentChooser* ChoseButtonScript::Chooser() const {
    if (IsVS) return VSScript.get();
    return BT.get();
}

std::string ChoseButtonScript::DrawRaceMap() { return "RaceMap" + std::to_string(Random::Range(1, 7)); }

std::string ChoseButtonScript::DrawRunMap() {
    static const char* kRunMaps[] = {"SampleScene", "RunMap2", "RunMap3", "RunMap4"};
    return kRunMaps[Random::Range(0, 4)];
}

std::string ChoseButtonScript::DrawTankMap() { return "TankMap" + std::to_string(Random::Range(1, 9)); }

void ChoseButtonScript::MyButton() {
    TournamentChooser* chooser = Chooser();
    if (!chooser || chooser->GameCount >= chooser->Matches()) return;
    // The two-team games have no map variants to draw.
    if (!IsVS) {
        if (IsRace) MyLevelName = DrawRaceMap();
        else if (IsRun) MyLevelName = DrawRunMap();
        else if (IsTanks) MyLevelName = DrawTankMap();
    }
    chooser->AddLevel(MyLevelName);
    chooser->PlaySound();
    if (Text* t = Mytext.get()) t->SetText(std::to_string(chooser->GameCount));
}

void ChoseButtonScript::FixedUpdate() {
    TournamentChooser* chooser = Chooser();
    if (chooser && chooser->GameCount == 0)
        if (Text* t = Mytext.get()) t->SetText("");
}

}  // namespace jv
