/*
 * Turns a label's marked-up string into a centred row of single-style child labels. LateUpdate
 * compares the label's text with the copy kept from the last rebuild, and only a difference
 * destroys the old children, parses again and creates new ones. Parse keeps one stack of colours
 * and one of sizes, so a closing tag returns to the enclosing style. Width estimates a run from
 * its bytes, and that one estimate gives both the row's total and each child's place.
 */
#include "battleground/rich_text.h"

#include <cstdlib>

namespace jv {

namespace {

Color NamedColor(const std::string& v, Color fallback) {
    std::string s;
    for (char c : v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "red") return Color::Hex(0xF44336);
    if (s == "green") return Color::Hex(0x4CAF50);
    if (s == "yellow") return Color::Hex(0xFFEB3B);
    if (s == "white") return {1, 1, 1, 1};
    if (s == "blue") return Color::Hex(0x2196F3);
    if (!s.empty() && s[0] == '#' && s.size() >= 7) return Color::Hex(static_cast<std::uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16)));
    return fallback;
}

// Display width of UTF-8 text in font units: wide for CJK, narrow for ASCII.
float Width(const std::string& s, int size) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes fail both tests, so a wide character counts once, at its lead byte:
        // "A红" at size 40 is (0.55 + 1.0) * 40 = 62.
        if (c < 0x80) w += 0.55f;
        else if ((c & 0xE0) == 0xE0) w += 1.0f;
    }
    return w * static_cast<float>(size);
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(const std::string& m, Color base, int baseSize) {
    std::vector<Run> runs;
    std::vector<Color> colors{base};
    std::vector<int> sizes{baseSize};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, colors.back(), sizes.back()});
        cur.clear();
    };
    for (size_t i = 0; i < m.size();) {
        if (m[i] == '<') {
            size_t end = m.find('>', i);
            // A '<' with no '>' after it falls through and is kept as ordinary text.
            if (end != std::string::npos) {
                std::string tag = m.substr(i + 1, end - i - 1);
                // The text collected so far belongs to the old style, so it must go out before
                // either stack changes.
                flush();
                // An unknown colour name pushes the current colour again, so its closing tag still
                // has an entry to pop. The size checks on the closing tags keep the base style at
                // the bottom, which back() relies on.
                if (tag.rfind("color=", 0) == 0) colors.push_back(NamedColor(tag.substr(6), colors.back()));
                else if (tag == "/color" && colors.size() > 1) colors.pop_back();
                else if (tag.rfind("size=", 0) == 0) sizes.push_back(std::max(8, std::atoi(tag.c_str() + 5)));
                else if (tag == "/size" && sizes.size() > 1) sizes.pop_back();
                i = end + 1;
                continue;
            }
        }
        cur += m[i++];
    }
    flush();
    return runs;
}

void RichText::LateUpdate() {
    Text* label = GetComponent<Text>();
    if (!label || label->text() == shown_) return;
    shown_ = label->text();
    // The label's colour is taken once only: it is made transparent below, and a later rebuild
    // would read that instead.
    if (!captured_) {
        base_ = label->color;
        captured_ = true;
    }
    const Color base = base_;
    label->color = base.WithAlpha(0);
    for (auto& r : runs_)
        if (GameObject* o = r.get()) Destroy(o);
    runs_.clear();
    std::vector<Run> runs = Parse(shown_, base, label->fontSize);
    float total = 0;
    for (const Run& r : runs) total += Width(r.text, r.size);
    // x is the left edge of the next run. Widths 60 and 40 start at -50 and put the centres at -20
    // and 30.
    float x = -total / 2;
    for (const Run& r : runs) {
        float w = Width(r.text, r.size);
        GameObject* o = CreateObject(gameObject().name + "Run", &gameObject());
        auto* t = o->AddComponent<Text>();
        t->rect = {x + w / 2, 0, w + 4, label->rect.h};
        t->fontSize = r.size;
        t->color = r.color;
        t->SetText(r.text);
        runs_.push_back(o);
        x += w;
    }
}

}  // namespace jv
