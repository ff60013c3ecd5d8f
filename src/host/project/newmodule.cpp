/*
 * Makes a form or data module in memory: a search finds the first number that is free for both the
 * unit and its root, then a root component and matching Pascal source are built from it. Both take
 * their names from the same two strings, so the class and variable in the source agree with the
 * component. The caller brings the test for names in use and owns the result.
 */
#include "host/project/newmodule.h"

#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string UnitText(const std::string& unitName, const std::string& rootName, bool dataModule) {
    // Root name Form2 gives the class TForm2 and, further down, the variable Form2: TForm2.
    const std::string cls = "T" + rootName;
    const std::string base = dataModule ? "TDataModule" : "TForm";
    // The template's line breaks are the original's, CR LF, as every unit it writes.
    std::string text;
    auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line("unit " + unitName + ";");
    line("");
    line("interface");
    line("");
    line("uses");
    line("  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs;");
    line("");
    line("type");
    line("  " + cls + " = class(" + base + ")");
    line("  private");
    line("    { Private declarations }");
    line("  public");
    line("    { Public declarations }");
    line("  end;");
    line("");
    line("var");
    line("  " + rootName + ": " + cls + ";");
    line("");
    line("implementation");
    line("");
    line("{$R *.DFM}");
    line("");
    line("end.");
    return text;
}

} // namespace

TNewModule MakeNewModule(bool dataModule, const fs::path& folder,
                         const std::function<bool(const std::string& name)>& taken) {
    const std::string rootBase = dataModule ? "DataModule" : "Form";
    // Unit1 is the project's first unit in the original; a new one starts looking at 2 only when
    // 1 is taken, which the check finds.
    for (int n = 1;; ++n) {
        const std::string unitName = "Unit" + std::to_string(n);
        const std::string rootName = rootBase + std::to_string(n);
        const fs::path file = folder / (unitName + ".pas");
        // One number serves unit and root, so a clash on either skips it for both: with Unit1 and
        // Form2 taken, the result is Unit3.pas with Form3.
        if (taken(unitName) || taken(file.string()) || taken(rootName) || fs::exists(file))
            continue;
        TNewModule made;
        made.Unit.UnitName = unitName;
        made.Unit.FileName = file;
        made.Unit.FormName = rootName;
        // Left empty for a plain form, as TProjectUnit expects; IsDataModule goes by this text
        // alone.
        made.Unit.FormKind = dataModule ? "TDataModule" : "";
        if (dataModule) {
            auto root = std::make_unique<TDataModule>(nullptr);
            root->SetName(rootName);
            made.Root = std::move(root);
        } else {
            std::unique_ptr<TForm> root(CreateForm<TForm>(nullptr));
            root->SetName(rootName);
            root->SetCaption(rootName);
            made.Root = std::move(root);
        }
        made.Source = UnitText(unitName, rootName, dataModule);
        return made;
    }
}

} // namespace host
