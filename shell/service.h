#pragma once

#include <string>

#include "platform/engine/world.h"

namespace jv {

// The bridge to the host activity. It sits on a scene's main camera; the
// host answers with messages to that object.
class Service : public Component {
public:
    Service();

    // The rewarded video being watched; 99 means none.
    static int pendingVideoRequest;
    static constexpr int kNoRequest = 99;

    void Awake() override;

    void CallVideoAppeared();
    void CallCommentAppeared();
    void CallUIType();
    void CallVideo(int request);
    void CallShowAds();
    void GameExit();
    void OpenMoreGame();
    void CallInMenu();
    void CallInGame();
    void CallShowToast(const std::string& text);
    void CallShowPhoneShake(int value);
    void CallGetNoTest_BL();
    void CallShowAdsLevel();
    void CallCheckAgain();

    // Messages from the host (one text argument each).
    void GetValueOfVideoCallback(const std::string& value);
    void GetValueOfCommentCallback(const std::string& value);
    void GetUIType(const std::string& value);
    void GetVideoCallback(const std::string& value);
    void GetCmCallback(const std::string& value);
    void GetPercentCallback(const std::string& value);
    void GetShowAdsLevel(const std::string& value);
    void OnGameExitMessage(const std::string& unused);
    void OpenInfo(const std::string& unused);

    // Parses the host's integer text; false leaves out untouched.
    static bool ParseHostInt(const std::string& text, int& out);
    // "true"/"false" in any letter case; anything else is neither.
    static bool ParseHostBool(const std::string& text, bool& out);

    // Hooks the battleground installs for its rewards (health refill, presets).
    static void (*rewardHealth)();
    static void (*rewardPreset)();

private:
    void Reward(int request);
};

// Finds the Service on the main camera, if any.
Service* FindMainCameraService();

}  // namespace jv
