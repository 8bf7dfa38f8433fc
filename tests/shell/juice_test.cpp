// The feel added in code: explosion bursts, the camera shake and the scene
// fade show on screen without touching the match (the game's Random, the
// camera's place between frames).

#include "shell/juice.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "shell/match_scene.h"
#include "shell/options_intro.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// The smallest scene that can show a burst: a camera, a canvas and one exploding object. It sits
// away from the origin, at (2, 1), and the particle distances below are measured from that point.
void BuildBang() {
    World::BuildBatch batch(World::Current());
    BuildMainCamera();
    BuildCanvas();
    GameObject* bang = CreateObject("Bang");
    bang->transform().SetPosition({2, 1, 0});
    BuildExplosion(*bang, 0.6f, "explosion");
}

class Juice : public test::SceneFixture {
protected:
    Juice() { world.RegisterScene("Bang", BuildBang); }
    // Returns plain pointers into the world's object list. The first test reads them again 12
    // frames later, so it relies on the particles living at least that long.
    std::vector<GameObject*> Particles() const {
        std::vector<GameObject*> out;
        for (auto& o : world.objects())
            if (o->name == "Particle" && o->activeInHierarchy()) out.push_back(o.get());
        return out;
    }
};

TEST_F(Juice, AnExplosionBurstsOutwardFadesAndShakesOnlyThePicture) {
    OptionsIntro::Ensure();
    // With 0 the camera shakes and with 1 it stays still. The instance is shared, so each test
    // sets the value it needs before loading the scene.
    OptionsIntro::Instance->VibrationCheck = 0;
    world.random().Seed(5);
    // A second generator with the same seed gives the number the world's first draw must return.
    // Had the load or the burst drawn even once, the last check would get a later number.
    const std::uint64_t expected = RandomGenerator(5).Next();
    Load("Bang");
    world.Frame();
    world.Frame();
    auto parts = Particles();
    ASSERT_GE(parts.size(), 8u);
    Camera* cam = Camera::main();
    const Vector3 home{0, 0, -10};
    EXPECT_NE(cam->transform().position(), home) << "the picture shakes after the frame";
    for (int i = 0; i < 12; ++i) world.Frame();
    for (GameObject* p : parts) {
        Vector3 off = p->transform().position() - Vector3{2, 1, 0};
        // Compares squared distance: 0.04 means the particle is more than 0.2 units from the
        // centre.
        EXPECT_GT(off.x * off.x + off.y * off.y, 0.04f) << "particles fly out";
        EXPECT_LT(p->GetComponent<ShapeRenderer>()->color.a, 0.95f) << "and fade";
    }
    // By now 44 frames have run since the load, and the position must match exactly, with no
    // leftover offset.
    for (int i = 0; i < 30; ++i) world.Frame();
    EXPECT_EQ(cam->transform().position(), home) << "the shake dies away and leaves the camera where it was";
    EXPECT_EQ(world.random().Next(), expected) << "the burst drew nothing from the game's Random";
}

TEST_F(Juice, NoShakeWithVibrationOffAndTheFadeClearsQuickly) {
    OptionsIntro::Ensure();
    OptionsIntro::Instance->VibrationCheck = 1;
    Load("Bang");
    // Looks after each of the first frames, which include the second one, where the other test
    // finds the camera displaced.
    for (int i = 0; i < 4; ++i) {
        world.Frame();
        EXPECT_EQ(Camera::main()->transform().position(), (Vector3{0, 0, -10}));
    }
    GameObject* fade = Find("SceneFade");
    ASSERT_NE(fade, nullptr);
    for (int i = 0; i < 30; ++i) world.Frame();
    // The pointer was taken 30 frames earlier, so the fade object has to stay alive with only its
    // image switched off.
    EXPECT_FALSE(fade->GetComponent<Image>()->enabled());
    // Puts the shared setting back so that later tests start with the shake on.
    OptionsIntro::Instance->VibrationCheck = 0;
}

}  // namespace
}  // namespace jv
