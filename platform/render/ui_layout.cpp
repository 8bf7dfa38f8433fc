/*
 * Turns widget rectangles, given by centre with y up, into window pixels with y down, and lists
 * widgets from back to front. Place climbs to the outermost widget, which PlaceTopLevel puts on
 * the window, then offsets each level from its parent's centre. HitButton walks DrawOrder
 * backwards, so the button drawn last wins.
 */
#include "platform/render/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace jv {

namespace {

// Ancestors without a widget are passed over and do not shift the child.
const Widget* WidgetParent(const Widget& w) {
    for (Transform* p = w.transform().parent(); p; p = p->parent())
        if (auto* pw = p->gameObject().GetComponent<Widget>()) return pw;
    return nullptr;
}

// An inactive or dying object ends its whole branch, while a disabled widget is left out but its
// children are still visited.
void Collect(GameObject& o, std::vector<Widget*>& out) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled()) out.push_back(w);
    for (Transform* ch : o.transform().children()) Collect(ch->gameObject(), out);
}

float Sign(float v) { return v > 1e-3f ? 1.0f : (v < -1e-3f ? -1.0f : 0.0f); }

}  // namespace

// The lower bound of 1 keeps the scale above zero for an empty window. At 1280x1024 the factors
// are 0.667 and 0.948, and the smaller one is used.
UiLayout::UiLayout(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      scale_(std::min(static_cast<float>(width_) / kReferenceWidth, static_cast<float>(height_) / kReferenceHeight)) {}

Vector2 UiLayout::AnchorOf(const Widget& w) {
    // An anchor of exactly (0, 0) counts as unset, so a seat control then takes its corner from
    // the signs of its position.
    if (w.anchor.x != 0 || w.anchor.y != 0) return {Clamp(w.anchor.x, -1, 1), Clamp(w.anchor.y, -1, 1)};
    const GameObject& o = w.gameObject();
    if (o.GetComponent<SeatButton>() || o.GetComponent<SeatStick>()) return {Sign(w.rect.x), Sign(w.rect.y)};
    return {};
}

PixelRect UiLayout::PlaceTopLevel(const Widget& w) const {
    const UIRect& r = w.rect;
    float W = static_cast<float>(width_), H = static_cast<float>(height_);
    if (r.w >= kReferenceWidth && r.h >= kReferenceHeight) {
        // Backdrops and dimming panels stretch, so no window shape shows a bar.
        float sx = W / kReferenceWidth, sy = H / kReferenceHeight;
        float cx = W * 0.5f + r.x * sx, cy = H * 0.5f - r.y * sy;
        return {cx - r.w * sx * 0.5f, cy - r.h * sy * 0.5f, r.w * sx, r.h * sy};
    }
    Vector2 a = AnchorOf(w);
    float ax = W * 0.5f * (1 + a.x), ay = H * 0.5f * (1 - a.y);
    // With anchor x = 1 and r.x = 860 on a 1280x1024 window, ax is 1280 and the 100 reference
    // pixels to the edge shrink to 66.7, giving cx = 1213.3.
    float cx = ax + (r.x - a.x * kReferenceWidth * 0.5f) * scale_;
    float cy = ay - (r.y - a.y * kReferenceHeight * 0.5f) * scale_;
    return {cx - r.w * scale_ * 0.5f, cy - r.h * scale_ * 0.5f, r.w * scale_, r.h * scale_};
}

PixelRect UiLayout::Place(const Widget& w) const {
    const Widget* parent = WidgetParent(w);
    if (!parent) return PlaceTopLevel(w);
    PixelRect p = Place(*parent);
    float cx = p.cx() + w.rect.x * scale_, cy = p.cy() - w.rect.y * scale_;
    return {cx - w.rect.w * scale_ * 0.5f, cy - w.rect.h * scale_ * 0.5f, w.rect.w * scale_, w.rect.h * scale_};
}

std::vector<Widget*> UiLayout::DrawOrder(const World& world) {
    std::vector<Widget*> out;
    for (auto& o : world.objects())
        if (!o->transform().parent()) Collect(*o, out);
    return out;
}

Button* UiLayout::HitButton(const World& world, float px, float py) const {
    auto order = DrawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(*it); b && Place(*b).Contains(px, py)) return b;
    return nullptr;
}

}  // namespace jv
