/*
 * Checks the pick count on each fixed step and turns five picks into stored keys and a delayed
 * scene load, with IsEnd keeping later steps from repeating it.
 */
#include "tournament/big_tournament.h"

#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/stored_keys.h"

namespace jv {

BigTournament::BigTournament() : TournamentChooser(5) { Operation("StartGame", &BigTournament::StartGame); }

void BigTournament::FixedUpdate() {
    if (GameCount != 5 || IsEnd) return;
    Invoke("StartGame", 0.1f);
    // Levelname[0] is loaded directly; Levelname[1] to [4] go to kLevelName[2] to [5].
    for (int i = 1; i <= 4; ++i) PlayerPrefs::SetString(keys::kLevelName[i + 1], Levelname[static_cast<size_t>(i)]);
    PlayerPrefs::SetInt(keys::kIsBigTournament, 1);
    PlayerPrefs::SetInt(keys::kIsCups, 1);
    IsEnd = true;
}

void BigTournament::StartGame() {
    if (AdsControl* ads = AdsControl::Instance.get()) ads->HideBanner();
    SceneManager::LoadScene(Levelname[0]);
}

}  // namespace jv
