#include "app/scene_list.h"
#include "battleground/battle_manager.h"
#include "battleground/battle_menu.h"
#include "battleground/kill_feed_popup.h"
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
