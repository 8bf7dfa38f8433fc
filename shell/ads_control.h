#pragma once

#include "platform/engine/world.h"

namespace jv {

// The persistent ad singleton: asks the host for an interstitial at match ends.
class AdsControl : public Component {
public:
    AdsControl();
    static Ref<AdsControl> Instance;
    void Awake() override;
    void showAds();
    void ShowBanner() {}
    void HideBanner() {}
    // Makes the singleton if the scene being built has none yet.
    static void Ensure();
};

// On a main camera: adds a Service there when the camera has none.
class ShowAds : public Component {
public:
    void Awake() override;
};

}  // namespace jv
