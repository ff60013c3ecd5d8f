// Building a module's components from its form file (see formbinding.h).

#include "host/formfile/formbinding.h"

#include "formtext/formcodepage.h"

#include "host/formfile/designedroot.h"
#include "host/formfile/formprops.h"
#include "host/formfile/formscaling.h"
#include "host/formfile/placeholder.h"

#include "platform/classes/component.h"
#include "platform/controls/actionlist.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/db/dataset.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// FireMonkey places a control by Position and Size, in fractional pixels.
void PlaceForeignControl(TComponent* component, const FormObject& object) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control)
        return;
    auto value = [&object](const char* name, int fallback) {
        const FormProperty* p = object.FindProperty(name);
        if (!p || (p->Value().Kind() != FormValueKind::Float &&
                   p->Value().Kind() != FormValueKind::Integer))
            return fallback;
        return static_cast<int>(std::lround(p->Value().AsFloat()));
    };
    control->SetBounds(value("Position.X", control->Left()), value("Position.Y", control->Top()),
                       value("Size.Width", control->Width()),
                       value("Size.Height", control->Height()));
}

bool IsRootClass(TClass cls) {
    return cls->InheritsFrom(TCustomForm::ClassInfo()) ||
           cls->InheritsFrom(TDataModule::ClassInfo());
}

// Where an object read inside another one goes, as each class's own reading puts it: a control
// into the windowed control around it, an action into its list, a menu item into its menu or
// item.
void SetParentComponent(TComponent* component, TComponent* parent) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
        if (auto* container = dynamic_cast<TWinControl*>(parent))
            control->SetParent(container);
    } else if (auto* action = dynamic_cast<TCustomAction*>(component)) {
        if (auto* list = dynamic_cast<TCustomActionList*>(parent))
            action->SetActionList(list);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
        if (auto* menu = dynamic_cast<TMenu*>(parent))
            menu->Items()->Add(item);
        else if (auto* parentItem = dynamic_cast<TMenuItem*>(parent))
            parentItem->Add(item);
    }
}

// A control of a Lazarus file is laid out as the Lazarus component library lays it out; it
// must know before its properties are read, which that decides.
void MarkLclLayout(TComponent* component, FormFlavour flavour) {
    if (flavour != FormFlavour::Lazarus)
        return;
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetLclLayout(true);
}

// A control whose size is its unknown ancestor's takes, in each extent its file does not state,
// what holds its children's places with as much room after them as before.
void EncloseChildren(TWinControl& control, const FormObject& object) {
    if (control.ControlCount() == 0)
        return;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < control.ControlCount(); ++i) {
        const TControl* c = control.Controls(i);
        left = std::min(left, c->Left());
        top = std::min(top, c->Top());
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (!object.FindProperty("Width") && !object.FindProperty("ClientWidth"))
        control.SetClientWidth(right + std::max(0, left));
    if (!object.FindProperty("Height") && !object.FindProperty("ClientHeight"))
        control.SetClientHeight(bottom + std::max(0, top));
}

// What the records of a load come to, to allocate them once.
size_t ObjectCount(const FormObject& object) {
    size_t n = 1;
    for (const FormObject& child : object.Children())
        n += ObjectCount(child);
    return n;
}

} // namespace

