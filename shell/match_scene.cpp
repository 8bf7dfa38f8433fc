/*
 * Builds the shared furniture of a match scene and wires it into the MatchController: camera,
 * canvas, labels, buttons, pause and end panels, win banners, music, corner controls and the
 * explosion look. BuildMatchUi does most of the wiring and stores what it makes in the
 * controller's fields; end panels, banners and the countdown are built inactive, to be shown
 * later. Buttons reach their target by operation name, and some objects are found again by name,
 * so names must stay as they are. Small components then run each frame to swap a control for its
 * key hint and to keep the countdown labels beside the pieces.
 */
#include "shell/match_scene.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "platform/engine/game_object.h"
#include "shell/ads_control.h"
#include "shell/contrast.h"
#include "shell/options_intro.h"
#include "shell/how_to_play.h"
#include "shell/juice.h"
#include "shell/pause_menu.h"
#include "shell/seats.h"

namespace jv {

namespace {
// The countdown counts 3, 2, 1 in the 0.7 s before the start, says go, and
// clears itself so it does not sit over the match.
class CountdownAnimation : public Component {
public:
    // Restarts the count from zero on every activation. BuildMatchUi leaves the object inactive,
    // so the count begins when something turns it on and not when the scene is built.
    void OnEnable() override {
        elapsed_ = 0;
        Show();
    }
    void Update() override {
        elapsed_ += Time::deltaTime();
        Show();
    }

private:
    void Show() {
        // The first bound above the elapsed time wins, so the bounds must stay in rising order. At
        // 0.5 s the tests for 0.23 and 0.47 fail and 0.7 passes, giving "1"; from 0.7 to 1.5 s it
        // says go.
        const char* text = elapsed_ < 0.23f ? "3" : elapsed_ < 0.47f ? "2" : elapsed_ < 0.7f ? "1" : elapsed_ < 1.5f ? "开始！" : "";
        // SetText runs only when the wording changes, not on every frame.
        if (auto* t = GetComponent<Text>(); t && t->text() != text) t->SetText(text);
    }
    float elapsed_ = 0;
};

// These strings are only what the hints print; changing one rebinds no key. The mask keeps the
// index within the four entries, so seat 4 would read entry 0. The pointer is to a static literal
// and needs no freeing.
const char* SeatKeys(int seat, bool stick) {
    static const char* kStick[] = {"W A S D", "方向键", "I J K L", "小键盘 8 4 5 6"};
    static const char* kButton[] = {"空格", "右 Ctrl", "H", "小键盘 0"};
    return stick ? kStick[seat & 3] : kButton[seat & 3];
}

// A seat's on-screen control is drawn while the seat plays by touch (or has
// not played yet); once its keys or a pad are used a small key hint stands
// in for it, so the control covers nothing. The control itself stays live:
// its axes and its corner still answer.
class SeatControlLook : public Component {
public:
    // AddControlLook fills in these three fields when the control is built.
    int seat = 0;
    Ref<Image> look;
    Ref<GameObject> hint;
    void Update() override {
        // With no input system the device counts as None, which falls on the touch side below, so
        // the control is drawn.
        InputSystem* input = World::Current().FindSystem<InputSystem>();
        const SeatDevice d = input ? input->LastDevice(seat) : SeatDevice::None;
        const bool touch = d != SeatDevice::Keys && d != SeatDevice::Pad;
        // Only the Image is switched off. Deactivating the whole object would also stop its
        // SeatButton or SeatStick, and the hint, which is a child of it.
        if (Image* i = look.get(); i && i->enabled() != touch) i->SetEnabled(touch);
        // The hint must be the opposite of `touch`, so an enabled state equal to `touch` is the
        // wrong one. With touch true, an enabled hint widget matches and is turned off; one
        // already off is left alone.
        if (GameObject* h = hint.get())
            for (auto& c : h->components())  // every frame: no list of its own
                if (Widget* w = ComponentAs<Widget>(c.get()); w && w->enabled() == touch) w->SetEnabled(!touch);
    }
};

// Where a world point is in the widgets' reference pixels (centre origin),
// for labels that stand beside a piece.
Vector2 WorldToReference(Vector3 world) {
    // Without an orthographic main camera there is no single scale from units to pixels, so the
    // result is a default vector.
    Camera* cam = Camera::main();
    if (!cam || !cam->orthographic) return {};
    const float aspect = CameraManager::ScreenAspect();
    // Screens of 16:9 or wider keep a reference height of 1080; narrower ones keep the width of
    // 1920 and grow in height, so 4:3 gives 1440. At 16:9 with an orthographic size of 5.4, k is
    // 1080 / 10.8 = 100, and a piece 3 units right of the camera lands at x = 300.
    const float refHeight = aspect >= 16.0f / 9.0f ? 1080.0f : 1920.0f / aspect;
    const float k = refHeight / (2.0f * cam->orthographicSize);
    Vector3 c = cam->transform().position();
    return {(world.x - c.x) * k, (world.y - c.y) * k};
}

// During the countdown every human seat's keys stand beside its piece, and
// the game's one-line how-to-play stands under the countdown.
class CountdownSeatHints : public Component {
public:
    Ref<MatchController> match;
    // Stays empty when the scene has no how-to-play line; Update then skips it.
    Ref<GameObject> howTo;
    // Reads the player counts, Player and Joystick once, so the controller must have them filled
    // by now. A seat that becomes occupied later gets no label.
    void Start() override {
        MatchController* m = match.get();
        if (!m) return;
        for (int k = 0; k < 4; ++k) {
            // Bots and empty seats are passed over. Their slot in labels_ stays empty, which
            // Update and Place both check for.
            if (SeatRoleFor(m->PlayerNumers, m->NeedBot, k) != SeatRole::Human || !m->Player[static_cast<size_t>(k)])
                continue;
            // Joystick is a vector that may hold fewer than four entries, unlike Player, so its
            // length is tested first.
            GameObject* control =
                static_cast<size_t>(k) < m->Joystick.size() ? m->Joystick[static_cast<size_t>(k)].get() : nullptr;
            // The control's component decides which keys are named: a SeatStick means direction
            // keys, and a button or no control at all means the single action key.
            const bool stick = control && control->GetComponent<SeatStick>();
            std::string text = std::to_string(k + 1) + "  " + SeatKeys(k, stick) + " / 手柄 / 触摸";
            Text* t = AddSeatLabel(gameObject(), std::string("SeatKeys") + SeatColorName(k), text, {0, 0, 440, 60}, 30, k);
            labels_[static_cast<size_t>(k)] = t;
        }
        // The labels were created at the centre; placing them here puts them beside their pieces
        // without waiting for the first Update.
        Place();
    }
    void Update() override {
        elapsed_ += Time::deltaTime();
        const bool show = elapsed_ < kShowSeconds;
        if (GameObject* h = howTo.get()) ShowWidgets(*h, show);
        // The labels are kept after the time is up, only disabled, and elapsed_ never goes back to
        // zero, so they do not return during this match.
        for (auto& l : labels_)
            if (Text* t = l.get()) ShowWidgets(t->gameObject(), show);
        if (show) Place();
    }

private:
    static constexpr float kShowSeconds = 2.6f;  // the countdown and a moment of play
    // Every frame of the match: walks the components in place, no list.
    static void ShowWidgets(GameObject& o, bool show) {
        // Covers the plate as well as the text, since both are widgets on the same object, and
        // touches only those in the wrong state.
        for (auto& c : o.components())
            if (Widget* w = ComponentAs<Widget>(c.get()); w && w->enabled() != show) w->SetEnabled(show);
    }
    void Place() {
        MatchController* m = match.get();
        if (!m) return;
        for (size_t k = 0; k < 4; ++k) {
            Text* t = labels_[k].get();
            GameObject* piece = m->Player[k].get();
            // A label whose piece is gone keeps its last position.
            if (!t || !piece) continue;
            Vector2 at = WorldToReference(piece->transform().position());
            // A piece at y = 350 gets its label at 270, one at y = 100 gets it at 180.
            at.y += at.y > 300 ? -80 : 80;  // beside the piece, towards the middle near the top edge
            for (auto& c : t->gameObject().components())
                if (Widget* w = ComponentAs<Widget>(c.get())) {
                    // Plate and text each have their own rect and must move together. The limits
                    // keep the 440 x 60 label on a 1920 x 1080 reference screen: at x = 660 its
                    // edge is at 880 of 960, at y = 500 it is at 530 of 540.
                    w->rect.x = Clamp(at.x, -660, 660);
                    w->rect.y = Clamp(at.y, -500, 500);
                }
        }
    }
    std::array<Ref<Text>, 4> labels_;
    float elapsed_ = 0;
};
}  // namespace

const char* SeatNameChinese(int seat) {
    static const char* kNames[] = {"红方", "蓝方", "绿方", "黄方"};
    return kNames[seat & 3];
}

GameObject* BuildMainCamera(float orthographicSize, bool threeD) {
    OptionsIntro::Ensure();
    AdsControl::Ensure();
    GameObject* cam = CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = !threeD;
    camera->orthographicSize = orthographicSize;
    cam->transform().SetPosition({0, 0, -10});
    // Only flat scenes get the CameraManager, so FitWholeField leaves a 3D camera unchanged.
    if (!threeD) cam->AddComponent<CameraManager>();
    if (!threeD) cam->AddComponent<CameraShake>();
    cam->AddComponent<ShowAds>();
    cam->AddComponent<SceneFade>();
    return cam;
}

// Call it after BuildMainCamera, which adds the manager. Dividing by the scale widens the view:
// 0.8 turns 1920 into 2400. The scale must not be zero. The camera's size is set here as well, so
// it agrees with the manager's new resolution straight away.
void FitWholeField(GameObject& camera, float scale) {
    if (auto* manager = camera.GetComponent<CameraManager>()) {
        manager->horizontalResolution = 1920.0f / scale;
        if (auto* c = camera.GetComponent<Camera>())
            c->orthographicSize = CameraManager::OrthographicSizeFor(manager->horizontalResolution,
                                                                     CameraManager::ScreenAspect());
    }
}

GameObject* BuildCanvas() {
    GameObject* canvas = CreateObject("Canvas");
    return canvas;
}

Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, UIRect rect, int fontSize,
               Color color) {
    GameObject* o = CreateObject(name, &parent);
    auto* t = o->AddComponent<Text>();
    t->rect = rect;
    t->fontSize = fontSize;
    t->color = color;
    t->SetText(text);
    return t;
}

