#include "app/web/svg/pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace app::web {

namespace {

struct TUnref {
    void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using TPixbuf = std::unique_ptr<GdkPixbuf, TUnref>;

uint32_t LE32(std::string_view d, size_t at) {
    if (at + 4 > d.size())
        return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(d.data() + at);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

uint32_t LE16(std::string_view d, size_t at) {
    if (at + 2 > d.size())
        return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(d.data() + at);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8;
}

// Whether the bytes begin as one of the image files that form files carry. Only to find where
// the file starts behind a class name and a size: reading it is the decoder's.
bool StartsAsImageFile(std::string_view d) {
    for (std::string_view magic :
         {std::string_view("BM"), std::string_view("\x89PNG", 4), std::string_view("\xFF\xD8", 2),
          std::string_view("GIF8"), std::string_view("\0\0\1\0", 4), std::string_view("/*")})
        if (d.starts_with(magic))
            return true;
    return false;
}

// The image file inside a picture's data: a Delphi or Lazarus graphic's class name ("TBitmap",
// "TJPEGImage", "TPortableNetworkGraphic"), then for most classes the file's size, then the
// file. A bitmap property's data has the size and the file only.
std::string_view ImageFileOf(std::string_view d) {
    if (d.size() > 2 && d[1] == 'T') {
        const size_t n = static_cast<uint8_t>(d[0]);
        bool name = n < 64 && n + 1 <= d.size();
        for (size_t i = 1; name && i <= n; ++i)
            name = std::isalnum(static_cast<unsigned char>(d[i])) || d[i] == '_';
        if (name)
            d.remove_prefix(n + 1);
    }
    const uint32_t size = LE32(d, 0);
    if (d.size() >= 4 && size > 0 && size <= d.size() - 4 && StartsAsImageFile(d.substr(4)))
        return d.substr(4, size);
    return d;
}

TPixbuf Decode(std::string_view bytes) {
    if (bytes.empty())
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                      bytes.size(), &error);
    g_clear_error(&error);
    // Closed whether the data was taken or not: the loader insists.
    ok = gdk_pixbuf_loader_close(loader, &error) && ok;
    g_clear_error(&error);
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf)
        g_object_ref(pixbuf);
    g_object_unref(loader);
    return TPixbuf(pixbuf);
}

// A bitmap of 32 bits whose fourth byte is unused reads as wholly transparent: such a one is
// opaque, as the library shows it.
TPixbuf WithUsableAlpha(TPixbuf pixbuf) {
    if (!gdk_pixbuf_get_has_alpha(pixbuf.get()))
        return pixbuf;
    const int w = gdk_pixbuf_get_width(pixbuf.get());
    const int h = gdk_pixbuf_get_height(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[y * stride + x * 4 + 3] != 0)
                return pixbuf;
    TPixbuf opaque(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h));
    if (!opaque)
        return pixbuf;
    guchar* out = gdk_pixbuf_get_pixels(opaque.get());
    const int outStride = gdk_pixbuf_get_rowstride(opaque.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(out + y * outStride + x * 3, pixels + y * stride + x * 4, 3);
    return opaque;
}

TPixbuf SeeThroughBottomLeft(TPixbuf pixbuf) {
    if (gdk_pixbuf_get_has_alpha(pixbuf.get()))
        return pixbuf;
    const int h = gdk_pixbuf_get_height(pixbuf.get());
    const guchar* corner =
        gdk_pixbuf_read_pixels(pixbuf.get()) + (h - 1) * gdk_pixbuf_get_rowstride(pixbuf.get());
    TPixbuf clear(gdk_pixbuf_add_alpha(pixbuf.get(), TRUE, corner[0], corner[1], corner[2]));
    return clear ? std::move(clear) : std::move(pixbuf);
}

TShownImageRef Shown(GdkPixbuf* pixbuf) {
    gchar* png = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", &error, nullptr)) {
        g_clear_error(&error);
        return nullptr;
    }
    gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png), size);
    auto shown = std::make_shared<TShownImage>();
    shown->Width = gdk_pixbuf_get_width(pixbuf);
    shown->Height = gdk_pixbuf_get_height(pixbuf);
    shown->Href = std::string("data:image/png;base64,") + base64;
    g_free(base64);
    g_free(png);
    return shown;
}

