/*
 * Builds the splash, front menu and intro scenes in code. Each builder makes the camera and canvas
 * first, hangs the visible parts under the canvas, and puts the controlling component on an object
 * of its own. Buttons name a target object and a message for it, while parts that a controller
 * must reach later are handed over through its fields.
 */
#include "shell/shell_scenes.h"

#include "platform/engine/world.h"
#include "shell/adsplash.h"
#include "shell/front_menu.h"
#include "shell/game_language.h"
#include "shell/intro.h"
#include "shell/intro_language.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "shell/random_image.h"
#include "shell/rotation.h"

namespace jv {

void BuildAdSplashScene() {
    // The first scene makes the persistent options and ad singletons.
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();
    // Rects read as centre x and y, then width and height, on a 1920 by 1080 canvas. The quit
    // button at {-760, -430, 280, 130} in the next scene thus spans x from -900 to -620.
    AddPanel(*canvas, "Background", {0, 0, 1920, 1080}, Color::Hex(0x1A237E));
    AddLabel(*canvas, "Logo", "Jollyvale", {0, 60, 1400, 220}, 160, Color::Hex(0xFFD54F));
    AddPartyLabel(*canvas, "Slogan", "欢乐派对", "Party time", {0, -120, 1000, 120}, 72);
    CreateObject("ADSPLASH")->AddComponent<ADSPLASH>();
}

void BuildMainMenuScene() {
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();
    AddPanel(*canvas, "Background", {0, 0, 1920, 1080}, Color::Hex(0x263238));
    AddPartyLabel(*canvas, "Title", "战场", "Battleground", {0, 360, 1200, 180}, 130, Color::Hex(0xFFB300));

    // Made before the buttons, because each of them takes this object as its target.
    GameObject* menu = CreateObject("FrontMenu");
    auto* front = menu->AddComponent<FrontMenu>();
    // Hidden until the host's interface type allows them.
    Button* more = AddPartyButton(*canvas, "MoreGameButton", "更多游戏", "More games", {660, -380, 420, 150}, *menu,
                                  "MoreGame");
    more->gameObject().SetActive(false);
    front->MoreGameButton = &more->gameObject();
    Button* more2 = AddPartyButton(*canvas, "MoreGameButton2", "派对游戏", "Party games", {0, -160, 520, 170},
                                   *menu, "MoreGame");
    more2->gameObject().SetActive(false);
    front->MoreGameButton2 = &more2->gameObject();

    Button* quit = AddPartyButton(*canvas, "QuitButton", "退出", "Quit", {-760, -430, 280, 130}, *menu, "AskQuit");
    quit->isBackButton = true;
    front->QuitButton = &quit->gameObject();
    // A full-screen shade that swallows touches, the question on a card.
    GameObject* shade = CreateObject("QuitPanel", canvas);
    auto* dim = shade->AddComponent<Image>();
    dim->rect = {0, 0, 1920, 1080};
    dim->color = Color(0, 0, 0, 0.7f);
    // The button takes the shade's full rect and is given no action. With a smaller rect, touches
    // outside it could reach the menu buttons underneath.
    shade->AddComponent<Button>()->rect = dim->rect;
    AddPanel(*shade, "QuitCard", {0, 0, 1000, 560}, Color::Hex(0x37474F));
    AddPartyLabel(*shade, "QuitQuestion", "确定要退出游戏吗？", "Quit the game?", {0, 130, 900, 120}, 72);
    AddPartyButton(*shade, "ConfirmQuit", "退出", "Quit", {-220, -110, 360, 140}, *menu, "ConfirmQuit");
    AddPartyButton(*shade, "CancelQuit", "取消", "Cancel", {220, -110, 360, 140}, *menu, "CancelQuit")->isBackButton =
        true;
    // Switching off the parent hides the shade, card, question and both answers as one.
    shade->SetActive(false);
    front->QuitPanel = shade;
}

void BuildIntroScene() {
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();

    // Two backdrops, one picked at random each visit.
    GameObject* backdrops = CreateObject("Backdrops", canvas);
    auto* pick = backdrops->AddComponent<RandomImage>();
    GameObject* first = AddPanel(*backdrops, "BackdropSunset", {0, 0, 1920, 1080}, Color::Hex(0xFF7043), false);
    GameObject* second = AddPanel(*backdrops, "BackdropNight", {0, 0, 1920, 1080}, Color::Hex(0x3949AB), false);
    // Both backdrops fill the same area, so they are alternatives. A third would have to join this
    // list as well as be created.
    pick->Image_ = {first, second};

    GameObject* intro = CreateObject("Intro");
    auto* lang = intro->AddComponent<IntroLanguage>();
    // IntroLanguage writes these two itself: they carry no translations.
    lang->LogoText = AddLabel(*canvas, "LogoText", "", {0, 140, 1400, 240}, 170, Color::Hex(0xFFF59D));
    lang->LoadingText = AddLabel(*canvas, "LoadingText", "", {0, -220, 900, 110}, 64);

    Image* spinner = AddIcon(*canvas, "Spinner", "settings", {0, -360, 120, 120});
    // Minus 270 degrees a second about z is three quarters of a turn clockwise, or 4.5 degrees a
    // frame at 60 frames a second.
    spinner->gameObject().AddComponent<Rotation>()->Axis = {0, 0, -270};

    // Per-locale loading texts; the language fixed above switches none on.
    auto* locale = intro->AddComponent<GameLanguage>();
    // The order must match GameLanguage::langArray, since one index picks the object's name
    // suffix, its text and its slot in LoadingText. Adding a language means changing the loop's
    // count of 3 too.
    static const char* kLoading[] = {"Загрузка...", "Loading...", "载入中......"};
    for (int i = 0; i < 3; ++i) {
        Text* t = AddLabel(*canvas, std::string("LocaleLoading") + GameLanguage::langArray[i], kLoading[i],
                           {0, -460, 900, 80}, 44);
        // This disables the text component and not its object, so showing the label later means
        // enabling the component.
        t->SetEnabled(false);
        locale->LoadingText[static_cast<size_t>(i)] = t;
    }
    intro->AddComponent<Intro>();
}

}  // namespace jv
