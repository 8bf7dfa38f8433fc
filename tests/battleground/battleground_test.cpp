#include "app/scene_list.h"
#include "battleground/battle_manager.h"
#include "battleground/battle_menu.h"
#include "battleground/kill_feed_popup.h"
#include "battleground/random_name.h"
#include "platform/shooter/game_manager.h"
#include "shell/service.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

using shooter::GameManager;

class Battleground : public test::SceneFixture {
protected:
    Battleground() {
        GameManager::Reset();
        RegisterGameScenes(world);
    }
    ~Battleground() override { Time::SetTimeScale(1); }
    BattleManager& manager() { return *BattleManager::instance.get(); }
    std::string TextOf(const std::string& object) {
        GameObject* o = world.Find(object);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text() : "";
    }
    bool Active(const std::string& object) {
        GameObject* o = world.Find(object);
        return o && o->activeSelf();
    }
    void RunUntilOver(double seconds) {
        for (double t = 0; t < seconds && !manager().ended; t += 1) Seconds(1);
    }
};

// 20 bots and an idle player: the match ends with a rank, the totals are
// stored, and a bot's kill of the player shows the player in red.
TEST_F(Battleground, IdlePlayerAgainstTwentyBotsGetsARank) {
    GameManager::botNumber = 20;
    Load("battleground");
    Seconds(0.1);
    EXPECT_EQ(TextOf("AliveText"), "21 生存");
    RunUntilOver(300);
    ASSERT_TRUE(manager().ended) << manager().match->AliveCount() << " alive";
    EXPECT_TRUE(PlayerPrefs::HasKey("Win"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Kills"));
    const auto& me = manager().match->character(manager().localId);
    EXPECT_EQ(TextOf("Rank"), "第 " + std::to_string(me.alive ? 1 : me.rank) + " 名");
    EXPECT_EQ(TextOf("Rank2"), "#" + std::to_string(me.alive ? 1 : me.rank) + "/21");
    if (!me.alive) {
        EXPECT_EQ(TextOf("WasKillDetail"), "<color=red>小星</color> 被击败了");
        EXPECT_EQ(manager().match->killBadges().back().rfind("机器人(", 0), 0u);
        EXPECT_TRUE(Active("Lose"));
    }
    EXPECT_GE(HostCalls("show_Inter_Ad"), 1);
}

// A player who turns toward the nearest bot and lets aim fire shoot gets kills.
TEST_F(Battleground, AimingPlayerGetsKills) {
    GameManager::botNumber = 5;
    Load("battleground");
    Seconds(0.1);
    auto& m = manager();
    for (int f = 0; f < 60 * 120 && !m.ended; ++f) {
        auto& me = m.match->character(m.localId);
        float best = 1e9f;
        for (const auto& c : m.match->characters()) {
            if (c.id == me.id || !c.alive) continue;
            float d = Vector3::Distance(c.feet, me.feet);
            if (d < best && m.match->LineOfSight(me.eye(), c.feet + Vector3{0, 1.2f, 0})) {
                best = d;
                Vector3 to = c.feet + Vector3{0, 1.2f, 0} - me.eye();
                m.lookYaw = std::atan2(to.x, to.z) * 57.29578f;
                m.lookPitch = -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f;
            }
        }
        world.Frame();
    }
    EXPECT_GE(m.match->character(m.localId).record.score, 1);
}

// Video flag 0: the player's death goes straight to the lose panel; with 1
// the revive is offered once, pauses the game and hides "Bip001" for 5 s.
TEST_F(Battleground, ReviveOfferOncePerLife) {
    for (int video : {0, 1}) {
        SCOPED_TRACE(video);
        host.videoFlag = video;
        GameManager::botNumber = 3;
        Load("battleground");
        Seconds(0.1);
        auto& m = manager();
        EXPECT_EQ(Active("Reload"), video == 1);
        auto& me = m.match->character(m.localId);
        me.health = 1;
        me.lastHitBy = 1;
        // A bot's death never offers a revive.
        auto& bot = m.match->character(1);
        bot.health = 0;
        m.match->ResolveDeath(1);
        EXPECT_FALSE(Active("RecoveryPanel"));
        m.match->holdDeath(me) ? (me.dying = true) : (m.match->ResolveDeath(m.localId), false);
        if (video == 0) {
            EXPECT_TRUE(Active("Lose"));
            continue;
        }
        EXPECT_TRUE(Active("RecoveryPanel"));
        EXPECT_EQ(Time::timeScale(), 0);
        m.VideoRecoveryHp();
        EXPECT_EQ(HostCalls("show_Inter_Video_Ad"), 1);
        world.Find("Main Camera")->GetComponent<Service>()->GetVideoCallback("true");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(me.health, 300);
        EXPECT_FALSE(Active("RecoveryPanel"));
        GameObject* bip = m.ViewOf(m.localId)->transform().GetChild(0)->gameObject().activeSelf() ? nullptr : m.ViewOf(m.localId);
        EXPECT_NE(bip, nullptr);
        Seconds(5.1);
        EXPECT_TRUE(m.ViewOf(m.localId)->transform().GetChild(0)->gameObject().activeSelf());
        // Second death: no second offer.
        EXPECT_FALSE(m.match->holdDeath(me));
    }
}

// Reload with no first-person item does nothing; with one it asks for a video.
// Aim fire keeps the trigger on empty sky.
TEST_F(Battleground, ReloadAndAimFire) {
    GameManager::botNumber = 1;
    Load("battleground");
    Seconds(0.1);
    auto& m = manager();
    m.match->character(m.localId).hasFirstPersonItem = false;
    m.ReloadPressed();
    EXPECT_EQ(HostCalls("show_Inter_Video_Ad"), 0);
    m.match->character(m.localId).hasFirstPersonItem = true;
    m.ReloadPressed();
    EXPECT_EQ(HostCalls("show_Inter_Video_Ad"), 1);
    int carried = m.match->character(m.localId).weapon.carried;
    m.AddAmmo();
    EXPECT_EQ(m.match->character(m.localId).weapon.carried, carried + 200);
    m.primaryTrigger = true;
    m.lookPitch = -80;  // straight at the sky
    Seconds(0.5);
    EXPECT_TRUE(m.primaryTrigger);
}

// Kills 1 s apart keep the frame up until 3 s after the second; an empty name reads "N".
TEST_F(Battleground, KillFeedFrameAndTexts) {
    GameManager::botNumber = 1;
    Load("battleground");
    Seconds(0.1);
    KillFeedPopup& feed = *KillFeedPopup::instace.get();
    feed.Kill("阿明", "小星", 1, "击败了");
    EXPECT_EQ(TextOf("KillCount"), "已击败 1 人");
    EXPECT_EQ(feed.KillDetail->text(), "击败了 <color=red>阿明</color>");
    Seconds(1);
    feed.WasKill("N", "被击败了");
    Seconds(2.5);
    EXPECT_TRUE(feed.Frame->activeSelf());
    Seconds(0.6);
    EXPECT_FALSE(feed.Frame->activeSelf());
}

// The player-count choice: 49 and 99 open after one and two wins; 99 starts 20 bots.
TEST_F(Battleground, PlayerCountUnlocks) {
    struct Case {
        int wins;
        const char* n;
        const char* toast;
    } cases[] = {{0, "49", "20人场次取得胜利即可解锁"}, {1, "99", "50人场次取得胜利即可解锁"}, {1, "49", nullptr},
                 {2, "99", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        PlayerPrefs::SetInt("Win", c.wins);
        Load("mainmenu");
        Seconds(0.1);
        EXPECT_EQ(TextOf("PlayerNameLabel"), "小星");
        BattleMenu::instance->SetPlayerNumber(c.n);
        Seconds(0.1);
        if (c.toast) {
            EXPECT_EQ(SceneManager::ActiveSceneName(), "mainmenu");
            EXPECT_EQ(host.Count("showToast"), 1);
            host.calls.clear();
        } else {
            EXPECT_EQ(SceneManager::ActiveSceneName(), "battleground");
            EXPECT_EQ(GameManager::botNumber, std::string(c.n) == "99" ? 20 : 49 > 20 ? 20 : 49);
        }
    }
}

// Preset 2 never shows the video mark; with videos on a locked one asks for request 4.
TEST_F(Battleground, PresetVideoMarks) {
    host.videoFlag = 1;
    Load("mainmenu");
    Seconds(0.1);
    BattleMenu::instance->OpenPanel("NewCharacter");
    Seconds(0.1);
    EXPECT_FALSE(Active("VideoMark2"));
    EXPECT_TRUE(Active("VideoMark0"));
    world.Find("Preset0")->GetComponent<CharacterPreset>()->Choose();
    EXPECT_EQ(PlayerPrefs::GetInt("LockePlayerIndex"), 0);
    world.Find("Main Camera")->GetComponent<Service>()->GetVideoCallback("true");
    EXPECT_EQ(PlayerPrefs::GetInt("UnLockePlayer0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerIndex"), 0);
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

class BattlegroundEnd : public test::SceneFixture {
protected:
    BattlegroundEnd() {
        GameManager::Reset();
        RegisterGameScenes(world);
    }
    ~BattlegroundEnd() override { Time::SetTimeScale(1); }
    std::string TextOf(const std::string& object) {
        GameObject* o = world.Find(object);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text() : "";
    }
    // Starts a game against `bots` and freezes everyone, so the test decides who falls.
    BattleManager& Start(int bots) {
        GameManager::botNumber = bots;
        Load("battleground");
        Seconds(0.05);
        BattleManager& m = *BattleManager::instance.get();
        m.bots = std::make_unique<shooter::BotDriver>(m.match->arena());
        return m;
    }
    // The character `victim` falls to `killer` (its last hit).
    static void Fall(BattleManager& m, int victim, int killer) {
        m.match->character(victim).lastHitBy = killer;
        m.match->ResolveDeath(victim);
    }
};

// Ranks and totals: fifth of 20, and a win with its kills.
TEST_F(BattlegroundEnd, RankAndTotals) {
    PlayerPrefs::SetInt("Kills", 4);
    BattleManager& m = Start(19);
    for (int bot = 1; bot <= 15; ++bot) Fall(m, bot, bot <= 2 ? m.localId : bot + 1);
    Fall(m, m.localId, 16);
    EXPECT_EQ(TextOf("Rank"), "第 5 名");
    EXPECT_EQ(TextOf("Rank2"), "#5/20");
    EXPECT_EQ(m.KillCount->text(), "2 人");
    // The lose panel's interstitial resets the feed's count line.
    EXPECT_EQ(m.KillFeed()->KillCount->text(), "已击败 0 人");
    EXPECT_EQ(TextOf("PlayerName"), "小星");
    EXPECT_EQ(PlayerPrefs::GetInt("Win"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Kills"), 6);
    EXPECT_TRUE(world.Find("Lose")->activeSelf());

    BattleManager& w = Start(3);
    for (int bot = 1; bot <= 3; ++bot) Fall(w, bot, w.localId);
    Seconds(0.05);
    EXPECT_TRUE(world.Find("Win")->activeSelf());
    EXPECT_EQ(TextOf("Rank"), "第 1 名");
    EXPECT_EQ(PlayerPrefs::GetInt("Win"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Kills"), 9);
}

// Kill texts: own kill, the player killed by a bot, and an empty name as "N".
TEST_F(BattlegroundEnd, KillTexts) {
    struct Case {
        const char* storedName;  // nullptr: never stored
        const char* shown;
    } cases[] = {{nullptr, "小星"}, {"", "N"}, {"阿龙", "阿龙"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.storedName) PlayerPrefs::SetString("BCSPlayerName", c.storedName);
        BattleManager& m = Start(3);
        const std::string victim = m.match->character(1).name;
        Fall(m, 1, m.localId);
        EXPECT_EQ(m.KillFeed()->KillCount->text(), "已击败 1 人");
        EXPECT_EQ(m.KillFeed()->KillDetail->text(), "击败了 <color=red>" + victim + "</color>");
        EXPECT_EQ(m.match->killBadges().back(), std::string(c.shown) + "(1)");
        Fall(m, m.localId, 2);
        EXPECT_EQ(m.KillFeed()->WasKillDetail->text(), std::string("<color=red>") + c.shown + "</color> 被击败了");
        EXPECT_EQ(m.KillFeed()->KillDetail->text(), "");
        EXPECT_EQ(m.match->killBadges().back(), "机器人(1)");
    }
}

// A pickup at hand shows the interaction prompt; taking it, the pickup info.
TEST_F(BattlegroundEnd, PickupPromptAndInfo) {
    BattleManager& m = Start(1);
    const shooter::Pickup& ammo = m.match->pickups()[0];
    ASSERT_EQ(ammo.kind, shooter::Pickup::Kind::Ammo);
    auto& me = m.match->character(m.localId);
    me.feet = ammo.position + Vector3{2.2f, 0, 0};
    Seconds(0.05);
    EXPECT_TRUE(world.Find("InteractionPrompt")->activeSelf());
    EXPECT_EQ(TextOf("InteractionPrompt"), "交互式");
    int carried = me.weapon.carried;
    me.feet = ammo.position;
    Seconds(0.05);
    EXPECT_EQ(me.weapon.carried, carried + 60);
    EXPECT_EQ(TextOf("PickupInfo"), "<color=green>获得弹药</color>");
}

// Leaving from the end screen reopens the player-count panel.
TEST_F(BattlegroundEnd, QuitReturnsToThePlayerCount) {
    BattleManager& m = Start(2);
    Fall(m, m.localId, 1);
    m.QuitGame();
    Seconds(0.1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "mainmenu");
    EXPECT_TRUE(world.Find("SelectPlayerNum")->activeSelf());
    EXPECT_FALSE(GameManager::returnToCount);
}

// The name button draws a name from the list (never its last line) and keeps it.
TEST_F(BattlegroundEnd, ChangeNameDrawsFromTheList) {
    Load("mainmenu");
    Seconds(0.05);
    auto* names = world.FindObjectOfType<RandomName>();
    ASSERT_NE(names, nullptr);
    ASSERT_GT(names->nameLists.size(), 150u);
    const std::string last = names->nameLists.back();
    for (int i = 0; i < 30; ++i) {
        BattleMenu::instance->ChangeName();
        std::string n = PlayerPrefs::GetString("BCSPlayerName");
        EXPECT_FALSE(n.empty());
        EXPECT_NE(n, last);
        EXPECT_EQ(GameManager::userName, n);
    }
    Seconds(0.05);
    EXPECT_EQ(TextOf("PlayerNameLabel"), GameManager::userName);
}

}  // namespace
}  // namespace jv
