// The images of form files decoded as the pictures show them: each kind of data the files carry,
// read back from the PNG the picture holds, pixel by pixel.

#include "app/web/svg/pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using app::web::ShownListImage;
using app::web::ShownPicture;
using app::web::TSeeThrough;
using app::web::TShownImageRef;

std::string Bytes(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// A 4 x 2 bitmap, top row red, red, blue, green; bottom row white, red, blue, white.
constexpr const char* kBitmapFile =
    "424D4E000000000000003600000028000000040000000200000001001800000000001800000000000000000000"
    "000000000000000000FFFFFF0000FFFF0000FFFFFF0000FF0000FFFF000000FF00";
// A 3 x 2 PNG with alpha: red, half-transparent green, clear blue; black, white, #0a141e.
constexpr const char* kPngFile =
    "89504E470D0A1A0A0000000D49484452000000030000000208060000009D74661A0000001949444154789C63F8"
    "CFC0F01F081B401408FC07012E11B9FF007F440AB3525B43340000000049454E44AE426082";

using TRgba = std::array<int, 4>;

// The pixels of the PNG a shown image carries.
struct TDecoded {
    int Width = 0, Height = 0;
    std::vector<TRgba> Pixels;
    TRgba At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

TDecoded DecodeShown(const TShownImageRef& shown) {
    TDecoded d;
    const std::string prefix = "data:image/png;base64,";
    EXPECT_TRUE(shown->Href.starts_with(prefix));
    gsize size = 0;
    guchar* png = g_base64_decode(shown->Href.substr(prefix.size()).c_str(), &size);
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    gdk_pixbuf_loader_write(loader, png, size, nullptr);
    gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) {
        d.Width = gdk_pixbuf_get_width(pixbuf);
        d.Height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* px = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const guchar* p = px + y * stride + x * channels;
                d.Pixels.push_back({p[0], p[1], p[2], channels == 4 ? p[3] : 255});
            }
    }
    g_object_unref(loader);
    g_free(png);
    EXPECT_EQ(shown->Width, d.Width);
    EXPECT_EQ(shown->Height, d.Height);
    return d;
}

constexpr TRgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kWhite{255, 255, 255, 255};

std::string LE32(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24)};
}

TEST(Pictures, EachKindOfPictureDataIsDecodedWhereverItsFileStarts) {
    const std::string bmp = Bytes(kBitmapFile);
    const std::string png = Bytes(kPngFile);
    struct TCase {
        const char* What;
        std::string Data;
        int Width, Height;
        TRgba TopLeft, BottomLeft;
    };
    const TCase cases[] = {
        {"a glyph: size and bitmap", LE32(bmp.size()) + bmp, 4, 2, kRed, kWhite},
        {"Delphi picture: TBitmap, size, bitmap", "\x07TBitmap" + LE32(bmp.size()) + bmp, 4, 2,
         kRed, kWhite},
        {"a bare bitmap file", bmp, 4, 2, kRed, kWhite},
        {"Lazarus picture: TPortableNetworkGraphic, size, PNG",
         "\x17TPortableNetworkGraphic" + LE32(png.size()) + png,
         3,
         2,
         kRed,
         {0, 0, 0, 255}},
        {"Delphi picture: TPngImage and the PNG alone",
         "\x09TPngImage" + png,
         3,
         2,
         kRed,
         {0, 0, 0, 255}},
    };
    for (const TCase& c : cases) {
        const TShownImageRef shown = ShownPicture(c.Data, TSeeThrough::None);
        ASSERT_TRUE(shown) << c.What;
        const TDecoded d = DecodeShown(shown);
        EXPECT_EQ(d.Width, c.Width) << c.What;
        EXPECT_EQ(d.Height, c.Height) << c.What;
        EXPECT_EQ(d.At(0, 0), c.TopLeft) << c.What;
        EXPECT_EQ(d.At(0, c.Height - 1), c.BottomLeft) << c.What;
    }
    // The PNG's own alpha stays.
    const TDecoded alpha = DecodeShown(ShownPicture("\x09TPngImage" + png, TSeeThrough::None));
    EXPECT_EQ(alpha.At(1, 0)[3], 128);
    EXPECT_EQ(alpha.At(2, 0)[3], 0);
}

