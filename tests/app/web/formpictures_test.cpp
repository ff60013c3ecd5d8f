// The pictures a form file carries, drawn by `zivuzed render` where the file puts them: an
// image's picture, the glyphs of picture buttons, and the captions that a bit button's kind
// gives.

#include "app/programrun.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using apptest::ReadFile;
using apptest::TProgramEnv;

// A 3 x 2 PNG, and a 4 x 2 bitmap (two glyphs of 2 x 2), in the form file's hex.
constexpr const char* kPngHex =
    "89504E470D0A1A0A0000000D49484452000000030000000208060000009D74661A0000001949444154789C63F8"
    "CFC0F01F081B401408FC07012E11B9FF007F440AB3525B43340000000049454E44AE426082";
constexpr const char* kGlyphHex =
    "4E000000424D4E000000000000003600000028000000040000000200000001001800000000001800000000000000"
    "000000000000000000000000FFFFFF0000FFFF0000FFFFFF0000FF0000FFFF000000FF00";

std::string Form() {
    return std::string(R"(object frmPictures: TfrmPictures
  Left = 0
  Top = 0
  Caption = 'Pictures'
  ClientHeight = 120
  ClientWidth = 300
  object imgLogo: TImage
    Left = 8
    Top = 8
    Width = 30
    Height = 20
    Center = True
    Picture.Data = {
      0954506E67496D616765)") +
           kPngHex + R"(}
  end
  object imgStretched: TImage
    Left = 48
    Top = 8
    Width = 60
    Height = 40
    Stretch = True
    Picture.Data = {
      0954506E67496D616765)" +
           kPngHex + R"(}
  end
  object btnClose: TBitBtn
    Left = 8
    Top = 60
    Width = 75
    Height = 25
    Kind = bkClose
    Glyph.Data = {
      )" + kGlyphHex +
           R"(}
    NumGlyphs = 2
  end
  object btnBroken: TBitBtn
    Left = 100
    Top = 60
    Width = 75
    Height = 25
    Caption = 'Broken'
    Glyph.Data = {
      0400000001020304}
  end
  object sbtSave: TSpeedButton
    Left = 200
    Top = 60
    Width = 23
    Height = 22
    Glyph.Data = {
      )" + kGlyphHex +
           R"(}
  end
end
)";
}

TEST(FormPictures, ArePlacedAsTheirControlsShowThemAndBrokenOnesKeepTheirPlace) {
    TProgramEnv env;
    const std::filesystem::path folder = env / "pictures";
    std::filesystem::create_directories(folder);
    apptest::WriteFile(folder / "Pictures.pas",
                       "unit Pictures;\n\ninterface\n\nimplementation\n\n{$R *.dfm}\n\nend.\n");
    apptest::WriteFile(folder / "Pictures.dfm", Form());
    const auto result =
        env.Run({"render", folder.string(), "frmPictures", "-o", (env / "p.svg").string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string svg = ReadFile(env / "p.svg");
    const std::regex image(R"re(<image x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)")re");
    std::vector<std::string> placed;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), image);
         it != std::sregex_iterator(); ++it)
        placed.push_back((*it)[1].str() + "," + (*it)[2].str() + " " + (*it)[3].str() + "x" +
                         (*it)[4].str());
    // Centred at its own size; stretched; the speed button's glyph (one of one) centred; the
    // bit button's first of two glyphs left of its caption.
    EXPECT_EQ(placed, (std::vector<std::string>{"13,9 3x2", "0,0 60x40", "9,10 4x2", "21,11 2x2"}))
        << svg;
    EXPECT_NE(svg.find(">Close</text>"), std::string::npos) << "the kind's caption";
    EXPECT_NE(svg.find(">Broken</text>"), std::string::npos);
    // A glyph that does not decode keeps its place, as a framed square.
    EXPECT_NE(svg.find("width=\"16\" height=\"16\" fill=\"none\" stroke=\"#808080\""),
              std::string::npos);
}

// A real form's picture: the JPEG photo of the Lazarus project's login form, drawn rather than
// left as a sign.
TEST(FormPictures, ARealFormsPhotoIsDrawn) {
    const std::filesystem::path project = testsupport::SharedDir() /
                                          "projects/t2ti-erp-lazarus/Retaguarda/Cliente/Cadastros/"
                                          "T2TiERP_Cadastros.lpi";
    if (!std::filesystem::is_regular_file(project))
        GTEST_SKIP() << "skipped the real project: no file " << project.string();
    TProgramEnv env;
    const auto result =
        env.Run({"render", project.lexically_normal().string(), "FLogin", "-o", "-"});
    EXPECT_NE(result.Out.find("<image x=\"0\" y=\"0\" width=\"255\" height=\"197\""),
              std::string::npos)
        << result.Err;
}

} // namespace
