#include "battleground/battle_manager.h"

#include <cmath>

#include "battleground/kill_feed_popup.h"
#include "battleground/net_session.h"
#include "battleground/random_name.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/shooter/game_manager.h"
#include "platform/store/player_prefs.h"
#include "shell/global_value.h"
#include "shell/service.h"

namespace jv {

using shooter::Character;
using shooter::GameManager;

Ref<BattleManager> BattleManager::instance;

namespace {
constexpr float kPlayerHealth = 300;  // a player's character
constexpr float kBotHealth = 100;
constexpr float kLookRate = 120;  // degrees per second at full stick
// A drag of 200 pixels turns the view 30 degrees, as much as a quarter of a second at full stick.
constexpr float kDragDegrees = 0.15f;  // per reference pixel of pointer motion
constexpr float kDeg = 3.14159265f / 180.0f;

// The key decides, not the text: a stored empty name stays empty, and the default serves only when
// the key is absent.
std::string PlayerNameStored() {
    std::string n = PlayerPrefs::GetString("BCSPlayerName");
    return PlayerPrefs::HasKey("BCSPlayerName") ? n : "小星";
}

// A plain function with no object of its own, so it finds the manager through instance and does
// nothing when that is null.
void HealthReward() {
    if (BattleManager* m = BattleManager::instance.get()) m->RecoveryHp();
}
}  // namespace

// The strings need not match the method names: Reload runs ReloadPressed and Pular runs
// JumpPressed. RecoveryHp passes PlayerIsEnbled to Invoke by this spelling, so the two places must
// change together.
BattleManager::BattleManager() {
    Operation("VideoRecoveryHp", &BattleManager::VideoRecoveryHp);
    Operation("CloseRecoveryHp", &BattleManager::CloseRecoveryHp);
    Operation("RecoveryHp", &BattleManager::RecoveryHp);
    Operation("PlayerIsEnbled", &BattleManager::PlayerIsEnbled);
    Operation("AddAmmo", &BattleManager::AddAmmo);
    Operation("Reload", &BattleManager::ReloadPressed);
    Operation("Pular", &BattleManager::JumpPressed);
    Operation("Crouch", &BattleManager::CrouchPressed);
    Operation("QuitGame", &BattleManager::QuitGame);
    Operation("OpenPanel", &BattleManager::OpenPanel);
}

void BattleManager::Awake() {
    instance = this;
    // The arena's colliders exist before the first physics step, so the
    // match's first queries already see them.
    arena_ = shooter::Arena::Standard();
    physicsArena_ = std::make_unique<shooter::PhysicsArena>(arena_, CreateObject("ArenaColliders"));
    Service::rewardHealth = &HealthReward;
    if (NetSession* s = NetSession::Find(); s && s->started())
        mode = s->role == NetSession::Role::Host ? Mode::Host : Mode::Client;
    // The phone layout: no jump or crouch buttons, the reload button only
    // where videos can pay for it.
    if (GameObject* o = Find("Pular")) o->SetActive(false);
    if (GameObject* o = Find("c")) o->SetActive(false);
    reloadButton_ = Find("Reload");
    if (GameObject* o = reloadButton_.get()) o->SetActive(mode != Mode::Client && GlobalValue::VideoAppear() == 1);
    // A joined player's health and ammunition are the host's to give.
    if (mode == Mode::Client)
        if (GameObject* o = Find("AddAmmo")) o->SetActive(false);
}

void BattleManager::Start() {
    GameManager::playing = true;
    if (GameObject* o = WaitingPanel.get()) o->SetActive(true);
    feed_ = World::Current().FindObjectOfType<KillFeedPopup>();
    // The drawn bodies: the player's own (with its "Bip001" mesh child), the
    // bots' and the other players', tagged "Atirar" so aim fire knows a target.
    auto figure = [](Color body) {
        MeshBuilder b;
        b.Box({0, 0.95f, 0}, {0.7f, 0.8f, 0.4f}, body);
        b.Box({-0.2f, 0.3f, 0}, {0.25f, 0.6f, 0.3f}, Color::Hex(0x37474F));
        b.Box({0.2f, 0.3f, 0}, {0.25f, 0.6f, 0.3f}, Color::Hex(0x37474F));
        b.Sphere({0, 1.55f, 0}, 0.22f, Color::Hex(0xFFCC80));
        b.Box({0, 1.72f, 0}, {0.5f, 0.14f, 0.5f}, body.Scaled(0.6f));  // helmet
        b.Box({0.25f, 1.1f, 0.45f}, {0.1f, 0.12f, 0.7f}, Color::Hex(0x212121));  // the rifle
        return b.Build();
    };
    botMesh_ = figure(Color::Hex(0xE53935));
    playerMesh_ = figure(Color::Hex(0x1E88E5));
    fighterMesh_ = figure(Color::Hex(0x8E24AA));
    NetSession* session = NetSession::Find();
    RandomName* names = World::Current().FindObjectOfType<RandomName>();
    const int botCount = std::min(std::max(GameManager::botNumber, 0), GameManager::botMax);
    if (mode == Mode::Client && session && session->client) {
        // Nothing is stepped here: the mirror only carries what the host says.
        shooter::net::NetClient& client = *session->client;
        ownMatch_ = std::make_unique<shooter::Match>(arena_, 1);
        match = ownMatch_.get();
        match->UseQueries(physicsArena_.get());
        client.UseQueries(physicsArena_.get());
        localId = client.characterId();
        if (localId < 0) {
            // Started without a place for us: nothing to show.
            match = nullptr;
            SceneManager::LoadScene("mainmenu");
            return;
        }
        localNetworkId_ = client.networkId();
        MirrorCharacters();
        lookYaw = match->character(localId).yaw;
        SyncViews();
        return;
    }
    if (mode == Mode::Host && session && session->host) {
        shooter::net::NetHost& host = *session->host;
        sessionMatch_ = session->match;
        match = sessionMatch_.get();
        match->UseQueries(physicsArena_.get());
        localId = host.hostCharacterId();
        localNetworkId_ = 0;
        bots = std::make_unique<shooter::BotDriver>(match->arena());
        // A player who leaves is played on by a bot.
        host.onLeft = [this](int id) {
            if (bots) bots->Add(id);
        };
    } else {
        mode = Mode::Single;
        ownMatch_ = std::make_unique<shooter::Match>(arena_, static_cast<std::uint64_t>(Random::Range(1, 1 << 30)));
        match = ownMatch_.get();
        match->UseQueries(physicsArena_.get());
        bots = std::make_unique<shooter::BotDriver>(match->arena());
        localId = match->AddCharacter(PlayerNameStored(), GameManager::localNetworkId, kPlayerHealth);
        localNetworkId_ = GameManager::localNetworkId;
        if (GameManager::playerIsBot) bots->Add(localId);
    }
    for (int i = 0; i < botCount; ++i) {
        std::string name = names ? names->TakeName() : std::string();
        bots->Add(match->AddCharacter(name, -1, kBotHealth));
    }
    reviveFlag.assign(match->characters().size(), true);
    lookYaw = match->character(localId).yaw;
    // The revive offer pauses the game: only a game of one's own can wait.
    match->holdDeath = [this](Character& c) {
        if (mode != Mode::Single || GlobalValue::VideoAppear() != 1 || !reviveFlag[static_cast<size_t>(c.id)] ||
            c.networkId == -1 || !HealthBar.get())
            return false;
        reviveFlag[static_cast<size_t>(c.id)] = false;
        if (GameObject* p = RecoveryPanel.get()) p->SetActive(true);
        Time::SetTimeScale(0);
        return true;
    };
    match->onKill = [this](const shooter::KillMessage& k) { OnKill(k); };
    match->onEliminated = [this](const Character& c) { OnEliminated(c); };
    match->onPickup = [this](const Character& c, const shooter::Pickup& p) {
        if (c.id == localId)
            if (Text* t = InfoText.get()) t->SetText("<color=green>获得" + p.name + "</color>");
    };
    for (const Character& c : match->characters()) AddView(c);
    SyncViews();
}

void BattleManager::AddView(const Character& c) {
    bool mine = c.id == localId;
    std::string name = mine ? "Player" : (c.networkId == -1 ? "Bot" : "Fighter") + std::to_string(c.id);
    GameObject* o = CreateObject(name, ViewRoot.get());
    o->tag = mine ? "Player" : "Atirar";
    GameObject* body = CreateObject("Bip001", o);
    auto* mr = body->AddComponent<MeshRenderer>();
    mr->mesh = MeshRenderer::Mesh::Custom;
    mr->custom = mine ? playerMesh_ : c.networkId == -1 ? botMesh_ : fighterMesh_;
    mr->color = Color(1, 1, 1, 1);
    // The first-person view leaves the own body out of the picture.
    if (mine) mr->color = Color(1, 1, 1, 0);
    if (views.size() <= static_cast<size_t>(c.id)) views.resize(static_cast<size_t>(c.id) + 1);
    views[static_cast<size_t>(c.id)] = o;
}

void BattleManager::OnDestroy() {
    // The session's match and connection outlive this scene by a frame:
    // they must not reach into it.
    if (NetSession* s = NetSession::Find()) {
        if (s->host) s->host->onLeft = nullptr;
        if (s->client) s->client->UseQueries(nullptr);
        if (s->match) s->match->UseQueries(nullptr);
    }
    if (match) {
        match->UseQueries(nullptr);  // the colliders go with this scene
        match->onKill = nullptr;
        match->onEliminated = nullptr;
        match->onPickup = nullptr;
        match->holdDeath = nullptr;
    }
    match = nullptr;
    sessionMatch_.reset();
}

double BattleManager::HitClock() const {
    // A joined player's mirror never steps: its hits are timed on the frame clock.
    return mode == Mode::Client ? World::Current().unscaledTime() : match->time();
}

KillFeedPopup* BattleManager::KillFeed() const { return feed_.get(); }

GameObject* BattleManager::ViewOf(int id) const {
    return id >= 0 && static_cast<size_t>(id) < views.size() ? views[static_cast<size_t>(id)].get() : nullptr;
}

// The reverse of ViewOf. Objects are compared by address, so the body's root matches but its
// Bip001 child does not; an object that is no view gives -1.
int BattleManager::CharacterOfView(const GameObject* o) const {
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i].get() == o) return static_cast<int>(i);
    return -1;
}

