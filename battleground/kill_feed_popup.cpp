/*
 * Fills the kill feed: Kill and WasKill each write their own line, empty the other's, and stamp
 * the time before showing the frame, which Update hides again.
 */
#include "battleground/kill_feed_popup.h"

namespace jv {

Ref<KillFeedPopup> KillFeedPopup::instace;

void KillFeedPopup::Start() { instace = this; }

// The killer's name is accepted but not shown, since this line is for the player's own kills.
void KillFeedPopup::Kill(const std::string& victim, const std::string&, int killcount, const std::string& killtype) {
    if (Text* t = KillCount.get()) t->SetText("已击败 " + std::to_string(killcount) + " 人");
    if (Text* t = KillDetail.get()) {
        // The cheer sounds on about three kills in ten.
        if (Random::Range(0, 100) < 30) {
            ++cheers;
            if (AudioSource* a = killAudio.get()) a->Play();
        }
        t->SetText(killtype + " <color=red>" + victim + "</color>");
    }
    if (Text* t = WasKillDetail.get()) {
        if (GameObject* bg = BGImage.get()) bg->SetActive(false);
        t->SetText("");
    }
    timeTmp = Time::time();
    if (GameObject* f = Frame.get()) f->SetActive(true);
}

void KillFeedPopup::WasKill(const std::string& victim, const std::string& killtype) {
    if (Text* t = KillDetail.get()) t->SetText("");
    if (Text* t = WasKillDetail.get()) {
        if (GameObject* bg = BGImage.get()) bg->SetActive(true);
        t->SetText("<color=red>" + victim + "</color> " + killtype);
    }
    timeTmp = Time::time();
    if (GameObject* f = Frame.get()) f->SetActive(true);
}

void KillFeedPopup::Update() {
    GameObject* f = Frame.get();
    // A new kill restarts the wait: with a Duration of 3, kills at 10 and 12 seconds keep the
    // frame up until 15.
    if (f && f->activeSelf() && Time::time() >= timeTmp + Duration) f->SetActive(false);
}

}  // namespace jv
