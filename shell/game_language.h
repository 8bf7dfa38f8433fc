#pragma once

#include <array>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// A loading screen with one loading text per locale; only a stored locale
// code switches one on.
class GameLanguage : public Component {
public:
    std::array<Ref<Text>, 3> LoadingText;
    static constexpr std::array<const char*, 3> langArray{"ru_RU", "en_US", "cn_CN"};
    void Start() override;
};

}  // namespace jv
