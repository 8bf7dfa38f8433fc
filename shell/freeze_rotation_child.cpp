/*
 * Saves the world rotation in Awake and reapplies it in LateUpdate.
 */
#include "shell/freeze_rotation_child.h"

namespace jv {

void freezeRotationChild::Awake() { rotation = transform().rotation(); }

void freezeRotationChild::LateUpdate() { transform().SetRotation(rotation); }

}  // namespace jv
