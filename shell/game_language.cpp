/*
 * Enables the loading text whose locale equals the stored language code; an unlisted code leaves
 * the texts as they were.
 */
#include "shell/game_language.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

void GameLanguage::Start() {
    const std::string code = PlayerPrefs::GetString(keys::kLanguage);
    for (size_t i = 0; i < langArray.size(); ++i)
        if (code == langArray[i] && LoadingText[i]) LoadingText[i]->SetEnabled(true);
}

}  // namespace jv
