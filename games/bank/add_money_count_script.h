#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

class BankgameController;

// A vault's drop-off: every bag that enters scores for the vault's seat,
// whoever carried it.
class AddMoneyCountScript : public Component {
public:
    Ref<AudioSource> Source;
    AudioClip ChikkenSound;
    int Count = 0;  // the vault's seat
    Ref<BankgameController> Controller;

    AddMoneyCountScript();
    void Awake() override;
    void CreateChikken();
};

}  // namespace jv
