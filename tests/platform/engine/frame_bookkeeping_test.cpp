// The frame's bookkeeping (phase lists, start queue, per-type lists, cached
// world transforms) must behave exactly like calling everything and
// deriving everything on every read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace jv {
namespace {

// Set only while a FrameBookkeeping test runs. Component callbacks take no argument that could
// carry a log, so they reach the fixture's list through this pointer.
std::vector<std::string>* gCalls = nullptr;
// Drops the entry when no test has its list in place.
void Note(const std::string& s) {
    if (gCalls) gCalls->push_back(s);
}

class Plain : public Component {};
class Updates : public Component {
public:
    void Update() override { Note("Updates.Update"); }
};
// The override sits one class down: the leaf still gets Update.
class UpdatesLeaf : public Updates {
public:
    void FixedUpdate() override { Note("UpdatesLeaf.FixedUpdate"); }
};
// Hidden from outside: counted as overridden, never skipped.
class PrivateLate : public Component {
private:
    void LateUpdate() override { Note("PrivateLate.LateUpdate"); }
};
// Contact Stay reaches only the types that take it.
class Stays : public Component {
public:
    // The bodies stay empty because overriding the method is what puts the phase in PhasesOf,
    // whatever the override does.
    void OnTriggerStay(Collider&) override {}
    void OnCollisionStay2D(const Collision2D&) override {}
};
// The id goes into each entry, so several instances of one type can be told apart and their order
// compared.
class Starts : public Component {
public:
    explicit Starts(std::string id) : id_(std::move(id)) {}
    void Start() override { Note(id_ + ".Start"); }
    void Update() override { Note(id_ + ".Update"); }

private:
    std::string id_;
};

struct FrameBookkeeping : ::testing::Test {
    void SetUp() override { gCalls = &calls; }
    // Members are destroyed in reverse order, so calls goes before world. With the pointer cleared
    // here, a callback run while the world is torn down can't write to a dead vector.
    void TearDown() override { gCalls = nullptr; }
    World world;
    std::vector<std::string> calls;
};

TEST_F(FrameBookkeeping, PhasesComeFromTheTypeAndEveryOverrideIsCalled) {
    static_assert(PhasesOf<Plain>() == 0u);
    static_assert(PhasesOf<Updates>() == kPhaseUpdate);
    static_assert(PhasesOf<UpdatesLeaf>() == (kPhaseUpdate | kPhaseFixedUpdate));
    // Tests the one bit instead of equality, so this holds even if the private override makes
    // other phases count as well.
    static_assert(PhasesOf<PrivateLate>() & kPhaseLateUpdate);
    static_assert(PhasesOf<Stays>() == (kPhaseTriggerStay | kPhaseCollisionStay2D));

    GameObject* o = world.CreateObject("O");
    o->AddComponent<Plain>();
    o->AddComponent<UpdatesLeaf>();
    o->AddComponent<PrivateLate>();
    // An object's phases are the union of its components' phases; Plain adds nothing to them.
    EXPECT_EQ(o->phases(), kPhaseUpdate | kPhaseFixedUpdate | PhasesOf<PrivateLate>());
    world.Frames(6);  // five frames make two physics steps
    int updates = 0, fixed = 0, late = 0;
    for (auto& c : calls) {
        updates += c == "Updates.Update";
        fixed += c == "UpdatesLeaf.FixedUpdate";
        late += c == "PrivateLate.LateUpdate";
    }
    EXPECT_EQ(updates, 6);
    // FixedUpdate follows the physics clock and not the frame count: six frames give five steps
    // here.
    EXPECT_EQ(fixed, 5);
    EXPECT_EQ(late, 6);
}

TEST_F(FrameBookkeeping, StartWaitsForActivityAndKeepsCreationOrder) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    b->SetActive(false);
    a->AddComponent<Starts>("a");
    b->AddComponent<Starts>("b");
    auto* c = a->AddComponent<Starts>("c");
    c->SetEnabled(false);
    world.Frame();
    // b waits because its object is inactive, c because it is disabled itself; neither gets Update
    // before its Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update"}));
    calls.clear();
    // Enabled and activated between frames: both start, b first (made first).
    c->SetEnabled(true);
    b->SetActive(true);
    world.Frame();
    // Every pending Start comes before the first Update. Updates then follow the order the
    // components were made: c sits on A, the older object, yet runs after b.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
    calls.clear();
    world.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameBookkeeping, TypeListsFollowObjectThenComponentOrder) {
    GameObject* first = world.CreateObject("First");
    GameObject* second = world.CreateObject("Second");
    auto* s1 = second->AddComponent<Updates>();
    // This lookup comes before the next two components are added, so a list kept from it has to
    // take them in at the right places.
    EXPECT_EQ(world.FindObjectsOfType<Updates>(), (std::vector<Updates*>{s1}));
    // Added later to an older object: a scan would find it first.
    auto* f1 = first->AddComponent<UpdatesLeaf>();
    auto* s2 = second->AddComponent<Updates>();
    // A lookup by base type also finds the derived UpdatesLeaf.
    EXPECT_EQ(world.FindObjectsOfType<Updates>(), (std::vector<Updates*>{f1, s1, s2}));
    EXPECT_EQ(world.FindObjectOfType<Updates>(), f1);
    first->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Updates>(), s1);
    world.Destroy(s1);
    world.Frame();
    EXPECT_EQ(world.FindObjectsOfType<Updates>(), (std::vector<Updates*>{s2}));
    world.Destroy(second);
    world.Frame();
    // f1 still exists, but its object is inactive, so the lookup leaves it out.
    EXPECT_TRUE(world.FindObjectsOfType<Updates>().empty());
}