std::unique_ptr<TFormBinding> TFormBinding::Load(FormDocument document, TClass ancestor,
                                                 TFindModuleRoot findModuleRoot,
                                                 TFormAncestry ancestry) {
    std::unique_ptr<TFormBinding> binding(
        new TFormBinding(std::move(document), std::move(findModuleRoot)));
    TFormBinding& b = *binding;
    b.FAncestry = std::move(ancestry.Ancestors);
    b.FFrameFiles = std::move(ancestry.FrameFiles);
    b.FForeignClasses = ancestry.ForeignClasses;
    FormObject& rootObject = b.FDoc.Root();
    const bool dataModule = ancestor && ancestor->InheritsFrom(TDataModule::ClassInfo());
    TClass designed = DesignedClass(rootObject.ClassName(),
                                    dataModule ? TDataModule::ClassInfo() : TForm::ClassInfo());
    TDesignedRoot* designedRoot;
    if (dataModule) {
        auto* root = new TDesignedDataModule(designed);
        b.FOwnedRoot.reset(root);
        designedRoot = root;
    } else {
        auto* root = new TDesignedForm(designed);
        b.FOwnedRoot.reset(root);
        designedRoot = root;
    }
    b.FRoot = b.FOwnedRoot.get();
    designedRoot->SetBinding(&b);
    MarkLclLayout(b.FRoot, b.FDoc.Flavour());
    size_t objects = ObjectCount(rootObject);
    for (const auto& doc : b.FAncestry)
        objects += ObjectCount(doc->Root());
    b.FBound.reserve(objects);
    b.ReserveIndex(objects);

    b.FRoot->SetDesigning(true, false);
    b.FRoot->SetLoading(true);
    try {
        b.FRoot->SetName(std::string(rootObject.Name()));
    } catch (const EComponentError& e) {
        b.LoadError(b.FDoc, rootObject, e.what());
    }
    b.AddRecord(b.FRoot, &rootObject, kNone, false);
    const bool inherits = !b.FAncestry.empty();
    if (inherits) {
        for (const auto& doc : std::vector(b.FAncestry))
            b.ApplyLevel({doc.get(), true, true, b.FRoot, b.FRoot}, doc->Root(), 0, 1);
        // What the ancestry gives, references included, is what this file's entries differ
        // from.
        b.ResolveReferences();
        for (uint32_t r = 0; r < b.FBound.size(); ++r)
            b.TakeAncestorSnapshot(r);
    }
    // A file whose ancestry is not known (read on its own) keeps its `inherited` entries as
    // components of its own.
    b.ApplyLevel({&b.FDoc, false, inherits, b.FRoot, b.FRoot}, rootObject, 0, 1);
    b.ResolveReferences();
    // An inherited form is left at its files' density: its ancestry's values are what its
    // own file's differ from.
    if (!inherits) {
        b.FDesignPPI = formscaling::DesignPPI({&b.FDoc});
        formscaling::ScaleForm(b.FRoot, b.FDesignPPI);
    }
    GiveEmptyPlaceholdersRoom(b.FRoot);
    ComponentLoaded(b.FRoot);
    if (auto* form = dynamic_cast<TCustomForm*>(b.FRoot))
        form->AfterConstruction();
    else if (auto* module = dynamic_cast<TDataModule*>(b.FRoot))
        module->AfterConstruction();
    for (uint32_t r = 0; r < b.FBound.size(); ++r)
        b.TakeSnapshot(r);

    b.FClassCache.clear();
    // Its finder lives only as long as the load.
    b.FFrameFiles = nullptr;
    return binding;
}

TComponent* TFormBinding::Create(const FormObject& object, TComponent* owner, bool frame) {
    if (frame)
        return new TDesignedFrame(owner, DesignedClass(object.ClassName(), TFrame::ClassInfo()));
    if (FForeignClasses)
        return CreatePlaceholder(owner, object);
    auto [it, added] = FClassCache.try_emplace(std::string(object.ClassName()), nullptr);
    if (added) {
        TClass cls = GetClass(object.ClassName());
        if (cls && cls->CanCreate() && cls->InheritsFrom(TComponent::ClassInfo()) &&
            !IsRootClass(cls))
            it->second = cls;
    }
    if (it->second) {
        std::unique_ptr<TObject> made(it->second->Create(owner));
        if (auto* component = dynamic_cast<TComponent*>(made.get())) {
            made.release();
            return component;
        }
    }
    return CreatePlaceholder(owner, object);
}

