/*
 * Turns its object about Z, scaled by frame time so the speed doesn't depend on the frame rate.
 */
#include "games/run/saw_script.h"

namespace jv {

void SawScript::Update() { transform().RotateZ(RotationSpeed * Time::deltaTime()); }

}  // namespace jv
