/*
 * Awake reads the stored count and Start stores the next, so RateCount keeps this visit's value: 0
 * stores 1, 1 stores 2.
 */
#include "shell/check_rate.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

void CheckRate::Awake() { RateCount = PlayerPrefs::GetInt(keys::kRateCount); }

void CheckRate::Start() {
    if (RateCount == 0 || RateCount == 1) PlayerPrefs::SetInt(keys::kRateCount, RateCount + 1);
    else if (RateCount == 2) PlayerPrefs::SetInt(keys::kRateCount, 2);
}

}  // namespace jv
