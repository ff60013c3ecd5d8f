#include "host/designer/componenttext.h"

#include "host/formfile/formprops.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"

#include "platform/classes/component.h"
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

    std::vector<TComponent*> Run(const FormObject& holder) {
        for (const FormObject& object : holder.Children())
            Names(object);
        std::vector<TComponent*> top;
        for (const FormObject& object : holder.Children()) {
            FTopParent = TopParent(top.size());
            top.push_back(Make(object, nullptr));
        }
        Resolve();
        for (TComponent* c : FMade)
            ComponentLoaded(c);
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
        std::unique_ptr<TObject> made(cls->Create(FPlace.Root));
        auto* component = dynamic_cast<TComponent*>(made.get());
        if (!component)
            throw EReadError("Class " + std::string(object.ClassName()) + " not found");
        made.release();
        FMade.push_back(component);
        component->SetDesigning(true, false);
        component->SetLoading(true);
        component->SetName(FNames[FNext++]);
        TComponent* container = parent ? parent : FTopParent;
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* w = dynamic_cast<TWinControl*>(container);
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
            if (SameText(p.Name(), "Name"))
                continue;
            formprops::TTarget target;
            if (formprops::Apply(component, p.Name(), p.Value(), FormFlavour::Delphi, target) ==
                formprops::TApplied::Reference)
                FPending.push_back(
                    {target.Holder, target.Prop, std::string(p.Value().AsIdentifier())});
        }
        if (auto* field = dynamic_cast<TField*>(component))
            if (auto* dataSet = dynamic_cast<TDataSet*>(parent))
                field->SetDataSet(dataSet);
        for (const FormObject& child : object.Children())
            Make(child, component);
        return component;
    }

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
            auto renamed = FRenamed.find(UpperCase(text));
            if (TComponent* c =
                    root.FindComponent(renamed == FRenamed.end() ? text : renamed->second))
                return c;
            return FPlace.FindModuleRoot ? FPlace.FindModuleRoot(text) : nullptr;
        }
        const std::string module = text.substr(0, dot), name = text.substr(dot + 1);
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
                try {
                    ref.Prop->SetObj(ref.Holder, target);
                } catch (const Exception&) {
                    // Not of the property's class: left unset.
                }
            }
        }
    }

    const TBuildPlace& FPlace;
    std::vector<std::string> FNames;
    size_t FNext = 0;
    TComponent* FTopParent = nullptr; // of the top-level object being built
    std::unordered_set<std::string> FTaken;
    std::unordered_map<std::string, std::string> FRenamed;
    std::vector<TComponent*> FMade;
    std::vector<TPending> FPending;
};

// The text inside an object of its own, so that a run of objects reads as one document.
constexpr std::string_view kHolderHead = "object TextHolder: TTextHolder\r\n";

} // namespace

std::vector<TComponent*> Outermost(std::span<TComponent* const> components,
                                   const TComponent& root) {
    const std::unordered_set<TComponent*> listed(components.begin(), components.end());
    std::vector<TComponent*> outer;
    for (TComponent* c : components)
        if (!HeldBy(c, listed, root))
            outer.push_back(c);
    return outer;
}

std::string Write(std::span<TComponent* const> components, const TComponent& root,
                  FormFlavour flavour) {
    std::string text;
    for (TComponent* c : Outermost(components, root)) {
        FormDocument doc(FormObjectKind::Object, c->Name(), c->ClassName(), flavour,
                         flavour == FormFlavour::Lazarus ? "\n" : "\r\n");
        WriteObject(doc.Root(), c, root);
        text += WriteFormText(doc);
    }
    return text;
}

std::vector<TComponent*> Build(std::string_view text, const TBuildPlace& place) {
    std::string held(kHolderHead);
    held += text;
    held += "\r\nend\r\n";
    FormDocument doc = ReadFormText(std::move(held), "clipboard", FormFlavour::Delphi);
    TBuilder builder(place);
    return builder.Run(doc.Root());
}

} // namespace host::componenttext
