#include "games/box/box_scene.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "games/box/box_game_controller.h"
#include "games/box/boxplayer.h"
#include "games/box/popup_label.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

constexpr float kBoxSize = 2.4f;
constexpr float kBoxerRadius = 0.5f;
// Along each seat's diagonal, in world units: where the boxer stands, where
// its pad lies and how far the pad gives when hit.
constexpr float kBoxerAt[2] = {3.7f, 2.5f};
constexpr float kPadAt[2] = {2.25f, 1.55f};
constexpr float kPadRadius = 0.42f;
constexpr float kPadGive = 0.18f;
constexpr float kPadAreaRadius = 0.3f;

// Red bottom-left, Blue top-right, Green top-left, Yellow bottom-right, as
// the seats' buttons sit.
constexpr float kDiagonal[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

Vector3 OnDiagonal(int seat, const float (&at)[2], float scale = 1) {
    return {kDiagonal[seat][0] * at[0] * scale, kDiagonal[seat][1] * at[1] * scale, 0};
}

struct Face {
    const char* label;
    std::uint32_t fill;
    std::uint32_t ink;
};
// Each face its own colour, so a glance tells them apart before the number;
// dark enough under white ink to read at 4.5:1.
constexpr Face kFaces[5] = {{"+1", 0x2E7D32, 0xFFFFFF},
                            {"+2", 0x1565C0, 0xFFFFFF},
                            {"+3", 0x7B1FA2, 0xFFFFFF},
                            {"+5", 0xFFC107, 0x4E342E},
                            {"-5", 0x212121, 0xFF5252}};

// The take rises from the box's top edge, clear of the face.
void Popup(GameObject& o) {
    PopupLabel::Build(o, 110, 1.0f, 0.95f, 0.4f);
    o.GetComponent<PopupLabel>()->Offset = {0, kBoxSize / 2 * PopupLabel::kPixelsPerUnit + 60};
}

void BuildBox(BoxGameController& c, GameObject& canvas) {
    GameObject* box = CreateObject("MisteryBox");
    auto* crate = AddRectLook(*box, {kBoxSize, kBoxSize}, Color::Hex(0xA1887F), 0);
    crate->art = ShapeRenderer::Art::Crate;
    crate->cornerRadius = 0.12f;
    crate->outlineColor = Color::Hex(0x4E342E);
    crate->outlineWidth = 0.1f;
    c.Anim = box->AddComponent<Animation>();

    for (int k = 0; k < 4; ++k) {
        GameObject* light = CreateObject(std::string("BoxLight") + SeatColorName(k));
        light->traced = true;
        light->transform().SetPosition(OnDiagonal(k, {0.25f, 0.25f}));
        AddRectLook(*light, {kBoxSize + 0.7f, kBoxSize + 0.7f}, SeatColor(k).WithAlpha(0.8f), -1)->cornerRadius = 0.3f;
        light->SetActive(false);
        c.BoxLight[static_cast<size_t>(k)] = light;
    }

    // The faces sit on the box's front, drawn as widgets so the number reads
    // at any window size. The closed lid lies under them: a question mark
    // until the first flip, hidden by every face after it.
    GameObject* closed = CreateObject("BoxClosed", &canvas);
    auto* lid = closed->AddComponent<Image>();
    lid->shape = Image::Shape::RoundRect;
    lid->rect = {0, 0, 190, 190};
    lid->color = Color::Hex(0x6D4C41);
    AddLabel(*closed, "Text", "?", {0, 0, 190, 150}, 130, Color::Hex(0xFFE082));
    for (int i = 0; i < 5; ++i) {
        GameObject* face = CreateObject("Img" + std::to_string(i), &canvas);
        auto* img = face->AddComponent<Image>();
        img->shape = Image::Shape::RoundRect;
        img->rect = {0, 0, 190, 190};
        img->color = Color::Hex(kFaces[i].fill);
        const bool bomb = i == 4;
        AddLabel(*face, "Text", kFaces[i].label, {0, bomb ? -18.0f : 0.0f, 190, 140}, 120, Color::Hex(kFaces[i].ink));
        if (bomb) AddLabel(*face, "Fuse", "炸弹", {0, 60, 190, 50}, 44, Color::Hex(0xFFAB40));
        face->SetActive(false);
        c.Img[static_cast<size_t>(i)] = face;
    }
}

Boxplayer* BuildBoxer(int seat, BoxGameController& c, GameObject& canvas) {
    const std::string colour = SeatColorName(seat);
    GameObject* boxer = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    boxer->tag = "Player";
    Vector3 rest = OnDiagonal(seat, kBoxerAt);
    boxer->transform().SetPosition(rest);
    Vector3 toBox = rest * -1.0f;
    boxer->transform().SetAngle2D(std::atan2(toBox.y, toBox.x) * kRad2Deg - 90.0f);
    // Dynamic, or the pads' areas would never hear it: Box2D pairs a
    // static area only with dynamic bodies. Nothing solid is near.
    auto* rb = boxer->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    boxer->AddComponent<CircleCollider2D>()->radius = kBoxerRadius;
    boxer->AddComponent<Animation>();
    boxer->AddComponent<AudioSource>();
    auto* look = AddCircleLook(*boxer, kBoxerRadius, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->seat = seat;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);
    // Gloves, out in front.
    for (int side : {-1, 1}) {
        GameObject* glove = CreateObject(std::string("Glove") + (side < 0 ? "Left" : "Right"), boxer);
        glove->transform().SetLocalPosition({side * 0.32f, 0.42f, 0});
        AddCircleLook(*glove, 0.2f, Color::Hex(0xE53935), 11)->outlineColor = Color::Hex(0x7F0000);
    }
    GameObject* dizzy = CreateObject("Dizzy" + colour, boxer);
    dizzy->traced = true;
    dizzy->transform().SetLocalPosition({0, 0, 0});
    auto* ring = dizzy->AddComponent<ShapeRenderer>();
    ring->shape = ShapeRenderer::Shape::Circle;
    ring->radius = kBoxerRadius + 0.18f;
    ring->filled = false;
    ring->lineWidth = 0.12f;
    ring->color = Color::Hex(0xFFEB3B);
    ring->sortingOrder = 12;
    for (int i = 0; i < 3; ++i) {
        GameObject* star = CreateObject("Star" + std::to_string(i), dizzy);
        float a = static_cast<float>(i) * 120.0f * kDeg2Rad;
        star->transform().SetLocalPosition({std::cos(a) * 0.68f, std::sin(a) * 0.68f, 0});
        AddCircleLook(*star, 0.12f, Color::Hex(0xFFF176), 13);
    }
    dizzy->SetActive(false);

    GameObject* pad = CreateObject("ButtonObject" + colour);
    Vector3 padAt = OnDiagonal(seat, kPadAt);
    pad->transform().SetPosition(padAt);
    auto* padLook = AddCircleLook(*pad, kPadRadius, SeatColor(seat).Scaled(0.75f), 2);
    padLook->outlineColor = Color::Hex(0xECEFF1);
    padLook->outlineWidth = 0.08f;
    padLook->seat = seat;
    // The area stays put while the pad gives under the punch.
    GameObject* area = CreateObject("ButtonArea" + colour);
    area->tag = "Button";
    area->transform().SetPosition(padAt);
    auto* trigger = area->AddComponent<CircleCollider2D>();
    trigger->radius = kPadAreaRadius;
    trigger->isTrigger = true;
    area->AddComponent<ShapeRenderer>()->SetEnabled(false);

    auto* b = boxer->AddComponent<Boxplayer>();
    b->Dizzy = dizzy;
    b->KickSound1 = {"punch_swing1"};
    b->KickSound2 = {"punch_swing2"};
    b->ButtonSound1 = {"pad_hit1"};
    b->ButtonSound2 = {"pad_hit2"};
    b->HurtSound = {"dizzy_fall"};
    b->ButtonObject = pad;
    b->PadRestPoint = padAt;
    b->PadPressedPoint = padAt + (toBox.normalized() * kPadGive);
    b->MyCount = seat;
    b->RestPoint = rest;
    // The punch carries the boxer's edge just over the pad's centre.
    b->PunchPoint = padAt - toBox.normalized() * (kBoxerRadius - 0.1f);

    Text* score = AddSeatLabel(canvas, "ColorText" + colour, "0",
                               {rest.x * PopupLabel::kPixelsPerUnit + kDiagonal[seat][0] * 190,
                                rest.y * PopupLabel::kPixelsPerUnit, 220, 120},
                               100, seat);
    c.ColorText[static_cast<size_t>(seat)] = score;
    c.Player[static_cast<size_t>(seat)] = boxer;
    c.Joystick.push_back(BuildSeatButton(canvas, seat, *boxer, "PressButton", ""));
    return b;
}

}  // namespace

void BuildBoxGameScene() {
    World::BuildBatch batch(World::Current());
    GameObject* cam = BuildMainCamera(5.4f);
    cam->GetComponent<Camera>()->background = Color::Hex(0x5D4037);
    auto* controller = cam->AddComponent<BoxGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_box");
    controller->CoinSound = {"coin_take"};
    controller->BombSound = {"bomb_take"};
    controller->TimerSound = {"countdown_last"};
    controller->ScorePopup = Popup;

    GameObject* ring = CreateObject("Ring");
    AddRectLook(*ring, {10.5f, 7.6f}, Color::Hex(0x1565C0), -20)->cornerRadius = 0.4f;
    GameObject* mat = CreateObject("Mat");
    AddRectLook(*mat, {9.7f, 6.8f}, Color::Hex(0x90CAF9), -19)->cornerRadius = 0.3f;

    BuildBox(*controller, *canvas);
    for (int k = 0; k < 4; ++k) BuildBoxer(k, *controller, *canvas);

    Text* clock = AddLabel(*canvas, "TimerText", "00 : 40", {0, 470, 320, 100}, 72);
    controller->TimerText.push_back(clock);
}

}  // namespace jv