// Seat 0 supplies movement and jump, seat 1 look and fire. Call it once per step: it adds to the
// view angles and uses up a queued jump.
shooter::PlayerInput BattleManager::PlayerInputFromDevices() {
    InputSystem& in = Input::System();
    const float dt = Time::deltaTime();
    // Arrow keys turn at a steady rate; the mouse or a finger on the free screen by how far it moved.
    Vector2 look = in.SeatStickValue(1);
    Vector2 drag = in.PointerLook();
    lookYaw += look.x * kLookRate * dt + drag.x * kDragDegrees;
    // Pushing the stick up lowers the pitch. The limit of 80 degrees either way keeps the view
    // from tipping over.
    lookPitch = Clamp(lookPitch - look.y * kLookRate * dt - drag.y * kDragDegrees, -80, 80);
    if (in.KeyDownThisFrame("C")) CrouchPressed();
    if (in.KeyDownThisFrame("R")) ReloadPressed();
    shooter::PlayerInput p;
    p.sequence = static_cast<std::uint32_t>(match->tick());
    Vector2 move = in.SeatStickValue(0);
    p.moveX = move.x;
    p.moveZ = move.y;
    p.yaw = lookYaw;
    p.pitch = lookPitch;
    // Aim fire, the left mouse button (a held free pointer) or the keyboard's fire key.
    p.fire = primaryTrigger || in.FreePointerHeld() || in.SeatHeld(1);
    p.jump = in.SeatHeld(0) || jumpQueued_;
    p.crouch = crouchOn;
    // A button press thus lasts for one input, while holding seat 0 keeps asking for a jump.
    jumpQueued_ = false;
    return p;
}

