#include "shell/intro_language.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

void IntroLanguage::Awake() {
    // A simplified-Chinese device would get exactly the same again, so the
    // device language is not asked at all.
    PlayerPrefs::SetString(keys::kLanguage, "ChinaS");
    if (LogoText) LogoText->SetText("Jollyvale");
    if (LoadingText) LoadingText->SetText("载入中......");
}

}  // namespace jv
