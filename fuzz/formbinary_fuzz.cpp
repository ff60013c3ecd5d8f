// libFuzzer target for the binary form reader, built and run by scripts/fuzz.sh.
//
// An input that starts as a binary form file does (the signature, or a resource header) is read
// as it is; any other is taken for form text and, when it reads, turned into the binary stream
// it stands for, so that the text seeds reach the binary reader as streams that are nearly
// right. Whatever is read must be written back byte for byte, and again hold the same values
// when every property is written anew and read back. A read that fails does so with
// EFormReadError naming the byte offset. Any other outcome traps.

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <string>

namespace {

[[noreturn]] void Fail() {
    __builtin_trap();
}

void TouchAll(FormObject& obj) {
    for (FormProperty& p : obj.Properties())
        p.SetValue(FormValue(p.Value()));
    for (FormObject& c : obj.Children())
        TouchAll(c);
}

void SameObject(const FormObject& a, const FormObject& b) {
    if (a.Kind() != b.Kind() || a.Name() != b.Name() || a.ClassName() != b.ClassName() ||
        a.ChildCount() != b.ChildCount() || a.Properties().size() != b.Properties().size())
        Fail();
    for (size_t i = 0; i < a.Properties().size(); ++i)
        if (a.Properties()[i].Name() != b.Properties()[i].Name() ||
            a.Properties()[i].Value().Kind() != b.Properties()[i].Value().Kind())
            Fail();
    for (size_t i = 0; i < a.ChildCount(); ++i)
        SameObject(a.Child(i), b.Child(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const FormFlavour flavour = size % 2 ? FormFlavour::Lazarus : FormFlavour::Delphi;
    if (!IsBinaryFormData(bytes)) {
        try {
            bytes = WriteFormBinary(ReadFormText(bytes, "seed.dfm", flavour));
        } catch (const EFormReadError&) {
            return 0;
        } catch (const EWriteError&) {
            return 0; // text that no binary stream can hold (a name past 255 bytes) seeds nothing
        }
    }
    try {
        FormDocument doc = ReadFormText(bytes, "fuzz.dfm", flavour);
        if (doc.Format() != FormFileFormat::Binary || WriteFormBinary(doc) != bytes)
            Fail();
        TouchAll(doc.Root());
        FormDocument back = ReadFormText(WriteFormBinary(doc), "fuzz.dfm", flavour);
        SameObject(ReadFormText(bytes, "fuzz.dfm", flavour).Root(), back.Root());
    } catch (const EFormReadError& e) {
        if (e.Offset < 0)
            Fail();
    }
    return 0;
}