void BattleManager::Update() {
    // The host may answer its video flag after the match woke.
    if (GameObject* o = reloadButton_.get()) {
        bool on = mode != Mode::Client && GlobalValue::VideoAppear() == 1;
        if (o->activeSelf() != on) o->SetActive(on);
    }
    if (!match || Time::timeScale() <= 0) return;
    if (mode == Mode::Client) {
        StepClient();
    } else if (mode == Mode::Host) {
        StepHost();
    } else {
        if (!GameManager::playerIsBot && match->character(localId).alive)
            match->SetInput(localId, PlayerInputFromDevices());
        bots->Drive(*match);
        match->Step();
    }
    if (!match) return;
    SyncViews();
    UpdateHud();
}

void BattleManager::StepHost() {
    NetSession* s = NetSession::Find();
    if (!s || !s->host) return;  // the session is gone: the front menu is on its way
    if (match->character(localId).alive) match->SetInput(localId, PlayerInputFromDevices());
    bots->Drive(*match);
    // The players' inputs onto their characters, one step, and the news out
    // (the session has read what came in this frame).
    s->host->Tick();
}

void BattleManager::MirrorCharacters() {
    NetSession* s = NetSession::Find();
    const shooter::net::NetClient& client = *s->client;
    const auto& seen = client.characters();
    const size_t want = std::max(seen.size(), static_cast<size_t>(std::max(localId, 0)) + 1);
    while (match->characters().size() < want) {
        const int id = static_cast<int>(match->characters().size());
        // The host names each character with its player's number (-1 for a bot).
        const bool named = static_cast<size_t>(id) < seen.size() && seen[static_cast<size_t>(id)].known;
        const int networkId = named ? seen[static_cast<size_t>(id)].networkId : -1;
        std::string name = named ? seen[static_cast<size_t>(id)].name : std::string();
        match->AddCharacter(name, networkId, networkId >= 0 ? kPlayerHealth : kBotHealth);
        reviveFlag.push_back(false);
        AddView(match->character(id));
    }
    // A name may come after its character's first snapshot.
    for (size_t i = 0; i < seen.size(); ++i) {
        Character& c = match->characters()[i];
        if (!seen[i].known) continue;
        if (c.name != seen[i].name) c.name = c.record.name = seen[i].name;
        c.networkId = seen[i].networkId;
    }
}

