/*
 * Builds the tournament panels of the party menu and wires their widgets to the scripts that run
 * them. The roller panel gets three slots whose RandomLevel components hold the matches, each
 * covered by a spin that is pure show and has no say in the result. The two chooser panels turn a
 * table of entries into buttons; a press runs the button's own ChoseButtonScript, which points at
 * the chooser component on the panel where the picks are kept. Scripts are linked by Refs set here
 * and by operation names, and each panel is returned switched off.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "shell/game_catalogue.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "tournament/big_tournament.h"
#include "tournament/case_script.h"
#include "tournament/chose_button_script.h"
#include "tournament/random_level_tanks.h"
#include "tournament/tournament_scenes.h"
#include "tournament/vs_tournament_script.h"

namespace jv {

namespace {
// The chooser's progress, "n/5", on its panel.
class ChooserCount : public Component {
public:
    Ref<Text> Label;
    // Polls the chooser each frame, so a pick or a clear shows up without the chooser knowing
    // about this label. The lookup is on the component's own object, so it has to sit on the panel
    // that holds the BigTournament.
    void Update() override {
        auto* chooser = GetComponent<BigTournament>();
        Text* t = Label.get();
        if (!chooser || !t) return;
        t->SetText(std::to_string(chooser->GameCount) + "/" + std::to_string(chooser->Matches()));
    }
};

// A slot's card spins through names before it settles on its match: an
// overlay over the card shows one name after another (each a text of its
// own, switched on in turn, so the spin writes no text), then goes away as
// the roller's reveal sound for that slot plays.
class SlotSpin : public Component {
public:
    float settleAfter = 2.5f;
    int first = 0;  // slots start on different names
    std::vector<Ref<Widget>> names;
    Ref<Widget> plate;
    // Restarts the spin each time the card is enabled. The max keeps the modulo off zero while the
    // list of names is still empty.
    void OnEnable() override {
        age_ = 0;
        Show(first % static_cast<int>(std::max<size_t>(1, names.size())));
    }
    void Update() override {
        age_ += Time::deltaTime();
        if (age_ >= settleAfter) {
            Show(-1);
            return;
        }
        // Fast at first, slowing as the reveal nears.
        const float left = settleAfter - age_;
        // The step is the number of frames between two names, so the pace follows the frame rate.
        // With settleAfter at 3.0 the name changes every 4th frame until age 2.0, every 8th until
        // 2.6, then every 14th until the plate goes.
        const int step = left > 1.0f ? 4 : left > 0.4f ? 8 : 14;
        if (++frames_ % step == 0) Show((shown_ + 1) % static_cast<int>(names.size()));
    }

private:
    // Enables the one name at index and the plate behind it. An index of -1 matches no name, so it
    // hides everything, while shown_ keeps the last real index; calling it again each frame after
    // settling changes nothing.
    void Show(int index) {
        shown_ = index < 0 ? shown_ : index;
        if (Widget* p = plate.get()) p->SetEnabled(index >= 0);
        for (size_t i = 0; i < names.size(); ++i)
            if (Widget* w = names[i].get()) w->SetEnabled(static_cast<int>(i) == index);
    }
    float age_ = 0;
    int frames_ = 0;
    int shown_ = 0;
};

// Lays the plate and eight names over the card. The plate reaches from y -140 to 200, which hides
// the caption at the centre but leaves the match number below the card readable.
void AddSlotSpin(GameObject& slot, int index, bool tanks) {
    static const char* kGames[] = {"相扑", "碰碰车", "障碍跑", "幽灵", "涂色冲刺", "炸弹", "赛车", "坦克"};
    static const char* kEnglish[] = {"Sumo", "Bumper cars", "Obstacle run", "Ghost", "Colour dash", "Bomb", "Race", "Tanks"};
    GameObject* spin = CreateObject("Spin" + std::to_string(index + 1), &slot);
    auto* plate = spin->AddComponent<Image>();
    plate->rect = {0, 30, 470, 340};
    plate->shape = Image::Shape::RoundRect;
    plate->color = Color::Hex(0xFFE082);
    auto* s = spin->AddComponent<SlotSpin>();
    // Cards settle one after another at 2.5, 3.0 and 3.5 s. The tank slots redraw at 1 s and 2 s,
    // so a changed map stays hidden under the spin; shortening these times below that would let
    // players see the swap.
    s->settleAfter = 2.5f + 0.5f * static_cast<float>(index);
    s->plate = plate;
    // Start indices are 0, 3 and 6 of the eight names, for example Sumo, Ghost and Race.
    s->first = index * 3;
    // Both name tables are read by the same index, so they must keep eight entries in the same
    // order.
    for (int n = 0; n < 8; ++n) {
        const std::string text = tanks ? "地图" + std::to_string(n + 1) : kGames[n];
        const std::string english = tanks ? "Map " + std::to_string(n + 1) : kEnglish[n];
        Text* t = AddPartyLabel(*spin, "SpinName", text, english, {0, 0, 440, 160}, 96, Color::Hex(0x3E2723));
        s->names.push_back(t);
    }
}

const Color kPanelColor = Color::Hex(0x5D4037, 0.96f);
const Color kSlotColor = Color::Hex(0xFFF8E1);

// A chooser entry can be played when its scene, or every map it may draw, is
// in this build.
bool EntryPlayable(const char* scene, bool race, bool tanks, bool run) {
    // The flags are tested before the scene name, which is read only when all three are false. For
    // a drawn game one missing map is enough to refuse the entry, since a press could draw just
    // that map.
    std::vector<std::string> scenes;
    if (race) scenes = ScenesOfKind(SceneKind::RaceMap);
    else if (tanks) scenes = ScenesOfKind(SceneKind::TankMap);
    else if (run) scenes = ScenesOfKind(SceneKind::RunMap);
    else scenes.push_back(scene);
    for (const std::string& s : scenes)
        if (!SceneExists(s)) return false;
    return true;
}
}  // namespace

GameObject* BuildRandomRollerPanel(GameObject& parent, bool tanks) {
    const std::string name = tanks ? "RandomTanksCamera" : "RandomCamera";
    GameObject* panel = AddPanel(parent, name, {0, 0, 1920, 1080}, kPanelColor);
    panel->AddComponent<AudioSource>();
    auto* roller = panel->AddComponent<CaseScript>();
    roller->IsTanks = tanks;
    roller->ScrollSound = {"roll_loop"};
    roller->OpenSound = {"reveal"};
    AddPartyLabel(*panel, name + "Title", tanks ? "坦克锦标赛" : "随机锦标赛",
                  tanks ? "Random tank tournament" : "Random tournament", {0, 380, 1200, 120}, 80);

    static const char* kFixedIcons[] = {"game_sumo", "game_bumper", "game_run"};
    // Filled as the loop goes, so a slot can be given the ones before it but not itself.
    std::array<Ref<GameObject>, 3> slots;
    for (int i = 0; i < 3; ++i) {
        // Each slot is a card naming its match: the drawn map, or the fixed game.
        GameObject* slot = CreateObject("Level" + std::to_string(i + 1), panel);
        auto* img = slot->AddComponent<Image>();
        img->rect = {-560.0f + 560.0f * static_cast<float>(i), 0, 480, 420};
        img->shape = Image::Shape::RoundRect;
        img->color = kSlotColor;
        Text* caption = AddLabel(*slot, "LevelCaption" + std::to_string(i + 1), "", {0, 0, 440, 160}, 96,
                                 Color::Hex(0x3E2723));
        RandomLevel* r;
        if (tanks) {
            // The picture's index is also the map's index in the catalogue: picture 0 is
            // tank_map_1 and stands for the first tank map. The two lists must keep the same
            // length and order, or a card would show one map and play another.
            r = slot->AddComponent<RandomLevelTanks>();
            // One picture per tank map, in catalogue order.
            for (size_t m = 1; m <= ScenesOfKind(SceneKind::TankMap).size(); ++m)
                r->LevelSprite.push_back("tank_map_" + std::to_string(m));
            img->icon = "tank_map_1";
        } else {
            // A plain RandomLevel draws nothing, so the scene name has to be set here. Scene,
            // icon, caption and English name share the index i and must stay in step.
            r = slot->AddComponent<RandomLevel>();
            r->LevelName = kRandomRollerScenes[i];
            img->icon = kFixedIcons[i];
            caption->SetText(kRandomRollerCaptions[i]);
            static const char* kEnglish[] = {"Sumo", "Bumper cars", "Obstacle run"};
            Localize(*caption, kRandomRollerCaptions[i], kEnglish[i]);
        }
        r->Caption = caption;
        r->IsLevel1 = i == 0;
        r->IsLevel2 = i == 1;
        r->IsLevel3 = i == 2;
        // For the first slot both Refs are still null, for the second only Level1 is set, and the
        // third gets both. These are exactly the slots that Repeats compares against.
        r->Level1 = slots[0];
        r->Level2 = slots[1];
        AddPartyLabel(*slot, "MatchNumber" + std::to_string(i + 1), "第" + std::to_string(i + 1) + "场",
                      "Match " + std::to_string(i + 1), {0, -290, 400, 90}, 56);
        // Added after the caption and picture so that it lies on top of them.
        AddSlotSpin(*slot, i, tanks);
        slots[static_cast<size_t>(i)] = slot;
    }
    roller->Level1 = slots[0];
    roller->Level2 = slots[1];
    roller->Level3 = slots[2];
    // Switched off once everything is wired. Showing the panel later runs OnEnable again, which
    // restarts the spins and draws new tank maps.
    panel->SetActive(false);
    return panel;
}

GameObject* BuildBigTournamentPanel(GameObject& parent, GameObject& menu) {
    GameObject* panel = AddPanel(parent, "BigTournamentCamera", {0, 0, 1920, 1080}, kPanelColor);
    panel->AddComponent<AudioSource>();
    // The sound and clear buttons reach this component through the panel, by the operation names
    // that TournamentChooser registers in its constructor; a renamed operation must be changed in
    // both places.
    auto* chooser = panel->AddComponent<BigTournament>();
    chooser->ButtonSound = {"click"};
    chooser->ButtonSoundBack = {"click_back"};
    AddPartyLabel(*panel, "BigTournamentTitle", "依次选择五场比赛", "Choose five matches in order",
                  {0, 420, 1400, 110}, 72);

    struct Entry {
        const char* name;
        const char* chinese;
        const char* english;
        const char* scene;  // empty: drawn from the game's maps on every press
        bool race, tanks, run;
    };
    // Four-seat games only: the two-team games end on the two-team scoreboard.
    static const Entry kEntries[] = {
        {"ChoseSumo", "相扑", "Sumo", "Sumo", false, false, false},
        {"ChoseSeaBattle", "海战", "Sea battle", "SeaBattle", false, false, false},
        {"ChoseGhost", "幽灵", "Ghost", "Ghost", false, false, false},
        {"ChoseBumper", "碰碰车", "Bumper cars", "Bumpercar", false, false, false},
        {"ChoseColors", "涂色冲刺", "Colour dash", "ColorDash", false, false, false},
        {"ChoseBox", "神秘箱", "Box", "BoxGame", false, false, false},
        {"ChoseNinja", "忍者", "Ninja", "Ninja", false, false, false},
        {"ChoseChicken", "抓小鸡", "Chicken", "ChikkenGame", false, false, false},
        {"ChoseBank", "银行", "Bank", "BankGame", false, false, false},
        {"ChoseBomb", "炸弹", "Bomb", "BomberGame", false, false, false},
        {"ChoseRun", "障碍跑", "Obstacle run", "", false, false, true},
        {"ChoseTanks", "坦克", "Tanks", "", false, true, false},
        {"ChoseRace", "赛车", "Race", "", true, false, false},
    };
    int i = 0;
    for (const Entry& e : kEntries) {
        // Five buttons to a row: the remainder gives the column and the integer division the row.
        // Entry 7 lands in column 2 of row 1, at x 0 and y 30; the thirteen entries fill rows of
        // 5, 5 and 3.
        const float x = -720.0f + 360.0f * static_cast<float>(i % 5);
        const float y = 230.0f - 200.0f * static_cast<float>(i / 5);
        Button* b = AddPartyButton(*panel, e.name, e.chinese, e.english, {x, y, 320, 150}, *panel, "PlaySound");
        // A game not in this build would stop the tournament at its turn.
        if (!EntryPlayable(e.scene, e.race, e.tanks, e.run)) b->interactable = false;
        // The button's own script adds the match (and plays the chooser's sound).
        b->target = &b->gameObject();
        // Together with the target this replaces the panel and "PlaySound" passed to
        // AddPartyButton, so one press runs one operation.
        b->operation = "MyButton";
        auto* chose = b->gameObject().AddComponent<ChoseButtonScript>();
        chose->MyLevelName = e.scene;
        chose->IsRace = e.race;
        chose->IsTanks = e.tanks;
        chose->IsRun = e.run;
        // This panel sets BT and leaves IsVS false; the two-team panel sets VSScript and IsVS
        // instead.
        chose->BT = chooser;
        Text* number = AddLabel(b->gameObject(), std::string(e.name) + "Number", "", {128, 42, 60, 64}, 54,
                                Color::Hex(0x8E0000));
        chose->Mytext = number;
        chose->PositionsText = AddLabel(b->gameObject(), std::string(e.name) + "Positions", "", {0, -52, 300, 40}, 30,
                                        Color::Hex(0x3E2723));
        ++i;
    }
    // How far the choice is: "n/5" beside the clear button.
    Text* count = AddLabel(*panel, "BigTournamentCount", "0/5", {160, -400, 260, 120}, 80, Color::Hex(0xFFF8E1));
    // It must be added to the panel itself, next to the chooser it reads.
    panel->AddComponent<ChooserCount>()->Label = count;
    AddPartyButton(*panel, "ClearLevels", "清除", "Clear", {500, -400, 320, 130}, *panel, "ClearLevels");
    // Going back is the menu's business, so this button targets the menu object instead of the
    // panel.
    AddPartyButton(*panel, "BackToTournaments", "返回", "Back", {-760, -400, 280, 130}, menu, "BackToTournaments")
        ->isBackButton = true;
    panel->SetActive(false);
    return panel;
}

// Same wiring as the five-match chooser, but with fixed scenes and no progress label: ChooserCount
// looks for a BigTournament and would find none here.
GameObject* BuildVsTournamentPanel(GameObject& parent, GameObject& menu) {
    GameObject* panel = AddPanel(parent, "VSTournamentCamera", {0, 0, 1920, 1080}, kPanelColor);
    panel->AddComponent<AudioSource>();
    auto* chooser = panel->AddComponent<VsTournamentScript>();
    chooser->ButtonSound = {"click"};
    chooser->ButtonSoundBack = {"click_back"};
    AddPartyLabel(*panel, "VSTournamentTitle", "二对二：依次选择三场比赛", "Two against two: choose three matches",
                  {0, 420, 1500, 110}, 72);

    struct Entry {
        const char* name;
        const char* chinese;
        const char* english;
        const char* scene;
    };
    // The two-team games: soccer and the flag maps, each its own entry.
    static const Entry kEntries[] = {
        {"ChoseSoccer", "足球", "Soccer", "Soccer"},
        {"ChoseTankFlag1", "夺旗 1", "Flag 1", "TankFlag1"},
        {"ChoseTankFlag2", "夺旗 2", "Flag 2", "TankFlag2"},
        {"ChoseTankFlag3", "夺旗 3", "Flag 3", "TankFlag3"},
    };
    int i = 0;
    for (const Entry& e : kEntries) {
        // A single centred row at x -540, -180, 180 and 540. A fifth entry would sit at 900 and
        // reach 1060, past the panel's right edge at 960, so it would need a second row.
        const float x = -540.0f + 360.0f * static_cast<float>(i);
        Button* b = AddPartyButton(*panel, e.name, e.chinese, e.english, {x, 100, 320, 180}, *panel, "PlaySound");
        if (!EntryPlayable(e.scene, false, false, false)) b->interactable = false;
        b->target = &b->gameObject();
        b->operation = "MyButton";
        auto* chose = b->gameObject().AddComponent<ChoseButtonScript>();
        chose->MyLevelName = e.scene;
        chose->IsVS = true;
        chose->VSScript = chooser;
        // PositionsText stays unset on these buttons, so code that uses it has to accept a null
        // Ref.
        chose->Mytext = AddLabel(b->gameObject(), std::string(e.name) + "Number", "", {128, 52, 60, 64}, 54,
                                 Color::Hex(0x8E0000));
        ++i;
    }
    AddPartyButton(*panel, "ClearLevels", "清除", "Clear", {500, -400, 320, 130}, *panel, "ClearLevels");
    AddPartyButton(*panel, "BackToTournamentsVS", "返回", "Back", {-760, -400, 280, 130}, menu,
                   "BackToTournamentsVS")
        ->isBackButton = true;
    panel->SetActive(false);
    return panel;
}

}  // namespace jv
