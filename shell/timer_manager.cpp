/*
 * Registers two named operations, of which TimeBack sets the time scale to 1 and SlowMotion
 * changes nothing.
 */
#include "shell/timer_manager.h"

namespace jv {

Ref<TimerManager> TimerManager::Instance;

TimerManager::TimerManager() {
    Operation("TimeBack", &TimerManager::TimeBack);
    Operation("SlowMotion", &TimerManager::SlowMotion);
}

void TimerManager::Start() { Instance = this; }

void TimerManager::TimeBack() { Time::SetTimeScale(1.0f); }

}  // namespace jv