// Returns the Text, not the plate. Code that hides or moves the label must handle every widget on
// the object, as CountdownSeatHints does.
Text* AddSeatLabel(GameObject& parent, const std::string& name, const std::string& text, UIRect rect, int fontSize,
                   int seat) {
    // Plate and text on one object: the plate is drawn first and goes
    // wherever the game shows or hides the label.
    GameObject* o = CreateObject(name, &parent);
    auto* img = o->AddComponent<Image>();
    img->shape = Image::Shape::RoundRect;
    img->rect = rect;
    // The ink is picked from this darkened face, not from the seat's bright colour, because the
    // darkened one is what lies behind the text.
    const Color face = SeatColor(seat).Scaled(0.42f);
    img->color = face.WithAlpha(0.94f);
    auto* t = o->AddComponent<Text>();
    t->rect = rect;
    t->fontSize = fontSize;
    t->color = InkFor(face);
    t->SetText(text);
    return t;
}

// `operation` is a name looked up on `target`, so a misspelt one still compiles.
Button* AddButton(GameObject& parent, const std::string& name, const std::string& label, UIRect rect,
                  GameObject& target, const std::string& operation, const std::string& argument) {
    GameObject* o = CreateObject(name, &parent);
    auto* b = o->AddComponent<Button>();
    b->rect = rect;
    b->label = label;
    b->target = &target;
    b->operation = operation;
    b->argument = argument;
    b->color = Color::Hex(0xFFB300);
    // The caption is a child text in dark ink: white on the amber face
    // is unreadable. Callers that recolour the face pick its ink again.
    if (!label.empty()) {
        // The name must end in "Text", because ButtonCaption searches for exactly that. The font
        // follows the height up to a cap: 130 gives 54, while 140 would give 58 and is held at 56.
        AddLabel(*o, name + "Text", label, {0, 0, rect.w - 16, rect.h - 8},
                 static_cast<int>(std::min(56.0f, rect.h * 0.42f)), InkFor(b->color));
    }
    return b;
}

