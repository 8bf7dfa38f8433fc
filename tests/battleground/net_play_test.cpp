// Network games through the front menu and the match scene: a host's game
// and a joined player's game run side by side in this process, each in its
// own world with its own stored settings, stepped frame by frame over the
// loopback network (no waiting on the clock).

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "app/scene_list.h"
#include "battleground/battle_manager.h"
#include "battleground/battle_menu.h"
#include "battleground/net_session.h"
#include "platform/shooter/game_manager.h"
#include "platform/shooter/net/lan_discovery.h"
#include "platform/shooter/net/lobby_server.h"
#include "shell/stored_keys.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

using shooter::GameManager;

BattleManager* Manager() { return World::Current().FindObjectOfType<BattleManager>(); }

class NetPlay : public test::SceneFixture {
protected:
    NetPlay() {
        GameManager::Reset();
        RegisterGameScenes(world);
        // A discovery port of this run's own, so other runs on the machine stay out.
        lanPort = static_cast<int>(20000 + getpid() % 20000);
        PlayerPrefs::SetInt(keys::kLanPort, lanPort);
        other = std::make_unique<World>();
        other->System<HostSystem>();
        other->System<InputSystem>();
        RegisterGameScenes(*other);
        OnClient();
        PlayerPrefs::SetInt(keys::kLanPort, lanPort);
        OnHost();
    }
    ~NetPlay() override {
        OnClient();
        NetSession::End();
        OnHost();
        NetSession::End();
        Time::SetTimeScale(1);
        other.reset();
        world.Use();
        if (clientSide) SettingsStore::SetCurrent(std::move(otherStore));
    }

    // Which side the next calls speak for: its world and its settings.
    void OnHost() {
        world.Use();
        if (clientSide) otherStore = SettingsStore::SetCurrent(std::move(otherStore));
        clientSide = false;
    }
    void OnClient() {
        other->Use();
        if (!clientSide) otherStore = SettingsStore::SetCurrent(std::move(otherStore));
        clientSide = true;
    }

