/*
 * Keeps the list of picked matches and plays the button sounds; GameCount is both how many are
 * picked and the index where the next pick goes in Levelname.
 */
#include "tournament/tournament_chooser.h"

namespace jv {

TournamentChooser::TournamentChooser(int matches) : Levelname(static_cast<size_t>(matches)) {
    Operation("ClearLevels", &TournamentChooser::ClearLevels);
    Operation("PlaySound", &TournamentChooser::PlaySound);
}

void TournamentChooser::Awake() {
    if (!Source) Source = GetComponent<AudioSource>();
}

bool TournamentChooser::AddLevel(const std::string& sceneName) {
    if (GameCount >= Matches()) return false;
    ++GameCount;
    Levelname[static_cast<size_t>(GameCount - 1)] = sceneName;
    return true;
}

// Earlier choices are not wiped: the next presses overwrite them.
void TournamentChooser::ClearLevels() {
    // A full list can no longer be cleared: with five matches, clearing works at counts 0 to 4 and
    // is refused at 5.
    if (GameCount > Matches() - 1 || IsEnd) return;
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonSoundBack);
    GameCount = 0;
}

void TournamentChooser::PlaySound() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonSound);
}

}  // namespace jv
