#pragma once
// The component palette: the registered component classes, grouped into pages in the original
// IDE's order. It is what the tool services offer as library modules and their components.

#include <cstddef>
#include <string>
#include <vector>

class TMetaClass;

namespace host {

class TComponentPalette {
public:
    struct TPage {
        std::string Name;
        std::vector<const TMetaClass*> Classes;
    };

    // The pages that have at least one registered, creatable class, in page order; within a
    // page, the classes in the order the page lists them, then the ones added to it. Follows
    // the class registry, so classes registered later show up.
    const std::vector<TPage>& Pages() const;

    // Puts a class on a page (a new page goes after the known ones), as a package registering
    // its components does.
    void RegisterComponent(const std::string& page, const std::string& className);

    // The page a class name belongs to; empty when it is on none.
    std::string PageOf(const std::string& className) const;

private:
    std::vector<std::pair<std::string, std::string>> FAdded; // page, class name
    // The pages as of the class registry's size when they were last made.
    mutable std::vector<TPage> FPages;
    mutable size_t FPagesMadeAt = static_cast<size_t>(-1);
};

} // namespace host
