#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// One slot of a random-tournament roller. A fixed slot has no behaviour:
// its LevelName is whatever the panel set.
class RandomLevel : public Component {
public:
    std::vector<std::string> LevelSprite;  // pictures (icon names), index 0 = "TankMap1"
    int LevelNum = 0;
    std::string LevelName;
    bool IsLevel1 = false, IsLevel2 = false, IsLevel3 = false;
    Ref<GameObject> Level1, Level2;  // the earlier slots, read to avoid repeats
    Ref<Text> Caption;               // names the drawn map on the slot's card
};

}  // namespace jv