    // One frame on each side, the host first.
    void Frame() {
        OnHost();
        world.Frame();
        if (lobby) lobby->Service(world.unscaledTime());
        OnClient();
        other->Frame();
        OnHost();
    }
    template <class Done>
    bool FramesUntil(Done done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    void Click(const std::string& button) {
        Button* b = Button::FindActive(button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
    }
    std::string TextOf(const std::string& object) {
        GameObject* o = World::Current().Find(object);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text() : "";
    }
    bool Shown(const std::string& object) {
        GameObject* o = World::Current().Find(object);
        return o && o->activeInHierarchy();
    }
    std::string Scene() { return World::Current().activeScene().name; }
    bool Toasted(const std::string& text) const {
        for (const auto& c : host.calls)
            if (c.method == "showToast" && std::holds_alternative<std::string>(c.arg) &&
                std::get<std::string>(c.arg) == text)
                return true;
        return false;
    }

    // Both on the front menu; the host opens a game on the local network
    // and the player joins it from the find-game list.
    void HostAndJoin(const std::string& hostMethod = "HostLan") {
        OnHost();
        Load("mainmenu");
        OnClient();
        ASSERT_TRUE(other->LoadSceneNow("mainmenu"));
        Frame();
        OnHost();
        GameManager::userName = "主机玩家";
        Click(hostMethod);
        ASSERT_TRUE(Shown("Lobby"));
        NetSession* session = NetSession::Find();
        ASSERT_NE(session, nullptr);
        hostPort = session->host->port();
        OnClient();
        Click("FindInternetGame");
        ASSERT_TRUE(Shown("FindGame"));
        // Other games may be heard too: ours is the one on the host's port.
        int row = -1;
        ASSERT_TRUE(FramesUntil(
            [&] {
                OnClient();
                auto games = World::Current().FindObjectOfType<BattleMenu>()->FoundGames();
                row = -1;
                for (std::size_t i = 0; i < games.size() && i < 5; ++i)
                    if (games[i].port == hostPort && games[i].online == (hostMethod == "HostOnline"))
                        row = static_cast<int>(i);
                return row >= 0 && Shown("FoundGame" + std::to_string(row));
            },
            300));
        GameManager::userName = "来客";
        Click("FoundGame" + std::to_string(row));
        ASSERT_TRUE(Shown("Lobby"));
        // The player shows up in the host's lobby, not ready.
        ASSERT_TRUE(FramesUntil(
            [&] {
                OnHost();
                return TextOf("LobbyName1") == "来客";
            },
            600));
        EXPECT_EQ(TextOf("LobbyName0"), "主机玩家 (主机)");
        EXPECT_EQ(TextOf("LobbyReady1"), "等待");
        OnHost();
    }

    // Both ready up and the host starts the match.
    void StartTogether() {
        OnClient();
        Click("ToggleReady");
        OnHost();
        Click("ToggleReady");
        ASSERT_TRUE(FramesUntil([&] { OnHost(); return Button::FindActive("StartMatch") != nullptr; }, 300));
        Click("StartMatch");
        ASSERT_TRUE(BothInMatch());
    }

    // Whether the host and the player both come to play the match.
    bool BothInMatch() {
        return FramesUntil(
            [&] {
                OnHost();
                bool host = Scene() == "battleground" && Manager() && Manager()->match;
                OnClient();
                return host && Scene() == "battleground" && Manager() && Manager()->match;
            },
            300);
    }

    std::unique_ptr<World> other;
    std::unique_ptr<SettingsStore> otherStore = SettingsStore::InMemory();
    bool clientSide = false;
    int lanPort = 0;
    std::uint16_t hostPort = 0;
    std::unique_ptr<shooter::net::LobbyServer> lobby;
};

// The player joins the host's game on the local network, both get ready,
// the host starts; the match runs on the host with three bots, and the
// player's game shows its kills and its end as the host decided them.
TEST_F(NetPlay, HostAndPlayerPlayAMatchOnTheLocalNetwork) {
    GameManager::botNumber = 3;
    HostAndJoin();
    // The host cannot start while anyone waits.
    EXPECT_FALSE(World::Current().Find("StartMatch")->GetComponent<Button>()->interactable);
    OnClient();
    Click("ToggleReady");
    ASSERT_TRUE(FramesUntil([&] { OnHost(); return TextOf("LobbyReady1") == "准备"; }, 300));
    EXPECT_FALSE(World::Current().Find("StartMatch")->GetComponent<Button>()->interactable);
    Click("ToggleReady");
    Frame();
    ASSERT_TRUE(World::Current().Find("StartMatch")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(FramesUntil([&] { OnClient(); return TextOf("LobbyReady0") == "准备"; }, 300));
    OnHost();
    Click("StartMatch");
    ASSERT_TRUE(FramesUntil(
        [&] {
            OnHost();
            bool host = Scene() == "battleground";
            OnClient();
            return host && Scene() == "battleground" && Manager() && Manager()->match;
        },
        300));
    OnHost();
    BattleManager* h = Manager();
    ASSERT_EQ(h->mode, BattleManager::Mode::Host);
    ASSERT_EQ(h->match->characters().size(), 5u);  // host, player, three bots
    OnClient();
    ASSERT_EQ(Manager()->mode, BattleManager::Mode::Client);
    const int clientCharacter = Manager()->localId;
    Frame();
    OnClient();
    EXPECT_EQ(TextOf("AliveText"), "5 生存");
    // The player walks: the host moves the player's character by its
    // inputs, and the player's own view is where the host has it.
    OnHost();
    const Vector3 startFeet = h->match->character(clientCharacter).feet;
    OnClient();
    other->System<InputSystem>().SetSeatStick(0, {0, 1});
    for (int i = 0; i < 30; ++i) Frame();
    OnClient();
    other->System<InputSystem>().SetSeatStick(0, {0, 0});
    for (int i = 0; i < 20; ++i) Frame();
    OnHost();
    const Vector3 hostFeet = h->match->character(clientCharacter).feet;
    EXPECT_GT(Vector3::Distance(hostFeet, startFeet), 1.0f);
    OnClient();
    EXPECT_LT(Vector3::Distance(Manager()->match->character(clientCharacter).feet, hostFeet), 0.05f);
    // Both idle: the bots see to it that the match ends.
    std::size_t hostKills = 0;
    OnHost();
    auto outer = h->match->onKill;
    h->match->onKill = [&](const shooter::KillMessage& k) {
        ++hostKills;
        outer(k);
    };
    bool clientEnded = false, clientSawAKill = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            OnClient();
            clientEnded = clientEnded || Manager()->ended;
            clientSawAKill = clientSawAKill || TextOf("WasKillDetail").find("被击败了") != std::string::npos;
            OnHost();
            return h->match->over() && clientEnded;
        },
        60 * 400));
    for (int i = 0; i < 30; ++i) Frame();  // the last news on its way
    const shooter::Character& seenByHost = h->match->character(clientCharacter);
    OnClient();
    EXPECT_TRUE(clientSawAKill);
    EXPECT_EQ(Manager()->match->killBadges().size(), hostKills);
    const int rank = seenByHost.alive ? 1 : seenByHost.rank;
    EXPECT_EQ(TextOf("Rank"), "第 " + std::to_string(rank) + " 名");
    EXPECT_EQ(TextOf("Rank2"), "#" + std::to_string(rank) + "/5");
    EXPECT_TRUE(Shown(rank == 1 ? "Win" : "Lose"));
    EXPECT_EQ(PlayerPrefs::GetInt("Win"), rank == 1 ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Kills"), seenByHost.record.score);
    // The host closing its game does not pull the player off the end screen;
    // leaving it, the player is back on the front menu with nothing to explain.
    OnHost();
    Click("QuitGame");
    for (int i = 0; i < 60; ++i) Frame();
    OnHost();
    EXPECT_EQ(Scene(), "mainmenu");
    OnClient();
    EXPECT_EQ(Scene(), "battleground");
    EXPECT_TRUE(Shown("EndScreen"));
    Click("QuitGame");
    Frame();
    OnClient();
    EXPECT_EQ(Scene(), "mainmenu");
    EXPECT_EQ(NetSession::Find(), nullptr);
    EXPECT_FALSE(Toasted("主机已离开"));
}

// A pickup the host's player walks onto is gone from the joined player's
// arena too, and the prompt beside it with it.
TEST_F(NetPlay, APickupTakenOnTheHostIsGoneForThePlayer) {
    GameManager::botNumber = 0;  // nobody else to take it
    HostAndJoin();
    ASSERT_NO_FATAL_FAILURE(StartTogether());
    OnHost();
    BattleManager* h = Manager();
    ASSERT_FALSE(h->PickupViews.empty());
    const shooter::Pickup spot = h->match->pickups()[0];  // ammunition: anyone takes it
    OnClient();
    const int player = Manager()->localId;
    // The player stands beside the spot, near enough to be offered it.
    OnHost();
    h->match->character(player).feet = spot.position + Vector3{1.6f, 0, 1.6f};
    ASSERT_TRUE(FramesUntil([&] { OnClient(); return Shown("InteractionPrompt"); }, 120));
    OnClient();
    ASSERT_TRUE(Manager()->PickupViews[0].get()->activeSelf());
    OnHost();
    h->match->character(h->localId).feet = spot.position;
    Frame();
    OnHost();
    ASSERT_TRUE(h->match->pickups()[0].taken);
    EXPECT_FALSE(h->PickupViews[0].get()->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { OnClient(); return !Manager()->PickupViews[0].get()->activeSelf(); }, 30));
    OnClient();
    EXPECT_TRUE(Manager()->match->pickups()[0].taken);
    Frame();
    OnClient();
    EXPECT_FALSE(Shown("InteractionPrompt"));
    for (std::size_t i = 1; i < Manager()->PickupViews.size(); ++i)
        EXPECT_TRUE(Manager()->PickupViews[i].get()->activeSelf()) << "pickup " << i;
}

