#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace jv {

// What the desktop stand-in has on screen for the host activity.
struct HostOverlay {
    enum class Kind { Interstitial, RewardedVideo, Toast, Vibration };
    Kind kind = Kind::Toast;
    std::string text;
    int request = 0;     // rewarded video: the request number
    int frames = 0;      // shown so far
    int totalFrames = 0;
    float progress() const { return totalFrames > 0 ? static_cast<float>(frames) / totalFrames : 1.0f; }
    float secondsLeft() const { return static_cast<float>(totalFrames - frames) / 60.0f; }
};

// The host activity on a desktop: advertisements and toasts are short
// overlays the renderer draws, flags are answered from the command line's
// settings, and a rewarded video "watched" to its end answers
// GetVideoCallback "true". Time runs in frames (Tick is frame step 1), so a
// recorded session replays the same answers on the same frames.
class DesktopHost : public HostActivity {
public:
    static constexpr int kInterstitialFrames = 90;  // 1.5 s
    static constexpr int kVideoFrames = 180;        // 3 s
    static constexpr int kToastFrames = 120;        // 2 s
    static constexpr int kVibrationFrames = 9;

    int videoFlag = 0;  // answer to get_Show_Video_Button (--host-video)
    int uiType = 1;     // answer to get_UI_Type (--host-ui-type)
    // Off when a script supplies the video answers (replays, screenshots).
    bool answerVideos = true;
    // Told of every answer sent later than its call (recording).
    std::function<void(const std::string& message, const std::string& text)> onLateAnswer;

    void Call(const std::string& method, const HostArg& arg) override;
    void Tick() override;

    const std::vector<HostOverlay>& overlays() const { return overlays_; }
    // An advertisement covers the screen: pointers do not reach the game.
    bool BlocksInput() const;
    // Closes the advertisement on top (Esc). A video closed early is not
    // rewarded: the host answers "false". Returns whether one was closed.
    bool Dismiss();

    struct Record {
        std::string method;
        HostArg arg;
    };
    std::vector<Record> calls;
    int Count(const std::string& method) const;

private:
    void Answer(const std::string& message, const std::string& text, bool late);
    std::vector<HostOverlay> overlays_;
};

}  // namespace jv
