#pragma once

// A small arena and the helpers the tank tests share: play a scene with a
// seat set-up, reach the release, find a seat's tank, hold it still, fire
// a shot as anyone.

#include <gtest/gtest.h>

#include <string>

#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_deathmatch_controller.h"
#include "games/tanks/tank_game_controller.h"
#include "games/tanks/tank_level.h"
#include "games/tanks/tank_scene.h"
#include "games/tanks/tank_script.h"
#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv::test {

// Red bottom-left, Blue top-right, Green top-left, Yellow bottom-right; one
// hazard block; a drop marker on each plane's row.
inline const char* kClassicArena = R"(
[grid]
################
#..............#
#.3..........2.#
#...........o..#
#..o...........#
#......H.......#
#.1..........4.#
################
[planes]
from left 5
from right 4
)";

inline const char* kDeathmatchArena = R"(
[grid]
################
#..............#
#.3c........2b.#
#..............#
#..............#
#......H.......#
#.1d........4a.#
################
)";

class TankFixture : public SceneFixture {
protected:
    TankFixture() {
        Audio::SetBackend(&audio);
        world.RegisterScene("TankTest", [] { BuildTankScene(Arena(false), TankMode::Classic); });
        world.RegisterScene("TankTestDM", [] { BuildTankScene(Arena(true), TankMode::Deathmatch); });
        RegisterMatchExits();
    }
    ~TankFixture() override { Audio::SetBackend(nullptr); }

    static TankLevel Arena(bool deathmatch) {
        std::string error;
        auto level = TankLevel::Parse("test.txt", deathmatch ? kDeathmatchArena : kClassicArena, deathmatch, error);
        EXPECT_TRUE(level) << error;
        return level ? *level : TankLevel{};
    }

    // Loads the scene with the hand-off keys and runs its first frame.
    void Play(const std::string& scene, int players, int needBot = 0, int cups = 0) {
        StoreSeats(players, needBot, cups);
        Load(scene);
        world.Frame();
    }
    MatchController& Match() { return *world.FindObjectOfType<MatchController>(); }
    // Runs frames until the controller lets the tanks go; returns that frame.
    std::int64_t Release() {
        for (int i = 0; i < 200 && !Match().IsStart; ++i) world.Frame();
        EXPECT_TRUE(Match().IsStart);
        return world.frameCount();
    }
    void Frames(int n) { world.Frames(n); }

    // The seat's tank in play (human or bot), or null.
    TankPiece* Tank(int seat) {
        GameObject* o = world.Find(kSeatObjectNames[static_cast<size_t>(seat)]);
        return o ? o->GetComponent<TankPiece>() : nullptr;
    }
    GameObject& TankObject(int seat) { return Tank(seat)->gameObject(); }
    // Stops the turning and puts the tank somewhere, facing `angle`.
    void Place(int seat, Vector2 at, float angle) {
        TankPiece* t = Tank(seat);
        t->Speed = 0;
        t->curSpeed = 0;
        t->transform().SetPosition(at);
        t->transform().SetAngle2D(angle);
    }
    void Send(InputEvent::Kind kind, int seat) {
        InputEvent e;
        e.kind = kind;
        e.seat = seat;
        input().Queue(e);
    }
    void Tap(int seat) {
        Send(InputEvent::Kind::Tap, seat);
        world.Frame();
    }
    // A bullet named after `shooter`, made from a tank's own template.
    GameObject* Shot(const std::string& shooter, Vector2 at, float angle, bool laser = false) {
        TankPiece* any = Tank(0) ? Tank(0) : Tank(1);
        return world.Instantiate(laser ? any->LaserShot : any->BulletShot, at, Quaternion::Z(angle), nullptr, shooter);
    }
    // Live objects of a name (optionally only those with a component).
    template <class T = Component>
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : world.objects())
            if (!o->IsDestroying() && o->name == name && o->GetComponent<T>()) ++n;
        return n;
    }
    int ShownIcons(TankPiece& t) const {
        int n = 0;
        for (auto& icon : t.Bullet) n += icon && icon->activeSelf();
        return n;
    }
    bool Shown(const std::string& object) const {
        for (auto& o : world.objects())
            if (o->name == object) return o->activeSelf();
        return false;
    }

    RecordingAudio audio;
};

}  // namespace jv::test
