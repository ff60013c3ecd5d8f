// libFuzzer target for the reader of project information files (.lpi, XML), built and run by
// scripts/fuzz.sh.
//
// Any input either reads or fails with EXmlError, whose message holds no control byte; the
// tree that reads is walked whole. A crash, a hang or a sanitizer's report is what it finds.

#include "host/project/xmlreader.h"

#include <cstdint>
#include <string>

namespace {

[[noreturn]] void Fail() {
    __builtin_trap();
}

size_t Walk(const host::TXmlElement& element) {
    size_t count = element.Name().size() + element.Text().size();
    // The lookups a project's reader makes.
    for (const char* name : {"Filename", "UnitName", "Value", "Count"})
        if (const std::string* value = element.Attribute(name))
            count += value->size();
    for (const auto& child : element.Children())
        count += Walk(*child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::unique_ptr<host::TXmlElement> root = host::ParseXml(text, "fuzz.lpi");
        if (!root || Walk(*root) == static_cast<size_t>(-1))
            Fail();
        (void)root->Find("ProjectOptions/Units");
    } catch (const host::EXmlError& e) {
        for (const char c : std::string(e.what()))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail();
    }
    return 0;
}
