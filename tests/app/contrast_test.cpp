// Every button caption and every text on a banner, panel or plate, in every
// scene, reads against what is drawn behind it: the widgets below it,
// blended the way the renderer blends them, over the darkest and the
// brightest field a match could show there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_list.h"
#include "platform/audio/audio.h"
#include "platform/render/painter.h"
#include "platform/render/ui_layout.h"
#include "shell/contrast.h"
#include "shell/match_controller.h"
#include "shell/pause_menu.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// The face colour a widget paints over its rectangle, or alpha 0 when it
// paints nothing solid there (texts, icons, stars).
Color FaceOf(const Widget& w) {
    const GameObject& o = w.gameObject();
    if (dynamic_cast<const Text*>(&w)) return Color(0, 0, 0, 0);
    if (auto* b = dynamic_cast<const Button*>(&w)) {
        if (o.GetComponent<Image>()) {
            return b->interactable ? Color(0, 0, 0, 0) : Color(0, 0, 0, 0.4f);
        }
        Color base = b->color;
        if (!b->interactable) base = Mix(base, Color(0.5f, 0.5f, 0.52f, base.a), 0.7f).WithAlpha(base.a * 0.75f);
        return base;
    }
    if (auto* img = dynamic_cast<const Image*>(&w)) {
        if (img->shape == Image::Shape::Icon || img->shape == Image::Shape::Star) return Color(0, 0, 0, 0);
        return img->color;
    }
    return w.color;  // panels
}

struct Finding {
    std::string text;
    float ratio;
};

// Texts that sit on something: button captions and texts over a panel,
// plate or button. A label straight on the playfield (a score beside its
// piece) is the game's art, not a banner.
std::vector<Finding> Unreadable(const World& world) {
    std::vector<Finding> out;
    UiLayout layout(1920, 1080);
    std::vector<Widget*> order = UiLayout::DrawOrder(world);
    for (size_t i = 0; i < order.size(); ++i) {
        auto* t = dynamic_cast<Text*>(order[i]);
        if (!t || t->text().empty() || !t->isActiveAndEnabled() || t->color.a <= 0.01f) continue;
        PixelRect r = layout.Place(*t);
        const float cx = r.cx(), cy = r.cy();
        bool onSomething = false;
        Color behind[2] = {Color(0, 0, 0, 1), Color(1, 1, 1, 1)};
        for (size_t j = 0; j < i; ++j) {
            Color face = FaceOf(*order[j]);
            if (face.a <= 0.01f || !layout.Place(*order[j]).Contains(cx, cy)) continue;
            onSomething = true;
            for (Color& b : behind) b = Over(face, b);
        }
        if (!onSomething) continue;
        for (Color b : behind) {
            float ratio = ContrastRatio(Over(t->color, b), b);
            if (ratio < kReadableContrast) {
                out.push_back({t->gameObject().name + " \"" + t->text() + "\"", ratio});
                break;
            }
        }
    }
    return out;
}

std::string Describe(const std::vector<Finding>& f) {
    std::string s;
    for (const Finding& x : f) s += "  " + x.text + " " + std::to_string(x.ratio) + ":1\n";
    return s;
}

class EveryScreenReads : public test::SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    EveryScreenReads() {
        Audio::SetBackend(&audio);
        RegisterGameScenes(world);
    }
    ~EveryScreenReads() override { Audio::SetBackend(nullptr); }
    static void Show(const Ref<GameObject>& o, bool on) {
        if (GameObject* g = o.get()) g->SetActive(on);
    }
    RecordingAudio audio;
};

std::vector<std::string> AllScenes() {
    World w;
    RegisterGameScenes(w);
    std::vector<std::string> out;
    for (auto& s : w.Scenes()) out.push_back(s.first);
    return out;
}

TEST_P(EveryScreenReads, ButtonsAndBannersMeetTheContrastRatio) {
    StoreSeats(4, 1, 0);
    Load(GetParam());
    world.RunSeconds(2.0);
    EXPECT_EQ(Describe(Unreadable(world)), "") << "at 2 s";

    GameObject* cam = Find("Main Camera");
    auto* match = cam ? cam->GetComponent<MatchController>() : nullptr;
    if (!match) return;
    // Each end banner on the game-over shade, as the end shows them.
    Show(match->GameOverPanel, true);
    Show(match->GameOverButtons, true);
    for (int k = 0; k < 5; ++k) {
        const Ref<GameObject>& banner = k < 4 ? match->WinObject[static_cast<size_t>(k)] : match->GameOverTie;
        Show(banner, true);
        EXPECT_EQ(Describe(Unreadable(world)), "") << "banner " << k;
        Show(banner, false);
    }
    Show(match->GameOverPanel, false);
    Show(match->GameOverButtons, false);
    if (auto* pause = cam->GetComponent<PauseMenu>()) {
        pause->PauseGame();
        EXPECT_EQ(Describe(Unreadable(world)), "") << "paused";
        pause->ResumeGame();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScreenReads, ::testing::ValuesIn(AllScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace jv
