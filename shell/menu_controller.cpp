#include "shell/menu_controller.h"

namespace jv {

Ref<MenuController> MenuController::instance;
Ref<GameObject> MenuController::itemToUnlock;
int MenuController::isOpenMap = 0;

MenuController::MenuController() { Operation("VideoRewarded", &MenuController::VideoRewarded); }

void MenuController::VideoRewarded() { itemToUnlock.reset(); }

}  // namespace jv
