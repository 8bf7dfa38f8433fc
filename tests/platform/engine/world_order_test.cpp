#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace jv {
namespace {

std::vector<std::string> gAwakeLog;

struct SpawningProbe : Component {
    std::string id;
    bool spawnInAwake = false;
    void Awake() override {
        gAwakeLog.push_back(id + ".Awake-begin");
        if (spawnInAwake)
            World::Current().Instantiate([](GameObject& o) { auto* p = o.AddComponent<SpawningProbe>(); p->id = "Clone"; }, {}, {});
        gAwakeLog.push_back(id + ".Awake-end");
    }
    void OnEnable() override { gAwakeLog.push_back(id + ".OnEnable"); }
};

// An Awake that instantiates: the clone wakes inside it, the others after it.
TEST(WorldOrder, InstantiateInsideAwakeWakesTheCloneThereAndTheRestInOrder) {
    gAwakeLog.clear();
    World w;
    w.RegisterScene("S", [&] {
        auto* a = CreateObject("A")->AddComponent<SpawningProbe>();
        a->id = "A";
        a->spawnInAwake = true;
        auto* b = CreateObject("B")->AddComponent<SpawningProbe>();
        b->id = "B";
    });
    ASSERT_TRUE(w.LoadSceneNow("S"));
    std::vector<std::string> expected{"A.Awake-begin", "Clone.Awake-begin", "Clone.Awake-end", "Clone.OnEnable",
                                      "A.Awake-end",   "A.OnEnable",        "B.Awake-begin",   "B.Awake-end",
                                      "B.OnEnable"};
    EXPECT_EQ(gAwakeLog, expected);
}

// Parented after Destroy was called: destroyed with the parent, never left dangling.
TEST(WorldOrder, AChildAddedToADyingParentGoesWithIt) {
    World w;
    GameObject* parent = w.CreateObject("Parent");
    w.Destroy(parent);
    GameObject* child = w.CreateObject("Child", parent);  // e.g. an effect spawned on a tank that just died
    Ref<GameObject> childRef(child);
    w.Frame();
    EXPECT_FALSE(childRef) << "no child outlives its parent";
}

// A piece that leaves a wreck/explosion when it goes away.
struct LeavesWreck : Component {
    void OnDestroy() override { CreateObject("Wreck"); }
};
TEST(WorldOrder, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    World w;
    w.RegisterScene("Match", [] { CreateObject("Tank")->AddComponent<LeavesWreck>(); });
    w.RegisterScene("menu", [] { CreateObject("MenuPanel"); });
    ASSERT_TRUE(w.LoadSceneNow("Match"));
    w.LoadScene("menu");
    w.Frame();
    EXPECT_EQ(w.activeScene().name, "menu");
    EXPECT_EQ(w.Find("Wreck"), nullptr) << "an object of the old scene is alive in the new one";
}

}  // namespace
}  // namespace jv
