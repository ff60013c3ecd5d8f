#pragma once
// The images a form file carries, decoded and drawn: a picture's or a glyph's data (a bitmap,
// PNG, JPEG, icon or GIF file, after the graphic's class name and size where the file has
// them) and the images of an image list (the Lazarus list of raw pixels, plain or compressed,
// and the Delphi list of a bitmap with its mask). The image formats are gdk-pixbuf's to read;
// what is drawn is a PNG inside the picture.

#include "app/web/svg/svgwriter.h"

#include <memory>
#include <string>
#include <string_view>

namespace app::web {

// A decoded image, ready to be placed in a picture; shared by every place that shows it.
struct TShownImage {
    int Width = 0;
    int Height = 0;
    std::string Href; // a data: address of its PNG
};
using TShownImageRef = std::shared_ptr<const TShownImage>;

// Which colour of a bitmap is see-through: none, or the colour of its bottom-left pixel, as
// buttons show their glyphs. An image with its own alpha keeps it either way.
enum class TSeeThrough { None, BottomLeft };

// The picture's data decoded; `parts` equal slices across (a glyph's NumGlyphs), of which the
// one at `part` is shown. None when the data is empty or does not decode. Decoded once per
// distinct data.
TShownImageRef ShownPicture(std::string_view data, TSeeThrough seeThrough, int parts = 1,
                            int part = 0);

// The image at `index` of an image list's data, at the size the data gives; none when the list
// has no such image or does not decode.
TShownImageRef ShownListImage(std::string_view data, int index);

// Places the image with its top left at x, y, drawn w by h.
void DrawImage(TSvg& svg, const TShownImage& image, int x, int y, int w, int h);

} // namespace app::web
