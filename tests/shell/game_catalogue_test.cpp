#include "shell/game_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/menu_controller.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

class Catalogue : public test::PartyFixture {};

// A row is one game or map; the scene list registers the built ones and
// the menu's pickers offer every map in its kind's order.
TEST_F(Catalogue, RowsAreConsistentWithTheSceneListAndThePickers) {
    std::set<std::string> seen;
    for (const CatalogueRow& r : GameCatalogue()) {
        SCOPED_TRACE(r.scene);
        EXPECT_TRUE(seen.insert(r.scene).second) << "one row per scene";
        EXPECT_EQ(r.built, r.build != nullptr) << "a built row names its builder, an unbuilt one none";
        EXPECT_EQ(world.SceneIndex(r.scene) >= 0, r.built);
    }
    const std::vector<std::string> tanks = ScenesOfKind(SceneKind::TankMap);
    ASSERT_EQ(tanks.size(), 8u);
    EXPECT_EQ(tanks.front(), "TankMap1");
    EXPECT_EQ(ScenesOfKind(SceneKind::RunMap).front(), "SampleScene");
    const auto flags = MenuController::MapButtons(SceneKind::TankFlag);
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[2].handler, "TankButtonFlag3");
    EXPECT_EQ(flags[2].scene, "TankFlag3");
    EXPECT_STREQ(ScoreboardSceneFor("TankFlag1"), "TournamentSceneVS");
    EXPECT_STREQ(ScoreboardSceneFor("Soccer"), "TournamentSceneVS");
    EXPECT_STREQ(ScoreboardSceneFor("Sumo"), "TournamentScene");
}

// Unbuilt games are shown but greyed, on the grid and in the pickers.
TEST_F(Catalogue, MenuGreysWhatIsNotBuilt) {
    Load("menu");
    world.Frame();
    auto interactable = [&](const std::string& name) {
        GameObject* o = Object(name);
        return o && o->GetComponent<Button>()->interactable;
    };
    EXPECT_TRUE(interactable("TankButton8"));
    EXPECT_TRUE(interactable("TankButtonDeath2"));
    EXPECT_TRUE(interactable("TankButtonFlag1"));
    EXPECT_FALSE(interactable("NinjaGameButton"));
    EXPECT_TRUE(interactable("RaceButton6"));
    EXPECT_TRUE(interactable("RunMap1"));
}

}  // namespace
}  // namespace jv
