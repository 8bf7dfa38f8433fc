// The countdown of every built game tells a new player what to do.

#include <gtest/gtest.h>

#include "app/scene_list.h"
#include "games/game_catalogue.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "shell/how_to_play.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class Countdown : public test::SceneFixture {};

TEST_F(Countdown, EveryGameShowsItsHowToPlayLineOnlyWhileItCountsDown) {
    RecordingAudio audio;
    Audio::SetBackend(&audio);
    RegisterGameScenes(world);
    for (const CatalogueRow& r : GamesCatalogue()) {
        if (!r.built) continue;
        // One test runs through all built games, so a failure has to name the scene.
        SCOPED_TRACE(r.scene);
        // An empty line would also equal an empty label further down, so the text itself is
        // checked first.
        EXPECT_FALSE(HowToPlay(r.scene).empty());
        StoreSeats(1, 1, 0);
        Load(r.scene);
        world.RunSeconds(1.0);
        GameObject* line = Find("HowToPlay");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->GetComponent<Text>()->enabled());
        EXPECT_EQ(line->GetComponent<Text>()->text(), HowToPlay(r.scene));
        // With the first second this makes 3 s since the load. The object stays and only its Text
        // is switched off, so the pointer found earlier still serves.
        world.RunSeconds(2.0);
        EXPECT_FALSE(line->GetComponent<Text>()->enabled()) << "gone once the match runs";
    }
    Audio::SetBackend(nullptr);
}

}  // namespace
}  // namespace jv
