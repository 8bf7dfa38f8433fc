// The rate prompt over the party menu: counted visits, later, rate now, no thanks.

#include <gtest/gtest.h>

#include <string>

#include "platform/store/player_prefs.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

// Each visit loads the menu scene afresh while the stored counters carry over, so a test reaches a
// given prompt by repeating visits or by writing the counters itself.
class RatePrompt : public test::PartyFixture {
protected:
    // One visit to the menu; what the prompt shows: "" (nothing), "first"
    // (first text, later button) or "again" (second text, no-thanks button).
    std::string Visit() {
        Load("menu");
        world.Frame();
        const bool first = On("RateText1") && On("Later") && !On("NoThanks");
        const bool again = On("RateText2") && On("NoThanks") && !On("Later");
        if (first && !again) return "first";
        if (again && !first) return "again";
        // A mixed state, such as the first text with both buttons on, matches neither form above
        // and fails here.
        EXPECT_FALSE(On("RateNow") || On("RateText1") || On("RateText2")) << "half a prompt";
        return "";
    }
};

TEST_F(RatePrompt, ShownOnTheThirdVisitThenAgainOneVisitAfterLater) {
    EXPECT_EQ(Visit(), "");
    EXPECT_EQ(PlayerPrefs::GetInt("RateCount"), 1);
    EXPECT_EQ(Visit(), "");
    EXPECT_EQ(PlayerPrefs::GetInt("RateCount"), 2);
    EXPECT_EQ(Visit(), "first");
    EXPECT_EQ(audio.Count("panel_open"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RandomCount"), 1);
    Click("Later");
    // "Later" puts the counter back to 1, not 0: the next visit makes it 2 and stays quiet, and
    // the one after is due.
    EXPECT_EQ(PlayerPrefs::GetInt("RateCount"), 1);
    EXPECT_FALSE(On("RatePanel")) << "an answered prompt gets out of the way";
    EXPECT_EQ(Visit(), "") << "counted once more";
    EXPECT_EQ(Visit(), "again");
    EXPECT_EQ(Visit(), "again") << "due until answered";
}

TEST_F(RatePrompt, RatingOrRefusingEndsThePromptingForGood) {
    for (const char* answer : {"RateNow", "NoThanks"}) {
        SCOPED_TRACE(answer);
        // Both answers start one visit before the second prompt. The counters must be written
        // again in each pass, because the first answer leaves RateCount at 3.
        PlayerPrefs::SetInt("RateCount", 2);
        PlayerPrefs::SetInt("RandomCount", 1);
        ASSERT_EQ(Visit(), "again");
        // Wrapped in std::string to compare the text; a bare == on two char pointers compares
        // addresses.
        if (std::string(answer) == "RateNow") {
            Click("RateNow");
        } else {
            Click("NoThanks");
        }
        EXPECT_EQ(PlayerPrefs::GetInt("RateCount"), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Visit(), "");
        EXPECT_EQ(PlayerPrefs::GetInt("RateCount"), 3) << "the counter stops";
    }
    EXPECT_EQ(HostCalls("Zorp_MoreGame"), 0) << "no page is opened for the rating";
}

}  // namespace
}  // namespace jv
