/*
 * Asks the player to rate the game when a stored count says it is due. Start acts only at a count
 * of 2; Later sets it back to 1, and the other two answers set it to 3, which ends the asking. A
 * second stored value picks the wording: the first showing offers Later, and later ones offer No
 * thanks. BuildRatePrompt creates all the widgets hidden and sorts them into the lists that Start
 * shows and Close hides.
 */
#include "shell/rate_script.h"

#include "platform/store/player_prefs.h"
#include "platform/ui/widgets.h"
#include "shell/check_rate.h"
#include "shell/options_intro.h"
#include "shell/party_ui.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr int kDue = 2;       // the prompt shows
constexpr int kAnswered = 3;  // never again
constexpr int kCountAgain = 1;

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

RateScript::RateScript() {
    Operation("Later", &RateScript::Later);
    Operation("RateNow", &RateScript::RateNow);
    Operation("NoThanks", &RateScript::NoThanks);
}

void RateScript::Awake() {
    RateCount = PlayerPrefs::GetInt(keys::kRateCount);
    RandomCount = PlayerPrefs::GetInt(keys::kRandomCount);
}

void RateScript::Start() {
    if (!Source) Source = GetComponent<AudioSource>();
    if (RateCount != kDue) return;
    // Both tests read the value loaded in Awake. The first showing changes only the stored copy,
    // so one visit shows one prompt and the next due visit shows the other.
    if (RandomCount == 1) {
        for (auto& t : Text2) Show(t, true);
        Show(NoButton, true);
    }
    if (RandomCount == 0) {
        for (auto& t : Text1) Show(t, true);
        PlayerPrefs::SetInt(keys::kRandomCount, 1);
        Show(LaterButton, true);
    }
    Play(OpenPanelSound);
}

void RateScript::Play(const AudioClip& clip) {
    if (AudioSource* s = Source.get()) s->PlayOneShot(clip);
}

void RateScript::Close() {
    // Hides both sets without asking which was shown. Shared widgets are in both lists and are
    // simply switched off twice.
    for (auto& t : Text1) Show(t, false);
    for (auto& t : Text2) Show(t, false);
    Show(LaterButton, false);
    Show(NoButton, false);
}

// Written to disk at once: asking again later must survive a closed app.
void RateScript::Later() {
    // One below the due value, so the prompt stays away until the count reaches 2 again.
    PlayerPrefs::SetInt(keys::kRateCount, kCountAgain);
    PlayerPrefs::Save();
    Play(ButtonBack);
    Close();
    SelectionIfOn();
}

void RateScript::RateNow() {
    PlayerPrefs::SetInt(keys::kRateCount, kAnswered);
    Play(ButtonSound);
    Close();
    SelectionIfOn();
}

void RateScript::NoThanks() {
    Play(ButtonBack);
    PlayerPrefs::SetInt(keys::kRateCount, kAnswered);
    Close();
    SelectionIfOn();
}

GameObject* BuildRatePrompt(GameObject& canvas) {
    GameObject* owner = CreateObject("RateScript");
    owner->AddComponent<AudioSource>();
    owner->AddComponent<CheckRate>();
    auto* rate = owner->AddComponent<RateScript>();
    rate->ButtonSound = {"click"};
    rate->ButtonBack = {"click_back"};
    rate->OpenPanelSound = {"panel_open"};

    // The shade, the box and the rate button belong to both prompts.
    auto shared = [&](GameObject* o) {
        // Being in both lists makes these widgets appear with either wording.
        o->SetActive(false);
        rate->Text1.push_back(o);
        rate->Text2.push_back(o);
    };
    shared(AddPanel(canvas, "RateShade", {0, 0, 1920, 1080}, Color(0, 0, 0, 0.6f)));
    shared(AddPanel(canvas, "RatePanel", {0, 0, 1100, 640}, Color::Hex(0xFFF8E1)));
    GameObject* first = &AddPartyLabel(canvas, "RateText1", "喜欢这个游戏吗？给我们打个分吧！",
                                       "Enjoying the game? Rate it!", {0, 150, 1000, 200}, 60, Color::Hex(0x3E2723))
                             ->gameObject();
    first->SetActive(false);
    rate->Text1.push_back(first);
    GameObject* again = &AddPartyLabel(canvas, "RateText2", "您的评分对我们很重要，现在评分吗？",
                                       "Your rating means a lot. Rate now?", {0, 150, 1000, 200}, 60,
                                       Color::Hex(0x3E2723))
                             ->gameObject();
    again->SetActive(false);
    rate->Text2.push_back(again);
    shared(&AddPartyButton(canvas, "RateNow", "现在评分", "Rate now", {-260, -160, 420, 140}, *owner, "RateNow")
                ->gameObject());
    // Later and No thanks share one rect, and Start shows at most one of them. Both are back
    // buttons, so Esc gives whichever answer is on screen.
    Button* later = AddPartyButton(canvas, "Later", "以后再说", "Later", {260, -160, 420, 140}, *owner, "Later");
    later->isBackButton = true;
    later->gameObject().SetActive(false);
    // Kept out of the text lists, because Start shows this button through its own field, for the
    // first wording only.
    rate->LaterButton = &later->gameObject();
    Button* no = AddPartyButton(canvas, "NoThanks", "不了，谢谢", "No thanks", {260, -160, 420, 140}, *owner, "NoThanks");
    no->isBackButton = true;
    no->gameObject().SetActive(false);
    rate->NoButton = &no->gameObject();
    return owner;
}

}  // namespace jv