// A Lazarus image list's pixels: each image in turn, width by height, in blue, green, red and
// alpha bytes.
std::vector<TShownImageRef> LazarusImages(std::string_view raw, int count, int w, int h) {
    std::vector<TShownImageRef> images;
    const size_t each = size_t(w) * size_t(h) * 4;
    for (int i = 0; i < count && (size_t(i) + 1) * each <= raw.size(); ++i) {
        TPixbuf pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h));
        if (!pixbuf)
            break;
        guchar* out = gdk_pixbuf_get_pixels(pixbuf.get());
        const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
        const char* in = raw.data() + size_t(i) * each;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char* px = in + (size_t(y) * size_t(w) + size_t(x)) * 4;
                guchar* o = out + y * stride + x * 4;
                o[0] = static_cast<guchar>(px[2]);
                o[1] = static_cast<guchar>(px[1]);
                o[2] = static_cast<guchar>(px[0]);
                o[3] = static_cast<guchar>(px[3]);
            }
        images.push_back(Shown(pixbuf.get()));
    }
    return images;
}

// A Delphi image list: its header, a bitmap with the images in rows, and a bitmap of their
// mask, whose white pixels are see-through.
std::vector<TShownImageRef> DelphiImages(std::string_view d) {
    std::vector<TShownImageRef> images;
    constexpr size_t kHeader = 28;
    const int count = static_cast<int>(LE16(d, 4));
    const int w = static_cast<int>(LE16(d, 10));
    const int h = static_cast<int>(LE16(d, 12));
    const bool masked = (LE16(d, 18) & 1) != 0;
    if (d.size() <= kHeader || w <= 0 || h <= 0)
        return images;
    std::string_view rest = d.substr(kHeader);
    const size_t imageSize = std::min<size_t>(LE32(rest, 2), rest.size());
    TPixbuf all = Decode(rest.substr(0, imageSize));
    if (!all)
        return images;
    all = WithUsableAlpha(std::move(all));
    TPixbuf mask = masked ? Decode(rest.substr(imageSize)) : nullptr;
    const int columns = gdk_pixbuf_get_width(all.get()) / w;
    const int rows = gdk_pixbuf_get_height(all.get()) / h;
    if (columns <= 0)
        return images;
    TPixbuf rgba(gdk_pixbuf_get_has_alpha(all.get())
                     ? GDK_PIXBUF(g_object_ref(all.get()))
                     : gdk_pixbuf_add_alpha(all.get(), FALSE, 0, 0, 0));
    if (mask && gdk_pixbuf_get_width(mask.get()) == gdk_pixbuf_get_width(rgba.get()) &&
        gdk_pixbuf_get_height(mask.get()) == gdk_pixbuf_get_height(rgba.get())) {
        const int channels = gdk_pixbuf_get_n_channels(mask.get());
        const int maskStride = gdk_pixbuf_get_rowstride(mask.get());
        const guchar* m = gdk_pixbuf_read_pixels(mask.get());
        guchar* out = gdk_pixbuf_get_pixels(rgba.get());
        const int stride = gdk_pixbuf_get_rowstride(rgba.get());
        for (int y = 0; y < gdk_pixbuf_get_height(rgba.get()); ++y)
            for (int x = 0; x < gdk_pixbuf_get_width(rgba.get()); ++x)
                if (m[y * maskStride + x * channels] > 127)
                    out[y * stride + x * 4 + 3] = 0;
    }
    for (int i = 0; i < count && i < columns * rows; ++i) {
        TPixbuf one(
            gdk_pixbuf_new_subpixbuf(rgba.get(), (i % columns) * w, (i / columns) * h, w, h));
        if (one)
            images.push_back(Shown(one.get()));
    }
    return images;
}