// The host's player shoots the joined player with the match's last shot on
// a tick that sends no snapshot: the kill and the end arrive before any
// snapshot shows the player down, and the player still sees that it lost.
TEST_F(NetPlay, APlayerTakenByTheDecidingShotLosesBeforeASnapshotShowsIt) {
    GameManager::botNumber = 0;  // the host's player and the joined one: one kill ends it
    HostAndJoin();
    ASSERT_NO_FATAL_FAILURE(StartTogether());
    for (int i = 0; i < 10; ++i) Frame();
    OnClient();
    const int player = Manager()->localId;
    OnHost();
    BattleManager* h = Manager();
    // Face to back on open ground (a pickup spot), looking along +z at it,
    // and the player one hit from the end.
    const Vector3 spot = h->match->pickups()[0].position;
    h->match->character(h->localId).feet = spot - Vector3{0, 0, 0.75f};
    h->match->character(player).feet = spot + Vector3{0, 0, 0.75f};
    h->match->character(player).health = 1;
    h->lookYaw = 0;
    h->lookPitch = 0;
    const int interval = shooter::net::HostSettings{}.snapshotInterval;
    ASSERT_TRUE(FramesUntil([&] { OnHost(); return h->match->tick() % interval == 0; }, 10));
    OnHost();
    h->primaryTrigger = true;
    Frame();
    OnHost();
    h->primaryTrigger = false;
    ASSERT_FALSE(h->match->character(player).alive);
    ASSERT_TRUE(h->match->over());
    ASSERT_NE(h->match->tick() % interval, 0);
    ASSERT_TRUE(FramesUntil([&] { OnClient(); return Manager()->ended; }, 120));
    for (int i = 0; i < 10; ++i) Frame();
    OnClient();
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Shown("Win"));
    EXPECT_EQ(TextOf("Rank"), "第 2 名");
    EXPECT_EQ(PlayerPrefs::GetInt("Win"), 0);
    OnHost();
    EXPECT_TRUE(Shown("Win"));
    EXPECT_EQ(PlayerPrefs::GetInt("Win"), 1);
}

