#include "shell/in_text_language.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

const std::string* InTextLanguage::Slot(const std::string& code) const {
    const std::array<const std::string*, 11> slots{&Russian, &English, &Spanish, &Portuguese, &Turkish, &Japan,
                                                   &Korean,  &Deutsch, &French,  &ChinaS,     &ChinaT};
    for (size_t i = 0; i < langArray.size(); ++i)
        if (code == langArray[i]) return slots[i];
    return nullptr;
}

void InTextLanguage::Start() {
    LangText = GetComponent<Text>();
    const std::string* translation = Slot(PlayerPrefs::GetString(keys::kLanguage));
    // An empty slot still wins: the scene asked for no text in that language.
    if (translation && LangText) LangText->SetText(*translation);
}

}  // namespace jv
