#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "tournament/tournament_scenes.h"
#include "tournament/tournament_script.h"

namespace jv {

namespace {
// The "+3" that rises from a seat's total when it scores.
void FloatingTextTemplate(GameObject& root) {
    root.AddComponent<DestroyByTime>()->LifeTime = 1.5f;
    GameObject* label = CreateObject("FloatingTextLabel", &root);
    auto* t = label->AddComponent<Text>();
    t->rect = {0, 0, 240, 120};
    t->fontSize = 96;
    t->color = Color::Hex(0xFFD54F);
}
}  // namespace

void BuildTournamentScene() {
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();
    AddPanel(*canvas, "Background", {0, 0, 1920, 1080}, Color::Hex(0x283593));
    AddPartyLabel(*canvas, "Title", "锦标赛积分", "Tournament scores", {0, 440, 1200, 120}, 84);

    GameObject* board = CreateObject("TournamentScript");
    board->AddComponent<AudioSource>();
    auto* s = board->AddComponent<TournamentScript>();
    s->FloatingText = FloatingTextTemplate;
    s->CountPlusSound = {"count_plus"};
    s->LuserSound = {"loser"};
    s->WinnerSound = {"winner"};
    s->ButtonSound = {"click"};

    for (int k = 0; k < 4; ++k) {
        const std::string colour = SeatColorName(k);
        const float x = -630.0f + 420.0f * static_cast<float>(k);
        GameObject* column = AddPanel(*canvas, "Seat" + colour, {x, -20, 380, 760}, SeatColor(k).Scaled(0.45f));

        GameObject* figure = CreateObject("Figure" + colour, column);
        auto* body = figure->AddComponent<Image>();
        body->shape = Image::Shape::Marker;
        body->seat = k;
        body->color = SeatColor(k);
        body->rect = {0, 60, 260, 260};
        s->Anim[k] = figure->AddComponent<Animation>();

        AddPartyLabel(*column, "Name" + colour, SeatNameChinese(k), colour, {0, 300, 340, 90}, 60, SeatColor(k));

        Image* stars = AddIcon(*column, "Stars" + colour, "stars", {0, 230, 320, 120}, Color::Hex(0xFFEE58));
        stars->shape = Image::Shape::Star;
        stars->gameObject().SetActive(false);
        s->Stars[k] = &stars->gameObject();

        Image* plus = AddIcon(*column, "Plus" + colour, "plus", {-120, -200, 90, 90}, Color::Hex(0xFFD54F));
        plus->gameObject().SetActive(false);
        s->PlusObj[k] = &plus->gameObject();

        s->CountText[k] = AddLabel(*column, "CountText" + colour, "0", {0, -200, 300, 140}, 110);

        Image* confetti = AddIcon(*column, "Confetti" + colour, "trophy", {0, 60, 380, 520});
        confetti->gameObject().SetActive(false);
        s->Confetti[k] = &confetti->gameObject();

        // Last, so it dims everything of its seat until the seat's turn.
        GameObject* cover = AddPanel(*column, "BlackLight" + colour, {0, 0, 380, 760}, Color(0, 0, 0, 0.65f));
        s->BlackLight[k] = cover;
    }

    GameObject* menuButton = AddPanel(*canvas, "ButtonMenu", {0, -460, 520, 140}, Color(0, 0, 0, 0));
    AddPartyButton(*menuButton, "MainMenuButton", "返回菜单", "Back to menu", {0, 0, 480, 130}, *board,
                   "MainMenuButton")
        ->isBackButton = true;
    menuButton->SetActive(false);
    s->ButtonMenu = menuButton;
}

}  // namespace jv
