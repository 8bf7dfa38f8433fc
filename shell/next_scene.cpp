/*
 * Hands over at once to the scene named in SceneName.
 */
#include "shell/next_scene.h"

namespace jv {

void NextScene::Start() { SceneManager::LoadScene(SceneName); }

}  // namespace jv
