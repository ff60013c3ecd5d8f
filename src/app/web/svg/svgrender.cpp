#include "app/web/svg/svgrender.h"

#include "app/web/svg/painters.h"
#include "app/web/svg/svgwriter.h"

#include "platform/controls/datamodule.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/textmetrics.h"
#include "platform/db/field.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace app::web {

namespace {

using host::componenticons::kIconSize;

bool Designing(const TComponent& component) {
    return component.HasState(csDesigning);
}

// Where a drawing's pieces go in fragments: a control's children, a window's controls and its
// designer marks each leave an empty group of this form, which the pieces that belong there fill
// (the page in place, Assembled here). Text is escaped, so no drawn text reads as one.
constexpr std::string_view kSlotOpen = "<g data-slot=\"";
constexpr std::string_view kSlotClose = "\"/>";
constexpr std::string_view kMarksSlot = "marks";

class TRenderer {
public:
    TRenderer(std::string& out, const TRenderOptions& options,
              std::vector<TPictureFragment>& fragments)
        : FSvg(out), FOptions(options), FFragments(fragments) {}

    void Window(TCustomForm& form);
    void DataModuleSheet(TComponent& root);

private:
    void Identity(const TComponent& component) {
        if (!FOptions.Identities)
            return;
        if (auto* control = dynamic_cast<const TControl*>(&component))
            FSvg.Attr("data-id", std::to_string(control->LiveId()));
        FSvg.Attr("data-name", component.Name()).Attr("data-class", component.ClassName());
    }
    void Role(std::string_view role) {
        if (FOptions.Identities)
            FSvg.Attr("data-role", role);
    }

    void Frame(TCustomForm& form, int width, int height);
    void MenuBar(TCustomForm& form);
    void Control(TControl& control);
    void Children(TWinControl& parent);
    void Slot(std::string_view key) { FSvg.Raw(kSlotOpen).Raw(key).Raw(kSlotClose); }
    void Icons(TComponent& root, int clientWidth);
    void DesignerMarks();
    void IconHandles(const TRect& icon);

    TSvg FSvg;
    const TRenderOptions& FOptions;
    std::vector<TPictureFragment>& FFragments;
    bool FPlaced = true;
    // Leave the children's slots empty: their pieces are drawn apart.
    bool FAlone = false;

    friend TWindowPicture app::web::RenderWindowFrame(TCustomForm&, const TRenderOptions&);
    friend TPictureFragment app::web::RenderControlFragment(TControl&, const TRenderOptions&);
    friend TPictureFragment app::web::RenderDesignerMarks(TCustomForm&, const TRenderOptions&);
};

// The library does not paint a hidden control, nor a tab sheet behind the active one.
bool Shown(TControl& control) {
    // The designer shows hidden controls of the form it designs; elsewhere they are not seen.
    if (!control.Visible() && !Designing(control))
        return false;
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control))
        if (auto* pages = dynamic_cast<TPageControl*>(sheet->Parent());
            pages && pages->ActivePage() != sheet)
            return false;
    return true;
}

void TRenderer::Window(TCustomForm& form) {
    const int width = form.Width();
    const int height = form.Height();
    FSvg.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\"").Attr("width", width);
    FSvg.Attr("height", height)
        .Attr("viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height));
    FSvg.Attr("font-family", kFontFamily).Raw(" font-size=\"11\"");
    Identity(form);
    FSvg.Raw(">");
    Frame(form, width, height);
    const TRect client = form.ClientAreaInWindow();
    FSvg.Raw("<g");
    Role("client");
    FSvg.Raw(">");
    FSvg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    FSvg.Rect(0, 0, client.Width(), client.Height(), CssColor(form.Color()));
    Children(form);
    if (FOptions.IconRoot)
        Icons(*FOptions.IconRoot, client.Width());
    else if (Designing(form))
        Icons(form, client.Width());
    // The marks move with every nudge of a selected control: a fragment of their own keeps the
    // window's frame the same meanwhile.
    Slot(kMarksSlot);
    {
        const std::size_t at = FFragments.size();
        FFragments.push_back({form.LiveId(), std::string(kMarksSlot), {}, {}});
        std::string marks;
        TRenderer(marks, FOptions, FFragments).DesignerMarks();
        FFragments[at].Svg = std::move(marks);
    }
    FSvg.EndViewport();
    FSvg.Raw("</g></svg>");
}

