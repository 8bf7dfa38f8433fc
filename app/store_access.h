#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/settings_store.h"
#include "platform/store/stored_value.h"

namespace jv {

struct RunOptions;

// Opens the run's store: --data-dir if given, else memory for the headless
// runner (two runs must print the same trace) and the pref path for the window.
bool OpenStoreFor(const RunOptions& options, std::string& error);
void WriteStoredValue(const std::string& key, const StoredValue& value);
// Every stored key with its value, for the runner's last event.
nlohmann::ordered_json StoredValuesAsJson();

}  // namespace jv
