#include "shell/global_value.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
int ReadFlag(const char* key, int defaultValue) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, defaultValue);
    return PlayerPrefs::GetInt(key, defaultValue);
}
}  // namespace

int GlobalValue::VideoAppear() { return ReadFlag(keys::kVideoAppear, 0); }
void GlobalValue::SetVideoAppear(int v) { PlayerPrefs::SetInt(keys::kVideoAppear, v); }
int GlobalValue::UITpyeAppear() { return ReadFlag(keys::kUiTypeAppear, 1); }
void GlobalValue::SetUITpyeAppear(int v) { PlayerPrefs::SetInt(keys::kUiTypeAppear, v); }
int GlobalValue::CommentAppear() { return ReadFlag(keys::kCommentAppear, 0); }
void GlobalValue::SetCommentAppear(int v) { PlayerPrefs::SetInt(keys::kCommentAppear, v); }

}  // namespace jv
