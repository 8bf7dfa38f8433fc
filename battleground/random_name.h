#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace jv {

// The list of names a player or a bot may take, from the text asset
// "OurListOfNames" (one name a line).
class RandomName : public Component {
public:
    static Ref<RandomName> instance;
    std::vector<std::string> lines;
    std::vector<std::string> nameLists;  // the names not yet taken

    void Awake() override;
    void Start() override;
    // An index from 0 to count - 2: the list's last line is never drawn.
    int DrawIndex() const;
    // Draws a name and takes it off the list; "" when the list is too short.
    std::string TakeName();
    bool Remove(const std::string& name);
    static const char* kAsset;
};

}  // namespace jv
