#pragma once

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The intro screen fixes the language for good: simplified Chinese,
// whatever the device says.
class IntroLanguage : public Component {
public:
    Ref<Text> LogoText, LoadingText;
    void Awake() override;
};

}  // namespace jv
