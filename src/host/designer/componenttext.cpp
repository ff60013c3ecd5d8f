#include "host/designer/componenttext.h"

#include "host/formfile/formidents.h"
#include "host/formfile/formprops.h"

#include "formtext/formreader.h"
#include "formtext/formsyntax.h"
#include "formtext/formwriter.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/db/dataset.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace host::componenttext {

namespace {} // namespace

std::vector<TComponent*> Inside(TComponent* component, const TComponent& root) {
    std::vector<TComponent*> inside;
    auto take = [&](TComponent* c) {
        if (c && c->Owner() == &root)
            inside.push_back(c);
    };
    if (auto* w = ClassCast<TWinControl>(component))
        for (int i = 0; i < w->ControlCount(); ++i)
            take(w->Controls(i));
    if (auto* dataSet = ClassCast<TDataSet>(component))
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            take(dataSet->Fields().Fields(i));
    TMenuItem* items = nullptr;
    if (auto* menu = ClassCast<TMenu>(component))
        items = menu->Items();
    else
        items = ClassCast<TMenuItem>(component);
    if (items)
        for (int i = 0; i < items->Count(); ++i)
            take(items->Items(i));
    return inside;
}

namespace {

void WriteObject(FormObject& object, TComponent* component, const TComponent& root) {
    formprops::WalkStoredLeaves(component, [&](const formprops::TLeaf& leaf) {
        std::string reference;
        if (leaf.Kind == formprops::TLeafKind::Reference) {
            auto* target = ClassCast<TComponent>(leaf.Prop->GetObj(leaf.Holder));
            if (!target)
                return;
            reference = formprops::ReferenceText(target, &root);
        } else if (formprops::IsDefault(leaf)) {
            return;
        }
        object.SetProperty(formprops::DottedName(leaf), formprops::ValueOf(leaf, reference));
    });
    for (TComponent* child : Inside(component, root))
        WriteObject(object.AddChild(FormObjectKind::Object, child->Name(), child->ClassName()),
                    child, root);
}

// The usual component writes straight into text, as the form writer writes a document of it:
// its values are short tokens (numbers, names, sets, references, short strings of plain
// characters). False, with out partly written, at the first value that is none of those (a
// float, a list of lines, a long or unusual string), which the document writes instead.
constexpr std::size_t kPlainStringLength = 64; // a Delphi string longer than this is wrapped

// The leaf's value, already read: reference for a reference, ordinal for an ordinal, text for
// a string.
bool AppendToken(const formprops::TLeaf& leaf, std::string_view reference, int64_t ordinal,
                 const std::string& text, FormFlavour flavour, std::string& out) {
    const TPropInfo* prop = leaf.Prop;
    switch (leaf.Kind) {
    case formprops::TLeafKind::Reference:
        if (!formsyntax::IsValidDottedIdent(reference))
            return false;
        out += reference;
        return true;
    case formprops::TLeafKind::Ordinal: {
        const int64_t v = ordinal;
        switch (prop->Kind()) {
        case tkEnumeration: {
            const std::string name = GetEnumName(prop->PropType, v);
            if (!formsyntax::IsValidDottedIdent(name))
                return false;
            out += name;
            return true;
        }
        case tkSet: {
            out += '[';
            const auto& all = prop->PropType->EnumNames;
            bool first = true;
            for (std::size_t i = 0; i < all.size() && i < 64; ++i)
                if (v & (int64_t{1} << i)) {
                    if (!IsValidIdent(all[i]))
                        return false;
                    if (!first)
                        out += ", ";
                    first = false;
                    out += all[i];
                }
            out += ']';
            return true;
        }
        case tkChar:
            if (v >= 0x20 && v < 0x7F && flavour == FormFlavour::Delphi) {
                if (v == '\'') {
                    out += "#39";
                } else {
                    out += '\'';
                    out += static_cast<char>(v);
                    out += '\'';
                }
                return true;
            }
            if (v >= 0x20 && v < 0x7F)
                return false;
            out += std::to_string(v);
            return true;
        default:
            if (std::string_view ident = formidents::IntToIdent(prop->Name, v); !ident.empty()) {
                if (!formsyntax::IsValidDottedIdent(ident))
                    return false;
                out += ident;
            } else {
                out += std::to_string(v);
            }
            return true;
        }
    }
    case formprops::TLeafKind::String: {
        if (flavour != FormFlavour::Delphi)
            return false;
        if (text.size() > kPlainStringLength)
            return false;
        for (char c : text)
            if (c < 0x20 || c > 0x7E || c == '\'')
                return false;
        (out += '\'') += text;
        out += '\'';
        return true;
    }
    default:
        return false;
    }
}

bool AppendObject(TComponent* component, const TComponent& root, FormFlavour flavour,
                  std::string_view lineBreak, const std::string& indent, std::string& out) {
    if (!IsValidIdent(component->Name()) || !IsValidIdent(component->ClassName()))
        return false;
    ((out += "object ") += component->Name()) += ": ";
    out += component->ClassName();
    const std::string inner = indent + "  ";
    bool plain = true;
    formprops::WalkStoredLeaves(component, [&](const formprops::TLeaf& leaf) {
        if (!plain)
            return;
        // Each value read once, its default told as IsDefault tells it of a stored leaf.
        const TPropInfo* prop = leaf.Prop;
        std::string reference;
        int64_t ordinal = 0;
        std::string text;
        switch (leaf.Kind) {
        case formprops::TLeafKind::Reference: {
            auto* target = ClassCast<TComponent>(prop->GetObj(leaf.Holder));
            if (!target)
                return;
            reference = formprops::ReferenceText(target, &root);
            break;
        }
        case formprops::TLeafKind::Ordinal:
            ordinal = prop->GetOrd(leaf.Holder);
            if (prop->Kind() == tkInt64 ? ordinal == 0
                                        : prop->HasDefault && ordinal == prop->Default)
                return;
            break;
        case formprops::TLeafKind::String:
            text = prop->GetStr(leaf.Holder);
            if (text.empty())
                return;
            break;
        default:
            if (!formprops::IsDefault(leaf))
                plain = false;
            return;
        }
        const std::string name = formprops::DottedName(leaf);
        if (!formsyntax::IsValidDottedIdent(name) || SameText(name, "object") ||
            SameText(name, "inherited") || SameText(name, "inline") || SameText(name, "end")) {
            plain = false;
            return;
        }
        ((out += lineBreak) += inner) += name;
        out += " = ";
        plain = AppendToken(leaf, reference, ordinal, text, flavour, out);
    });
    if (!plain)
        return false;
    for (TComponent* child : Inside(component, root)) {
        (out += lineBreak) += inner;
        if (!AppendObject(child, root, flavour, lineBreak, inner, out))
            return false;
    }
    ((out += lineBreak) += indent) += "end";
    return true;
}

bool HeldBy(TComponent* component, const std::unordered_set<TComponent*>& listed,
            const TComponent& root) {
    for (TComponent* up = component;;) {
        TComponent* parent = nullptr;
        if (auto* control = ClassCast<TControl>(up))
            parent = control->Parent();
        else if (auto* field = ClassCast<TField>(up))
            parent = field->DataSet();
        else if (auto* item = ClassCast<TMenuItem>(up))
            parent = item->Parent() && item->Parent()->GetParentMenu() &&
                             item->Parent()->GetParentMenu()->Items() == item->Parent()
                         ? static_cast<TComponent*>(item->Parent()->GetParentMenu())
                         : item->Parent();
        if (!parent || parent == &root)
            return false;
        if (listed.contains(parent))
            return true;
        up = parent;
    }
}

// Classes that Make refuses to create inside a root, even when they are registered.
bool IsRootClass(TClass cls) {
    return cls->InheritsFrom(TCustomForm::ClassInfo()) ||
           cls->InheritsFrom(TDataModule::ClassInfo());
}

// A name that the root does not have yet: the name's stem with the first free number after it,
// as Button1 pasted beside Button1 becomes Button2.
std::string FreeName(const TBuildPlace& place, const std::string& name,
                     const std::unordered_set<std::string>& taken) {
    size_t stem = name.size();
    while (stem > 0 && name[stem - 1] >= '0' && name[stem - 1] <= '9')
        --stem;
    const std::string base = name.substr(0, stem);
    for (int n = 1;; ++n) {
        std::string candidate = base + IntToStr(n);
        if (!place.Root->FindComponent(candidate) && !taken.contains(UpperCase(candidate)) &&
            !(place.NameTaken && place.NameTaken(candidate)))
            return candidate;
    }
}

class TBuilder {
public:
    explicit TBuilder(const TBuildPlace& place) : FPlace(place) {}