// A third player leaves just as the match starts, before the joined
// player's match scene is up (the lobby's list has closed up by then): the
// joined player still knows every character's player by the host's numbers,
// which the kill messages name them by.
TEST_F(NetPlay, PlayersKeepTheHostsNumbersWhenOneLeavesAtTheStart) {
    GameManager::botNumber = 1;
    HostAndJoin();
    shooter::net::NetClient passer;
    ASSERT_TRUE(passer.Connect("127.0.0.1", hostPort, "过客"));
    ASSERT_TRUE(FramesUntil([&] { passer.Service(); return passer.joined(); }, 300));
    passer.SetReady(true);
    OnClient();
    Click("ToggleReady");
    OnHost();
    Click("ToggleReady");
    ASSERT_TRUE(FramesUntil(
        [&] {
            passer.Service();
            OnHost();
            return Button::FindActive("StartMatch") != nullptr;
        },
        300));
    Click("StartMatch");
    passer.Disconnect();
    ASSERT_TRUE(BothInMatch());
    for (int i = 0; i < 10; ++i) Frame();
    OnHost();
    const std::vector<shooter::Character>& hosts = Manager()->match->characters();
    ASSERT_EQ(hosts.size(), 4u);  // the host's player, the two others, a bot
    OnClient();
    const std::vector<shooter::Character>& mirror = Manager()->match->characters();
    ASSERT_EQ(mirror.size(), hosts.size());
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        EXPECT_EQ(mirror[i].name, hosts[i].name) << i;
        EXPECT_EQ(mirror[i].networkId, hosts[i].networkId) << hosts[i].name;
    }
}

// The host closes its game: the player, in its lobby or in the match, is
// back on the front menu with the reason.
TEST_F(NetPlay, PlayerWhoseHostLeavesIsBackOnTheFrontMenuWithTheReason) {
    for (bool inMatch : {false, true}) {
        SCOPED_TRACE(inMatch);
        host.calls.clear();
        HostAndJoin();
        if (inMatch) {
            ASSERT_NO_FATAL_FAILURE(StartTogether());
            for (int i = 0; i < 30; ++i) Frame();
        }
        OnHost();
        NetSession::End();
        OnClient();
        ASSERT_TRUE(FramesUntil([&] { OnClient(); return Toasted("主机已离开"); }, 600));
        Frame();
        OnClient();
        EXPECT_EQ(Scene(), "mainmenu");
        EXPECT_TRUE(Shown("Home"));
        EXPECT_FALSE(Shown("Lobby"));
        EXPECT_EQ(NetSession::Find(), nullptr);
    }
}

