#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The kill feed the player reads: own kills with the running count, other
// kills with the victim's name in red, the frame up for Duration seconds
// after the latest one.
class KillFeedPopup : public Component {
public:
    static Ref<KillFeedPopup> instace;
    Ref<GameObject> Frame;
    Ref<Text> KillCount;
    Ref<Text> KillDetail;
    Ref<Text> WasKillDetail;
    float Duration = 3;
    float timeTmp = 0;
    Ref<GameObject> BGImage;
    Ref<AudioSource> killAudio;
    int cheers = 0;  // how often the cheer played (the scene's record of it)

    void Start() override;
    void Update() override;
    void Kill(const std::string& victim, const std::string& killer, int killcount, const std::string& killtype);
    void WasKill(const std::string& victim, const std::string& killtype);
};

}  // namespace jv
