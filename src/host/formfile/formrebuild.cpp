// What a binding tells of the forms it was built on, for its form to be built anew when one of
// them changes in its own module (formfilestore.h).

#include "host/formfile/formbinding.h"

#include "formtext/formwriter.h"

#include "platform/rtl/sysutils.h"

void TFormBinding::KeepFieldChanges(std::vector<unitsource::TFieldChange> changes) {
    changes.insert(changes.end(), std::make_move_iterator(FFieldChanges.begin()),
                   std::make_move_iterator(FFieldChanges.end()));
    FFieldChanges = std::move(changes);
}

std::vector<std::string> TFormBinding::AncestorClasses() const {
    std::vector<std::string> classes;
    classes.reserve(FAncestry.size());
    for (const auto& doc : FAncestry)
        classes.emplace_back(doc->Root().ClassName());
    return classes;
}

bool TFormBinding::BuiltOnOtherThan(std::string_view className, const FormDocument* now) const {
    std::string nowText;
    for (const auto* docs : {&FAncestry, &FKeptDocs})
        for (const auto& doc : *docs) {
            if (!SameText(doc->Root().ClassName(), className))
                continue;
            if (!now)
                return true;
            // The text is the whole of what a build takes from a form: an equal one builds
            // the same.
            if (nowText.empty())
                nowText = WriteFormText(*now);
            if (WriteFormText(*doc) != nowText)
                return true;
        }
    return false;
}