void TRenderer::Frame(TCustomForm& form, int width, int height) {
    const TFormFrame frame = FormFrameMetrics(form.BorderStyle());
    FSvg.Rect(0, 0, width, height, kFace);
    if (frame.Border > 0)
        FSvg.Raised(0, 0, width, height);
    if (const TRect bar = CaptionBarRect(form); bar.Height() > 0) {
        FSvg.Raw("<g");
        Role("caption");
        FSvg.Raw(">");
        FSvg.Rect(bar.Left, bar.Top, bar.Width(), bar.Height(),
                  FOptions.Active ? kHighlight : kShadow);
        TFont captionFont;
        captionFont.SetStyle(FontStyleBit(fsBold));
        if (frame.Caption < 19)
            captionFont.SetHeight(-10);
        FSvg.Text(bar.Left + 3, bar.Top + (bar.Height() - TextHeightOf(captionFont)) / 2,
                  form.Caption(), captionFont, FOptions.Active ? kLight : kFace);
        FSvg.Raw("</g>");
        if (const TRect box = CloseBoxRect(form); box.Width() > 0) {
            FSvg.Raw("<g");
            Role("close");
            FSvg.Raw(">");
            FSvg.Rect(box.Left, box.Top, box.Width(), box.Height(), kFace);
            FSvg.Raised(box.Left, box.Top, box.Width(), box.Height());
            const int cx = box.Left + box.Width() / 2;
            const int cy = box.Top + box.Height() / 2;
            FSvg.Raw("<path").Attr("d", MoveTo(cx - 3, cy - 3) + "l7 7m0 -7l-7 7");
            FSvg.Raw(" stroke=\"#000\" stroke-width=\"1.5\"/></g>");
        }
    }
    MenuBar(form);
}

void TRenderer::MenuBar(TCustomForm& form) {
    const std::vector<TMenuBarItem> items = MenuBarItems(form);
    if (items.empty())
        return;
    const TFont font;
    for (const TMenuBarItem& bar : items) {
        FSvg.Raw("<g");
        if (FOptions.Identities) {
            FSvg.Attr("data-menu", std::to_string(bar.Item->LiveId()));
            Role("menubar");
        }
        FSvg.Raw(">");
        FSvg.Rect(bar.Bounds.Left, bar.Bounds.Top, bar.Bounds.Width(), bar.Bounds.Height(), kFace);
        FSvg.Text(bar.Bounds.Left + 6, bar.Bounds.Top + 3, StripHotkey(bar.Item->Caption()), font,
                  bar.Item->Enabled() ? "#000000" : kShadow);
        FSvg.Raw("</g>");
    }
}

void TRenderer::Children(TWinControl& parent) {
    const std::string slot = std::to_string(parent.LiveId());
    Slot(slot);
    if (FAlone)
        return;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl& control = *parent.Controls(i);
        if (!Shown(control))
            continue;
        // The parent's fragment first, then its children's: the order they are painted in.
        const std::size_t at = FFragments.size();
        FFragments.push_back({control.LiveId(), slot, {}, {}});
        std::string svg;
        TRenderer own(svg, FOptions, FFragments);
        own.FPlaced = false;
        own.Control(control);
        FFragments[at].Svg = std::move(svg);
        FFragments[at].At = Point(control.Left(), control.Top());
    }
}

void TRenderer::Control(TControl& control) {
    const int w = control.Width();
    const int h = control.Height();
    FSvg.Raw("<g");
    Identity(control);
    // A fragment's own control leaves its place to the fragment, so that a move changes the
    // place alone; the controls drawn inside it keep theirs.
    if (FPlaced)
        FSvg.Attr("transform", Translate(control.Left(), control.Top()));
    FPlaced = true;
    FSvg.Raw(">");
    // The control's own rectangle, for the page to find it by: what a control draws may reach
    // past its bounds before the clipping.
    if (FOptions.Identities)
        FSvg.Raw("<rect")
            .Attr("width", w)
            .Attr("height", h)
            .Raw(" fill=\"none\" data-role=\"bounds\"/>");
    FSvg.Viewport(0, 0, w, h);
    TPaintContext paint{FSvg, FOptions};
    // TControl has a painter, so every control finds one.
    ControlPainters().Find(control.ClassType())(paint, control, w, h);
    if (auto* windowed = dynamic_cast<TWinControl*>(&control);
        windowed && windowed->ControlCount()) {
        const TRect client = windowed->ClientAreaInWindow();
        FSvg.Viewport(client.Left, client.Top, client.Width(), client.Height());
        Children(*windowed);
        FSvg.EndViewport();
    }
    FSvg.EndViewport();
    FSvg.Raw("</g>");
}

