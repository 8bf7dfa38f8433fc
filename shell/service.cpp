/*
 * Sends the game's requests to the host as named calls and takes the answers as text messages. The
 * constructor registers the handlers by name, and Awake gives the host this object's name before
 * asking for the first two flags. Answers are parsed strictly, then stored through GlobalValue or
 * used to settle the pending video request. That request and the reward hooks are static, so all
 * Service objects share them and they outlast a single scene.
 */
#include "shell/service.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/host/host.h"
#include "shell/global_value.h"
#include "shell/menu_controller.h"

namespace jv {

int Service::pendingVideoRequest = Service::kNoRequest;
void (*Service::rewardHealth)() = nullptr;
void (*Service::rewardPreset)() = nullptr;

Service::Service() {
    Operation("CallVideoAppeared", &Service::CallVideoAppeared);
    Operation("CallCommentAppeared", &Service::CallCommentAppeared);
    Operation("CallUIType", &Service::CallUIType);
    Operation("CallShowAds", &Service::CallShowAds);
    Operation("OpenMoreGame", &Service::OpenMoreGame);
    Operation("CallInMenu", &Service::CallInMenu);
    Operation("CallInGame", &Service::CallInGame);
    Operation("CallShowToast", &Service::CallShowToast);
    Operation("CallGetNoTest_BL", &Service::CallGetNoTest_BL);
    Operation("CallShowAdsLevel", &Service::CallShowAdsLevel);
    Operation("CallCheckAgain", &Service::CallCheckAgain);
    Operation("GetValueOfVideoCallback", &Service::GetValueOfVideoCallback);
    Operation("GetValueOfCommentCallback", &Service::GetValueOfCommentCallback);
    Operation("GetUIType", &Service::GetUIType);
    Operation("GetVideoCallback", &Service::GetVideoCallback);
    Operation("GetCmCallback", &Service::GetCmCallback);
    Operation("GetPercentCallback", &Service::GetPercentCallback);
    Operation("GetShowAdsLevel", &Service::GetShowAdsLevel);
    // The GameExit message goes to the handler that checks the scene first, not to GameExit(),
    // which calls the host without a check.
    Operation("GameExit", &Service::OnGameExitMessage);
    Operation("OpenInfo", &Service::OpenInfo);
}

void Service::Awake() {
    // The receiver is set first, so that an answer to the two requests below already has somewhere
    // to go.
    Host::SetReceiver(gameObject().name);
    CallVideoAppeared();
    CallCommentAppeared();
}

void Service::CallVideoAppeared() { Host::Call("get_Show_Video_Button"); }
void Service::CallCommentAppeared() { Host::Call("get_Show_Cm_Button"); }
void Service::CallUIType() { Host::Call("get_UI_Type"); }
void Service::CallVideo(int request) {
    // Stored before the call, in case the host answers during it. Only one request is held: a
    // second call replaces the first, and the latest number decides the reward.
    pendingVideoRequest = request;
    Host::Call("show_Inter_Video_Ad", request);
}
void Service::CallShowAds() { Host::Call("show_Inter_Ad"); }
void Service::GameExit() { Host::Call("gameExit"); }
void Service::OpenMoreGame() { Host::Call("Zorp_MoreGame"); }
void Service::CallInMenu() { Host::Call("in_Maps_Screen"); }
void Service::CallInGame() { Host::Call("in_Game_Screen"); }
void Service::CallShowToast(const std::string& text) { Host::Call("showToast", text); }
void Service::CallShowPhoneShake(int value) { Host::Call("show_Phone_Vibrator", value); }
void Service::CallGetNoTest_BL() { Host::Call("get_NoTest_BL"); }
void Service::CallShowAdsLevel() { Host::Call("get_Show_Ad_Level"); }
void Service::CallCheckAgain() { Host::Call("checkSendFlag_Again"); }

// Checks every character before converting, because strtol alone would accept " 12" and read "12a"
// as 12. Eleven characters are enough for -2147483648, the longest int; leading zeros count
// towards that limit.
bool Service::ParseHostInt(const std::string& text, int& out) {
    // The host is outside our control: accept only a plain, bounded integer.
    if (text.empty() || text.size() > 11) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    // strtol reports overflow through errno but never clears it, so an old error would spoil a
    // good number. The range check matters where long is wider than int: 2147483648 fits a 64-bit
    // long and is refused here.
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool Service::ParseHostBool(const std::string& text, bool& out) {
    // Nothing is trimmed: "true " has five characters, passes this test and then matches neither
    // word.
    if (text.size() != 4 && text.size() != 5) return false;
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") out = true;
    else if (lower == "false") out = false;
    else return false;
    return true;
}

// Unreadable text leaves the stored flag as it was; the two handlers below work the same way.
void Service::GetValueOfVideoCallback(const std::string& value) {
    int v;
    if (ParseHostInt(value, v)) GlobalValue::SetVideoAppear(v);
}

void Service::GetValueOfCommentCallback(const std::string& value) {
    int v;
    if (ParseHostInt(value, v)) GlobalValue::SetCommentAppear(v);
}

void Service::GetUIType(const std::string& value) {
    int v;
    if (ParseHostInt(value, v)) GlobalValue::SetUITpyeAppear(v);
}

void Service::GetVideoCallback(const std::string& value) {
    bool watched = false;
    // A false (or unreadable) answer keeps the request pending: the player may try again.
    if (!ParseHostBool(value, watched) || !watched) return;
    int request = pendingVideoRequest;
    // Cleared before the reward is paid, so a repeated "true" pays nothing. With request 2
    // pending, the first answer runs rewardHealth; the second finds 99 and falls to the default
    // case.
    pendingVideoRequest = kNoRequest;
    Reward(request);
}

void Service::Reward(int request) {
    switch (request) {
        case 2:
            // The hook is null until one is installed. The request is spent either way.
            if (rewardHealth) rewardHealth();
            break;
        case 3:
            if (MenuController* menu = MenuController::instance.get()) menu->VideoRewarded();
            break;
        case 4:
            if (rewardPreset) rewardPreset();
            break;
        default:
            break;  // 11 and anything else: no reward
    }
}

// A yes only asks the host again; the stored flag changes when GetValueOfCommentCallback receives
// a number.
void Service::GetCmCallback(const std::string& value) {
    bool yes = false;
    if (ParseHostBool(value, yes) && yes) CallCommentAppeared();
}

void Service::GetPercentCallback(const std::string& value) {
    int ignored;
    (void)ParseHostInt(value, ignored);
}

void Service::GetShowAdsLevel(const std::string& value) {
    int ignored;
    (void)ParseHostInt(value, ignored);
}

void Service::OnGameExitMessage(const std::string&) {
    // Leaving the app is offered only from the front menu.
    if (World::Current().activeScene().name == "mainmenu") GameExit();
}

void Service::OpenInfo(const std::string&) {
    if (GameObject* canvas = Find("Canvas"))
        if (Transform* info = canvas->transform().Find("Information")) info->gameObject().SetActive(true);
}

// Gives null when the scene has no object of that name or the camera carries no Service, so
// callers must test the result.
Service* FindMainCameraService() {
    GameObject* cam = Find("Main Camera");
    return cam ? cam->GetComponent<Service>() : nullptr;
}

}  // namespace jv
