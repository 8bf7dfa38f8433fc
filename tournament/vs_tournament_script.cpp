/*
 * Waits until three matches are picked, stores the second and third for the scoreboard to load
 * later, and starts the first itself.
 */
#include "tournament/vs_tournament_script.h"

#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/stored_keys.h"

namespace jv {

VsTournamentScript::VsTournamentScript() : TournamentChooser(3) {
    Operation("StartGame", &VsTournamentScript::StartGame);
}

// Three matches, so no five-match flag: the scoreboard crowns after the third.
void VsTournamentScript::FixedUpdate() {
    // IsEnd lets this pass once; without it, later updates would queue StartGame again during the
    // 0.1 s wait.
    if (GameCount != 3 || IsEnd) return;
    Invoke("StartGame", 0.1f);
    PlayerPrefs::SetString(keys::kLevelName[2], Levelname[1]);
    PlayerPrefs::SetString(keys::kLevelName[3], Levelname[2]);
    PlayerPrefs::SetInt(keys::kIsCups, 1);
    IsEnd = true;
}

void VsTournamentScript::StartGame() {
    if (AdsControl* ads = AdsControl::Instance.get()) ads->HideBanner();
    SceneManager::LoadScene(Levelname[0]);
}

}  // namespace jv
