/*
 * Finds a scene's hint in two steps: first by its catalogue kind, so that the maps of one picker
 * share a line, then by scene name in a table. A scene that has no catalogue row can still get its
 * line from the table.
 */
#include "shell/how_to_play.h"

#include "shell/game_catalogue.h"

namespace jv {

std::string HowToPlay(const std::string& scene) {
    if (const CatalogueRow* row = FindCatalogueRow(scene)) {
        switch (row->kind) {
            case SceneKind::RaceMap: return "摇杆驾驶，跑完三圈，先到终点者胜";
            case SceneKind::RunMap: return "按键翻转重力，避开障碍，别掉出画面";
            case SceneKind::TankMap: return "按住原地转向，松开前进并开火，最后存活者胜";
            case SceneKind::TankDeathmatch: return "按住原地转向，松开前进并开火，限时内击毁最多者胜";
            case SceneKind::TankFlag: return "夺取对方的旗帜，带回自己的基地";
            // The kind alone does not tell one grid game from another, so these go on to the table
            // below.
            case SceneKind::Game: break;
        }
    }
    struct Line {
        const char* scene;
        const char* text;
    };
    static const Line kLines[] = {
        {"Sumo", "按住蓄力，松开冲撞，把对手推出擂台"},
        {"Bumpercar", "按键冲刺，把球挡在自己的球门外"},
        {"Ghost", "摇杆移动，躲开幽灵；被抓住就变成幽灵去抓别人"},
        {"ColorDash", "摇杆移动，把地板涂成你的颜色，再去收分"},
        {"BomberGame", "摇杆移动，躲开即将爆炸的区域"},
        {"Soccer", "二对二，先进三球者胜"},
        {"SeaBattle", "按键发射，击沉驶过的船只"},
        {"BoxGame", "击打神秘箱，得分最多者胜"},
        {"ChikkenGame", "把最多的小鸡赶进自己的鸡圈"},
        {"BankGame", "把钱袋搬进自己的金库"},
        {"Ninja", "把对手打出擂台"},
    };
    // The match is exact, including case, and a scene not listed gets an empty string.
    for (const Line& l : kLines)
        if (scene == l.scene) return l.text;
    return {};
}

}  // namespace jv
