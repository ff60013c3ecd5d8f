#include "addin/dialogs/afabout.h"

#include "addin/dialogs/dlgbuild.h"
#include "addin/internet/sndaut.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"

#include <cstdint>
#include <memory>

TAboutBox* AboutBox = nullptr;

ZV_IMPLEMENT_CLASS(TAboutBox)

namespace {

constexpr std::string_view kMakerLine = "Vozuz Zezovo's soft";
// The package's version, the build's own (CMakeLists.txt).
constexpr std::string_view kVersionText = "Version " ZV_VERSION_MAJOR_MINOR " build " ZV_VERSION;

void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// The product picture as a bitmap file: 32 x 32 pixels in the 16 colours of the system
// palette, a navy "Z" on silver.
std::string ProductPicture() {
    constexpr int kSide = 32;
    constexpr int kRowBytes = kSide / 2; // two pixels a byte; already a multiple of 4
    // 0x00RRGGBB, which PutLE stores as the file's blue, green, red and reserved bytes.
    constexpr uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    constexpr uint8_t kSilver = 7, kNavy = 4;
    constexpr uint32_t kPixelsAt = 14 + 40 + sizeof kPalette;
    std::string bmp = "BM";
    PutLE(bmp, kPixelsAt + kRowBytes * kSide, 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, kPixelsAt, 4);
    PutLE(bmp, 40, 4); // the size of BITMAPINFOHEADER
    PutLE(bmp, kSide, 4);
    PutLE(bmp, kSide, 4);
    PutLE(bmp, 1, 2); // planes
    PutLE(bmp, 4, 2); // bits per pixel
    PutLE(bmp, 0, 4); // no compression
    PutLE(bmp, kRowBytes * kSide, 4);
    PutLE(bmp, 3780, 4); // 96 pixels per inch, in pixels per metre
    PutLE(bmp, 3780, 4);
    PutLE(bmp, 16, 4);
    PutLE(bmp, 16, 4);
    for (uint32_t rgb : kPalette)
        PutLE(bmp, rgb, 4);
    // The file holds the rows bottom up. The bars are 4 pixels thick; the diagonal stroke joins
    // the top bar's right end to the bottom bar's left end.
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 2) {
            uint8_t pair = 0;
            for (int half = 0; half < 2; ++half) {
                const int px = x + half;
                const bool inside = px >= 4 && px < 28 && y >= 4 && y < 28;
                const bool bar = y < 8 || y >= 24;
                const int strokeRight = 27 - (y - 4);
                const bool stroke = px > strokeRight - 5 && px <= strokeRight;
                const uint8_t colour = inside && (bar || stroke) ? kNavy : kSilver;
                pair = static_cast<uint8_t>(pair | (half == 0 ? colour << 4 : colour));
            }
            bmp.push_back(static_cast<char>(pair));
        }
    }
    return bmp;
}

} // namespace

std::string AboutMakerText() {
    std::string text(kMakerLine);
    text += "\r\nZevod Zezovo (aka Vozuz)\r\n";
    text += BuiltInAuthorEmail;
    text += "\r\nNovi Sad, Serbia";
    return text;
}

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {
    SetName("AboutBox");
    SetCaption("About");
    SetBorderStyle(bsDialog);
    SetBorderIcons(1u << biSystemMenu);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetClientWidth(298);
    SetClientHeight(245);

    Panel1 = PlaceControl<TPanel>(this, this, "Panel1", 8, 8, 281, 193);
    Panel1->SetCaption("");
    Panel1->SetBevelInner(bvRaised);
    Panel1->SetBevelOuter(bvLowered);
    Panel1->SetParentColor(true);
    ProgramIcon = PlaceControl<TImage>(this, Panel1, "ProgramIcon", 8, 8, 65, 57);
    ProgramIcon->SetStretch(true);
    ProgramIcon->Picture()->SetData(ProductPicture(), 32, 32);
    ProductName = PlaceControl<TLabel>(this, Panel1, "ProductName", 112, 16);
    ProductName->SetCaption("Zivuzed");
    Version = PlaceControl<TLabel>(this, Panel1, "Version", 114, 40);
    Version->SetCaption("Version 2.0");
    Copyright = PlaceControl<TLabel>(this, Panel1, "Copyright", 74, 56);
    Copyright->SetAlignment(taCenter);
    Copyright->SetCaption(std::string(kMakerLine));

    OKButton = PlaceControl<TButton>(this, this, "OKButton", 111, 212, 75, 25);
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TAboutBox::FormShow(TObject*) {
    Version->SetCaption(std::string(kVersionText));
    Copyright->SetCaption(AboutMakerText());
}

TModalResult RunAboutBox(TComponent* Owner) {
    std::unique_ptr<TAboutBox> box(CreateForm<TAboutBox>(Owner));
    AboutBox = box.get();
    struct TClearGlobal {
        ~TClearGlobal() { AboutBox = nullptr; }
    } clearGlobal;
    return box->ShowModal();
}
