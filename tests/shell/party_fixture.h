#pragma once

// The party scenes as the game registers them, in a test world, with a
// recording audio backend and the shell's statics reset. Match scenes the
// menu loads are replaced by empty stand-ins so a test sees which scene was
// asked for without depending on any game.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/scene_list.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "shell/menu_controller.h"
#include "shell/service.h"
#include "tests/support/scene_fixture.h"

namespace jv::test {

class PartyFixture : public SceneFixture {
protected:
    PartyFixture() {
        Audio::SetBackend(&audio);
        RegisterGameScenes(world);
        MenuController::isOpenMap = 0;
        MenuController::lastTankMode = 0;
        MenuController::itemToUnlock.reset();
        Service::pendingVideoRequest = Service::kNoRequest;
    }
    ~PartyFixture() override { Audio::SetBackend(nullptr); }

    // Empty scenes under these names, replacing any real ones.
    void StandIns(std::initializer_list<const char*> names) {
        for (const char* n : names) world.RegisterScene(n, [] {});
    }

    // Clicks an active button (by object name or operation) the way a touch
    // does: through the input step of the next frame.
    void Click(const std::string& name) {
        ASSERT_NE(Button::FindActive(name), nullptr) << "no active button " << name;
        input().Queue({InputEvent::Kind::Click, 0, {}, name});
        world.Frame();
    }

    // A message from the host, delivered on the next frame.
    void HostSays(const std::string& message, const std::string& text) {
        Host::Post(message, text);
        world.Frame();
    }

    // Any object by name, active or not.
    GameObject* Object(const std::string& name) const {
        for (auto& o : world.objects())
            if (o->name == name && !o->IsDestroying()) return o.get();
        return nullptr;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = Object(name);
        return o && o->activeInHierarchy();
    }
    // Its own flag, whatever its parents show.
    bool On(const std::string& name) const {
        GameObject* o = Object(name);
        return o && o->activeSelf();
    }
    std::string Scene() const { return world.activeScene().name; }

    RecordingAudio audio;
};

}  // namespace jv::test