TEST_F(FrameBookkeeping, CachedWorldTransformsFollowEveryChangeAbove) {
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", root);
    GameObject* leaf = world.CreateObject("Leaf", mid);
    mid->transform().SetLocalPosition({1, 0, 0});
    leaf->transform().SetLocalPosition({0, 1, 0});
    EXPECT_NEAR(leaf->transform().position().x, 1, 1e-6);
    EXPECT_NEAR(leaf->transform().position().y, 1, 1e-6);
    // Taken after the position reads above, so the cached values are current when the root
    // changes.
    unsigned before = leaf->transform().version();

    root->transform().SetAngle2D(90);  // read above, changed at the top
    EXPECT_GT(leaf->transform().version(), before);
    // A quarter turn takes Mid's offset (1, 0) to (0, 1) and Leaf's (0, 1) to (-1, 0), which add
    // up to (-1, 1).
    EXPECT_NEAR(leaf->transform().position().x, -1, 1e-6);
    EXPECT_NEAR(leaf->transform().position().y, 1, 1e-6);
    EXPECT_NEAR(leaf->transform().angle2D(), 90, 1e-4);

    root->transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(leaf->transform().lossyScale().x, 2, 1e-6);
    // Doubling the root's scale takes (-1, 1) to (-2, 2).
    EXPECT_NEAR(leaf->transform().position().x, -2, 1e-5);
    // Going back through Mid undoes both scale and turn: (-2, 2) becomes Leaf's local (0, 1)
    // again.
    Vector3 back = mid->transform().InverseTransformPoint(leaf->transform().position());
    EXPECT_NEAR(back.y, 1, 1e-5);

    // Moved to another parent, keeping its place; then the old parent moves.
    GameObject* other = world.CreateObject("Other");
    other->transform().SetPosition({10, 0, 0});
    Vector3 at = leaf->transform().position();
    leaf->transform().SetParent(&other->transform(), true);
    EXPECT_NEAR(leaf->transform().position().x, at.x, 1e-5);
    // Leaf no longer hangs below Root, so this move must leave it at x = -2.
    root->transform().SetPosition({50, 50, 0});
    EXPECT_NEAR(leaf->transform().position().x, at.x, 1e-5);
    other->transform().SetPosition({11, 0, 0});
    // Only the new parent's step from 10 to 11 counts, taking Leaf from -2 to -1.
    EXPECT_NEAR(leaf->transform().position().x, at.x + 1, 1e-5);
}

}  // namespace
}  // namespace jv