void BattleManager::StepClient() {
    NetSession* s = NetSession::Find();
    if (!s || !s->client) return;  // the connection is gone: the front menu is on its way
    shooter::net::NetClient& client = *s->client;
    MirrorCharacters();
    Character& me = match->character(localId);
    if (me.alive) client.SendInput(PlayerInputFromDevices());
    if (client.snapshotTick() > 0) {
        const auto& seen = client.characters();
        for (Character& c : match->characters()) {
            shooter::net::CharacterState st;
            bool have = c.id == localId ? client.Predicted(st) : client.Interpolated(c.id, client.ViewTick(), st);
            if (!have) {
                if (static_cast<size_t>(c.id) >= seen.size()) continue;
                st = seen[static_cast<size_t>(c.id)].state;
            }
            // Life and health as the newest snapshot has them; place and look as drawn.
            const shooter::net::CharacterState& now =
                static_cast<size_t>(c.id) < seen.size() ? seen[static_cast<size_t>(c.id)].state : st;
            c.feet = st.feet;
            c.yaw = st.yaw;
            c.pitch = st.pitch;
            c.crouched = st.crouched;
            c.grounded = st.grounded;
            c.alive = now.alive;
            c.dying = now.dying;
            // A hit shows as the health going down.
            if (now.health < c.health) c.hitMarkTime = HitClock();
            c.health = now.health;
            c.weapon.magazine = now.magazine;
            c.weapon.carried = now.carried;
        }
        // The own view turns at once, not a round trip later.
        if (me.alive) {
            me.yaw = lookYaw;
            me.pitch = lookPitch;
        }
        // Pickups taken on the host are gone here too (their views and the prompt follow).
        const std::vector<bool>& taken = client.pickupsTaken();
        for (std::size_t i = 0; i < taken.size(); ++i) match->SetPickupTaken(i, taken[i]);
    }
    // The host's kill messages, in its order.
    const auto& kills = client.kills();
    for (; killsShown_ < kills.size(); ++killsShown_) {
        const shooter::net::KillEvent& k = kills[killsShown_];
        if (k.killerId >= 0)
            for (Character& c : match->characters())
                if (c.networkId == k.killerId) c.record.score = k.killerScore;
        OnKill({k.killerId, k.victimName, k.killerScore});
    }
    if (ended) return;
    // The end names the winner. It travels with the deciding kill, often
    // ahead of the snapshot that shows it, so a player still standing in
    // the newest snapshot may be the one that kill took: second, then.
    if (client.over()) {
        const bool won = client.winnerId() >= 0 && client.winnerId() == localId;
        ShowEnd(won, won ? 1 : me.alive ? 2 : client.aliveCount() + 1);
    } else if (!me.alive) {
        // A killed player is placed behind everyone still standing.
        ShowEnd(false, client.aliveCount() + 1);
    }
}

