/*
 * Runs the four-seat scoreboard between matches: it reveals the seats in turn, adds their new
 * points to their totals, then loads the next match or crowns the winners. The steps form a chain
 * of Invoke calls by name, from RedOn to EndTournament, where each step schedules the next.
 * ColorCount carries the totals along the chain, loaded in Awake, raised in SeatOn and stored in
 * EndTournament, so leaving the scene early would lose the new points.
 */
#include "tournament/tournament_script.h"

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

TournamentScript::TournamentScript() {
    Operation("RedOn", &TournamentScript::RedOn);
    Operation("BlueOn", &TournamentScript::BlueOn);
    Operation("GreenOn", &TournamentScript::GreenOn);
    Operation("YellowOn", &TournamentScript::YellowOn);
    Operation("EndTournament", &TournamentScript::EndTournament);
    Operation("GetButtons", &TournamentScript::GetButtons);
    Operation("MainMenuButton", &TournamentScript::MainMenuButton);
}

void TournamentScript::Awake() {
    NeedBot = PlayerPrefs::GetInt(keys::kNeedBot);
    for (int k = 0; k < 4; ++k) {
        ColorCount[k] = PlayerPrefs::GetInt(PlayerCountKey(k));
        if (Text* t = CountText[k].get()) t->SetText(std::to_string(ColorCount[k]));
    }
    // The stored count is of matches already passed on, so one more gives the match just played. A
    // stored 1 becomes 2 here, and EndTournament then stores 2 and loads Level3name.
    TournamentLevelCount = PlayerPrefs::GetInt(keys::kTournamentLevelCount) + 1;
    // The first match is over before this scene is first shown, so names are needed from the
    // second on.
    Level2name = PlayerPrefs::GetString(keys::kLevelName[2]);
    Level3name = PlayerPrefs::GetString(keys::kLevelName[3]);
    Level4name = PlayerPrefs::GetString(keys::kLevelName[4]);
    Level5name = PlayerPrefs::GetString(keys::kLevelName[5]);
    PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers);
}

void TournamentScript::Start() {
    if (!Source) Source = GetComponent<AudioSource>();
    Invoke("RedOn", 0.2f);
}

void TournamentScript::Play(const AudioClip& clip) {
    if (AudioSource* s = Source.get()) s->PlayOneShot(clip);
}

void TournamentScript::SeatOn(int seat) {
    if (GameObject* cover = BlackLight[seat].get()) cover->SetActive(false);
    const int n = PlayerPrefs::GetInt(NewCountKey(seat));
    if (n > 0) {
        Play(CountPlusSound);
        if (GameObject* o = Stars[seat].get()) o->SetActive(true);
        if (GameObject* o = PlusObj[seat].get()) o->SetActive(true);
        // Raised even when no text is attached, because this is the value that gets stored.
        ColorCount[seat] += n;
        if (Text* total = CountText[seat].get()) {
            if (FloatingText) {
                GameObject& at = total->gameObject();
                // Sharing the total's parent puts both rects in the same column, which the offset
                // added below relies on.
                Transform* parent = at.transform().parent();
                GameObject* popup = Instantiate(FloatingText, at.transform().position(), at.transform().rotation(),
                                                parent ? &parent->gameObject() : nullptr);
                if (Text* label = popup->GetComponentInChildren<Text>(true)) {
                    // A widget sits by its rect: put the popup where the total
                    // is, keeping the template's own offset from it.
                    label->rect.x += total->rect.x;
                    // With the total at y -220 and the template's label at 120, the popup starts
                    // at -100.
                    label->rect.y += total->rect.y;
                    label->SetText("+" + std::to_string(n));
                }
            }
            total->SetText(std::to_string(ColorCount[seat]));
        }
        // The upper bound is excluded, so this picks WinDance1 to WinDance5, and the sad clips run
        // from 1 to 3.
        if (Animation* a = Anim[seat].get()) a->Play("WinDance" + std::to_string(Random::Range(1, 6)));
    } else if (n == 0) {
        Play(LuserSound);
        if (Animation* a = Anim[seat].get()) a->Play("SadAnimation" + std::to_string(Random::Range(1, 4)));
    }
    // A negative value is nobody's points: the seat is only uncovered.
}

// With four seats the reveals come at about 0.2, 2.2, 4.2 and 6.2 s, and the end at 8.7 s.
void TournamentScript::RedOn() {
    SeatOn(0);
    Invoke("BlueOn", 2.0f);
}

// Only the seats the match occupied are revealed: two players without bots
// stop after Blue, three without bots after Green.
void TournamentScript::BlueOn() {
    SeatOn(1);
    // Bots matter only for two or three players; a single player goes through all four seats
    // whatever NeedBot says.
    const bool bots = NeedBot == 1;
    if (PlayerNumers == 2 && !bots) Invoke("EndTournament", 2.5f);
    else if (PlayerNumers >= 1 && PlayerNumers <= 4) Invoke("GreenOn", 2.0f);
}

void TournamentScript::GreenOn() {
    SeatOn(2);
    const bool bots = NeedBot == 1;
    if (PlayerNumers == 3 && !bots) Invoke("EndTournament", 2.5f);
    else if (PlayerNumers == 1 || PlayerNumers == 4 || ((PlayerNumers == 2 || PlayerNumers == 3) && bots))
        Invoke("YellowOn", 2.0f);
}

void TournamentScript::YellowOn() {
    SeatOn(3);
    Invoke("EndTournament", 2.5f);
}

void TournamentScript::EndTournament() {
    // Stored before any scene is loaded, since the next scoreboard reads these totals in its
    // Awake.
    for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(PlayerCountKey(k), ColorCount[k]);
    const int big = PlayerPrefs::GetInt(keys::kIsBigTournament);
    auto passOn = [](int count, const std::string& scene) {
        PlayerPrefs::SetInt(keys::kTournamentLevelCount, count);
        SceneManager::LoadScene(scene);
    };
    // The big flag decides the length: after match 3, a value of 0 crowns the winners, while 1
    // stores 3 and loads Level4name, with the crowning after match 5.
    switch (TournamentLevelCount) {
        case 1: passOn(1, Level2name); break;
        case 2: passOn(2, Level3name); break;
        case 3:
            if (big == 0) Crown();
            else if (big == 1) passOn(3, Level4name);
            break;
        case 4:
            if (big == 1) passOn(4, Level5name);
            break;
        case 5:
            if (big == 1) Crown();
            break;
        default: break;
    }
}

// Every seat on the highest total is crowned; a seat never occupied has 0,
// so a tournament where nobody scored crowns all four.
void TournamentScript::Crown() {
    // Ties share the crown: totals of 7, 9, 9 and 3 crown seats 1 and 2.
    const int best = *std::max_element(ColorCount.begin(), ColorCount.end());
    Play(WinnerSound);
    for (int k = 0; k < 4; ++k) {
        if (ColorCount[k] != best) continue;
        if (Animation* a = Anim[k].get()) a->Play("Winner");
        if (GameObject* c = Confetti[k].get()) c->SetActive(true);
    }
    Invoke("GetButtons", 2.0f);
}

// Reached only through Crown, so the menu button stays hidden between matches.
void TournamentScript::GetButtons() {
    if (GameObject* b = ButtonMenu.get()) b->SetActive(true);
}

void TournamentScript::MainMenuButton() {
    Play(ButtonSound);
    SceneManager::LoadScene("menu");
}

}  // namespace jv
