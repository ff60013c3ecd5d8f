#include "host/formfile/formancestry.h"

#include "formtext/formreader.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// No real project comes near it; a chain longer than this is one that goes round.
constexpr int kMaxAncestors = 64;

// The parts join into one sentence: "unit of TForm3's ancestor" and "TForm2" give "Cannot find the
// unit of TForm3's ancestor TForm2".
[[noreturn]] void NotFound(std::string_view what, std::string_view className) {
    throw EFormLoadError("Cannot find the " + std::string(what) + " " + std::string(className));
}

} // namespace

TFormAncestryFinder::TFormAncestryFinder(TClassUnits units, TFindFormFile findFormFile,
                                         TOpenDocument openDocument)
    : FUnits(std::move(units)), FFindFormFile(std::move(findFormFile)),
      FOpenDocument(std::move(openDocument)) {}

std::shared_ptr<const FormDocument> TFormAncestryFinder::FormOf(std::string_view className,
                                                                const TClassUnit& unit,
                                                                std::string_view what,
                                                                std::string_view descendant) {
    // An open module's document is not put in FRead, so the module is asked afresh on each call.
    if (FOpenDocument)
        if (std::shared_ptr<const FormDocument> open = FOpenDocument(className))
            return open;
    std::optional<fs::path> formFile = FFindFormFile(unit.UnitFile);
    if (!formFile)
        NotFound("form file of " + std::string(descendant) + std::string(what), className);
    return Read(*formFile);
}

std::shared_ptr<const FormDocument> TFormAncestryFinder::Read(const fs::path& formFile) {
    auto [it, added] = FRead.try_emplace(formFile);
    if (added) {
        try {
            it->second = std::make_shared<FormDocument>(ReadFormFile(formFile));
        } catch (...) {
            // Without this the empty entry would stay, and the next call would take it for a file
            // already read and return null.
            FRead.erase(it);
            throw;
        }
    }
    return it->second;
}

TFormAncestry::TDocuments TFormAncestryFinder::Ancestors(std::string_view className,
                                                         std::string ancestor, TClass& base) {
    TFormAncestry::TDocuments files;
    base = nullptr;
    std::string descendant(className);
    for (int depth = 0; !ancestor.empty(); ++depth) {
        if (TClass known = GetClass(ancestor)) {
            base = known;
            break;
        }
        if (depth == kMaxAncestors || SameText(ancestor, className))
            throw EFormLoadError("The ancestors of " + std::string(className) +
                                 " go round in a loop");
        std::optional<TClassUnit> unit = FUnits.Find(ancestor);
        if (!unit)
            throw EAncestorNotFound("Cannot find the unit of " + descendant + "'s ancestor " +
                                    ancestor);
        std::shared_ptr<const FormDocument> doc =
            FormOf(ancestor, *unit, "'s ancestor", descendant);
        files.insert(files.begin(), doc);
        if (doc->Root().Kind() != FormObjectKind::Inherited) {
            // A file of its own holds all its class's ancestors give.
            base = GetClass(unit->Ancestor);
            break;
        }
        descendant = std::move(ancestor);
        ancestor = unit->Ancestor;
    }
    return files;
}

TFormAncestry::TDocuments TFormAncestryFinder::FrameFiles(std::string_view frameClass) {
    // A class of a library or of a package the project does not hold: not a frame it has.
    std::optional<TClassUnit> unit = FUnits.Find(frameClass);
    if (!unit)
        return {};
    std::shared_ptr<const FormDocument> own;
    if (FOpenDocument)
        own = FOpenDocument(frameClass);
    if (!own) {
        std::optional<fs::path> formFile = FFindFormFile(unit->UnitFile);
        if (!formFile)
            return {};
        own = Read(*formFile);
    }
    TClass base;
    TFormAncestry::TDocuments files;
    if (own->Root().Kind() == FormObjectKind::Inherited) {
        try {
            files = Ancestors(frameClass, unit->Ancestor, base);
        } catch (const EAncestorNotFound&) {
            return {}; // a frame of a package's frame: not one the project can build
        }
    }
    files.push_back(own);
    return files;
}

} // namespace host
