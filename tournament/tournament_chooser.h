#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

// What the chooser panels share: the players pick a tournament's matches in
// order with ChoseButtonScript buttons, may clear them until the last one is
// picked, and the tournament starts once every match is chosen. The
// five-match chooser and the two-team chooser differ in the number of
// matches and in the keys they write when they start.
class TournamentChooser : public Component {
public:
    explicit TournamentChooser(int matches);

    int GameCount = 0;
    std::vector<std::string> Levelname;  // chosen scene names in match order
    bool IsEnd = false;
    Ref<AudioSource> Source;
    AudioClip ButtonSound, ButtonSoundBack;

    int Matches() const { return static_cast<int>(Levelname.size()); }
    // Adds a match; false (and nothing changes) when all are chosen.
    bool AddLevel(const std::string& sceneName);

    void Awake() override;
    void ClearLevels();
    void PlaySound();
};

}  // namespace jv
