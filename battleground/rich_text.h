#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// Draws a label's <color=...>, <size=...> markup instead of printing it:
// the label keeps its marked-up text (what the game wrote) but is drawn
// invisible, and one child label per run of plain text is laid out in a row.
class RichText : public Component {
public:
    struct Run {
        std::string text;
        Color color;
        int size = 48;
    };
    // Splits marked-up text into runs; unknown tags are dropped.
    static std::vector<Run> Parse(const std::string& markup, Color base, int baseSize);

    void LateUpdate() override;

private:
    std::string shown_;
    Color base_;
    bool captured_ = false;
    std::vector<Ref<GameObject>> runs_;
};

}  // namespace jv
