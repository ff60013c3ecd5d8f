#pragma once
// What the form-store tests set up alike: a project's files in a scratch folder, and an IDE
// without its main window that reads and writes their forms through one form-file store.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/hosted.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace formtest {

// A unit that declares class cls, descended from ancestor, and nothing else.
inline std::string UnitText(std::string_view unit, std::string_view cls,
                            std::string_view ancestor) {
    return "unit " + std::string(unit) + ";\ninterface\ntype\n  " + std::string(cls) + " = class(" +
           std::string(ancestor) + ")\n  end;\nimplementation\nend.\n";
}

class ProjectFolderTest : public testing::Test {
protected:
    // After the files the IDE is to find at its start are written.
    void StartIde() {
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
    }
    // Every interface the IDE handed out is given back by the time it has gone.
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    void Write(std::string_view name, std::string_view text) { WriteFile(Dir / name, text); }
    std::string Read(std::string_view name) const { return ReadFile(Dir / name); }
    host::TModule* Module(std::string_view name) const { return Ide->FindModule(Dir / name); }

    ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

} // namespace formtest
