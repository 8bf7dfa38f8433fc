#pragma once

#include <string>

#include "platform/engine/component.h"

namespace jv {

// Plays clips by name. The clips' look is drawn by the renderer from the
// current clip and the time it started; the rules only need which one plays.
class Animation : public Component {
public:
    void Play(const std::string& clipName) {
        if (clipName != current_) {
            current_ = clipName;
            ++changes_;
        }
        playing_ = true;
    }
    void Stop() { playing_ = false; }
    bool IsPlaying(const std::string& clipName) const { return playing_ && current_ == clipName; }
    const std::string& currentClip() const { return current_; }
    int clipChanges() const { return changes_; }

private:
    std::string current_;
    bool playing_ = false;
    int changes_ = 0;
};

}  // namespace jv
