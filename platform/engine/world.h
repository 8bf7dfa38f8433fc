#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

namespace jv {

class World;

namespace detail {
extern World* gCurrentWorld;
}  // namespace detail

// A scene's objects are made by a builder registered under the scene's name.
using SceneBuilder = std::function<void()>;
// A template makes a fresh object's components and children; Instantiate
// places it afterwards.
using Template = std::function<void(GameObject&)>;

// Engine services that take part in the frame (input, 2D and 3D physics).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Input() {}                    // frame step 1
    virtual int PhysicsOrder() const { return 0; }
    virtual void PhysicsStep(float /*dt*/) {}  // frame step 2, after FixedUpdate
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() {
        if (!detail::gCurrentWorld) NoWorld();
        return *detail::gCurrentWorld;
    }
    static bool HasCurrent() { return detail::gCurrentWorld != nullptr; }
    // Makes this the current world: a test that runs two side by side (a
    // network game's host and its player) switches before each one's frames.
    void Use() { MakeCurrent(this); }

    // --- scenes -----------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    const std::vector<std::pair<std::string, SceneBuilder>>& Scenes() const { return scenes_; }
    int SceneIndex(const std::string& name) const;
    // Takes effect at the end of the frame; an unknown name keeps the scene.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Loads at once (start-up, tests). Returns false for an unknown scene.
    bool LoadSceneNow(const std::string& name);
    const SceneInfo& activeScene() const { return active_; }
    std::int64_t sceneLoadFrame() const { return sceneLoadFrame_; }
    std::int64_t sceneLoadCount() const { return sceneLoads_; }
    bool loadPending() const { return pendingLoad_ >= 0; }

    // --- objects ----------------------------------------------------------
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr, const std::string& name = {});
    void Destroy(GameObject* obj);
    void Destroy(GameObject* obj, float delaySeconds);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // In object creation order, then component order, as a scan of every
    // object would find them; served from a per-type list kept up to date.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : ComponentsOfType<T>())
            if (c->owner_->activeInHierarchy() && !c->owner_->destroying_) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType<T>())
            if (c->owner_->activeInHierarchy() && !c->owner_->destroying_) out.push_back(static_cast<T*>(c));
        return out;
    }
    // Every attached component of type T (active or not, until it goes
    // away), in that same order. The list is built on first use.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        // By a number the type draws once, as systems are: scripts ask every
        // frame, and the map's key is hashed from the type's name.
        const std::size_t slot = TypeSlot<T>();
        if (slot < typeSlots_.size() && typeSlots_[slot]) return *typeSlots_[slot];
        const std::vector<Component*>& list =
            TypeIndex(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        if (typeSlots_.size() <= slot) typeSlots_.resize(slot + 1, nullptr);
        typeSlots_[slot] = &list;
        return list;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // A batch defers Awake/OnEnable until the builder has set every field.
    class BuildBatch {
    public:
        explicit BuildBatch(World& w) : w_(w) { ++w_.buildDepth_; }
        ~BuildBatch() {
            if (--w_.buildDepth_ == 0) w_.FlushAwake();
        }
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;

    private:
        World& w_;
    };

    // --- frame ------------------------------------------------------------
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the given game seconds have passed.
    void RunSeconds(double seconds);

    std::int64_t frameCount() const { return frameCount_; }
    double time() const { return scaledFrames_ / 60.0; }
    double unscaledTime() const { return static_cast<double>(frameCount_) / 60.0; }
    float timeScale = 1.0f;
    bool inFixedStep() const { return inFixedStep_; }
    int targetFrameRate = -1;  // stored only: our frame is always 1/60 s of game time

    Vector3 gravity3D{0, -9.81f, 0};
    Vector2 gravity2D{0, -9.81f};

    RandomGenerator& random() { return random_; }

    // --- systems ----------------------------------------------------------
    template <class T>
    T& System() {
        const std::size_t slot = SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1);
        systemSlots_[slot] = std::move(owned);
        systemOrder_.push_back(raw);
        SortSystems();
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot].get()) : nullptr;
    }

    ObjectTable& table() { return table_; }

    // --- delayed calls (used through Component) -----------------------------
    void Schedule(Component& c, const std::string& op, float delay, float period, bool repeating);
    void Cancel(Component& c, const std::string* op);
    bool HasScheduled(const Component& c, const std::string* op) const;

    // Hooks the runner uses: called after each frame / after each scene load.
    std::function<void()> onSceneLoaded;
    std::function<void(const std::string&)> onSceneMissing;

    // Component lifecycle bookkeeping (used by GameObject).
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& o, bool nowActive);
    void OnComponentEnabledChanged(Component& c);