// Matches on the name as well as the type, so another text put under the button is not taken for
// its caption. A button made with an empty label has none and yields nullptr.
Text* ButtonCaption(Button& b) {
    for (Transform* t : b.transform().children())
        if (Text* caption = t->gameObject().GetComponent<Text>(); caption && t->gameObject().name == b.gameObject().name + "Text")
            return caption;
    return nullptr;
}

// Setting b.color directly would leave the caption in the ink chosen for the old face.
void SetButtonFace(Button& b, Color face) {
    b.color = face;
    if (Text* caption = ButtonCaption(b)) caption->color = InkFor(face);
}

namespace {
// The text is a child of the plate here, so activating or deactivating the returned object governs
// both.
GameObject* BannerPlate(GameObject& canvas, const std::string& name, const std::string& text, UIRect rect, Color plate) {
    GameObject* o = CreateObject(name, &canvas);
    auto* img = o->AddComponent<Image>();
    img->shape = Image::Shape::RoundRect;
    img->rect = rect;
    img->color = plate.WithAlpha(0.94f);
    AddLabel(*o, name + "Text", text, {0, 0, rect.w - 40, rect.h - 20}, 140, InkFor(plate));
    return o;
}
}  // namespace

// The PauseMenu goes on the controller's own object because the buttons below call their
// operations there. BuildMatchUi already calls this, so a scene using that must not call it again.
void BuildPauseMenu(MatchController& c, GameObject& canvas) {
    GameObject& owner = c.gameObject();
    auto* pause = owner.AddComponent<PauseMenu>();
    pause->match = &c;

    // Top centre: the four corners are the seats'.
    Button* open = AddButton(canvas, "PauseButton", "II", {0, 496, 110, 76}, owner, "PauseGame");
    // AddButton chose dark ink for an amber face; this dark face needs the ink picked anew.
    SetButtonFace(*open, Color::Hex(0x263238));
    open->isBackButton = true;
    open->anchor = {0, 1};
    pause->PauseButton = &open->gameObject();

    GameObject* panel = CreateObject("PausePanel", &canvas);
    auto* shade = panel->AddComponent<Image>();
    shade->rect = {0, 0, 1920, 1080};
    shade->color = Color(0, 0, 0, 0.78f);
    // The rect is taken from the shade at this moment, so it has to be set first. This button is
    // given no target and no operation.
    panel->AddComponent<Button>()->rect = shade->rect;  // swallows touches meant for the match below
    AddLabel(*panel, "PauseTitle", "暂停", {0, 300, 900, 150}, 120);
    AddButton(*panel, "ResumeGame", "继续", {0, 90, 520, 140}, owner, "ResumeGame")->isBackButton = true;
    AddButton(*panel, "PauseRestart", "重新开始", {0, -80, 520, 140}, owner, "PauseRestart");
    AddButton(*panel, "PauseMainMenu", "主菜单", {0, -250, 520, 140}, owner, "PauseMainMenu");
    panel->SetActive(false);
    pause->PausePanel = panel;
}

