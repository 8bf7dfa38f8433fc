/*
 * Reads and writes three stored integer flags, one key each. The getters share ReadFlag, so even a
 * read may write to the settings, while the setters store the value as given.
 */
#include "shell/global_value.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
// A flag's default is stored the first time it is read.
int ReadFlag(const keys::Key& key) {
    // HasKey tells a flag that was not stored from one stored as 0, so a stored 0 is not replaced
    // by the default.
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, key.defaultInt);
    return PlayerPrefs::GetInt(key, key.defaultInt);
}
}  // namespace

int GlobalValue::VideoAppear() { return ReadFlag(keys::kVideoAppear); }
void GlobalValue::SetVideoAppear(int v) { PlayerPrefs::SetInt(keys::kVideoAppear, v); }
int GlobalValue::UITpyeAppear() { return ReadFlag(keys::kUiTypeAppear); }
void GlobalValue::SetUITpyeAppear(int v) { PlayerPrefs::SetInt(keys::kUiTypeAppear, v); }
int GlobalValue::CommentAppear() { return ReadFlag(keys::kCommentAppear); }
void GlobalValue::SetCommentAppear(int v) { PlayerPrefs::SetInt(keys::kCommentAppear, v); }

}  // namespace jv
