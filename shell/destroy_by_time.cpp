/*
 * Start schedules the object's destruction, so LifeTime must be set before then.
 */
#include "shell/destroy_by_time.h"

namespace jv {

void DestroyByTime::Start() { Destroy(&gameObject(), LifeTime); }

}  // namespace jv