void BattleManager::UpdateHud() {
    int alive = match->AliveCount();
    if (mode == Mode::Client)
        if (NetSession* s = NetSession::Find(); s && s->client) alive = s->client->aliveCount();
    if (Text* t = AliveText.get()) t->SetText(std::to_string(alive) + " 生存");
    const Character& me = match->character(localId);
    if (Text* t = HealthText.get()) t->SetText(std::to_string(static_cast<int>(std::ceil(me.health))));
    if (GameObject* bar = HealthBar.get())
        if (auto* w = bar->GetComponent<Widget>()) {
            // The bar shrinks from its left end.
            float full = 300, width = full * Clamp01(me.health / me.maxHealth);
            w->rect.x = -560 - (full - width) / 2;
            w->rect.w = width;
        }
    if (Text* t = AmmoText.get())
        t->SetText(std::to_string(me.weapon.magazine) + " / " + std::to_string(me.weapon.carried));
    if (GameObject* prompt = InteractionPrompt.get()) {
        bool near = false;
        for (const shooter::Pickup& p : match->pickups())
            near = near || (!p.taken && Vector3::Distance(p.position, me.feet) < 3);
        if (prompt->activeSelf() != near) prompt->SetActive(near);
    }
    if (mode != Mode::Client && match->over() && !ended && me.alive) ShowEnd(true);
}

void BattleManager::SyncViews() {
    for (const Character& c : match->characters()) {
        GameObject* o = ViewOf(c.id);
        if (!o) continue;
        if (!c.alive) {
            if (o->activeSelf()) o->SetActive(false);
            continue;
        }
        o->transform().SetPosition(c.feet);
        o->transform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
        // The hit mark: a bot flashes white for a moment when hit.
        if (c.id != localId && !o->transform().children().empty())
            if (auto* mr = o->transform().children()[0]->gameObject().GetComponent<MeshRenderer>())
                mr->color = HitClock() - c.hitMarkTime < 0.12 ? Color(2, 2, 2, 1) : Color(1, 1, 1, 1);
    }
    const auto& pickups = match->pickups();
    for (size_t i = 0; i < PickupViews.size() && i < pickups.size(); ++i)
        if (GameObject* o = PickupViews[i].get())
            if (o->activeSelf() == pickups[i].taken) o->SetActive(!pickups[i].taken);
    if (GameObject* cam = Find("Main Camera")) {
        const Character& me = match->character(localId);
        cam->transform().SetPosition(me.eye());
        cam->transform().SetRotation(Quaternion::Euler(me.pitch, me.yaw, 0));
    }
}

void BattleManager::OnKill(const shooter::KillMessage& k) {
    std::string killer = "机器人";
    if (k.killerId != -1)
        for (const Character& c : match->characters())
            if (c.networkId == k.killerId) killer = c.record.name;
    if (killer.empty()) killer = "N";
    std::string victim = k.victimName.empty() ? "N" : k.victimName;
    match->killBadges().push_back(killer + "(" + std::to_string(k.killerScore) + ")");
    if (KillFeedPopup* feed = feed_.get()) {
        if (k.killerId == localNetworkId_) feed->Kill(victim, killer, k.killerScore, "击败了");
        else feed->WasKill(victim, "被击败了");
    }
}

void BattleManager::OnEliminated(const Character& c) {
    if (c.id == localId && !ended) ShowEnd(false);
}

