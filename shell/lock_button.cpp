/*
 * Keeps a lock overlay over a game button until that button counts as unlocked, then switches the
 * overlay off. Update polls the stored state each frame, while a press records the locked button
 * for MenuController and asks the main camera's Service for a video.
 */
#include "shell/lock_button.h"

#include "platform/store/player_prefs.h"
#include "platform/ui/widgets.h"
#include "shell/global_value.h"
#include "shell/menu_controller.h"
#include "shell/service.h"

namespace jv {

LockButton::LockButton() { Operation("UnlockItemForVideo", &LockButton::UnlockItemForVideo); }

void LockButton::Awake() {
    if (Button* b = GetComponent<Button>()) {
        b->target = &gameObject();
        b->operation = "UnlockItemForVideo";
    }
}

GameObject* LockButton::GameButton() const {
    Transform* p = transform().parent();
    return p ? &p->gameObject() : nullptr;
}

bool LockButton::IsUnlocked(const std::string& buttonName) {
    return PlayerPrefs::GetString(buttonName) == buttonName;
}

void LockButton::Update() {
    // Without rewarded videos on offer every game is open.
    if (GlobalValue::VideoAppear() != 1) {
        gameObject().SetActive(false);
        return;
    }
    GameObject* button = GameButton();
    if (button && IsUnlocked(button->name)) gameObject().SetActive(false);
}

void LockButton::UnlockItemForVideo() {
    // Set before CallVideo, so the request never runs with an earlier button recorded.
    MenuController::itemToUnlock = GameButton();
    if (Service* s = FindMainCameraService()) s->CallVideo(3);
}

}  // namespace jv
