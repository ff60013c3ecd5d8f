// libFuzzer target for the form-file reader, built and run by scripts/fuzz.sh.
//
// Any input either fails with EFormReadError or reads; what reads must come back byte for byte
// when written unchanged, and again hold the same values when every property is written anew
// and read back. Either failure traps. An input that starts as a binary form file does is read
// and written back in binary.

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "formtext/formsyntax.h"
#include "formtext/formwriter.h"
#include "platform/rtl/unicode.h"

#include <cstdint>
#include <string>

namespace {

[[noreturn]] void Fail() {
    __builtin_trap();
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        int len = DecodeUtf8(s, i, cp);
        if (len == 0)
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

// Binary streams write every float made anew as an extended: the number stays, not its suffix.
bool gBinary = false;

void SameValue(const FormValue& a, const FormValue& b, FormFlavour flavour);

void SameProperties(std::span<const FormProperty> a, std::span<const FormProperty> b,
                    FormFlavour flavour) {
    if (a.size() != b.size())
        Fail();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name() != b[i].Name())
            Fail();
        SameValue(a[i].Value(), b[i].Value(), flavour);
    }
}

void SameValue(const FormValue& a, const FormValue& b, FormFlavour flavour) {
    if (a.Kind() != b.Kind())
        Fail();
    switch (a.Kind()) {
    case FormValueKind::Integer:
        if (a.AsInteger() != b.AsInteger())
            Fail();
        break;
    case FormValueKind::Float:
        if (gBinary ? a.AsFloat() != b.AsFloat()
                    : a.SourceText() != b.SourceText() || a.FloatSuffix() != b.FloatSuffix())
            Fail();
        (void)a.AsFloat();
        break;
    case FormValueKind::String: {
        // Delphi writes bytes that are not UTF-8 as characters of their number, on purpose.
        std::string s = a.AsString(flavour);
        if ((flavour == FormFlavour::Lazarus || IsUtf8(s)) && s != b.AsString(flavour))
            Fail();
        break;
    }
    case FormValueKind::Identifier:
        if (a.AsIdentifier() != b.AsIdentifier())
            Fail();
        break;
    case FormValueKind::Set:
    case FormValueKind::List:
        if (a.Items().size() != b.Items().size())
            Fail();
        for (size_t i = 0; i < a.Items().size(); ++i)
            SameValue(a.Items()[i], b.Items()[i], flavour);
        break;
    case FormValueKind::Collection:
        if (a.CollectionItems().size() != b.CollectionItems().size())
            Fail();
        for (size_t i = 0; i < a.CollectionItems().size(); ++i) {
            if (a.CollectionItems()[i].Index() != b.CollectionItems()[i].Index())
                Fail();
            SameProperties(a.CollectionItems()[i].Properties(), b.CollectionItems()[i].Properties(),
                           flavour);
        }
        break;
    case FormValueKind::Binary:
        if (a.AsBinary() != b.AsBinary())
            Fail();
        break;
    }
}

void SameObject(const FormObject& a, const FormObject& b, FormFlavour flavour) {
    if (a.Kind() != b.Kind() || a.Name() != b.Name() || a.ClassName() != b.ClassName() ||
        a.Index() != b.Index() || a.ChildCount() != b.ChildCount())
        Fail();
    SameProperties(a.Properties(), b.Properties(), flavour);
    for (size_t i = 0; i < a.ChildCount(); ++i)
        SameObject(a.Child(i), b.Child(i), flavour);
}

// Every property takes a copy of its own value, so the writer formats all of them anew.
void TouchAll(FormObject& obj) {
    for (FormProperty& p : obj.Properties())
        p.SetValue(FormValue(p.Value()));
    for (FormObject& c : obj.Children())
        TouchAll(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FormFlavour flavour = size % 2 ? FormFlavour::Lazarus : FormFlavour::Delphi;
    try {
        FormDocument doc = ReadFormText(text, "fuzz.dfm", flavour);
        gBinary = doc.Format() == FormFileFormat::Binary;
        auto write = [](const FormDocument& d) {
            return gBinary ? WriteFormBinary(d) : WriteFormText(d);
        };
        if (write(doc) != text)
            Fail();
        FormDocument original = ReadFormText(text, "fuzz.dfm", flavour);
        TouchAll(doc.Root());
        doc.Root().AddChild(FormObjectKind::Object, "Added", "TAdded");
        FormDocument back = ReadFormText(write(doc), "fuzz.dfm", flavour);
        size_t last = back.Root().ChildCount() - 1;
        if (back.Root().ChildCount() == 0 || back.Root().Child(last).Name() != "Added")
            Fail();
        back.Root().RemoveChild(last);
        SameObject(original.Root(), back.Root(), flavour);
    } catch (const EFormReadError&) {
    }
    return 0;
}
