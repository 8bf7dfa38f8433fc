/*
 * Scales the turn by frame time, so speed ignores frame rate.
 */
#include "shell/rotation.h"

namespace jv {

void Rotation::Update() { transform().Rotate(Axis * Time::deltaTime()); }

}  // namespace jv
