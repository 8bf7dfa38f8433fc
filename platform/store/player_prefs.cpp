/*
 * Typed getters and setters that forward to whichever store is current at the time of the call.
 */
#include "platform/store/player_prefs.h"

#include "platform/store/settings_store.h"

namespace jv::PlayerPrefs {
namespace {
template <class T>
const T* Typed(const std::string& key) {
    // The pointer leads into the store's own cache, so the getters copy the value at once, before
    // a later write or delete can change it.
    const StoredValue* v = SettingsStore::Current().Find(key);
    return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

int GetInt(const std::string& key, int defaultValue) {
    auto* v = Typed<int>(key);
    return v ? *v : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    auto* v = Typed<float>(key);
    return v ? *v : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto* v = Typed<std::string>(key);
    return v ? *v : defaultValue;
}

void SetInt(const std::string& key, int value) { SettingsStore::Current().Set(key, value); }
// The store's result is dropped here: a NaN is refused and the old value stays.
void SetFloat(const std::string& key, float value) { SettingsStore::Current().Set(key, value); }
void SetString(const std::string& key, const std::string& value) { SettingsStore::Current().Set(key, value); }
// True for a value of any type, even one the getter in use would answer with its default.
bool HasKey(const std::string& key) { return SettingsStore::Current().Find(key) != nullptr; }
void DeleteKey(const std::string& key) { SettingsStore::Current().Delete(key); }
void DeleteAll() { SettingsStore::Current().DeleteAll(); }
void Save() { SettingsStore::Current().Save(); }

}  // namespace jv::PlayerPrefs
