#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

class ChickenGameController;

// A pen's gate: a chicken carried in scores for the pen's seat, whoever
// carried it, and stays in the pen for all to see.
class ChikkenCreator : public Component {
public:
    Template PennedChicken;
    Ref<GameObject> PenPoint;
    Ref<AudioSource> Source;
    AudioClip ChikkenSound;
    int Count = 0;  // the pen's seat
    Ref<ChickenGameController> Controller;

    ChikkenCreator();
    void Awake() override;
    void CreateChikken();
};

}  // namespace jv