void TRenderer::DesignerMarks() {
    // Above every control, as the designer draws them over the form.
    if (!FOptions.ControlHandles.empty()) {
        FSvg.Raw("<g");
        Role("handles");
        FSvg.Raw(">");
        const char* fill = FOptions.HandlesGrey ? kShadow : "#000000";
        for (const TRect& r : FOptions.ControlHandles)
            FSvg.Rect(r.Left, r.Top, r.Width(), r.Height(), fill);
        FSvg.Raw("</g>");
    }
    const TRect& band = FOptions.RubberBand;
    if (band.Width() > 0 && band.Height() > 0) {
        FSvg.Raw("<rect");
        Role("band");
        FSvg.Attr("x", band.Left).Attr("y", band.Top);
        FSvg.Attr("width", band.Width() - 1).Attr("height", band.Height() - 1);
        FSvg.Raw(" transform=\"translate(0.5,0.5)\" fill=\"none\" stroke=\"#000000\"");
        FSvg.Raw(" stroke-dasharray=\"1 1\"/>");
    }
}

// The two letters an icon shows for its class: "TDataSource" reads "DS", "TTable" "Ta".
std::string IconLetters(const std::string& className) {
    std::string name =
        className.size() > 1 && className[0] == 'T' ? className.substr(1) : className;
    std::string capitals;
    for (const char c : name)
        if (c >= 'A' && c <= 'Z')
            capitals += c;
    if (capitals.size() >= 2)
        return capitals.substr(0, 2);
    return name.substr(0, std::min<std::size_t>(2, name.size()));
}

void TRenderer::Icons(TComponent& root, int clientWidth) {
    TFont font;
    TFont letters;
    letters.SetStyle(FontStyleBit(fsBold));
    std::vector<TRect> selected;
    for (const auto& icon : host::componenticons::Layout(root, clientWidth, FOptions.IconPlace)) {
        TComponent& component = *icon.Component;
        const TRect& r = icon.Icon;
        FSvg.Raw("<g");
        Identity(component);
        FSvg.Attr("transform", Translate(r.Left, r.Top));
        FSvg.Raw(">");
        FSvg.Rect(0, 0, kIconSize, kIconSize, kFace);
        FSvg.Raised(0, 0, kIconSize, kIconSize);
        FSvg.Text(kIconSize / 2, 7, IconLetters(component.ClassName()), letters, kHighlight,
                  "middle");
        // The name where the layout leaves it room, clear of its neighbours' names.
        if (!icon.Text.empty())
            FSvg.Text((icon.Caption.Left + icon.Caption.Right) / 2 - r.Left,
                      icon.Caption.Top - r.Top, icon.Text, font, "#000000", "middle");
        FSvg.Raw("</g>");
        if (FOptions.Selected.contains(&component))
            selected.push_back(r);
    }
    for (const TRect& r : selected)
        IconHandles(r);
}

void TRenderer::IconHandles(const TRect& icon) {
    FSvg.Raw("<g");
    Role("handles");
    FSvg.Raw(">");
    for (const int x : {icon.Left - 2, icon.Right - 3})
        for (const int y : {icon.Top - 2, icon.Bottom - 3})
            FSvg.Rect(x, y, 5, 5, "#000000");
    FSvg.Raw("</g>");
}

void TRenderer::DataModuleSheet(TComponent& root) {
    int width = 215;
    int height = 150;
    if (auto* module = dynamic_cast<TDataModule*>(&root)) {
        width = std::max(120, module->DesignSize().X);
        height = std::max(80, module->DesignSize().Y);
    }
    // The sheet grows to show every icon, wherever it is placed.
    for (const auto& icon : host::componenticons::Layout(root, width, FOptions.IconPlace)) {
        width = std::max(width, icon.Icon.Right + 8);
        height = std::max(height, std::max(icon.Icon.Bottom, icon.Caption.Bottom) + 8);
    }
    const TFormFrame frame = FormFrameMetrics(bsSizeable);
    const int outerWidth = width + 2 * frame.Border;
    const int outerHeight = height + 2 * frame.Border + frame.Caption;
    FSvg.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\"").Attr("width", outerWidth);
    FSvg.Attr("height", outerHeight);
    FSvg.Attr("viewBox", "0 0 " + std::to_string(outerWidth) + " " + std::to_string(outerHeight));
    FSvg.Attr("font-family", kFontFamily).Raw(" font-size=\"11\"");
    Identity(root);
    FSvg.Raw(">");
    FSvg.Rect(0, 0, outerWidth, outerHeight, kFace);
    FSvg.Raised(0, 0, outerWidth, outerHeight);
    FSvg.Rect(frame.Border, frame.Border, width, frame.Caption - 1, kShadow);
    TFont captionFont;
    captionFont.SetStyle(FontStyleBit(fsBold));
    FSvg.Text(frame.Border + 3, frame.Border + 3, root.Name(), captionFont, kFace);
    FSvg.Viewport(frame.Border, frame.Border + frame.Caption, width, height);
    FSvg.Rect(0, 0, width, height, "#ffffff");
    Icons(root, width);
    FSvg.EndViewport();
    FSvg.Raw("</svg>");
}

