#include "tournament/random_level_tanks.h"

#include <vector>

#include "platform/ui/widgets.h"
#include "shell/game_catalogue.h"

namespace jv {

namespace {
const std::string* SlotName(const Ref<GameObject>& slot) {
    if (GameObject* o = slot.get())
        if (auto* r = o->GetComponent<RandomLevel>()) return &r->LevelName;
    return nullptr;
}

// Picture index k is the catalogue's k-th tank map ("TankMap1" first);
// anything beyond has no scene.
void NameFromPicture(int levelNum, std::string& levelName) {
    const std::vector<std::string> maps = ScenesOfKind(SceneKind::TankMap);
    if (levelNum >= 0 && static_cast<size_t>(levelNum) < maps.size()) levelName = maps[static_cast<size_t>(levelNum)];
}
}  // namespace

RandomLevelTanks::RandomLevelTanks() { Operation("GetNewLevel", &RandomLevelTanks::GetNewLevel); }

void RandomLevelTanks::Draw() {
    if (LevelSprite.empty()) return;
    LevelNum = Random::Range(0, static_cast<int>(LevelSprite.size()));
    if (Image* img = GetComponent<Image>()) img->icon = LevelSprite[static_cast<size_t>(LevelNum)];
    if (Text* t = Caption.get()) t->SetText("地图" + std::to_string(LevelNum + 1));
}

void RandomLevelTanks::OnEnable() {
    Draw();
    if (IsLevel2) Invoke("GetNewLevel", 1.0f);
    else if (IsLevel3) Invoke("GetNewLevel", 2.0f);
    else NameFromPicture(LevelNum, LevelName);
}

bool RandomLevelTanks::Repeats() const {
    const std::string* first = SlotName(Level1);
    const std::string* second = SlotName(Level2);
    if (IsLevel2) return first && *first == LevelName;
    if (IsLevel3) return (first && *first == LevelName) || (second && *second == LevelName);
    return false;
}

void RandomLevelTanks::GetNewLevel() {
    if (LevelSprite.empty()) return;
    // Draw until the map is new. With fewer pictures than slots no draw can
    // succeed: give up after a bounded number rather than hang the game.
    for (int attempt = 0; attempt < 256; ++attempt) {
        Draw();
        NameFromPicture(LevelNum, LevelName);
        if (!Repeats()) return;
    }
}

}  // namespace jv
