/*
 * Defines the settings shared by all scenes and restores their starting values in Reset, which
 * repeats the initialisers, so change both together.
 */
#include "platform/shooter/game_manager.h"

namespace jv::shooter {

std::string GameManager::userName;
int GameManager::localNetworkId = 0;
int GameManager::botNumber = 1;
int GameManager::botMax = 20;
bool GameManager::returnToCount = false;
bool GameManager::playing = false;
bool GameManager::playerIsBot = false;

void GameManager::Reset() {
    userName.clear();
    localNetworkId = 0;
    botNumber = 1;
    botMax = 20;
    returnToCount = false;
    playing = false;
    playerIsBot = false;
}

}  // namespace jv::shooter