using TSlots = std::unordered_map<std::string_view, std::vector<const TPictureFragment*>>;

// The fragment's text with its place put back as its element's last attribute, where the
// first '>' is (attribute values escape theirs).
std::string Placed(const TPictureFragment& fragment) {
    if (!fragment.At)
        return fragment.Svg;
    const TPoint at = *fragment.At;
    std::string svg = fragment.Svg;
    svg.insert(svg.find('>'), " transform=\"" + Translate(at.X, at.Y) + "\"");
    return svg;
}

// The text with each slot replaced by the fragments that fill it, and theirs in turn.
void Fill(std::string& out, std::string_view text, const TSlots& slots) {
    for (;;) {
        const std::size_t open = text.find(kSlotOpen);
        if (open == std::string_view::npos)
            break;
        const std::size_t keyAt = open + kSlotOpen.size();
        const std::size_t close = text.find(kSlotClose, keyAt);
        out.append(text.substr(0, open));
        if (const auto it = slots.find(text.substr(keyAt, close - keyAt)); it != slots.end())
            for (const TPictureFragment* fragment : it->second)
                Fill(out, Placed(*fragment), slots);
        text.remove_prefix(close + kSlotClose.size());
    }
    out.append(text);
}

} // namespace

bool DrawnInPicture(TControl& control) {
    return Shown(control);
}

TWindowPicture RenderWindowFrame(TCustomForm& form, const TRenderOptions& options) {
    TWindowPicture picture;
    picture.Frame.reserve(2048);
    TRenderer renderer(picture.Frame, options, picture.Fragments);
    renderer.FAlone = true;
    renderer.Window(form);
    return picture;
}

TPictureFragment RenderDesignerMarks(TCustomForm& form, const TRenderOptions& options) {
    TPictureFragment marks{form.LiveId(), std::string(kMarksSlot), {}, {}};
    std::vector<TPictureFragment> none;
    TRenderer(marks.Svg, options, none).DesignerMarks();
    return marks;
}

TPictureFragment RenderControlFragment(TControl& control, const TRenderOptions& options) {
    TPictureFragment fragment;
    fragment.Id = control.LiveId();
    if (const TWinControl* parent = control.Parent())
        fragment.In = std::to_string(parent->LiveId());
    std::vector<TPictureFragment> none;
    TRenderer own(fragment.Svg, options, none);
    own.FPlaced = false;
    own.FAlone = true;
    own.Control(control);
    fragment.At = Point(control.Left(), control.Top());
    return fragment;
}

TWindowPicture RenderWindowFragments(TCustomForm& form, const TRenderOptions& options) {
    TWindowPicture picture;
    picture.Frame.reserve(2048);
    TRenderer(picture.Frame, options, picture.Fragments).Window(form);
    return picture;
}

std::string AssembledSvg(const TWindowPicture& picture) {
    TSlots slots;
    for (const TPictureFragment& fragment : picture.Fragments)
        slots[fragment.In].push_back(&fragment);
    std::string out;
    out.reserve(picture.Frame.size() + 256 * picture.Fragments.size());
    Fill(out, picture.Frame, slots);
    return out;
}

std::string RenderWindowSvg(TCustomForm& form, const TRenderOptions& options) {
    return AssembledSvg(RenderWindowFragments(form, options));
}

std::string RenderRootSvg(TComponent& root, const TRenderOptions& options) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (auto* form = dynamic_cast<TCustomForm*>(&root)) {
        out += RenderWindowSvg(*form, options);
    } else {
        std::vector<TPictureFragment> none;
        TRenderer(out, options, none).DataModuleSheet(root);
    }
    out += '\n';
    return out;
}

} // namespace app::web
