// Keeping unsaved work when the program is told to stop: recovery copies beside the originals.

#include "app/script/session.h"

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/rtl/filetext.h"

#include <ostream>

namespace fs = std::filesystem;

namespace app {

fs::path TSession::RecoveryFileOf(const fs::path& file) {
    fs::path copy = file;
    // Appends to the whole name: Unit1.pas and Unit1.dfm become Unit1.pas.recovery and
    // Unit1.dfm.recovery. Replacing the extension would give both the same name.
    copy += ".recovery";
    return copy;
}

std::vector<fs::path> TSession::WriteRecoveryFiles() {
    std::vector<fs::path> written;
    if (!FIde)
        return written;
    for (const auto& module : FIde->Modules()) {
        if (!module->Modified())
            continue;
        // One try per module, so a failure with one does not cost the others their copies.
        try {
            TFileSaveSet files;
            std::vector<fs::path> names;
            std::string source = module->Source();
            if (TComponent* root = module->Root()) {
                // The unit as a save would write it now: declaring the new components.
                source = FFormStore->UnitSourceToSave(*root, module->Unit(), source);
                // A module with no form file yet gets the name of its unit with .dfm.
                fs::path form =
                    host::TFormFileStore::FormFileOf(module->FileName())
                        .value_or(fs::path(module->FileName()).replace_extension(".dfm"));
                names.push_back(RecoveryFileOf(form));
                files.Add(names.back(), FormFileText(*root));
            }
            // An empty source gets no copy.
            if (!source.empty()) {
                names.push_back(RecoveryFileOf(module->FileName()));
                files.Add(names.back(), source);
            }
            files.Commit();
            // Listed after Commit, so that a throw keeps the names out of the result.
            written.insert(written.end(), names.begin(), names.end());
        } catch (const std::exception& e) {
            // Written straight to the error stream: Fail would mark the session as failed and
            // might stop it.
            FErr << "the changes to " << module->FileName().string()
                 << " could not be kept: " << e.what() << '\n';
        }
    }
    return written;
}

} // namespace app
