/*
 * Drives a World frame by frame and checks what components and callers can observe, from callback
 * order and delayed calls to handles, lookups, scene changes and parented transforms. Most tests
 * share a fixture that owns the world and a log; Probe components write their callbacks to that
 * log through gLog or count them in public fields. Time moves only when a test runs frames, at
 * 1/60 s each, so expected counts follow from the number of frames. The random generator is tested
 * without a world.
 */
#include "platform/engine/world.h"
#include "platform/engine/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jv {
namespace {

std::vector<std::string>* gLog = nullptr;

// Registers Ping and Echo by name in its constructor, so Invoke and SendMessage can reach them as
// strings. Update is logged on request only, which keeps the log short when many frames run.
class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {
        Operation("Ping", &Probe::Ping);
        Operation("Echo", &Probe::Echo);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Log("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDestroy() override { Log("OnDestroy"); }
    void Ping() { ++pings; }
    void Echo(const std::string& s) { echoed = s; }

    int updates = 0, fixedUpdates = 0, pings = 0;
    bool logUpdates = false;
    std::string echoed;

private:
    void Log(const char* what) {
        if (gLog) gLog->push_back(id_ + "." + what);
    }
    std::string id_;
};

struct WorldTest : ::testing::Test {
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    World world;
    std::vector<std::string> log;
};

TEST_F(WorldTest, LifecycleOrderWithinAndAcrossFrames) {
    Probe* a;
    {
        // Holds Awake and OnEnable back until the scope closes, so logUpdates is set before any
        // callback runs.
        World::BuildBatch batch(world);
        a = world.CreateObject("A")->AddComponent<Probe>("a");
        a->logUpdates = true;
        EXPECT_TRUE(log.empty()) << "Awake waits until the builder is done";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));

    // Made during an Update: Start comes next frame, before its first Update.
    log.clear();
    Probe* b = nullptr;
    a->Operation("Spawn", [&] { b = world.CreateObject("B")->AddComponent<Probe>("b"); });
    a->Call("Spawn");
    EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    b->logUpdates = true;
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update"}));

    log.clear();
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    world.Destroy(&a->gameObject());
    // Destroy alone logs nothing: OnDestroy waits for the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    world.Frame();
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(WorldTest, FixedStepsFollowTheAccumulator) {
    Probe* p = world.CreateObject("P")->AddComponent<Probe>("p");
    world.Frames(60);
    // 60 frames are 1 s, or 50 steps of 0.02 s. With timeScale at 0 no time builds up for fixed
    // steps, but Update still runs once a frame.
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 60);
    world.timeScale = 0;
    world.Frames(60);
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 120);
}