TEST(Pictures, AGlyphShowsOneOfItsImagesWithItsBottomLeftColourSeeThrough) {
    const std::string bmp = Bytes(kBitmapFile);
    const std::string glyph = LE32(bmp.size()) + bmp;
    const TDecoded first = DecodeShown(ShownPicture(glyph, TSeeThrough::BottomLeft, 2, 0));
    EXPECT_EQ(first.Width, 2);
    EXPECT_EQ(first.At(0, 0), kRed);
    EXPECT_EQ(first.At(0, 1)[3], 0) << "white, the bottom-left colour, is see-through";
    EXPECT_EQ(first.At(1, 1), kRed);
    const TDecoded second = DecodeShown(ShownPicture(glyph, TSeeThrough::BottomLeft, 2, 1));
    EXPECT_EQ(second.At(0, 0), kBlue);
    EXPECT_EQ(second.At(1, 0), kGreen);
    EXPECT_EQ(second.At(1, 1)[3], 0);
}

TEST(Pictures, DataThatDoesNotDecodeShowsNothing) {
    const std::string bmp = Bytes(kBitmapFile);
    for (const std::string& data :
         {std::string(), std::string("\x07TBitmap"), std::string("not a picture at all"),
          LE32(bmp.size()) + bmp.substr(0, 30), std::string("\x07TBitmap\xFF\xFF\xFF\x7F", 12)})
        EXPECT_FALSE(ShownPicture(data, TSeeThrough::None)) << data.size();
    EXPECT_FALSE(ShownPicture(bmp, TSeeThrough::None, 2, 2)) << "no third of two glyphs";
}

TEST(Pictures, ImageListsOfBothLibrariesGiveTheirImagesByIndex) {
    // Two images of 2 x 2: red, green, blue, clear white; and all black.
    const std::string raw =
        Bytes("0000FFFF00FF00FFFF0000FFFFFFFF00000000FF000000FF000000FF000000FF");
    const std::string lazarus = "Li" + LE32(2) + LE32(2) + LE32(2) + raw;
    const std::string compressed = Bytes(
        "4C7A0200000002000000020000001600000000000000789C6360F8FF9FE13F8800621009A4913100F02F0CF4");
    // Delphi's: the images in a row of four, then their mask (white: see-through).
    const std::string delphi = Bytes(
        "494C010102000400040002000200FFFFFFFF0100FFFFFFFFFFFFFFFF424D6600000000000000360000002800"
        "0000080000000200000001001800000000003000000000000000000000000000000000000000FF0000FFFFFF"
        "00FF0000FF000000000000000000000000000000FF00FF00FF0000FF000000000000000000000000000042"
        "4D46000000000000003E000000280000000800000002000000010001000000000008000000000000000000"
        "0000020000000200000000000000FFFFFF000F00000040000000");
    for (const std::string& list : {lazarus, compressed}) {
        const TDecoded first = DecodeShown(ShownListImage(list, 0));
        EXPECT_EQ(first.Width, 2);
        EXPECT_EQ(first.At(0, 0), kRed);
        EXPECT_EQ(first.At(1, 0), kGreen);
        EXPECT_EQ(first.At(0, 1), kBlue);
        EXPECT_EQ(first.At(1, 1)[3], 0);
        EXPECT_EQ(DecodeShown(ShownListImage(list, 1)).At(1, 1), (TRgba{0, 0, 0, 255}));
        EXPECT_FALSE(ShownListImage(list, 2));
    }
    const TDecoded first = DecodeShown(ShownListImage(delphi, 0));
    EXPECT_EQ(first.At(0, 0), kRed);
    EXPECT_EQ(first.At(1, 0)[3], 0) << "masked";
    EXPECT_EQ(first.At(0, 1), kBlue);
    EXPECT_EQ(first.At(1, 1), kWhite);
    const TDecoded second = DecodeShown(ShownListImage(delphi, 1));
    EXPECT_EQ(second.At(0, 0), kBlue);
    EXPECT_EQ(second.At(0, 1), kGreen);
    EXPECT_FALSE(ShownListImage(delphi, 2));
    EXPECT_FALSE(ShownListImage("Li" + LE32(5) + LE32(2) + LE32(2), 0)) << "short of its pixels";
    EXPECT_FALSE(
        ShownListImage("Lz" + LE32(1) + LE32(2) + LE32(2) + std::string(8, '\0') + "xx", 0));
}

} // namespace
