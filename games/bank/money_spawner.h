#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace jv {

// Money boxes one at a time on free spawn points: a new one 0.7 s after the
// last spawn or pickup while fewer than four are counted. A box is named
// after its spawn point, so a pickup frees that point by name.
class MoneySpawner : public Component {
public:
    std::string PointName;
    std::string AddName;
    int SpawnCount = 0;
    std::vector<Ref<GameObject>> Points;  // free
    float SpawnTimer = 0;
    std::vector<Ref<GameObject>> SpawnPoints;
    Template MoneyBox;

    static constexpr float kSpawnEvery = 0.7f;
    static constexpr int kMostCountedBefore = 3;  // a new box only while at most 3 are counted

    MoneySpawner();
    void Start() override;
    void Update() override;

    void FirstSpawn();
    void SpawnWaves();
    void AddPoint();

private:
    void PlaceBox();
};

}  // namespace jv
