#include "platform/host/desktop_host.h"

#include <algorithm>

namespace jv {

namespace {
bool IsAd(const HostOverlay& o) {
    return o.kind == HostOverlay::Kind::Interstitial || o.kind == HostOverlay::Kind::RewardedVideo;
}
}  // namespace

void DesktopHost::Answer(const std::string& message, const std::string& text, bool late) {
    Host::Post(message, text);
    if (late && onLateAnswer) onLateAnswer(message, text);
}

void DesktopHost::Call(const std::string& method, const HostArg& arg) {
    calls.push_back({method, arg});
    // The flag answers come at once, as the scripted stand-in's do, so a
    // window session and a headless run see them on the same frame.
    if (method == "get_Show_Video_Button") {
        Answer("GetValueOfVideoCallback", std::to_string(videoFlag), false);
    } else if (method == "get_UI_Type") {
        Answer("GetUIType", std::to_string(uiType), false);
    } else if (method == "get_Show_Cm_Button") {
        Answer("GetValueOfCommentCallback", "0", false);
    } else if (method == "show_Inter_Ad") {
        // One advertisement at a time, as on a phone.
        if (std::none_of(overlays_.begin(), overlays_.end(), IsAd))
            overlays_.push_back({HostOverlay::Kind::Interstitial, "广告", 0, 0, kInterstitialFrames});
    } else if (method == "show_Inter_Video_Ad") {
        int request = std::holds_alternative<int>(arg) ? std::get<int>(arg) : 0;
        // A second request while one plays replaces nothing: the host shows
        // one video and answers once.
        if (std::none_of(overlays_.begin(), overlays_.end(), IsAd))
            overlays_.push_back({HostOverlay::Kind::RewardedVideo, "视频播放中", request, 0, kVideoFrames});
    } else if (method == "showToast") {
        std::string text = std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : std::string();
        // A new toast replaces the one showing, so toasts never pile up.
        overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                       [](const HostOverlay& o) { return o.kind == HostOverlay::Kind::Toast; }),
                        overlays_.end());
        overlays_.push_back({HostOverlay::Kind::Toast, text, 0, 0, kToastFrames});
    } else if (method == "Zorp_MoreGame") {
        overlays_.push_back({HostOverlay::Kind::Toast, "更多游戏：敬请期待", 0, 0, kToastFrames});
    } else if (method == "show_Phone_Vibrator") {
        overlays_.push_back({HostOverlay::Kind::Vibration, "", 0, 0, kVibrationFrames});
    }
    // get_NoTest_BL and get_Show_Ad_Level have answers the game only parses
    // and ignores; a desktop has nothing to say there.
}

void DesktopHost::Tick() {
    std::vector<HostOverlay> done;
    for (auto& o : overlays_) ++o.frames;
    for (auto it = overlays_.begin(); it != overlays_.end();) {
        if (it->frames >= it->totalFrames) {
            done.push_back(*it);
            it = overlays_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& o : done)
        if (o.kind == HostOverlay::Kind::RewardedVideo && answerVideos) Answer("GetVideoCallback", "true", true);
}

bool DesktopHost::BlocksInput() const { return std::any_of(overlays_.begin(), overlays_.end(), IsAd); }

bool DesktopHost::Dismiss() {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if (!IsAd(*it)) continue;
        bool video = it->kind == HostOverlay::Kind::RewardedVideo;
        overlays_.erase(std::next(it).base());
        if (video && answerVideos) Answer("GetVideoCallback", "false", true);
        return true;
    }
    return false;
}

int DesktopHost::Count(const std::string& method) const {
    int n = 0;
    for (auto& c : calls) n += c.method == method;
    return n;
}

}  // namespace jv
