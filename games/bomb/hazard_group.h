#pragma once

#include "platform/engine/world.h"

namespace jv {

// One bomb pattern's life once it is placed: the fuse runs MyLifeTime
// seconds, the warning shows for its last part, then the explosion areas
// (trigger areas tagged "Box") flare up for a moment and the pattern goes.
// Whatever moved the pattern while its fuse ran (saws, path movers) stops
// at the blast, so the areas stand where the warning last showed them.
class HazardGroup : public Component {
public:
    HazardGroup();

    float MyLifeTime = 3;
    float WarningSeconds = 0.6f;  // the last part of the fuse: blinking bombs, bright areas
    float BlastSeconds = 0.35f;   // how long the explosion areas stay
    Template Scorch;              // left where an area exploded

    void StartPlay();
    void Warn();
    void Explode();
    void Remove();

    bool started() const { return started_; }
    bool warning() const { return warning_; }
    bool exploded() const { return exploded_; }
    // Seconds of fuse left, and the fraction of the whole fuse left (0 to 1).
    float FuseLeft() const;
    float FuseFraction() const;

private:
    bool started_ = false, warning_ = false, exploded_ = false;
    double startedAt_ = 0;
};

}  // namespace jv
