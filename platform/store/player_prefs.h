#pragma once

#include <string>

namespace jv {

class SettingsStore;  // platform/store/settings_store.h: opening, listing, tests

// The stored settings as game code sees them, on SettingsStore::Current().
// A key holds one type: reading it as another type reads as absent, so the
// default comes back. Every write is committed when the call returns.
namespace PlayerPrefs {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Also makes the writes so far survive a power cut, not just a crash.
void Save();
}  // namespace PlayerPrefs

}  // namespace jv
