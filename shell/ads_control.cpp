/*
 * Keeps one ad object alive across scene loads and passes its ad requests to the Service on the
 * main camera; without one, the request is dropped.
 */
#include "shell/ads_control.h"

#include "shell/service.h"

namespace jv {

Ref<AdsControl> AdsControl::Instance;

AdsControl::AdsControl() {
    Operation("showAds", &AdsControl::showAds);
    Operation("ShowBanner", &AdsControl::ShowBanner);
    Operation("HideBanner", &AdsControl::HideBanner);
}

void AdsControl::Awake() {
    // A second copy destroys its own object and leaves Instance with the first.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void AdsControl::showAds() {
    if (Service* s = FindMainCameraService()) s->CallShowAds();
}

void AdsControl::Ensure() {
    if (Instance) return;
    CreateObject("AdsControl")->AddComponent<AdsControl>();
}

void ShowAds::Awake() {
    if (!GetComponent<Service>()) gameObject().AddComponent<Service>();
}

}  // namespace jv
