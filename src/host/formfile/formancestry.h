#pragma once
// Finding the form files that an inherited form or a frame is built from (formbinding.h): the
// unit of each ancestor class through its declaration (`TForm2 = class(TForm1)`, see
// classunits.h), then the form file beside that unit, up to the ancestor that is a class of
// the library (TForm, TDataModule, TFrame). Each file is read once for as long as the finder
// lives.

#include "host/formfile/formbinding.h"
#include "host/project/classunits.h"

#include "platform/classes/object.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// An ancestor class that no unit of the project, its search path or its folders declares: one of
// a package outside the project, most likely.
ZV_DECLARE_EXCEPTION(EAncestorNotFound, EFormLoadError);

class TFormAncestryFinder {
public:
    using TFindFormFile =
        std::function<std::optional<std::filesystem::path>(const std::filesystem::path& unit)>;
    // The form of a class as an open module has it now, in place of its file's; none when no
    // open module has it.
    using TOpenDocument =
        std::function<std::shared_ptr<const FormDocument>(std::string_view className)>;
    TFormAncestryFinder(TClassUnits units, TFindFormFile findFormFile,
                        TOpenDocument openDocument = {});

    // The files of className's ancestors, the base's first, when its unit says it derives from
    // ancestor; base is then the library's class at the bottom (none when the chain ends in a
    // class of no known kind). Raises EAncestorNotFound, naming the ancestor, when one has no
    // unit, and EFormLoadError when one has no form file, or when the ancestors go round in a
    // loop.
    TFormAncestry::TDocuments Ancestors(std::string_view className, std::string ancestor,
                                        TClass& base);
    // The files of a frame class, its own last; none when the class, or one of its ancestors,
    // has no unit, or its unit no form file. Raises EFormLoadError when an ancestor's form file
    // cannot be found or read.
    TFormAncestry::TDocuments FrameFiles(std::string_view frameClass);

private:
    std::shared_ptr<const FormDocument> Read(const std::filesystem::path& formFile);
    // The open module's form of the class, else its file's.
    std::shared_ptr<const FormDocument> FormOf(std::string_view className, const TClassUnit& unit,
                                               std::string_view what, std::string_view descendant);

    TClassUnits FUnits;
    TFindFormFile FFindFormFile;
    TOpenDocument FOpenDocument;
    std::map<std::filesystem::path, std::shared_ptr<const FormDocument>> FRead;
};

} // namespace host
