/*
 * Loads the name list and deals names from it: Start fills both lists, DrawIndex picks a place,
 * and TakeName or Remove shortens nameLists while lines stays whole.
 */
#include "battleground/random_name.h"

#include <algorithm>

#include "platform/level/assets.h"

namespace jv {

Ref<RandomName> RandomName::instance;
const char* RandomName::kAsset = "text/OurListOfNames.txt";

void RandomName::Awake() { instance = this; }

void RandomName::Start() {
    const char* text = FindAsset(kAsset);
    if (!text) return;
    // Split at every "\n": the file's closing newline leaves an empty last
    // line, which is the one never drawn.
    std::string s(text);
    size_t at = 0;
    while (true) {
        size_t nl = s.find('\n', at);
        std::string line = s.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        // Files with Windows line ends would otherwise leave a carriage return in each name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        nameLists.push_back(line);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
}

int RandomName::DrawIndex() const {
    int n = static_cast<int>(nameLists.size());
    if (n < 2) return -1;
    // The upper bound is exclusive: five entries give 0 to 3.
    return Random::Range(0, n - 1);
}

std::string RandomName::TakeName() {
    int i = DrawIndex();
    if (i < 0) return {};
    std::string name = nameLists[static_cast<size_t>(i)];
    // Erasing keeps the order, so the undrawn last entry stays last.
    nameLists.erase(nameLists.begin() + i);
    return name;
}

bool RandomName::Remove(const std::string& name) {
    auto it = std::find(nameLists.begin(), nameLists.end(), name);
    if (it == nameLists.end()) return false;
    nameLists.erase(it);
    return true;
}

}  // namespace jv
