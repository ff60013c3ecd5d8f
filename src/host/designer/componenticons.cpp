#include "host/designer/componenticons.h"

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/controls/font.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/textmetrics.h"
#include "platform/db/field.h"

#include <algorithm>
#include <numeric>

namespace host::componenticons {

namespace {

// Pixels kept clear between the names of two neighbours.
constexpr int kCaptionGap = 2;
const char kEllipsis[] = "...";

bool Overlaps(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The longest start of the text that fits the width with "..." after it; the whole text when
// it fits as it is.
std::string Fitted(const TFont& font, const std::string& text, int width) {
    if (TextWidthOf(font, text) <= width)
        return text;
    // Cut at whole characters of UTF-8, never inside one.
    std::size_t fits = 0;
    for (std::size_t n = 1; n <= text.size(); ++n) {
        if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            continue;
        if (TextWidthOf(font, text.substr(0, n) + kEllipsis) > width)
            break;
        fits = n;
    }
    if (fits == 0)
        return TextWidthOf(font, kEllipsis) <= width ? std::string(kEllipsis) : std::string();
    return text.substr(0, fits) + kEllipsis;
}

// Keeps two names apart: the one whose whole name fits its half of the way between the icons
// keeps it, the other gives way to it; when neither fits, each has its half.
void Separate(const TRect& leftName, int leftCentre, int& leftNameRight, const TRect& rightName,
              int rightCentre, int& rightNameLeft) {
    if (leftName.Right + kCaptionGap <= rightName.Left)
        return;
    const int middle = (leftCentre + rightCentre) / 2;
    if (leftName.Right <= middle - kCaptionGap / 2)
        rightNameLeft = std::max(rightNameLeft, leftName.Right + kCaptionGap);
    else if (rightName.Left >= middle + kCaptionGap / 2)
        leftNameRight = std::min(leftNameRight, rightName.Left - kCaptionGap);
    else {
        leftNameRight = std::min(leftNameRight, middle - kCaptionGap / 2);
        rightNameLeft = std::max(rightNameLeft, middle + kCaptionGap - kCaptionGap / 2);
    }
}

} // namespace

bool ShownAsIcon(const TComponent& component, const TFilePlace& place) {
    return !dynamic_cast<const TControl*>(&component) &&
           !dynamic_cast<const TMenuItem*>(&component) &&
           !dynamic_cast<const TField*>(&component) && !place.Held;
}

std::vector<TComponentIcon> Layout(const TComponent& root, int clientWidth,
                                   const TFilePlaces& places) {
    std::vector<TComponentIcon> icons;
    std::vector<std::size_t> unplaced;
    for (int i = 0; i < root.ComponentCount(); ++i) {
        TComponent* component = root.Components(i);
        const TFilePlace place = places ? places(*component) : TFilePlace{};
        if (!ShownAsIcon(*component, place))
            continue;
        TComponentIcon icon;
        icon.Component = component;
        if (component->DesignPlaced())
            icon.Icon =
                Bounds(component->DesignLeft(), component->DesignTop(), kIconSize, kIconSize);
        else if (place.Position)
            icon.Icon = Bounds(place.Position->X, place.Position->Y, kIconSize, kIconSize);
        else
            unplaced.push_back(icons.size());
        icons.push_back(std::move(icon));
    }
    // The free slots, in rows, passing over those a placed icon covers; as far apart as the
    // longest of their names needs, so that these names show whole.
    const TFont font;
    int step = kSlotStep;
    for (const std::size_t index : unplaced)
        step = std::max(step, TextWidthOf(font, icons[index].Component->Name()) + 2 * kCaptionGap);
    step = std::min(step, kMaxSlotStep);
    // The first column's names whole too, inside the client area.
    const int margin = std::max(8, (step - kIconSize) / 2);
    const int perRow = std::max(1, (clientWidth - margin) / step);
    int slot = 0;
    for (const std::size_t index : unplaced) {
        for (;; ++slot) {
            const TRect r = Bounds(margin + (slot % perRow) * step,
                                   8 + (slot / perRow) * kSlotRowStep, kIconSize, kIconSize);
            const bool taken =
                std::any_of(icons.begin(), icons.end(), [&](const TComponentIcon& o) {
                    return o.Icon.Width() > 0 && Overlaps(o.Icon, r);
                });
            if (!taken) {
                icons[index].Icon = r;
                ++slot;
                break;
            }
        }
    }

    // The names as they would be drawn whole, centred below their icons.
    const int lineHeight = TextHeightOf(font);
    const std::size_t n = icons.size();
    std::vector<TRect> whole(n);
    std::vector<int> centre(n), leftLimit(n), rightLimit(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TRect& r = icons[i].Icon;
        centre[i] = (r.Left + r.Right) / 2;
        const int width = TextWidthOf(font, icons[i].Component->Name());
        whole[i] = Bounds(centre[i] - width / 2, r.Bottom + 1, width, lineHeight);
        leftLimit[i] = whole[i].Left;
        rightLimit[i] = whole[i].Right;
    }
    // Only names on the same lines can meet: sorted by their top, each is compared with those
    // that start less than a line below it.
    std::vector<std::size_t> byTop(n);
    std::iota(byTop.begin(), byTop.end(), std::size_t{0});
    std::sort(byTop.begin(), byTop.end(),
              [&](std::size_t a, std::size_t b) { return whole[a].Top < whole[b].Top; });
    for (std::size_t x = 0; x < n; ++x)
        for (std::size_t y = x + 1; y < n && whole[byTop[y]].Top < whole[byTop[x]].Bottom; ++y) {
            std::size_t a = byTop[x], b = byTop[y];
            // The one more to the left; of two above each other, the one made first.
            if (centre[b] < centre[a] || (centre[b] == centre[a] && b < a))
                std::swap(a, b);
            Separate(whole[a], centre[a], rightLimit[a], whole[b], centre[b], leftLimit[b]);
        }
    for (std::size_t i = 0; i < n; ++i) {
        TComponentIcon& icon = icons[i];
        const int width = std::max(0, rightLimit[i] - leftLimit[i]);
        icon.Text = Fitted(font, icon.Component->Name(), width);
        icon.Caption =
            icon.Text.empty() ? TRect{} : Bounds(leftLimit[i], whole[i].Top, width, lineHeight);
    }
    return icons;
}

const TComponentIcon* IconAt(const std::vector<TComponentIcon>& icons, TPoint client) {
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
        const TRect& r = it->Icon;
        if (client.X >= r.Left && client.X < r.Right && client.Y >= r.Top && client.Y < r.Bottom)
            return &*it;
    }
    return nullptr;
}

} // namespace host::componenticons
