#pragma once

#include "platform/engine/world.h"

namespace jv {

// Interface events reach the time scale through the live instance.
class TimerManager : public Component {
public:
    TimerManager();
    static Ref<TimerManager> Instance;
    void Start() override;
    void TimeBack();
    void SlowMotion() {}
};

}  // namespace jv