void TFormBinding::ApplyLevel(const TLevel& level, const FormObject& object, uint32_t record,
                              int depth) {
    if (!FBound[record].Placeholder)
        ApplyProperties(record, object, level.Doc->Flavour());
    for (const FormObject& child : object.Children())
        BuildChild(level, child, record, depth + 1, true);
}

void TFormBinding::BuildChild(const TLevel& level, const FormObject& object, uint32_t parent,
                              int depth, bool parentOfEarlierFile) {
    if (depth > FormMaxNesting)
        LoadError(*level.Doc, object, "Components nest too deeply");
    if (object.Kind() == FormObjectKind::Inherited && level.Known) {
        // A component of the files before this one, changed here.
        TComponent* existing = level.Scope->FindComponent(std::string(object.Name()));
        const uint32_t record = existing ? RecordOf(existing) : kNone;
        if (record == kNone)
            LoadError(*level.Doc, object,
                      "Ancestor for '" + std::string(object.Name()) + "' not found");
        if (!level.Ancestor)
            // The binding's own document, which it holds mutable; the level sees it const.
            FBound[record].Object = const_cast<FormObject*>(&object);
        TLevel inner = level;
        if (dynamic_cast<TDesignedFrame*>(existing))
            inner.Scope = existing;
        ApplyLevel(inner, object, record, depth);
        return;
    }
    // An inline entry is a frame only when the project has the frame's files; anything else
    // stored inline (a library's editor with its own inline parts) is its class's placeholder.
    TFormAncestry::TDocuments frameFiles;
    bool keepsInside = false;
    if (object.Kind() == FormObjectKind::Inline && FFrameFiles) {
        try {
            frameFiles = FFrameFiles(object.ClassName());
        } catch (const EFormLoadError& e) {
            LoadError(*level.Doc, object, e.what());
        }
        keepsInside = frameFiles.empty();
        if (keepsInside)
            NoteInlinePlaceholder(*level.Doc, object);
    }
    TComponent* component = keepsInside ? CreatePlaceholder(level.Owner, object, false)
                                        : Create(object, level.Owner, !frameFiles.empty());
    MarkLclLayout(component, level.Doc->Flavour());
    // An entry of an ancestor whose files are not known has the ancestor's size unless it
    // states its own.
    TWinControl* sizeUnknown = nullptr;
    if (object.Kind() == FormObjectKind::Inherited &&
        !(object.FindProperty("Width") && object.FindProperty("Height")))
        if ((sizeUnknown = dynamic_cast<TWinControl*>(component)))
            sizeUnknown->SetSizeUnknown(true);
    component->SetDesigning(true, false);
    component->SetLoading(true);
    try {
        component->SetName(std::string(object.Name()));
    } catch (const EComponentError& e) {
        LoadError(*level.Doc, object, e.what());
    }
    if (level.Ancestor)
        component->SetAncestor(true);
    // A placeholder control, dataset or field takes what it knows of the file as the real
    // class would; a placeholder component takes nothing.
    const bool placeholder = KeepsPropertiesAsRead(component);
    const uint32_t record =
        AddRecord(component, level.Ancestor ? nullptr : const_cast<FormObject*>(&object), parent,
                  placeholder);
    FBound[record].Ancestor = level.Ancestor;
    TComponent* parentComponent = FBound[parent].Component;
    if (!placeholder) {
        try {
            SetParentComponent(component, parentComponent);
        } catch (const Exception&) {
            // A parent that refuses the child leaves it where the file has it, unparented.
        }
        // The library reads an inheriting form's files one after the other into one form,
        // whose windows exist once the first is read; a page control with a window makes the
        // window of a sheet put into it at once.
        if (parentOfEarlierFile && level.Known && level.Doc->Flavour() == FormFlavour::Lazarus &&
            dynamic_cast<TTabSheet*>(component) && dynamic_cast<TPageControl*>(parentComponent))
            static_cast<TControl*>(component)->SetLclEarlyWindow(true);
    }
    // Only a frame whose files were found is built from them; without them an inline entry
    // is a placeholder of its class, a box when it has its size.
    if (!frameFiles.empty()) {
        BuildFrame(level, object, record, depth, frameFiles);
        return;
    }
    if (!placeholder) {
        ApplyProperties(record, object, level.Doc->Flavour());
        if (FForeignClasses)
            PlaceForeignControl(component, object);
        // A field joins its dataset once its name is known, as the dataset checks names.
        if (auto* field = dynamic_cast<TField*>(component))
            if (auto* dataSet = dynamic_cast<TDataSet*>(parentComponent)) {
                try {
                    field->SetDataSet(dataSet);
                } catch (const EDatabaseError&) {
                    // A second field of one name stays out of the list; the file keeps both.
                }
            }
    }
    // What such an entry holds are its class's own parts, named within it, and `inherited`
    // entries for parts that no file here has: they stay in the file as read, and go with it.
    if (keepsInside) {
        if (!level.Ancestor)
            FKeptInside.insert(&object);
        return;
    }
    for (const FormObject& child : object.Children())
        BuildChild(level, child, record, depth + 1, false);
    if (sizeUnknown)
        EncloseChildren(*sizeUnknown, object);
}

