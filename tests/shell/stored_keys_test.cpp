// The key table: every stored key of the party shell is named there once,
// and the shell's code names keys only through it.

#include "shell/stored_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/global_value.h"
#include "shell/lock_button.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

std::vector<keys::Key> AllKeys(bool withUnlockKeys) {
    std::vector<keys::Key> all(std::begin(keys::kSingles), std::end(keys::kSingles));
    for (const auto& k : keys::kLevelName)
        if (*k.name) all.push_back(k);
    all.insert(all.end(), std::begin(keys::kNewCount), std::end(keys::kNewCount));
    all.insert(all.end(), std::begin(keys::kPlayerCount), std::end(keys::kPlayerCount));
    if (withUnlockKeys) all.insert(all.end(), std::begin(keys::kUnlockKeys), std::end(keys::kUnlockKeys));
    return all;
}

TEST(StoredKeys, NoTwoFeaturesShareAKey) {
    std::set<std::string> seen;
    for (const keys::Key& k : AllKeys(true)) EXPECT_TRUE(seen.insert(k.name).second) << k.name << " twice";
    // Both flags the front menu and the lock overlays read, with their defaults.
    EXPECT_EQ(keys::kUiTypeAppear.defaultInt, 1);
    EXPECT_EQ(keys::kVideoAppear.defaultInt, 0);
    for (const keys::Key& k : keys::kUnlockKeys) EXPECT_EQ(k.type, StoredType::String) << k.name;
}

// The code without its comments and character literals, so that only the
// string literals are left to look at.
std::string Code(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    s = std::regex_replace(s, std::regex(R"re(/\*[\s\S]*?\*/)re"), " ");
    s = std::regex_replace(s, std::regex(R"re('(?:[^'\\\n]|\\.)')re"), "' '");
    std::string out;
    std::istringstream lines(s);
    for (std::string line; std::getline(lines, line);) {
        // A "//" inside a string literal is rare enough in our code to ignore.
        if (size_t c = line.find("//"); c != std::string::npos) line.erase(c);
        out += line + "\n";
    }
    return out;
}

TEST(StoredKeys, TheShellNamesKeysOnlyThroughTheTable) {
    std::set<std::string> names;
    // The unlock keys are also the game buttons' object names, so those
    // literals stand in the menu's layout; the lock test below ties them.
    for (const keys::Key& k : AllKeys(false)) names.insert(k.name);
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    const std::regex literalKeyCall(R"re(PlayerPrefs::\w+\(\s*")re");
    const std::filesystem::path root = JV_SOURCE_DIR;
    int files = 0;
    for (const char* dir : {"shell", "tournament", "games"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            if (entry.path().filename() == "stored_keys.h") continue;
            ++files;
            const std::string code = Code(entry.path());
            std::istringstream lines(code);
            int n = 0;
            for (std::string line; std::getline(lines, line);) {
                ++n;
                const std::string where = entry.path().lexically_relative(root).string() + ":" + std::to_string(n);
                EXPECT_FALSE(std::regex_search(line, literalKeyCall)) << where << ": a key written out: " << line;
                if (std::string(dir) == "games") continue;  // the games' own texts may share a word
                for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m)
                    EXPECT_FALSE(names.count((*m)[1].str())) << where << ": \"" << (*m)[1] << "\" is a key of the table";
            }
        }
    }
    EXPECT_GT(files, 50) << "the sources were found";
}

class StoredKeysMenu : public test::PartyFixture {};

// A lock overlay reads the key named after its game button: those buttons
// are exactly the table's unlock keys.
TEST_F(StoredKeysMenu, LockOverlaysSitOnTheTablesUnlockButtons) {
    Load("menu");
    world.Frame();
    std::set<std::string> unlock;
    for (const keys::Key& k : keys::kUnlockKeys) unlock.insert(k.name);
    int locks = 0;
    for (auto& o : world.objects()) {
        if (!o->GetComponent<LockButton>()) continue;
        ++locks;
        Transform* parent = o->transform().parent();
        ASSERT_TRUE(parent);
        EXPECT_TRUE(unlock.count(parent->gameObject().name)) << parent->gameObject().name;
    }
    EXPECT_GT(locks, 0);
    // A host flag read for the first time stores the table's default.
    EXPECT_EQ(GlobalValue::UITpyeAppear(), keys::kUiTypeAppear.defaultInt);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kUiTypeAppear), 1);
}

}  // namespace
}  // namespace jv