void BattleManager::ShowEnd(bool win, int rank) {
    ended = true;
    OpenPanel(win ? "Win" : "Lose");
    if (GameObject* e = EndScreen.get()) e->SetActive(true);
    if (!PlayerPrefs::HasKey("Win")) PlayerPrefs::SetInt("Win", 0);
    if (!PlayerPrefs::HasKey("Kills")) PlayerPrefs::SetInt("Kills", 0);
    const Character& me = match->character(localId);
    if (rank <= 0) rank = win ? 1 : me.rank;
    if (rank == 1) PlayerPrefs::SetInt("Win", PlayerPrefs::GetInt("Win") + 1);
    PlayerPrefs::SetInt("Kills", PlayerPrefs::GetInt("Kills") + me.record.score);
    if (Text* t = PlayerName.get()) t->SetText(me.record.name);
    if (Text* t = KillCount.get()) t->SetText(std::to_string(me.record.score) + " 人");
    if (Text* t = Rank.get()) t->SetText("第 " + std::to_string(rank) + " 名");
    if (Text* t = Rank2.get()) t->SetText("#" + std::to_string(rank) + "/" + std::to_string(mode == Mode::Client ? static_cast<int>(match->characters().size()) : match->startCount()));
}

// Shows the HUD's direct children of that name and leaves other panels as they are. A name that
// matches none does nothing.
void BattleManager::OpenPanel(const std::string& name) {
    GameObject* hud = Hud.get();
    if (!hud) return;
    for (Transform* t : hud->transform().children())
        if (t->gameObject().name == name) t->gameObject().SetActive(true);
}

void BattleManager::VideoRecoveryHp() {
    if (Service* s = FindMainCameraService()) s->CallVideo(2);
}

// Refills and revives the player, then hides the body's mesh child until PlayerIsEnbled runs after
// a delay of 5. The panel and the time scale are reset outside the test, so the game resumes even
// without a local character.
void BattleManager::RecoveryHp() {
    if (Character* me = Local()) {
        me->health = me->maxHealth;
        match->Revive(localId, me->maxHealth);
        if (GameObject* v = ViewOf(localId))
            if (!v->transform().children().empty()) v->transform().children()[0]->gameObject().SetActive(false);
        Invoke("PlayerIsEnbled", 5);
    }
    if (GameObject* p = RecoveryPanel.get()) p->SetActive(false);
    Time::SetTimeScale(1);
}

void BattleManager::PlayerIsEnbled() {
    if (GameObject* v = ViewOf(localId))
        if (!v->transform().children().empty()) v->transform().children()[0]->gameObject().SetActive(true);
}

// The offer is declined: health drops to 0, and a death still being held is resolved before time
// runs again.
void BattleManager::CloseRecoveryHp() {
    if (GameObject* p = RecoveryPanel.get()) p->SetActive(false);
    if (Character* me = Local()) {
        me->health = 0;
        if (me->dying) match->ResolveDeath(localId);
    }
    OpenPanel("Lose");
    Time::SetTimeScale(1);
}

void BattleManager::AddAmmo() {
    // Goes to the carried rounds, not the magazine: 30 / 60 becomes 30 / 260.
    if (Character* me = Local()) me->weapon.carried += 200;
}

void BattleManager::ReloadPressed() {
    // On the phone the reload button pays for a health refill instead.
    Character* me = Local();
    if (!me || !me->hasFirstPersonItem) return;
    if (Service* s = FindMainCameraService()) s->CallVideo(2);
}

// Kept until the next input is read, since the press may come outside that call.
void BattleManager::JumpPressed() { jumpQueued_ = true; }
// A toggle: crouching lasts until the next press.
void BattleManager::CrouchPressed() { crouchOn = !crouchOn; }

void BattleManager::QuitGame() {
    if (GameObject* e = EndScreen.get()) e->SetActive(false);
    if (mode == Mode::Single) {
        GameManager::returnToCount = true;
    } else {
        // Leaving a network game ends it here (the host's players hear it
        // closing; a player's character is taken on by a bot).
        OnDestroy();
        NetSession::End();
    }
    GameManager::playing = false;
    Time::SetTimeScale(1);
    SceneManager::LoadScene("mainmenu");
}

}  // namespace jv
