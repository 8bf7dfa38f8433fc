// The contact ledger's notices: which kind each side hears, and in what
// order, step after step.
#include "platform/engine/contact_pairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace jv {
namespace {

class Side : public Component {};

struct ContactPairsTest : ::testing::Test {
    ContactPairsTest() {
        for (const char* n : {"A", "B", "C", "D"}) sides.push_back(world.CreateObject(n)->AddComponent<Side>());
    }
    // One step: the pairs touching, as (first, second, info), then what
    // each side heard, as "self>other:kind:info".
    std::vector<std::string> Step(const std::vector<std::tuple<int, int, int>>& touching) {
        for (auto [a, b, info] : touching) pairs.Touch(sides[a], sides[b], false, info);
        std::vector<std::string> heard;
        pairs.Finish([&](Component* self, Component* other, bool, ContactKind kind, const int* info) {
            const char* k = kind == ContactKind::Enter ? "enter" : kind == ContactKind::Stay ? "stay" : "exit";
            heard.push_back(self->gameObject().name + ">" + other->gameObject().name + ":" + k + ":" +
                            (info ? std::to_string(*info) : "-"));
            if (onHear) onHear();
        });
        return heard;
    }
    World world;
    std::vector<Side*> sides;
    ContactPairs<Component, int> pairs;
    std::function<void()> onHear;
};

using Heard = std::vector<std::string>;

TEST_F(ContactPairsTest, EntersComeInTheOrderFoundThenExitsThenStays) {
    // D-C is found before A-B; the lower generation side of a pair is told first.
    EXPECT_EQ(Step({{3, 2, 7}, {0, 1, 5}, {1, 0, 9}}), (Heard{"C>D:enter:7", "D>C:enter:7", "A>B:enter:5", "B>A:enter:5"}));
    EXPECT_EQ(pairs.size(), 2u);
    // A-B keeps touching, C-D stops, B-C and A-D start; a pair reported twice
    // in a step counts once, with its first report.
    EXPECT_EQ(Step({{1, 2, 1}, {1, 0, 6}, {0, 3, 2}, {2, 1, 8}}),
              (Heard{"B>C:enter:1", "C>B:enter:1", "A>D:enter:2", "D>A:enter:2", "C>D:exit:-", "D>C:exit:-",
                     "A>B:stay:6", "B>A:stay:6"}));
    EXPECT_EQ(Step({{0, 3, 2}, {1, 2, 1}, {0, 1, 6}}),
              (Heard{"A>B:stay:6", "B>A:stay:6", "A>D:stay:2", "D>A:stay:2", "B>C:stay:1", "C>B:stay:1"}));
    EXPECT_EQ(Step({}), (Heard{"A>B:exit:-", "B>A:exit:-", "A>D:exit:-", "D>A:exit:-", "B>C:exit:-", "C>B:exit:-"}));
    EXPECT_EQ(pairs.size(), 0u);
}

TEST_F(ContactPairsTest, APairWhoseSideWentIsForgottenWithoutAnExit) {
    Step({{0, 1, 1}, {2, 3, 2}});
    world.Destroy(&sides[1]->gameObject());
    world.Frames(1);
    EXPECT_EQ(Step({{2, 3, 2}}), (Heard{"C>D:stay:2", "D>C:stay:2"}));
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(ContactPairsTest, AClearWhileSidesHearStartsOverNextStep) {
    Step({{0, 1, 1}});
    onHear = [&] { pairs.Clear(); };
    EXPECT_EQ(Step({{0, 1, 1}}), (Heard{"A>B:stay:1", "B>A:stay:1"}));
    onHear = nullptr;
    EXPECT_EQ(pairs.size(), 0u);
    EXPECT_EQ(Step({{0, 1, 1}}), (Heard{"A>B:enter:1", "B>A:enter:1"}));
}

}  // namespace
}  // namespace jv
