#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/race/ai_car_script.h"
#include "games/race/race_car.h"
#include "games/race/race_game_controller.h"
#include "games/race/race_scene.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv::test {

// A race scene with its keys set; the cars are found by seat.
class RaceFixture : public SceneFixture {
protected:
    RaceFixture() {
        world.RegisterScene("RaceMap1", BuildRaceMap1);
        world.RegisterScene("RaceMap2", BuildRaceMap2);
        world.RegisterScene("RaceMap3", BuildRaceMap3);
        world.RegisterScene("RaceMap4", BuildRaceMap4);
        world.RegisterScene("RaceMap5", BuildRaceMap5);
        world.RegisterScene("RaceMap6", BuildRaceMap6);
        RegisterMatchExits();
        Audio::SetBackend(&audio);
    }
    ~RaceFixture() override { Audio::SetBackend(nullptr); }

    // Loads the race and runs its first frame (seats taken).
    void Play(int players, int needBot, int cups = 0, int gameMode = 0, int map = 1) {
        StoreSeats(players, needBot, cups);
        PlayerPrefs::SetInt("GameMode", gameMode);
        Load("RaceMap" + std::to_string(map));
        world.Frame();
    }
    // ... and on until the cars are released.
    void PlayStarted(int players, int needBot, int cups = 0, int gameMode = 0, int map = 1) {
        Play(players, needBot, cups, gameMode, map);
        Seconds(1.3);
        ASSERT_TRUE(Controller()->IsStart);
    }

    static RaceGameController* Controller() { return Find("Main Camera")->GetComponent<RaceGameController>(); }
    // The active car of a seat, human or bot.
    static GameObject* Car(int seat) { return Find(kSeatObjectNames[static_cast<size_t>(seat)]); }
    static RaceCarBase* CarOf(int seat) {
        GameObject* o = Car(seat);
        return o ? o->GetComponent<RaceCarBase>() : nullptr;
    }
    static RaceCar* Human(int seat) {
        GameObject* o = Car(seat);
        return o ? o->GetComponent<RaceCar>() : nullptr;
    }
    static AIcarScript* Bot(int seat) {
        GameObject* o = Car(seat);
        return o ? o->GetComponent<AIcarScript>() : nullptr;
    }
    static Rigidbody2D* Body(int seat) { return Car(seat)->GetComponent<Rigidbody2D>(); }

    void Stick(int seat, Vector2 v) { input().Queue({InputEvent::Kind::Stick, seat, v, {}}); }

    // Takes every car out of the physics, so only the areas a test feeds
    // reach them.
    static void Park() {
        for (GameObject* o : FindGameObjectsWithTag("Player"))
            if (auto* rb = o->GetComponent<Rigidbody2D>()) rb->SetSimulated(false);
    }
    // The car enters the area, as the physics would report it.
    static void Enter(int seat, const std::string& area) {
        GameObject* a = Find(area);
        ASSERT_TRUE(a) << area;
        CarOf(seat)->OnTriggerEnter2D(*a->GetComponent<Collider2D>());
    }
    static void Lap(int seat) {
        for (const char* area : {"Track1", "Track2", "Track3", "Finish"}) Enter(seat, area);
    }

    RecordingAudio audio;
};

}  // namespace jv::test
