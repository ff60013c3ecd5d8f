// Keeping unsaved work when the program is told to stop: recovery copies beside the originals,
// offered again when their project opens.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/module.h"

#include "platform/app/messagebox.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"

#include <algorithm>
#include <ostream>

namespace fs = std::filesystem;

namespace app {

namespace {

// Copies are numbered from 1 without gaps that matter: the search for the newest stops after a
// run of missing numbers, so a copy removed by hand in the middle does not hide later ones.
constexpr int kNumberGap = 8;

bool AnyExists(const std::vector<fs::path>& files, int number) {
    return std::any_of(files.begin(), files.end(), [number](const fs::path& file) {
        std::error_code ec;
        return fs::exists(TSession::RecoveryFileOf(file, number), ec);
    });
}

// The numbers of the copies kept of these files, oldest first.
std::vector<int> KeptNumbers(const std::vector<fs::path>& files) {
    std::vector<int> numbers;
    for (int n = 1, missing = 0; missing < kNumberGap; ++n) {
        if (AnyExists(files, n)) {
            numbers.push_back(n);
            missing = 0;
        } else {
            ++missing;
        }
    }
    return numbers;
}

} // namespace

fs::path TSession::RecoveryFileOf(const fs::path& file, int number) {
    std::string name = file.string();
    if (number > 1)
        name.append(".").append(std::to_string(number));
    return name.append(".recovery");
}

std::vector<fs::path> TSession::RecoverableFiles(const host::TModule& module) const {
    std::vector<fs::path> files{module.FileName()};
    if (module.Root())
        files.push_back(FormStore()
                            .FormFileFor(module.FileName())
                            .value_or(fs::path(module.FileName()).replace_extension(".dfm")));
    return files;
}

std::vector<TSession::TRecoveryCopy> TSession::RecoveryCopies() {
    std::vector<TRecoveryCopy> copies;
    if (!FIde)
        return copies;
    for (const auto& module : FIde->Modules()) {
        if (!module->Modified())
            continue;
        try {
            const std::vector<fs::path> files = RecoverableFiles(*module);
            // A copy restored in this session holds what is being written again; any other is
            // work of an earlier session, kept under its own number.
            int number = 1;
            if (const auto it = FRestored.find(module->FileName()); it != FRestored.end())
                number = it->second;
            else
                while (AnyExists(files, number))
                    ++number;
            std::string source = module->Source();
            if (TComponent* root = module->Root()) {
                // The unit as a save would write it now: declaring the new components.
                source = FFormStore->UnitSourceToSave(*root, module->Unit(), source);
                copies.push_back(
                    {module->FileName(), RecoveryFileOf(files[1], number), FormFileText(*root)});
            }
            if (!source.empty())
                copies.push_back({module->FileName(), RecoveryFileOf(files[0], number), source});
        } catch (const std::exception& e) {
            FErr << "the changes to " << module->FileName().string()
                 << " could not be kept: " << e.what() << '\n';
        }
    }
    return copies;
}

std::vector<fs::path> TSession::WriteRecoveryFiles() {
    std::vector<fs::path> written;
    const std::vector<TRecoveryCopy> copies = RecoveryCopies();
    // A module's copies are written together, as its save writes its files.
    for (std::size_t i = 0; i < copies.size();) {
        std::size_t end = i;
        while (end < copies.size() && copies[end].Module == copies[i].Module)
            ++end;
        try {
            TFileSaveSet set;
            for (std::size_t j = i; j < end; ++j)
                set.Add(copies[j].File, copies[j].Text);
            set.Commit();
            for (std::size_t j = i; j < end; ++j)
                written.push_back(copies[j].File);
        } catch (const std::exception& e) {
            FErr << "the changes to " << copies[i].Module.string()
                 << " could not be kept: " << e.what() << '\n';
        }
        i = end;
    }
    return written;
}

void TSession::OfferRecoveredChanges() {
    host::TIde& ide = Ide();
    // Restoring opens a module anew: the list is walked by file names, not by its entries.
    std::vector<fs::path> modules;
    for (const auto& module : ide.Modules())
        modules.push_back(module->FileName());
    for (const fs::path& file : modules) {
        host::TModule* module = ide.FindModule(file);
        if (!module || FRestored.contains(file))
            continue;
        const std::vector<int> kept = KeptNumbers(RecoverableFiles(*module));
        if (kept.empty())
            continue;
        const int newest = kept.back();
        std::string text = "Changes to '" + file.filename().string() +
                           "' that were not saved were kept when the IDE stopped (" +
                           RecoveryFileOf(file, newest).filename().string() + ").";
        if (kept.size() > 1)
            text.append(" ")
                .append(std::to_string(kept.size()))
                .append(" such copies are kept; this is the newest, the others stay.");
        text += "\n\nRestore them? Yes opens them as unsaved changes, No keeps them for another "
                "time, Ignore discards them.";
        switch (MessageDlg(text, mtConfirmation,
                           MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbIgnore))) {
        case mrYes:
            RestoreRecovered(*module, newest);
            break;
        case mrIgnore:
            DiscardRecovered(*module);
            FLog.Note("the kept changes to " + file.filename().string() + " were discarded");
            break;
        default:
            FLog.Note("the kept changes to " + file.filename().string() + " stay for later");
            break;
        }
    }
}

void TSession::RestoreRecovered(host::TModule& module, int number) {
    const std::vector<fs::path> files = RecoverableFiles(module);
    const fs::path unitFile = module.FileName();
    std::optional<std::string> unit = ReadFileText(RecoveryFileOf(files[0], number));
    std::optional<std::string> form;
    if (files.size() > 1) {
        form = ReadFileText(RecoveryFileOf(files[1], number));
        if (form)
            FFormStore->ReadInstead(files[1], *form);
    }
    if (!unit && !form)
        throw EInOutError("the kept changes to " + unitFile.filename().string() +
                          " cannot be read");
    host::TIde& ide = Ide();
    host::TModule* restored = &module;
    if (form) {
        // The form is built anew from the kept text, as the IDE builds any form it opens.
        if (unit)
            FFormStore->ReadInstead(unitFile, *unit);
        if (!ide.CloseModule(&module))
            throw ECommandError("the module " + unitFile.filename().string() +
                                " could not be closed to restore its kept changes");
        restored = ide.OpenFile(unitFile);
        if (!restored)
            throw ECommandError("the module " + unitFile.filename().string() +
                                " could not be opened again with its kept changes");
    }
    if (unit)
        restored->SetSource(*unit);
    restored->SetModified(true);
    FRestored[unitFile] = number;
    FLog.Note("the kept changes to " + unitFile.filename().string() +
              " were restored as unsaved changes");
}

void TSession::DiscardRecovered(const host::TModule& module) {
    const std::vector<fs::path> files = RecoverableFiles(module);
    for (const int n : KeptNumbers(files))
        for (const fs::path& file : files) {
            std::error_code ec;
            fs::remove(RecoveryFileOf(file, n), ec);
        }
}

} // namespace app