void TFormBinding::NoteInlinePlaceholder(const FormDocument& doc, const FormObject& object) {
    const std::string className(object.ClassName());
    for (const std::string& noted : FInlinePlaceholders)
        if (SameText(noted, className))
            return;
    FInlinePlaceholders.push_back(className);
    FNotes.push_back(doc.PlaceOf(object.SourceText().data()) + ": " + className +
                     " is stored inline but is no frame of the project; '" +
                     std::string(object.Name()) +
                     "' and what it holds are kept as a placeholder, as read");
}

namespace {

bool HoldsString(const FormValue& value) {
    if (value.Kind() == FormValueKind::String)
        return true;
    if (value.Kind() != FormValueKind::List)
        return false;
    for (const FormValue& item : value.Items())
        if (item.Kind() == FormValueKind::String)
            return true;
    return false;
}

} // namespace

void TFormBinding::BuildFrame(const TLevel& level, const FormObject& object, uint32_t record,
                              int depth, const TFormAncestry::TDocuments& files) {
    TComponent* frame = FBound[record].Component;
    // The frame's own files make what it owns; the entry here changes them, and what it adds
    // belongs to the form, as the original IDE has it.
    const auto first = static_cast<uint32_t>(FBound.size());
    for (const auto& doc : files) {
        ApplyLevel({doc.get(), true, true, frame, frame}, doc->Root(), record, depth);
        FKeptDocs.push_back(doc);
    }
    if (!level.Ancestor) {
        // What this entry changes of the frame's files. Their references are not resolved
        // yet: a reference the files set reads as none here.
        TakeAncestorSnapshot(record);
        for (uint32_t r = first; r < FBound.size(); ++r)
            TakeAncestorSnapshot(r);
    }
    ApplyLevel({level.Doc, level.Ancestor, true, frame, level.Owner}, object, record, depth);
}

void TFormBinding::ApplyProperties(uint32_t record, const FormObject& object, FormFlavour flavour) {
    TComponent* component = FBound[record].Component;
    // Found once the object has a string: most objects have none.
    int codePage = -1;
    for (const FormProperty& p : object.Properties()) {
        // The header names the component; a Name property of the file does not rename it.
        if (SameText(p.Name(), "Name"))
            continue;
        if (flavour == FormFlavour::Lazarus && p.Value().Kind() == FormValueKind::Integer &&
            (SameText(p.Name(), "ClientWidth") || SameText(p.Name(), "ClientHeight")))
            if (auto* control = dynamic_cast<TWinControl*>(component)) {
                const int value = static_cast<int>(p.Value().AsInteger());
                if (SameText(p.Name(), "ClientWidth"))
                    control->SetLoadedClientWidth(value);
                else
                    control->SetLoadedClientHeight(value);
            }
        formprops::TTarget target;
        if (codePage < 0 && HoldsString(p.Value()))
            codePage = FormCodePageOf(object, flavour);
        const formprops::TApplied applied = formprops::Apply(
            component, p.Name(), p.Value(), flavour, target, std::max(codePage, 0));
        if (applied == formprops::TApplied::Reference) {
            const std::string_view text = p.Value().AsIdentifier();
            FPending.push_back({target.Holder, target.Prop, text.data(),
                                static_cast<uint32_t>(text.size()), record});
        }
    }
}