// A game announced on the local network whose host never answers: the
// player waits in the lobby panel, then is back on the front menu with why.
TEST_F(NetPlay, JoiningAGameNobodyHostsGivesUpWithTheReason) {
    OnClient();
    ASSERT_TRUE(other->LoadSceneNow("mainmenu"));
    Frame();
    OnClient();
    Click("FindInternetGame");
    shooter::net::LanAnnouncer ghost;
    ASSERT_TRUE(ghost.Open(static_cast<std::uint16_t>(lanPort), "127.0.0.1"));
    shooter::net::AnnounceMessage game;
    game.gamePort = static_cast<std::uint16_t>(lanPort + 2);  // nobody listens there
    game.players = 1;
    game.maxPlayers = 8;
    game.hostName = "幽灵";
    ASSERT_TRUE(FramesUntil(
        [&] {
            ghost.Announce(game);
            OnClient();
            return Shown("FoundGame0");
        },
        60));
    OnClient();
    EXPECT_EQ(TextOf("FoundGame0Text"), "幽灵   1/8   局域网");
    Click("FoundGame0");
    EXPECT_TRUE(Shown("Lobby"));
    EXPECT_EQ(TextOf("LobbyStatus"), "正在加入游戏……");
    ASSERT_TRUE(FramesUntil([&] { return Toasted("连接超时"); }, 60 * 10));
    Frame();
    OnClient();
    EXPECT_TRUE(Shown("Home"));
    EXPECT_EQ(NetSession::Find(), nullptr);
}

// Online with no lobby set, or one that never answers: a plain toast, and
// the player stays on the front menu.
TEST_F(NetPlay, OnlineButtonsSayWhenThereIsNoLobby) {
    Load("mainmenu");
    Frame();
    Click("HostOnline");
    EXPECT_TRUE(Toasted("没有设置大厅"));
    EXPECT_TRUE(Shown("Home"));
    EXPECT_EQ(NetSession::Find(), nullptr);
    Click("FindInternetGame");
    EXPECT_TRUE(Toasted("没有设置大厅，只查找局域网游戏"));
    EXPECT_TRUE(Shown("FindGame"));  // the local network is still searched
    Click("StopFinding");

    // A port nobody answers on.
    PlayerPrefs::SetString(keys::kLobbyAddress, "127.0.0.1:" + std::to_string(lanPort + 1));
    Click("HostOnline");
    EXPECT_TRUE(Shown("Lobby"));
    EXPECT_FALSE(Toasted("没有连接到大厅"));
    ASSERT_TRUE(FramesUntil([&] { OnHost(); return Toasted("没有连接到大厅"); }, 60 * 10));
    Frame();
    EXPECT_TRUE(Shown("Home"));
    EXPECT_EQ(NetSession::Find(), nullptr);
    host.calls.clear();
    Click("FindInternetGame");
    ASSERT_TRUE(FramesUntil([&] { OnHost(); return Toasted("没有连接到大厅"); }, 60 * 10));
    EXPECT_EQ(Scene(), "mainmenu");
}

// Through a lobby of our own: the host's game is listed, the player finds
// it in the list as an online game and joins.
TEST_F(NetPlay, APlayerFindsAnOnlineGameThroughTheLobby) {
    shooter::net::LobbySettings settings;
    settings.bindAddress = "127.0.0.1";
    lobby = std::make_unique<shooter::net::LobbyServer>(settings);
    ASSERT_TRUE(lobby->Listen());
    const std::string address = "127.0.0.1:" + std::to_string(lobby->port());
    OnHost();
    PlayerPrefs::SetString(keys::kLobbyAddress, address);
    OnClient();
    PlayerPrefs::SetString(keys::kLobbyAddress, address);
    HostAndJoin("HostOnline");
    OnHost();
    EXPECT_EQ(TextOf("LobbyStatus"), "已在大厅登记，等待玩家加入");
}

}  // namespace
}  // namespace jv
