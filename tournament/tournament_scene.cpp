#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "tournament/tournament_scenes.h"
#include "tournament/tournament_script.h"
#include "tournament/tournament_script_vs.h"

namespace jv {

namespace {

constexpr float kPopupLife = 1.5f;

// Lifts the popup's text off the total it was spawned on and fades it, so
// the "+3" and the new total never sit on top of each other for long.
class RiseAndFade : public Component {
public:
    void Update() override {
        elapsed_ += Time::deltaTime();
        if (Text* t = gameObject().GetComponentInChildren<Text>(true)) {
            t->rect.y += kRiseSpeed * Time::deltaTime();
            t->color.a = std::max(0.0f, 1.0f - elapsed_ / kPopupLife);
        }
    }

private:
    static constexpr float kRiseSpeed = 50.0f;  // reference pixels per second
    float elapsed_ = 0;
};

// The "+3" that rises from a seat's total when it scores.
void FloatingTextTemplate(GameObject& root) {
    root.AddComponent<DestroyByTime>()->LifeTime = kPopupLife;
    root.AddComponent<RiseAndFade>();
    GameObject* label = CreateObject("FloatingTextLabel", &root);
    auto* t = label->AddComponent<Text>();
    t->rect = {0, 120, 240, 80};  // just above the total it is spawned on
    t->fontSize = 80;
    t->color = Color::Hex(0xFFD54F);
}

// The figures have no skeleton to animate: the clip the scoreboard plays is
// shown as motion of the figure's picture (a hop for a dance, a slump for a
// sulk, a slow pulse for the winner).
class FigureMotion : public Component {
public:
    void Awake() override {
        if (Image* img = GetComponent<Image>()) {
            base_ = img->rect;
            colour_ = img->color;
        }
    }
    void Update() override {
        Image* img = GetComponent<Image>();
        Animation* anim = GetComponent<Animation>();
        if (!img || !anim) return;
        t_ += Time::deltaTime();
        const std::string& clip = anim->currentClip();
        UIRect r = base_;
        Color c = colour_;
        if (clip == "Winner") {
            const float k = 1.0f + 0.08f * std::sin(t_ * 4.0f);
            r.w *= k;
            r.h *= k;
        } else if (clip.rfind("WinDance", 0) == 0) {
            r.y += 36.0f * std::fabs(std::sin(t_ * 7.0f));
        } else if (clip.rfind("SadAnimation", 0) == 0) {
            r.y -= 24.0f;
            r.h *= 0.92f;
            c = colour_.Scaled(0.7f);
        }
        img->rect = r;
        img->color = c;
    }

private:
    UIRect base_;
    Color colour_;
    float t_ = 0;
};

// Seat colours lightened so the names read on their dark columns.
Color NameColour(int seat) {
    const Color c = SeatColor(seat);
    return {0.45f * c.r + 0.55f, 0.45f * c.g + 0.55f, 0.45f * c.b + 0.55f, 1};
}


// How one seat's column of a scoreboard is headed: where it stands, whose
// colour tints it, and the name over it.
struct ColumnHead {
    float x;
    int tint;  // seat whose colour the column and its name take
    std::string chinese, english;
};

// Both scoreboards: a title, the script with its sounds, and per seat a
// column, top to bottom: name, figure (with the stars behind it and the
// trophy as a badge on its shoulder), total; then the way back.
template <class Script>
void BuildScoreboard(const std::string& scriptName, const char* chinese, const char* english, ColumnHead (*head)(int seat)) {
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();
    AddPanel(*canvas, "Background", {0, 0, 1920, 1080}, Color::Hex(0x283593));
    AddPartyLabel(*canvas, "Title", chinese, english, {0, 440, 1200, 120}, 84);

    GameObject* board = CreateObject(scriptName);
    board->AddComponent<AudioSource>();
    auto* s = board->AddComponent<Script>();
    s->FloatingText = FloatingTextTemplate;
    s->CountPlusSound = {"count_plus"};
    s->LuserSound = {"loser"};
    s->WinnerSound = {"winner"};
    s->ButtonSound = {"click"};

    for (int k = 0; k < 4; ++k) {
        const std::string colour = SeatColorName(k);
        const ColumnHead h = head(k);
        GameObject* column = AddPanel(*canvas, "Seat" + colour, {h.x, 10, 380, 720}, SeatColor(h.tint).Scaled(0.45f));
        AddPartyLabel(*column, "Name" + colour, h.chinese, h.english, {0, 290, 340, 90}, 60, NameColour(h.tint));

        // Behind the figure: its points show around it as a burst.
        Image* stars = AddIcon(*column, "Stars" + colour, "stars", {0, 60, 360, 360}, Color::Hex(0xFFEE58));
        stars->shape = Image::Shape::Star;
        stars->gameObject().SetActive(false);
        s->Stars[k] = &stars->gameObject();

        GameObject* figure = CreateObject("Figure" + colour, column);
        auto* body = figure->AddComponent<Image>();
        body->shape = Image::Shape::Marker;
        body->seat = k;
        body->color = SeatColor(k);
        body->rect = {0, 60, 240, 240};
        s->Anim[k] = figure->AddComponent<Animation>();
        figure->AddComponent<FigureMotion>();

        Image* plus = AddIcon(*column, "Plus" + colour, "plus", {-120, -220, 90, 90}, Color::Hex(0xFFD54F));
        plus->gameObject().SetActive(false);
        s->PlusObj[k] = &plus->gameObject();

        s->CountText[k] = AddLabel(*column, "CountText" + colour, "0", {0, -220, 300, 140}, 110);

        Image* confetti = AddIcon(*column, "Confetti" + colour, "trophy", {122, 182, 140, 140}, Color::Hex(0xFFC107));
        confetti->gameObject().SetActive(false);
        s->Confetti[k] = &confetti->gameObject();

        // Last, so it dims everything of its seat until the seat's turn.
        GameObject* cover = AddPanel(*column, "BlackLight" + colour, {0, 0, 380, 720}, Color(0, 0, 0, 0.65f));
        s->BlackLight[k] = cover;
    }

    GameObject* menuButton = AddPanel(*canvas, "ButtonMenu", {0, -460, 520, 140}, Color(0, 0, 0, 0));
    AddPartyButton(*menuButton, "MainMenuButton", "返回菜单", "Back to menu", {0, 0, 480, 130}, *board,
                   "MainMenuButton")
        ->isBackButton = true;
    menuButton->SetActive(false);
    s->ButtonMenu = menuButton;
}

}  // namespace

void BuildTournamentScene() {
    BuildScoreboard<TournamentScript>("TournamentScript", "锦标赛积分", "Tournament scores", [](int k) {
        return ColumnHead{-630.0f + 420.0f * static_cast<float>(k), k, SeatNameChinese(k), SeatColorName(k)};
    });
}

// The two-team scoreboard: the four seats' figures in seat order, each
// under its team's colour and name, the team's total under both of its
// figures. Team Red on the left (Red, Yellow), team Blue on the right (Blue,
// Green).
void BuildTournamentSceneVS() {
    BuildScoreboard<TournamentScriptVS>("TournamentScriptVS", "二对二积分", "Team scores", [](int k) {
        constexpr int kTeamOfSeat[4] = {0, 1, 1, 0};
        constexpr float kColumnX[4] = {-630, 210, 630, -210};
        const int team = kTeamOfSeat[k];
        return ColumnHead{kColumnX[k], team, team == 0 ? "红队" : "蓝队", team == 0 ? "Team Red" : "Team Blue"};
    });
}

}  // namespace jv