void TFormBinding::ResolveReferences() {
    for (const TPendingRef& ref : FPending) {
        const std::string text(ref.Text, ref.TextSize);
        if (SameText(text, "nil"))
            continue;
        TComponent* target = nullptr;
        bool external = false;
        std::string_view module, name;
        const size_t dot = text.find('.');
        // A frame's file names the frame's own components.
        TComponent* holder = FBound[ref.Record].Component;
        TComponent* frame = dynamic_cast<TDesignedFrame*>(holder);
        if (!frame && holder)
            frame = dynamic_cast<TDesignedFrame*>(holder->Owner());
        if (dot == std::string::npos) {
            if (frame)
                target = frame->FindComponent(text);
            if (!target)
                target = SameText(text, FRoot->Name()) ? FRoot : FRoot->FindComponent(text);
            // The Lazarus IDE names the form or frame a file describes by the word Owner.
            if (!target && SameText(text, "Owner") && FDoc.Flavour() == FormFlavour::Lazarus)
                target = frame ? frame : FRoot;
            if (!target) {
                // No component of this module: the root of another one, as the library's
                // global names are found.
                external = true;
                module = text;
                if (FFindModuleRoot)
                    target = FFindModuleRoot(text);
            }
        } else {
            module = std::string_view(text).substr(0, dot);
            name = std::string_view(text).substr(dot + 1);
            if (SameText(module, FRoot->Name())) {
                target = FRoot->FindComponent(std::string(name));
            } else if (auto* inner = dynamic_cast<TDesignedFrame*>(
                           FRoot->FindComponent(std::string(module)))) {
                // A component of a frame on this form: Frame1.DataSource1.
                target = inner->FindComponent(std::string(name));
            } else {
                external = true;
                if (TComponent* other = FFindModuleRoot ? FFindModuleRoot(module) : nullptr) {
                    target = other->FindComponent(std::string(name));
                    if (!target)
                        continue; // that module is open and has no such component
                }
            }
        }
        if (target) {
            try {
                ref.Prop->SetObj(ref.Holder, target);
            } catch (const Exception&) {
                continue; // not of the property's class: the file keeps the text
            }
        }
        if (external) {
            FExternal.push_back({ref.Holder, ref.Prop, target, ref.Record, RefText(module, name)});
            if (target)
                Watch(target, ref.Record);
        }
    }
    // Its storage is given back, not kept for a load that never comes: the snapshots taken
    // next would otherwise sit on top of it at the peak of the load.
    std::deque<TPendingRef>().swap(FPending);
    FExternal.shrink_to_fit();
    // Lookups go by record: the order the objects were built in gives that order already.
    auto byRecord = [](const TExternalRef& a, const TExternalRef& b) {
        return a.Record < b.Record;
    };
    if (!std::is_sorted(FExternal.begin(), FExternal.end(), byRecord))
        std::stable_sort(FExternal.begin(), FExternal.end(), byRecord);
    FExternalSorted = static_cast<uint32_t>(FExternal.size());
}

void TFormBinding::LoadError(const FormDocument& doc, const FormObject& object,
                             const std::string& problem) const {
    throw EFormLoadError(doc.PlaceOf(object.SourceText().data()) + ": " + problem);
}
