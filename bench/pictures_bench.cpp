// What the pictures of form files cost to draw: a form of buttons with glyphs against the same
// form whose glyphs are only their places, each drawn whole, side by side. The glyphs are
// decoded once; a form drawn again takes them from what was decoded.

#include "ratio.h"

#include "app/web/svg/pictures.h"
#include "app/web/svg/svgrender.h"
#include "formtext/formreader.h"
#include "host/formfile/formbinding.h"

#include "platform/controls/form.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A 16 x 16 bitmap of 24 bits, as a glyph's data in hex: its size, then the file.
std::string GlyphHex(int seed) {
    std::string bmp = "BM";
    auto le = [&bmp](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    const unsigned pixels = 16 * 16 * 3;
    le(54 + pixels, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(16, 4);
    le(16, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(pixels, 4);
    le(0, 16);
    for (unsigned i = 0; i < pixels; ++i)
        bmp.push_back(static_cast<char>((i * 7 + static_cast<unsigned>(seed) * 31) & 0xFF));
    std::string data;
    const unsigned size = static_cast<unsigned>(bmp.size());
    data.push_back(static_cast<char>(size & 0xFF));
    data.push_back(static_cast<char>(size >> 8 & 0xFF));
    data.push_back(static_cast<char>(size >> 16 & 0xFF));
    data.push_back(static_cast<char>(size >> 24));
    data += bmp;
    std::string hex;
    char digits[3];
    for (unsigned char c : data) {
        std::snprintf(digits, sizeof digits, "%02X", c);
        hex += digits;
    }
    return hex;
}

// Sixty buttons with a caption and a glyph each, twenty of them distinct; without glyphs when
// `glyphs` is false.
std::string Form(bool glyphs) {
    std::string text =
        "object frmButtons: TfrmButtons\n  ClientHeight = 600\n  ClientWidth = 800\n";
    for (int i = 0; i < 60; ++i) {
        text += "  object btn" + std::to_string(i) +
                ": TBitBtn\n    Left = " + std::to_string(8 + (i % 6) * 120) +
                "\n    Top = " + std::to_string(8 + (i / 6) * 40) +
                "\n    Width = 110\n    Height = 30\n    Caption = 'Button " + std::to_string(i) +
                "'\n";
        if (glyphs)
            text += "    Glyph.Data = {" + GlyphHex(i % 20) + "}\n";
        text += "  end\n";
    }
    return text + "end\n";
}

struct TLoaded {
    std::unique_ptr<TFormBinding> Binding;
    std::unique_ptr<TComponent> Root;
};

TLoaded Load(bool glyphs) {
    TLoaded l;
    l.Binding =
        TFormBinding::Load(ReadFormText(Form(glyphs), "Buttons.dfm"), TForm::ClassInfo(), nullptr);
    l.Root = l.Binding->TakeRoot();
    return l;
}

void Draw(benchmark::State& state, bool glyphs) {
    TLoaded l = Load(glyphs);
    app::web::TRenderOptions options;
    // The first picture decodes the glyphs; those measured are the pictures after it.
    benchmark::DoNotOptimize(app::web::RenderRootSvg(*l.Root, options));
    for (auto _ : state)
        benchmark::DoNotOptimize(app::web::RenderRootSvg(*l.Root, options));
}

void BM_DrawButtonsWithGlyphs(benchmark::State& state) {
    Draw(state, true);
}
BENCHMARK(BM_DrawButtonsWithGlyphs)->Unit(benchmark::kMicrosecond);

void BM_DrawButtonsWithoutGlyphs(benchmark::State& state) {
    Draw(state, false);
}
BENCHMARK(BM_DrawButtonsWithoutGlyphs)->Unit(benchmark::kMicrosecond);

// One glyph decoded for the first time: different data each time, so never one decoded before.
void BM_DecodeAGlyph(benchmark::State& state) {
    const std::string hex = GlyphHex(0);
    std::string data;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        data.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    unsigned n = 0;
    for (auto _ : state) {
        data[data.size() - 1] = static_cast<char>(n);
        data[data.size() - 2] = static_cast<char>(n >> 8);
        data[data.size() - 3] = static_cast<char>(n >> 16);
        ++n;
        benchmark::DoNotOptimize(
            app::web::ShownPicture(data, app::web::TSeeThrough::BottomLeft, 1, 0));
    }
}
BENCHMARK(BM_DecodeAGlyph)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"a form of buttons with decoded glyphs against the same without glyphs",
             "BM_DrawButtonsWithGlyphs", "BM_DrawButtonsWithoutGlyphs", 2.0},
        });
}