    ~TBuilder() {
        // Unless kept: what was built goes, last first, so that nothing half made stays.
        for (auto it = FMade.rbegin(); it != FMade.rend(); ++it)
            delete *it;
    }

    // The order of the passes matters: every name is settled before the first component exists,
    // and every component exists before references are looked up, so a reference may point forward
    // in the text.
    std::vector<TComponent*> Run(const FormObject& holder) {
        for (const FormObject& object : holder.Children())
            Names(object);
        std::vector<TComponent*> top;
        for (const FormObject& object : holder.Children()) {
            // Looked up just before each object is made, not for all in advance, because the
            // container may be an earlier object of this same text.
            FTopParent = TopParent(top.size());
            top.push_back(Make(object, nullptr));
        }
        Resolve();
        for (TComponent* c : FMade)
            ComponentLoaded(c);
        // Emptying the list is what keeps the components: the destructor then finds nothing to
        // delete. An exception before this point undoes the whole build.
        FMade.clear();
        return top;
    }

private:
    struct TPending {
        TObject* Holder;
        const TPropInfo* Prop;
        std::string Text;
    };

    // The name each object gets, decided before anything is built, so that references inside
    // the text follow a renamed component.
    void Names(const FormObject& object) {
        std::string name(object.Name());
        if (!name.empty()) {
            const bool clash = FPlace.Root->FindComponent(name) ||
                               FTaken.contains(UpperCase(name)) ||
                               (FPlace.NameTaken && FPlace.NameTaken(name));
            if (clash && FPlace.RenameClashes) {
                std::string fresh = FreeName(FPlace, name, FTaken);
                FRenamed[UpperCase(name)] = fresh;
                name = fresh;
            }
            FTaken.insert(UpperCase(name));
        }
        FNames.push_back(name);
        for (const FormObject& child : object.Children())
            Names(child);
    }