// Needs the canvas and a controller already on its object. It fills the controller's panel,
// banner, music and sound fields, so it has to run before the match uses them.
void BuildMatchUi(MatchController& c, GameObject& canvas, const std::string& musicClip) {
    GameObject& owner = c.gameObject();

    GameObject* panel = CreateObject("GameOverPanel", &canvas);
    auto* p = panel->AddComponent<Panel>();
    p->rect = {0, 0, 1920, 1080};
    p->color = Color(0, 0, 0, 0.6f);
    AddLabel(*panel, "GameOverTitle", "游戏结束", {0, 330, 900, 140}, 110);
    panel->SetActive(false);
    c.GameOverPanel = panel;

    GameObject* buttons = CreateObject("GameOverButtons", &canvas);
    auto* bp = buttons->AddComponent<Panel>();
    bp->rect = {0, -300, 900, 180};
    // Fully transparent: this panel only groups the two buttons so that they appear together.
    bp->color = Color(0, 0, 0, 0);
    AddButton(*buttons, "MainMenuButton", "主菜单", {-220, 0, 380, 130}, owner, "MainMenuButton")->isBackButton = true;
    AddButton(*buttons, "RestartButton", "再来一局", {220, 0, 380, 130}, owner, "RestartButton");
    buttons->SetActive(false);
    c.GameOverButtons = buttons;

    BuildPauseMenu(c, canvas);
    // This object stays active; its component times the hints and switches their widgets off by
    // itself.
    GameObject* hints = CreateObject("SeatKeysHints", &canvas);
    auto* countdownHints = hints->AddComponent<CountdownSeatHints>();
    countdownHints->match = &c;
    if (std::string line = HowToPlay(SceneManager::ActiveSceneName()); !line.empty()) {
        GameObject* howTo = CreateObject("HowToPlay", &canvas);
        auto* plate = howTo->AddComponent<Image>();
        plate->shape = Image::Shape::RoundRect;
        // Near the top, under the pause button: the middle is the pieces'.
        plate->rect = {0, 420, 1300, 84};
        plate->anchor = {0, 1};
        plate->color = Color::Hex(0x263238, 0.9f);
        auto* t = howTo->AddComponent<Text>();
        // Plate and text take the same rect and anchor, so the line stays on its plate whatever
        // the screen's shape.
        t->rect = plate->rect;
        t->anchor = plate->anchor;
        t->fontSize = 42;
        t->SetText(line);
        countdownHints->howTo = howTo;
    }

    // Banners sit on plates of their own, so they read on any field.
    GameObject* tie = BannerPlate(canvas, "GameOverTie", "平局！", {0, 80, 900, 220}, Color::Hex(0x263238));
    tie->SetActive(false);
    c.GameOverTie = tie;

    // The text given here is only a start; CountdownAnimation replaces it with the current count.
    Text* countdown = AddLabel(canvas, "TimerAnimation", "3  2  1  开始！", {0, 0, 1200, 260}, 150,
                               Color::Hex(0xFFF176));
    countdown->gameObject().AddComponent<CountdownAnimation>();
    countdown->gameObject().SetActive(false);
    c.TimerAnimation = &countdown->gameObject();

    // Element k must be seat k, since a match result lists its banners as seat indices. For k = 0
    // this makes "WinRed", reading "红方获胜！".
    for (int k = 0; k < 4; ++k) {
        // The seat's colour darkened under white: the colour says the seat
        // and the text stays readable (yellow text on a sunny track did not).
        GameObject* win = BannerPlate(canvas, std::string("Win") + SeatColorName(k),
                                      std::string(SeatNameChinese(k)) + "获胜！", {0, 80, 1100, 240},
                                      SeatColor(k).Scaled(0.42f));
        win->SetActive(false);
        c.WinObject[static_cast<size_t>(k)] = win;
    }

    // Made without the canvas as parent, so hiding any part of the interface leaves the music
    // alone.
    GameObject* music = CreateObject("BGMusic");
    music->traced = true;
    auto* src = music->AddComponent<AudioSource>();
    src->clip = {musicClip};
    src->loop = true;
    src->playOnAwake = true;
    src->volume = 0.35f;
    c.BGMusic = music;

    // A controller object that already carries an AudioSource gets no second one; Source is
    // assigned only when one is added here.
    if (!c.GetComponent<AudioSource>()) c.Source = owner.AddComponent<AudioSource>();
    c.ButtonSound = {"click"};
    c.SoundGo = {"start_signal"};
}

