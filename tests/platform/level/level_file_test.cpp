/*
 * Feeds small in-memory texts to the level parser and checks the sections, lines, words and error
 * messages that come back. Parsing yields a false result and fills the error string on failure, so
 * tests assert the result before touching sections. The word readers are tested separately, both
 * through a parsed line and on bare strings.
 */
#include "platform/level/level_file.h"

#include <gtest/gtest.h>

#include "platform/level/assets.h"

namespace jv {
namespace {

TEST(LevelFile, SectionsLinesAndComments) {
    std::string error;
    auto f = LevelFile::Parse("t.txt", "// top\n[track]\npoint 1 2  // here\n\n[grid]\n##..\r\n", error);
    ASSERT_TRUE(f) << error;
    ASSERT_EQ(f->sections().size(), 2u);
    const LevelSection* track = f->Find("track");
    ASSERT_TRUE(track);
    ASSERT_EQ(track->lines.size(), 1u);
    // Numbers count raw lines from 1, including comments and headers: "// top" is 1, "[track]" is
    // 2, so the point line is 3.
    EXPECT_EQ(track->lines[0].number, 3);
    EXPECT_EQ(track->lines[0].words, (std::vector<std::string>{"point", "1", "2"}));
    Vector2 p;
    EXPECT_TRUE(ReadVector2(*f, track->lines[0], 1, p, error));
    EXPECT_EQ(p, (Vector2{1, 2}));
    // The input line ends in "\r\n", so this also proves that the carriage return is trimmed from
    // the text.
    EXPECT_EQ(f->Find("grid")->lines[0].text, "##..");
}

// Control characters that split words also count as blank at the ends of a
// line: such a line is dropped or has words, never a line of zero words.
TEST(LevelFile, EveryBlankSeparatesAndTrims) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"  \v", {}},
        {"\f", {}},
        {"\r", {}},
        {"\r\r\v\f\t ", {}},
        {"\vpoint\f1\r2\v", {"point", "1", "2"}},
        {"a\rb", {"a", "b"}},
        {"\f// only a comment", {}},
    };
    for (const auto& [body, words] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(body)));
        std::string error;
        // The header is needed because text before the first section is an error.
        auto f = LevelFile::Parse("t.txt", std::string("[view]\n") + body + "\n", error);
        ASSERT_TRUE(f) << error;
        const auto& lines = f->sections().front().lines;
        if (words.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].words, words);
            EXPECT_EQ(lines[0].text.front(), words.front().front());
        }
    }
}

TEST(LevelFile, BrokenInputNamesFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"point 1 2\n", "bad.txt:1: text before the first [section]"},
        {"[a]\n[b\n", "bad.txt:2: malformed section header '[b'"},
        {"[a]\n[]\n", "bad.txt:2: malformed section header '[]'"},
        {"[a]\nx\0y\n", "bad.txt:2: line holds a NUL byte"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string text(c.text, c.text + std::char_traits<char>::length(c.text));
        // A C string's length stops at the first NUL, which would cut this case down to "[a]\nx".
        // The explicit length of 8 keeps the NUL and what follows.
        if (std::string(c.error).find("NUL") != std::string::npos) text = std::string("[a]\nx\0y\n", 8);
        EXPECT_FALSE(LevelFile::Parse("bad.txt", text, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The long line has no newline at its end, so the limit must also hold for the last line of a
    // file.
    EXPECT_FALSE(LevelFile::Parse("big.txt", "[a]\n" + std::string(5000, 'x'), error));
    EXPECT_EQ(error, "big.txt:2: line is longer than 4096 characters");
    EXPECT_FALSE(LevelFile::Load("levels/none.txt", error));
    EXPECT_EQ(error, "levels/none.txt: no such level file");
}

TEST(LevelFile, NumbersAreStrict) {
    // The whole word must be a finite number: "1.5x" has a tail, and 1e99 is beyond a float's
    // range of about 3.4e38.
    const std::pair<const char*, bool> floats[] = {{"1.5", true}, {"-2", true}, {"1e3", true}, {"", false},
                                                  {"1.5x", false}, {"nan", false}, {"inf", false}, {"1e99", false}};
    for (auto [w, ok] : floats) {
        float v = 0;
        EXPECT_EQ(ParseFloatWord(w, v), ok) << w;
    }
    int i = 0;
    EXPECT_TRUE(ParseIntWord("-12", i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(ParseIntWord("3.0", i));
    EXPECT_FALSE(ParseIntWord("99999999999", i));
}

TEST(LevelFile, AssetsAreCompiledIn) { EXPECT_NE(FindAsset("levels/README.txt"), nullptr); }

}  // namespace
}  // namespace jv
