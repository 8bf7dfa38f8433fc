/*
 * Builds the whole match scene in code: camera and light, the arena's cover and pickups, the
 * controls, the HUD and the aim ray. The views are made from the arena's own lists, and their
 * order ties a view to its arena entry. The manager's object comes first as the buttons' target,
 * its component only after the buttons, and the HUD references are then handed to it one by one.
 * The kill feed, the end panels and the weapon are wired last, since they refer to objects made
 * earlier.
 */
#include "battleground/battle_manager.h"
#include "battleground/battle_scenes.h"
#include "battleground/kill_feed_popup.h"
#include "battleground/random_name.h"
#include "battleground/raycast.h"
#include "battleground/rich_text.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "shell/enable_and_disable.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "shell/rotation.h"

namespace jv {

namespace {

// Cover reads at a glance: sand houses, grey walls, wooden crates, pale terraces.
Color BoxColor(shooter::ArenaBox::Kind k) {
    switch (k) {
        case shooter::ArenaBox::Kind::Building: return Color::Hex(0xD7B98E);
        case shooter::ArenaBox::Kind::Wall: return Color::Hex(0x8D99A6);
        case shooter::ArenaBox::Kind::Crate: return Color::Hex(0xA0642D);
        case shooter::ArenaBox::Kind::Floor: return Color::Hex(0xC8CFB8);
    }
    // Reached only by a value outside the four kinds, as each of them returns above.
    return {};
}

MeshRenderer::Texture BoxTexture(shooter::ArenaBox::Kind k) {
    switch (k) {
        case shooter::ArenaBox::Kind::Building: return MeshRenderer::Texture::Bricks;
        case shooter::ArenaBox::Kind::Crate: return MeshRenderer::Texture::Stripes;
        case shooter::ArenaBox::Kind::Wall: return MeshRenderer::Texture::Noise;
        // Floor boxes land here, so the terraces stay plain.
        default: return MeshRenderer::Texture::Plain;
    }
}

// Makes an empty label that understands markup. KillFeedPopup and Raycast write color tags into
// theirs, which a label without RichText would not be set up to handle.
Text* RichLabel(GameObject& parent, const std::string& name, UIRect rect, int size, Color color = {1, 1, 1, 1}) {
    Text* t = AddLabel(parent, name, "", rect, size, color);
    t->gameObject().AddComponent<RichText>();
    return t;
}

}  // namespace

void BuildBattlegroundScene() {
    Physics::SetGravity({0, -9.81f, 0});
    GameObject* cam = BuildMainCamera(5.4f, true);
    auto* camera = cam->GetComponent<Camera>();
    camera->fieldOfView = 70;
    camera->background = Color::Hex(0x9FD3F0);
    CreateObject("Sun")->AddComponent<DirectionalLight>()->direction = {-0.4f, -1.0f, 0.3f};

    // The arena, drawn from the same boxes the match collides with.
    shooter::Arena arena = shooter::Arena::Standard();
    auto* ground = CreateObject("Ground")->AddComponent<MeshRenderer>();
    // halfSize runs from the centre to an edge, so the side is twice that: a halfSize of 50 would
    // give a ground 100 wide.
    ground->size = {2 * arena.halfSize, 0.2f, 2 * arena.halfSize};
    // Half of the 0.2 thickness below zero, which puts the upper face at height 0.
    ground->gameObject().transform().SetPosition({0, -0.1f, 0});
    ground->color = Color::Hex(0x7CB342);
    ground->texture = MeshRenderer::Texture::Checker;
    ground->textureScale = 4;
    ground->castShadows = false;
    GameObject* cover = CreateObject("Cover");
    for (size_t i = 0; i < arena.boxes.size(); ++i) {
        const auto& b = arena.boxes[i];
        GameObject* o = CreateObject("Box" + std::to_string(i), cover);
        // Boxes are kept as two corners but drawn from centre and size. Corners (2, 0, 4) and (6,
        // 3, 8) give the centre (4, 1.5, 6) and the size (4, 3, 4).
        o->transform().SetPosition((b.min + b.max) * 0.5f);
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->size = b.max - b.min;
        mr->color = BoxColor(b.kind);
        mr->texture = BoxTexture(b.kind);
    }
    // Pickups turn on the spot: yellow boxes of ammunition, green health packs.
    GameObject* pickups = CreateObject("Pickups");
    std::vector<Ref<GameObject>> pickupViews;
    // The parity of the index picks the kind: spots 0, 2, 4 show ammunition and 1, 3, 5 health.
    // Reordering the spots therefore changes what they look like.
    for (size_t i = 0; i < arena.pickupSpots.size(); ++i) {
        GameObject* o = CreateObject(i % 2 == 0 ? "AmmoBox" : "HealthPack", pickups);
        // With a height of 0.5, a lift of 0.35 leaves the box 0.1 clear of its spot.
        o->transform().SetPosition(arena.pickupSpots[i] + Vector3{0, 0.35f, 0});
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->mesh = i % 2 == 0 ? MeshRenderer::Mesh::Box : MeshRenderer::Mesh::Sphere;
        mr->size = {0.6f, 0.5f, 0.6f};
        mr->color = i % 2 == 0 ? Color::Hex(0xFFD600) : Color::Hex(0x00E676);
        o->AddComponent<Rotation>()->Axis = {0, 90, 0};
        // Pushed once per spot, so that the index of a view equals the index of its spot.
        pickupViews.push_back(o);
    }

    CreateObject("RandomName")->AddComponent<RandomName>();

    GameObject* canvas = BuildCanvas();
    GameObject* hud = CreateObject("HUD", canvas);
    // Created bare, because the buttons below need it as their target before the component itself
    // may be added.
    GameObject* managerObj = CreateObject("BattleManager");
    // Buttons first: the manager finds them by name when it wakes.
    // The on-screen controls give way to any open panel.
    GameObject* controls = CreateObject("Controles-Mobile", canvas);
    // The last string of each button is the name of the operation sent to the manager's object,
    // and the one before the target is its place on the canvas.
    AddButton(*controls, "Pular", "跳", {760, -200, 160, 160}, *managerObj, "Pular");
    AddButton(*controls, "c", "蹲", {760, -380, 160, 160}, *managerObj, "Crouch");
    AddButton(*controls, "Reload", "补血", {560, -380, 200, 160}, *managerObj, "Reload");
    AddButton(*controls, "AddAmmo", "弹药", {560, -200, 200, 160}, *managerObj, "AddAmmo");
    BuildSeatStick(*controls, 0, "Horizontal", "Vertical")->SetActive(true);

    // The references below are set only after AddComponent returns, so the manager's Awake must
    // not count on them.
    auto* m = managerObj->AddComponent<BattleManager>();
    m->Hud = hud;
    m->ViewRoot = CreateObject("Characters");
    m->PickupViews = pickupViews;
    m->AliveText = AddLabel(*hud, "AliveText", "", {0, 480, 400, 80}, 52, Color::Hex(0xFFEB3B));
    m->HealthText = AddLabel(*hud, "HealthText", "", {-560, -470, 200, 80}, 56, Color::Hex(0xEF5350));
    m->AmmoText = AddLabel(*hud, "AmmoText", "", {760, -40, 300, 80}, 52);
    m->InfoText = RichLabel(*hud, "PickupInfo", {0, -300, 800, 70}, 44);
    m->HealthBar = AddPanel(*hud, "HealthBar", {-560, -515, 300, 20}, Color::Hex(0xC62828));
    // Ten units wide and fully transparent, so switching it on shows nothing on screen.
    m->WaitingPanel = AddPanel(*hud, "WaitingPanel", {0, 400, 10, 10}, Color(0, 0, 0, 0), false);
    AddLabel(*hud, "Crosshair", "+", {0, 0, 60, 60}, 60);
    Text* prompt = AddLabel(*hud, "InteractionPrompt", "交互式", {0, -200, 300, 70}, 44, Color::Hex(0xFFF59D));
    // Hidden at first, as no pickup is at hand when the match begins.
    prompt->gameObject().SetActive(false);
    m->InteractionPrompt = &prompt->gameObject();
    Text* aim = RichLabel(*hud, "AimInfo", {0, 80, 700, 70}, 40);

    // The kill feed.
    GameObject* frame = AddPanel(*hud, "KillFrame", {0, 300, 900, 150}, Color(0, 0, 0, 0.45f), false);
    // The popup sits beside its frame, not on it. Its Update has to close the frame and its calls
    // have to open it again, so it must stay active while the frame is hidden.
    GameObject* feedObj = CreateObject("KillFeedPopup", hud);
    auto* feed = feedObj->AddComponent<KillFeedPopup>();
    feed->Frame = frame;
    feed->KillCount = AddLabel(*frame, "KillCount", "", {0, 40, 800, 60}, 44, Color::Hex(0xFFEB3B));
    feed->KillDetail = RichLabel(*frame, "KillDetail", {0, -30, 800, 60}, 44);
    // Added before WasKillDetail and centred on the same point, so the text comes later in the
    // order and lies over the backing. KillDetail shares that place too; the popup empties one of
    // the two texts whenever it fills the other.
    feed->BGImage = AddPanel(*frame, "BGImage", {0, -30, 820, 70}, Color::Hex(0x424242, 0.8f), false);
    feed->WasKillDetail = RichLabel(*frame, "WasKillDetail", {0, -30, 800, 60}, 44);
    feed->killAudio = feedObj->AddComponent<AudioSource>();

    // The revive offer.
    GameObject* recovery = AddPanel(*hud, "RecoveryPanel", {0, 0, 900, 500}, Color::Hex(0x263238, 0.95f), false);
    AddLabel(*recovery, "RecoveryTitle", "观看视频复活?", {0, 140, 800, 100}, 64);
    AddButton(*recovery, "VideoRecoveryHp", "复活", {-200, -120, 320, 140}, *managerObj, "VideoRecoveryHp");
    AddButton(*recovery, "CloseRecoveryHp", "放弃", {200, -120, 320, 140}, *managerObj, "CloseRecoveryHp");
    m->RecoveryPanel = recovery;

    // The win and lose panels and the end screen with rank and kills.
    GameObject* win = AddPanel(*hud, "Win", {0, 360, 800, 120}, Color::Hex(0x2E7D32, 0.9f), false);
    AddLabel(*win, "WinTitle", "大吉大利", {0, 0, 700, 100}, 72);
    // The panel starts hidden, so the component's OnEnable work belongs to the moment the result
    // is shown.
    win->AddComponent<InterestitialShow>();
    GameObject* lose = AddPanel(*hud, "Lose", {0, 360, 800, 120}, Color::Hex(0xB71C1C, 0.9f), false);
    AddLabel(*lose, "LoseTitle", "再接再厉", {0, 0, 700, 100}, 72);
    lose->AddComponent<InterestitialShow>();
    // Placed to be read together with a result banner: the banner covers heights 300 to 420, this
    // screen -320 to 200.
    GameObject* end = AddPanel(*hud, "EndScreen", {0, -60, 900, 520}, Color::Hex(0x212121, 0.9f), false);
    m->EndScreen = end;
    m->PlayerName = AddLabel(*end, "PlayerName", "", {0, 170, 800, 80}, 56);
    m->Rank = AddLabel(*end, "Rank", "", {-200, 50, 360, 100}, 72, Color::Hex(0xFFD54F));
    m->Rank2 = AddLabel(*end, "Rank2", "", {200, 50, 360, 100}, 56);
    m->KillCount = AddLabel(*end, "KillCount", "", {0, -60, 600, 80}, 52);
    AddButton(*end, "QuitGame", "返回", {0, -190, 360, 130}, *managerObj, "QuitGame");

    auto* gate = CreateObject("EnableAndDisable")->AddComponent<EnableAndDisable>();
    gate->B1 = win;
    gate->B2 = lose;
    gate->B3 = recovery;  // the revive offer holds the clock
    gate->B4 = end;

    // Aim fire sits on the first-person weapon.
    GameObject* weapon = CreateObject("FirstPersonWeapon", cam);
    // Raycast does nothing until both Camera and fpsControle are set. AimInfo may be left out;
    // only the readout is then lost.
    auto* ray = weapon->AddComponent<Raycast>();
    // This takes the camera's object, not its Camera component: the ray needs just the position
    // and rotation of the transform.
    ray->Camera = cam;
    ray->fpsControle = m;
    ray->AimInfo = aim;
}

}  // namespace jv
