#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

// The prompt that asks the player to rate the game, shown only while
// "RateCount" is 2. The first time it offers a later button, from then on
// a no-thanks button; rating or refusing ends the prompting for good.
class RateScript : public Component {
public:
    RateScript();

    int RateCount = 0, RandomCount = 0;
    std::vector<Ref<GameObject>> Text1, Text2;  // the first prompt's objects, the later prompts'
    Ref<GameObject> LaterButton, NoButton;
    AudioClip ButtonSound, ButtonBack, OpenPanelSound;
    Ref<AudioSource> Source;

    void Awake() override;
    void Start() override;

    void Later();
    void RateNow();
    void NoThanks();

private:
    void Play(const AudioClip& clip);
    // Once answered the prompt gets out of the way.
    void Close();
};

// The prompt's panel under `canvas`, hidden until it is due.
GameObject* BuildRatePrompt(GameObject& canvas);

}  // namespace jv
