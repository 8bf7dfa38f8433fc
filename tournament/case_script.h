#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

// The random-tournament roller: from the moment its panel is shown it rolls
// for 2.5 s, reveals the three slots with three clicks half a second apart
// and, 4 s after it was shown, starts a three-match tournament on them.
class CaseScript : public Component {
public:
    CaseScript();
    bool IsTanks = false;  // tank slots (RandomLevelTanks) rather than fixed slots (RandomLevel)
    AudioClip ScrollSound, OpenSound;
    Ref<AudioSource> Source;
    Ref<GameObject> Level1, Level2, Level3;
    std::string Level1name, Level2name, Level3name;

    void OnEnable() override;
    void Sound1();
    void Sound2();
    void Sound3();
    void OpenLevel();
};

}  // namespace jv
