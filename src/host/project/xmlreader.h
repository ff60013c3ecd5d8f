#pragma once
// A small XML reader for the project files of the other IDE: elements, attributes, character
// data and the five named and the numeric character references. Declarations, processing
// instructions, comments and a document type are read past; text is kept only as a value for
// whoever asks. Nothing is validated beyond well-formedness: each end tag must close its element.

#include "platform/rtl/exceptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// "Project1.lpi(3,14): ..." : where the text stops being well-formed XML.
ZV_DECLARE_EXCEPTION(EXmlError, EReadError);

class TXmlElement {
public:
    const std::string& Name() const { return FName; }
    int Line() const { return FLine; }
    // The attribute's value, references resolved; none when the element has no such attribute.
    // Names are compared as written: XML is case-sensitive.
    const std::string* Attribute(std::string_view name) const;
    // The first child element of that name; none if there is none.
    const TXmlElement* Child(std::string_view name) const;
    // The child reached through names separated by '/': "CompilerOptions/SearchPaths".
    const TXmlElement* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<TXmlElement>>& Children() const { return FChildren; }
    // The character data directly inside, references resolved.
    const std::string& Text() const { return FText; }

private:
    friend class TXmlParser;
    std::string FName;
    int FLine = 0;
    std::vector<std::pair<std::string, std::string>> FAttributes;
    std::vector<std::unique_ptr<TXmlElement>> FChildren;
    std::string FText;
};

// The document's root element. fileName names the text in errors.
std::unique_ptr<TXmlElement> ParseXml(std::string_view text, const std::string& fileName);

} // namespace host