namespace {
// Rects are measured from the screen centre to the control's centre, leaving 40 pixels to each
// edge. A 240 x 240 button gives mx = 960 - 120 - 40 = 800 and my = 540 - 120 - 40 = 380, so Red
// sits at (-800, -380) and Blue at (800, 380).
UIRect CornerRect(int seat, float w, float h) {
    // Red bottom-left, Blue top-right, Green top-left, Yellow bottom-right:
    // players around one phone each get a corner facing them.
    const float mx = 960 - w / 2 - 40, my = 540 - h / 2 - 40;
    switch (seat & 3) {
        case 0: return {-mx, -my, w, h};
        case 1: return {mx, my, w, h};
        case 2: return {-mx, my, w, h};
        default: return {mx, -my, w, h};
    }
}
}  // namespace

static void AddControlLook(GameObject& control, Image& look, int seat, bool stick) {
    auto* l = control.AddComponent<SeatControlLook>();
    l->seat = seat;
    l->look = &look;
    Text* hint = AddSeatLabel(control, std::string("KeyHint") + SeatColorName(seat), SeatKeys(seat, stick),
                              {0, 0, 240, 70}, 36, seat);
    // Starts the hint hidden to match the drawn control; otherwise both would show until the first
    // Update.
    for (Widget* w : hint->gameObject().GetComponents<Widget>()) w->SetEnabled(false);
    l->hint = &hint->gameObject();
}