TEST_F(WorldTest, DelayedCallsFireOnTheirFrame) {
    Probe* p = world.CreateObject("P")->AddComponent<Probe>("p");
    world.Frame();  // frame 1
    p->Invoke("Ping", 1.2f);
    // 1.2 s are 72 frames, so after 71 the call is still one frame away.
    world.Frames(71);
    EXPECT_EQ(p->pings, 0);
    world.Frame();
    EXPECT_EQ(p->pings, 1) << "1.2 s after frame 1 is frame 73";

    p->InvokeRepeating("Ping", 0.0f, 0.01667f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    world.Frames(600);
    // The first call comes on the next frame, then one each frame. The period is about 3
    // microseconds longer than a frame, which adds up to some 2 ms over 600 frames, too little to
    // miss one: 1 + 600 = 601.
    EXPECT_EQ(p->pings, 601);
    p->CancelInvoke("Ping");
    world.Frames(5);
    EXPECT_EQ(p->pings, 601);
    EXPECT_FALSE(p->IsInvoking("Ping"));

    // Scaled time: a paused clock holds delayed calls.
    p->Invoke("Ping", 0.5f);
    world.timeScale = 0;
    world.Frames(120);
    EXPECT_EQ(p->pings, 601);
    world.timeScale = 1;
    world.Frames(30);
    EXPECT_EQ(p->pings, 602);
}

TEST_F(WorldTest, DelayedCallDiesWithItsObjectAndScene) {
    Probe* kept = nullptr;
    Probe* dropped = nullptr;
    world.RegisterScene("One", [&] {
        dropped = world.CreateObject("D")->AddComponent<Probe>("d");
    });
    world.RegisterScene("Two", [] {});
    ASSERT_TRUE(world.LoadSceneNow("One"));
    GameObject* persistent = world.CreateObject("K");
    kept = persistent->AddComponent<Probe>("k");
    // Keeps K alive when scene One is replaced, so its pending Ping must survive the change while
    // the one on D goes with D.
    world.DontDestroyOnLoad(persistent);
    Ref<Probe> droppedRef = dropped;
    dropped->Invoke("Ping", 0.5f);
    kept->Invoke("Ping", 0.5f);
    // Only asks for the change, which happens during the next Frame; LoadSceneNow above switches
    // at once.
    world.LoadScene("Two");
    world.Frame();
    EXPECT_FALSE(droppedRef);
    world.Frames(60);
    EXPECT_EQ(kept->pings, 1);
    EXPECT_EQ(world.activeScene().name, "Two");

    Probe* p = world.CreateObject("P")->AddComponent<Probe>("p");
    Ref<Probe> ref = p;
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    world.Frames(30);
    int before = p->pings;
    world.Destroy(&p->gameObject());
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    world.Frame();
    EXPECT_FALSE(ref);
    world.Frames(60);  // the timer is dropped with no crash
    // Shows that the timer had been firing before the object went, or the frames above would prove
    // nothing.
    EXPECT_GT(before, 0);
}

TEST_F(WorldTest, HandlesTestFalseOnceDestroyedAndSlotsAreNotConfused) {
    GameObject* a = world.CreateObject("A");
    Ref<GameObject> ra = a;
    world.Destroy(a, 0.5f);
    // 0.5 s are 30 frames: alive after 29, gone after the next.
    world.Frames(29);
    EXPECT_TRUE(ra);
    world.Frame();
    EXPECT_FALSE(ra);
    GameObject* b = world.CreateObject("B");
    world.Frame();
    GameObject* c = world.CreateObject("C");  // may reuse A's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
    EXPECT_TRUE(Ref<GameObject>(c));
}

TEST_F(WorldTest, FindSeesActiveObjectsInCreationOrder) {
    auto* p1 = world.CreateObject("PlayerRed");
    auto* p2 = world.CreateObject("PlayerBlue");
    auto* p3 = world.CreateObject("PlayerGreen");
    for (auto* p : {p1, p2, p3}) p->tag = "Player";
    p2->SetActive(false);
    auto found = world.FindGameObjectsWithTag("Player");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], p1);
    EXPECT_EQ(found[1], p3);
    EXPECT_EQ(world.Find("PlayerBlue"), nullptr);
    EXPECT_EQ(world.Find("PlayerGreen"), p3);
    auto* child = world.CreateObject("Child", p1);
    p1->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // A lookup through the parent's transform finds the child although it is inactive, unlike
    // World::Find above.
    EXPECT_EQ(p1->transform().Find("Child"), &child->transform());
}

TEST_F(WorldTest, SendMessageReachesNamedOperations) {
    auto* o = world.CreateObject("Main Camera");
    auto* p = o->AddComponent<Probe>("p");
    EXPECT_TRUE(o->SendMessage("Echo", "hello"));
    EXPECT_EQ(p->echoed, "hello");
    // Ping takes no argument, so the text is dropped and the call still counts as delivered.
    EXPECT_TRUE(o->SendMessage("Ping", "ignored"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(o->SendMessage("Nope"));
}

TEST_F(WorldTest, UnknownSceneKeepsTheCurrentOne) {
    RecordingTrace trace;
    world.RegisterScene("A", [] {});
    ASSERT_TRUE(world.LoadSceneNow("A"));
    world.LoadScene("Nowhere");
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "A");
    ASSERT_EQ(trace.Of("scene-missing").size(), 1u);
    EXPECT_EQ(trace.Of("scene-missing")[0]->Text("name"), "Nowhere");
}

TEST_F(WorldTest, TransformsComposeThroughParents) {
    auto* parent = world.CreateObject("P");
    auto* child = world.CreateObject("C", parent);
    parent->transform().SetPosition({1, 2, 0});
    parent->transform().SetAngle2D(90);
    child->transform().SetLocalPosition({1, 0, 0});
    Vector3 w = child->transform().position();
    // The parent's quarter turn takes the child's (1, 0) to (0, 1), and adding (1, 2) gives (1,
    // 3).
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    EXPECT_NEAR(child->transform().angle2D(), 90, 1e-4);
    Vector3 up = parent->transform().up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
}

TEST(RandomTest, RangesFollowTheEngineConventions) {
    RandomGenerator r(7);
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(1, 3);
        // The int overload leaves its upper bound out, so 3 never comes; the float overload may
        // return both ends. For Range(5, 5) below, the empty range gives its lower bound.
        ASSERT_TRUE(v == 1 || v == 2);
        float f = r.Range(0.4f, 1.3f);
        ASSERT_GE(f, 0.4f);
        ASSERT_LE(f, 1.3f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
}

}  // namespace
}  // namespace jv
