#pragma once

#include <array>
#include <string>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// A translatable text: carries its own translations and shows the one the
// stored "Language" names. Before the intro screen has ever fixed a
// language, the text keeps what its scene set.
class InTextLanguage : public Component {
public:
    std::string Russian, English, Spanish, Portuguese, Turkish, Japan, Korean, Deutsch, French, ChinaS, ChinaT;
    Ref<Text> LangText;
    static constexpr std::array<const char*, 11> langArray{"Russian", "English", "Spanish", "Portuguese",
                                                           "Turkish", "Japan",   "Korean",  "Deutsch",
                                                           "French",  "ChinaS",  "ChinaT"};

    void Start() override;
    // The translation slot of a language code, or nullptr for an unknown code.
    const std::string* Slot(const std::string& code) const;
};

}  // namespace jv