// The three operation names are called on `target`. The look is attached before the object is made
// inactive, so the hint is already in place when the seat's control is switched on.
GameObject* BuildSeatButton(GameObject& canvas, int seat, GameObject& target, const std::string& pressOp,
                            const std::string& releaseOp, const std::string& clickOp) {
    GameObject* o = CreateObject(std::string("Button") + SeatColorName(seat), &canvas);
    auto* img = o->AddComponent<Image>();
    img->shape = Image::Shape::Marker;
    img->seat = seat;
    img->rect = CornerRect(seat, 240, 240);
    img->color = SeatColor(seat);
    auto* b = o->AddComponent<SeatButton>();
    b->seat = seat;
    b->target = &target;
    b->pressOp = pressOp;
    b->releaseOp = releaseOp;
    b->clickOp = clickOp;
    AddControlLook(*o, *img, seat, false);
    o->SetActive(false);
    return o;
}

GameObject* BuildSeatStick(GameObject& canvas, int seat, const std::string& horizontalAxis,
                           const std::string& verticalAxis) {
    GameObject* o = CreateObject(std::string("Joystick") + SeatColorName(seat), &canvas);
    auto* img = o->AddComponent<Image>();
    img->shape = Image::Shape::Circle;
    img->seat = seat;
    img->rect = CornerRect(seat, 300, 300);
    img->color = SeatColor(seat).WithAlpha(0.5f);
    // CountdownSeatHints recognises a stick by this component, not by the object's name.
    auto* s = o->AddComponent<SeatStick>();
    s->seat = seat;
    s->horizontalAxis = horizontalAxis;
    s->verticalAxis = verticalAxis;
    // `true` makes the hint name the direction keys instead of the action key.
    AddControlLook(*o, *img, seat, true);
    o->SetActive(false);
    return o;
}

// Dresses an object the caller has already created, and renames it. The burst scales with the
// piece: radius 2 spreads it over 3.
void BuildExplosion(GameObject& o, float radius, const std::string& clip) {
    o.name = "Explosion";
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Circle;
    look->radius = radius;
    look->color = Color::Hex(0xFF7043, 0.85f);
    look->outlineColor = Color::Hex(0xFFEB3B);
    look->outlineWidth = 0.12f;
    look->sortingOrder = 30;
    auto* boom = o.AddComponent<AudioSource>();
    boom->clip = {clip};
    boom->playOnAwake = true;
    AddBurst(o, radius * 1.5f, 0.16f);
    // Look, sound and burst hang on this one object, so its one-second lifetime applies to them
    // together.
    o.AddComponent<DestroyByTime>()->LifeTime = 1.0f;
}

}  // namespace jv