    TComponent* Make(const FormObject& object, TComponent* parent) {
        TClass cls = GetClass(object.ClassName());
        if (!cls || !cls->CanCreate() || !cls->InheritsFrom(TComponent::ClassInfo()) ||
            IsRootClass(cls))
            throw EReadError("Class " + std::string(object.ClassName()) + " not found");
        // Owned here only until the cast has succeeded; after that FMade answers for deleting it.
        std::unique_ptr<TObject> made(cls->Create(FPlace.Root));
        auto* component = dynamic_cast<TComponent*>(made.get());
        if (!component)
            throw EReadError("Class " + std::string(object.ClassName()) + " not found");
        made.release();
        FMade.push_back(component);
        component->SetDesigning(true, false);
        component->SetLoading(true);
        // Takes the next name of the list, so Make has to visit objects exactly as Names did, each
        // parent before its children. Skipping or reordering an object would shift the names of
        // all that follow.
        component->SetName(FNames[FNext++]);
        TComponent* container = parent ? parent : FTopParent;
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* w = dynamic_cast<TWinControl*>(container);
            // Also refuses a top-level control when the fallback container is a root that is no
            // windowed control, such as a data module. Components that are not controls pass
            // without this check.
            if (!w || !(w->ControlStyle() & csAcceptsControls))
                throw EComponentError("Control " + component->Name() + " cannot go into " +
                                      container->Name());
            control->SetParent(w);
        } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            if (auto* menu = dynamic_cast<TMenu*>(parent))
                menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(parent))
                parentItem->Add(item);
        }
        for (const FormProperty& p : object.Properties()) {
            // The name was set above; applying the one in the text would undo a rename.
            if (SameText(p.Name(), "Name"))
                continue;
            formprops::TTarget target;
            // Plain values take effect at once. A reference is only noted with its holder and
            // property, as its target may not be built yet.
            if (formprops::Apply(component, p.Name(), p.Value(), FormFlavour::Delphi, target) ==
                formprops::TApplied::Reference)
                FPending.push_back(
                    {target.Holder, target.Prop, std::string(p.Value().AsIdentifier())});
        }
        // A field joins its dataset after its own properties are applied, whereas controls and
        // menu items join their container before.
        if (auto* field = dynamic_cast<TField*>(component))
            if (auto* dataSet = dynamic_cast<TDataSet*>(parent))
                field->SetDataSet(dataSet);
        for (const FormObject& child : object.Children())
            Make(child, component);
        return component;
    }

    // A missing or empty entry falls back to Parent, and without a Parent to the root. The list
    // may thus be shorter than the number of top-level objects.
    TComponent* TopParent(size_t index) const {
        const std::string* name =
            index < FPlace.TopParents.size() ? &FPlace.TopParents[index] : nullptr;
        if (!name || name->empty())
            return FPlace.Parent ? static_cast<TComponent*>(FPlace.Parent) : FPlace.Root;
        TComponent* container = FPlace.Root->FindComponent(*name);
        if (!container)
            throw EComponentError("The container " + *name + " is gone");
        return container;
    }

    TComponent* Find(const std::string& text) const {
        TComponent& root = *FPlace.Root;
        const size_t dot = text.find('.');
        if (dot == std::string::npos) {
            if (SameText(text, root.Name()))
                return &root;
            // The renamed entry goes first because the old name still belongs to a component
            // already in the root: when Button1 was pasted as Button2, a pasted reference to
            // Button1 must reach the copy. One lookup is enough, since the map leads from the name
            // in the text straight to the final one.
            auto renamed = FRenamed.find(UpperCase(text));
            if (TComponent* c =
                    root.FindComponent(renamed == FRenamed.end() ? text : renamed->second))
                return c;
            return FPlace.FindModuleRoot ? FPlace.FindModuleRoot(text) : nullptr;
        }
        const std::string module = text.substr(0, dot), name = text.substr(dot + 1);
        // A prefix naming this root is dropped and the rest searched as a plain name, so renames
        // apply to it as well.
        if (SameText(module, root.Name()))
            return Find(name);
        TComponent* other = FPlace.FindModuleRoot ? FPlace.FindModuleRoot(module) : nullptr;
        return other ? other->FindComponent(name) : nullptr;
    }

    void Resolve() {
        for (const TPending& ref : FPending) {
            if (SameText(ref.Text, "nil"))
                continue;
            // A reference to what is not there (a component of a module that is closed, or
            // not pasted along) is left unset, as the library's reading leaves it.
            if (TComponent* target = Find(ref.Text)) {
                // Caught for each reference separately, so one that does not fit neither stops the
                // others nor undoes the build.
                try {
                    ref.Prop->SetObj(ref.Holder, target);
                } catch (const Exception&) {
                    // Not of the property's class: left unset.
                }
            }
        }
    }

    // Kept by reference, so the place has to outlive the builder.
    const TBuildPlace& FPlace;
    std::vector<std::string> FNames;
    size_t FNext = 0;
    TComponent* FTopParent = nullptr; // of the top-level object being built
    // Held in upper case, like the keys of FRenamed, so that names differing only in case count as
    // the same.
    std::unordered_set<std::string> FTaken;
    std::unordered_map<std::string, std::string> FRenamed;
    // In order of creation, containers before their contents; the destructor walks it backwards
    // and so deletes contents first.
    std::vector<TComponent*> FMade;
    std::vector<TPending> FPending;
};