std::vector<TShownImageRef> ListImages(std::string_view d) {
    const int count = static_cast<int>(LE32(d, 2));
    const int w = static_cast<int>(LE32(d, 6));
    const int h = static_cast<int>(LE32(d, 10));
    if (d.starts_with("IL"))
        return DelphiImages(d);
    if (count <= 0 || w <= 0 || h <= 0 || w > 1024 || h > 1024 || count > 4096)
        return {};
    constexpr size_t kHeader = 14;
    if (d.starts_with("Li"))
        return LazarusImages(d.substr(std::min(kHeader, d.size())), count, w, h);
    if (d.starts_with("Lz") && d.size() >= kHeader + 8) {
        std::string raw(size_t(count) * size_t(w) * size_t(h) * 4, '\0');
        uLongf size = raw.size();
        const std::string_view packed = d.substr(kHeader + 8);
        if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
            return {};
        raw.resize(size);
        return LazarusImages(raw, count, w, h);
    }
    return {};
}

// What was decoded, by the data and how it is shown. Forms show the same few pictures over and
// over; a full cache starts again rather than growing without end.
class TPictureCache {
public:
    template <class Make>
    const std::vector<TShownImageRef>& Get(std::string_view data, uint64_t how, Make&& make) {
        std::lock_guard lock(FMutex);
        const uint64_t hash = std::hash<std::string_view>{}(data) ^ (how * 0x9E3779B97F4A7C15ull);
        auto range = FEntries.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.How == how && it->second.Data == data)
                return it->second.Images;
        if (FEntries.size() >= kMaxEntries)
            FEntries.clear();
        auto it = FEntries.emplace(hash, TEntry{std::string(data), how, make()});
        return it->second.Images;
    }

private:
    static constexpr size_t kMaxEntries = 512;
    struct TEntry {
        std::string Data;
        uint64_t How;
        std::vector<TShownImageRef> Images;
    };
    std::mutex FMutex;
    std::unordered_multimap<uint64_t, TEntry> FEntries;
};

TPictureCache& Cache() {
    static TPictureCache cache;
    return cache;
}

} // namespace

TShownImageRef ShownPicture(std::string_view data, TSeeThrough seeThrough, int parts, int part) {
    if (data.empty() || parts < 1 || part < 0 || part >= parts)
        return nullptr;
    const uint64_t how = uint64_t(seeThrough) | uint64_t(parts) << 8 | uint64_t(part) << 24;
    const auto& images = Cache().Get(data, how, [&] {
        std::vector<TShownImageRef> made;
        TPixbuf pixbuf = Decode(ImageFileOf(data));
        if (!pixbuf)
            return made;
        pixbuf = WithUsableAlpha(std::move(pixbuf));
        const int w = gdk_pixbuf_get_width(pixbuf.get()) / parts;
        const int h = gdk_pixbuf_get_height(pixbuf.get());
        if (w <= 0 || h <= 0)
            return made;
        if (seeThrough == TSeeThrough::BottomLeft)
            pixbuf = SeeThroughBottomLeft(std::move(pixbuf));
        if (parts > 1)
            pixbuf.reset(gdk_pixbuf_new_subpixbuf(pixbuf.get(), part * w, 0, w, h));
        if (pixbuf)
            made.push_back(Shown(pixbuf.get()));
        return made;
    });
    return images.empty() ? nullptr : images.front();
}

TShownImageRef ShownListImage(std::string_view data, int index) {
    if (data.empty() || index < 0)
        return nullptr;
    const auto& images = Cache().Get(data, 1ull << 40, [&] { return ListImages(data); });
    if (static_cast<size_t>(index) >= images.size() || !images[size_t(index)])
        return nullptr;
    return images[size_t(index)];
}

void DrawImage(TSvg& svg, const TShownImage& image, int x, int y, int w, int h) {
    svg.Raw("<image").Attr("x", x).Attr("y", y).Attr("width", w).Attr("height", h);
    if (w != image.Width || h != image.Height)
        svg.Raw(" preserveAspectRatio=\"none\"");
    svg.Raw(" href=\"").Raw(image.Href).Raw("\"/>");
}

} // namespace app::web
