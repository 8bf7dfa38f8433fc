/*
 * Wires the button on its own object to the CallService operation, which asks the main camera's
 * service, if there is one, for video 11.
 */
#include "shell/un_lock_new_game.h"

#include "platform/ui/widgets.h"
#include "shell/service.h"

namespace jv {

UnLockNewGame::UnLockNewGame() { Operation("CallService", &UnLockNewGame::CallService); }

void UnLockNewGame::Awake() {
    if (Button* b = GetComponent<Button>()) {
        b->target = &gameObject();
        b->operation = "CallService";
    }
}

void UnLockNewGame::CallService() {
    if (Service* s = FindMainCameraService()) s->CallVideo(11);
}

}  // namespace jv