// The text inside an object of its own, so that a run of objects reads as one document.
constexpr std::string_view kHolderHead = "object TextHolder: TTextHolder\r\n";

} // namespace

std::vector<TComponent*> Outermost(std::span<TComponent* const> components,
                                   const TComponent& root) {
    // One component holds nothing else of the list (a step that made one control).
    if (components.size() == 1)
        return {components.front()};
    const std::unordered_set<TComponent*> listed(components.begin(), components.end());
    std::vector<TComponent*> outer;
    for (TComponent* c : components)
        if (!HeldBy(c, listed, root))
            outer.push_back(c);
    return outer;
}

std::string Write(std::span<TComponent* const> components, const TComponent& root,
                  FormFlavour flavour) {
    const std::string_view lineBreak = flavour == FormFlavour::Lazarus ? "\n" : "\r\n";
    std::string text;
    for (TComponent* c : Outermost(components, root)) {
        const std::size_t start = text.size();
        if (AppendObject(c, root, flavour, lineBreak, {}, text)) {
            text += lineBreak;
            continue;
        }
        text.resize(start);
        text += WriteThroughDocument(c, root, flavour);
    }
    return text;
}

std::string WriteThroughDocument(TComponent* component, const TComponent& root,
                                 FormFlavour flavour) {
    FormDocument doc(FormObjectKind::Object, component->Name(), component->ClassName(), flavour,
                     flavour == FormFlavour::Lazarus ? "\n" : "\r\n");
    WriteObject(doc.Root(), component, root);
    return WriteFormText(doc);
}

std::vector<TComponent*> Build(std::string_view text, const TBuildPlace& place) {
    std::string held(kHolderHead);
    held += text;
    // The leading line break puts the closing word on its own line even when the text does not end
    // with one.
    held += "\r\nend\r\n";
    FormDocument doc = ReadFormText(std::move(held), "clipboard", FormFlavour::Delphi);
    TBuilder builder(place);
    // Run starts from the children of the wrapper, so its class is never looked up and nothing is
    // created for it.
    return builder.Run(doc.Root());
}

} // namespace host::componenttext
