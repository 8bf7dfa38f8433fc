/*
 * Reveals two teams' points in turn, adds them to running totals, then moves the tournament on.
 * Delayed calls form a chain: Start queues RedOn, RedOn queues BlueOn and BlueOn queues
 * EndTournament, so with the header's delays they come about 0.2, 2.2 and 4.7 s after Start.
 * PlayerPrefs carries the state from one match to the next: Awake reads the totals and match count
 * that EndTournament stored last time. After the third match no scene is loaded; Crown picks the
 * winners and queues the buttons.
 */
#include "tournament/tournament_script_vs.h"

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
// The two figures of each team, in seat order.
constexpr int kFigures[2][2] = {{0, 3}, {1, 2}};
}  // namespace

TournamentScriptVS::TournamentScriptVS() {
    // Invoke refers to operations by these strings, so a name changed here must change in the
    // Invoke calls too.
    Operation("RedOn", &TournamentScriptVS::RedOn);
    Operation("BlueOn", &TournamentScriptVS::BlueOn);
    Operation("EndTournament", &TournamentScriptVS::EndTournament);
    Operation("GetButtons", &TournamentScriptVS::GetButtons);
    Operation("MainMenuButton", &TournamentScriptVS::MainMenuButton);
}

void TournamentScriptVS::Awake() {
    for (int team = 0; team < 2; ++team) {
        ColorCount[static_cast<size_t>(team)] = PlayerPrefs::GetInt(PlayerCountKey(team));
        for (int f : kFigures[team])
            if (Text* t = CountText[static_cast<size_t>(f)].get()) t->SetText(std::to_string(ColorCount[static_cast<size_t>(team)]));
    }
    // The store holds the number of matches already scored: a stored 1 means the second match has
    // just ended, giving 2.
    TournamentLevelCount = PlayerPrefs::GetInt(keys::kTournamentLevelCount) + 1;
    Level2name = PlayerPrefs::GetString(keys::kLevelName[2]);
    Level3name = PlayerPrefs::GetString(keys::kLevelName[3]);
    Level4name = PlayerPrefs::GetString(keys::kLevelName[4]);
    Level5name = PlayerPrefs::GetString(keys::kLevelName[5]);
    PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers);
}

void TournamentScriptVS::Start() {
    if (!Source) Source = GetComponent<AudioSource>();
    Invoke("RedOn", kFirstReveal);
}

void TournamentScriptVS::Play(const AudioClip& clip) {
    if (AudioSource* s = Source.get()) s->PlayOneShot(clip);
}

void TournamentScriptVS::TeamOn(int team) {
    // The sign picks the case: above zero scores and dances, zero plays the losing sound and sad
    // animation, and a negative value only lifts the covers.
    const int n = PlayerPrefs::GetInt(NewCountKey(team));  // "RedNewCount" / "BlueNewCount"
    int& total = ColorCount[static_cast<size_t>(team)];
    if (n > 0) {
        Play(CountPlusSound);
        // Added once per team, before the figure loop, so both figures show the same total: 4 with
        // 3 new points gives "+3" and 7 at each.
        total += n;
    } else if (n == 0) {
        Play(LuserSound);
    }
    for (int f : kFigures[team]) {
        const size_t i = static_cast<size_t>(f);
        if (GameObject* cover = BlackLight[i].get()) cover->SetActive(false);
        Animation* a = Anim[i].get();
        if (n > 0) {
            if (GameObject* o = Stars[i].get()) o->SetActive(true);
            if (GameObject* o = PlusObj[i].get()) o->SetActive(true);
            if (Text* t = CountText[i].get()) {
                if (FloatingText) {
                    GameObject& at = t->gameObject();
                    Transform* parent = at.transform().parent();
                    GameObject* popup = Instantiate(FloatingText, at.transform().position(), at.transform().rotation(),
                                                    parent ? &parent->gameObject() : nullptr);
                    if (Text* label = popup->GetComponentInChildren<Text>(true)) {
                        // The popup spawns at the total's transform position; adding the total's
                        // rect offset shifts the label by the same amount as the total's own text.
                        label->rect.x += t->rect.x;
                        label->rect.y += t->rect.y;
                        label->SetText("+" + std::to_string(n));
                    }
                }
                t->SetText(std::to_string(total));
            }
            // Each figure draws its own dance.
            if (a) a->Play("WinDance" + std::to_string(Random::Range(1, 6)));
        } else if (n == 0) {
            if (a) a->Play("SadAnimation" + std::to_string(Random::Range(1, 4)));
        }
    }
}

void TournamentScriptVS::RedOn() {
    TeamOn(0);
    Invoke("BlueOn", kSecondReveal);
}

void TournamentScriptVS::BlueOn() {
    TeamOn(1);
    Invoke("EndTournament", kEnd);
}

void TournamentScriptVS::EndTournament() {
    // Totals must be stored before passOn loads a scene, because the next scoreboard's Awake
    // starts from them.
    PlayerPrefs::SetInt(PlayerCountKey(0), ColorCount[0]);
    PlayerPrefs::SetInt(PlayerCountKey(1), ColorCount[1]);
    // A drawn match writes no team points: the keys must not hand this
    // match's points to the next one a second time.
    PlayerPrefs::DeleteKey(NewCountKey(0));
    PlayerPrefs::DeleteKey(NewCountKey(1));
    auto passOn = [](int count, const std::string& scene) {
        // Stores the match just ended without adding one, since Awake does that.
        PlayerPrefs::SetInt(keys::kTournamentLevelCount, count);
        SceneManager::LoadScene(scene);
    };
    switch (TournamentLevelCount) {
        case 1: passOn(1, Level2name); break;
        case 2: passOn(2, Level3name); break;
        case 3: Crown(); break;
        default: break;
    }
}

// A draw crowns both teams, and so does a tournament where nobody scored.
void TournamentScriptVS::Crown() {
    const int best = *std::max_element(ColorCount.begin(), ColorCount.end());
    Play(WinnerSound);
    for (int team = 0; team < 2; ++team) {
        // Compares with the best total, not a single winner's index, so ties pass: 5 and 3 crown
        // only team 0, 4 and 4 crown both.
        if (ColorCount[static_cast<size_t>(team)] != best) continue;
        for (int f : kFigures[team]) {
            if (Animation* a = Anim[static_cast<size_t>(f)].get()) a->Play("Winner");
            if (GameObject* c = Confetti[static_cast<size_t>(f)].get()) c->SetActive(true);
        }
    }
    Invoke("GetButtons", kButtons);
}

void TournamentScriptVS::GetButtons() {
    if (GameObject* b = ButtonMenu.get()) b->SetActive(true);
}

void TournamentScriptVS::MainMenuButton() {
    Play(ButtonSound);
    SceneManager::LoadScene("menu");
}

}  // namespace jv
