#include "games/bank/money_spawner.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace jv {

MoneySpawner::MoneySpawner() {
    Operation("FirstSpawn", &MoneySpawner::FirstSpawn);
    Operation("SpawnWaves", &MoneySpawner::SpawnWaves);
    Operation("AddPoint", &MoneySpawner::AddPoint);
}

void MoneySpawner::Start() {
    Points = SpawnPoints;
    FirstSpawn();
}

void MoneySpawner::PlaceBox() {
    if (Points.empty()) return;
    int index = Random::Range(0, static_cast<int>(Points.size()));
    GameObject* point = Points[static_cast<size_t>(index)].get();
    PointName = point ? point->name : std::string();
    auto it = std::find_if(Points.begin(), Points.end(), [&](const Ref<GameObject>& p) { return p && p->name == PointName; });
    if (it == Points.end()) return;
    GameObject* at = it->get();
    if (MoneyBox) World::Current().Instantiate(MoneyBox, at->transform().position(), at->transform().rotation(), nullptr, PointName);
    Points.erase(it);
}

void MoneySpawner::FirstSpawn() {
    PlaceBox();
    SpawnCount += 1;
}

void MoneySpawner::SpawnWaves() { PlaceBox(); }

void MoneySpawner::Update() {
    // Tested before this frame's time is added: a pickup in this frame's
    // physics step reset the timer, and the frame it happened in is no part
    // of the 0.7 s the next box waits.
    if (SpawnTimer >= kSpawnEvery && SpawnCount <= kMostCountedBefore) {
        SpawnCount += 1;
        SpawnTimer = 0;
        SpawnWaves();
    }
    SpawnTimer += Time::deltaTime();
    if (SpawnCount <= 0) SpawnCount = 0;
}

void MoneySpawner::AddPoint() {
    if (std::any_of(Points.begin(), Points.end(), [&](const Ref<GameObject>& p) { return p && p->name == AddName; }))
        return;
    for (auto& p : SpawnPoints)
        if (p && p->name == AddName) Points.push_back(p);
}

}  // namespace jv
