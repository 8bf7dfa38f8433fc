/*
 * Chooses the settings store of a run, makes it the current one, and writes to or dumps whichever
 * store is current.
 */
#include "app/store_access.h"

#include "app/session.h"
#include "platform/store/player_prefs.h"

namespace jv {

// A data directory wins over memoryStore when both are given.
bool OpenStoreFor(const RunOptions& options, std::string& error) {
    if (!options.dataDir.empty()) {
        SettingsStore::SetCurrent(SettingsStore::OpenDirectory(options.dataDir));
    } else if (options.memoryStore) {
        SettingsStore::SetCurrent(SettingsStore::InMemory());
    } else {
        SettingsStore::SetCurrent(SettingsStore::OpenDirectory(SettingsStore::DefaultDirectory()));
    }
    (void)error;
    return true;
}

void WriteStoredValue(const std::string& key, const StoredValue& value) {
    SettingsStore::Current().Set(key, value);
}

nlohmann::ordered_json StoredValuesAsJson() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const StoredEntry& e : SettingsStore::Current().Entries()) {
        // A float stored this way widens to double, and 0.1 would print as 0.10000000149011612;
        // the branch below replaces it.
        std::visit([&](const auto& v) { prefs[e.key] = v; }, e.value);
        if (TypeOf(e.value) == StoredType::Float) {
            // Same shortest form as the trace's pref events.
            const TraceValue tv = ToTraceValue(e.value);
            prefs[e.key] = std::get<double>(tv);
        }
    }
    return prefs;
}

}  // namespace jv