private:
    struct Timer {
        Ref<Component> target;
        Ref<GameObject> destroyTarget;  // set for Destroy(obj, delay)
        std::string op;
        double due = 0;     // in scaled frames
        double period = 0;  // in scaled frames; 0 = once
        std::uint64_t seq = 0;
        bool dead = false;
    };
    static void MakeCurrent(World* w);
    [[noreturn]] static void NoWorld();
    void Register(Object& o);
    void FlushAwake();
    using TypeTest = bool (*)(const Component*);
    const std::vector<Component*>& TypeIndex(std::type_index type, TypeTest test) const;
    void StartPending();
    void RunPhase(std::vector<Component*>& list, void (Component::*call)());
    void AwakeAndEnable(Component& c);
    void RunTimers();
    void RefreshEarliestDue();
    void DestroyPending();
    void DestroyNow(GameObject& o);
    void DoSceneLoad(int index);
    void SortSystems();
    void MarkDestroy(GameObject& o);

    ObjectTable table_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // Creation order too, each holding only the components that override it.
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
    // Not started yet, in creation order; scanned only after something may
    // have become ready (woken, enabled or activated).
    std::vector<Component*> startQueue_;
    bool startDirty_ = false;
    struct TypeList {
        TypeTest test;
        std::vector<Component*> list;
    };
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeList>> typeIndex_;
    mutable std::vector<TypeList*> typeLists_;
    mutable std::vector<const std::vector<Component*>*> typeSlots_;  // by TypeSlot<T>()
    static std::size_t NextTypeSlot();
    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }
    std::vector<Component*> awakeQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Timer> timers_;
    std::uint64_t timerSeq_ = 0;
    double earliestDue_ = 0;  // no live timer is due before this
    std::vector<std::uint64_t> firedScratch_;
    std::vector<std::pair<double, std::uint64_t>> dueScratch_;
    int buildDepth_ = 0;

    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    SceneInfo active_;
    int pendingLoad_ = -1;
    std::int64_t sceneLoadFrame_ = 0;
    std::int64_t sceneLoads_ = 0;

    std::int64_t frameCount_ = 0;
    double scaledFrames_ = 0;
    double fixedAccumulator_ = 0;  // in 1/300 s units: a frame is 5, a step 6
    bool inFixedStep_ = false;

    RandomGenerator random_;
    // Systems are found by a number each type draws once: hot paths ask often.
    static std::size_t NextSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
    std::vector<std::unique_ptr<WorldSystem>> systemSlots_;
    std::vector<WorldSystem*> systemOrder_;
    World* previous_ = nullptr;
};

// --- engine-style free functions over the current world ----------------------

GameObject* Instantiate(const Template& t, Vector3 position = {}, Quaternion rotation = {},
                        GameObject* parent = nullptr);
void Destroy(GameObject* obj);
void Destroy(GameObject* obj, float delaySeconds);
void DontDestroyOnLoad(GameObject* obj);
GameObject* Find(const std::string& name);
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
// Convenience for scene builders.
GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

namespace Time {
// Inline: scripts read these several times a step.
// Scaled frame time; the step time inside FixedUpdate.
inline float deltaTime() {
    const World& w = World::Current();
    return w.inFixedStep() ? 0.02f : w.timeScale / 60.0f;
}
inline float fixedDeltaTime() { return 0.02f; }
float unscaledDeltaTime();
float time();
double timeAsDouble();
float timeScale();
void SetTimeScale(float s);
std::int64_t frameCount();
}  // namespace Time

namespace SceneManager {
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
std::string ActiveSceneName();
int ActiveSceneBuildIndex();
}  // namespace SceneManager

namespace Random {
float Range(float minInclusive, float maxInclusive);
int Range(int minInclusive, int maxExclusive);
float value();
void InitState(std::uint64_t seed);
}  // namespace Random

namespace Physics {
Vector3 gravity();
void SetGravity(Vector3 g);
}  // namespace Physics

}  // namespace jv
