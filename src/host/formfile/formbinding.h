#pragma once
// A module's form file and the live components built from it, kept in step.
//
// Loading builds the root (see designedroot.h) and one component per object of the file: of the
// registered class of that name, else a placeholder (placeholder.h). Each is owned by the root;
// a control is parented to the enclosing windowed control, a field joins the enclosing dataset,
// a menu item the enclosing menu or item. Properties are set through the published-property
// tables while every component is csLoading; references between components are set once all
// exist, then Loaded runs. A property that cannot be set (unknown, of a value that does not fit,
// or refused) keeps no state here: the document holds every property as it was read.
//
// Syncing brings the document up to date with the components: an object for each new
// component, written as the original IDE writes new objects, under the object of its parent;
// none for a deleted one; a renamed header for a renamed one; and, for each property whose
// value changed since the last sync, that property's text alone. A change is a difference from
// the values the components had after the load (or the last sync): properties whose stored
// value never went through a component (a width that alignment overrides, a name for a colour
// the stand-in lacks) are left as read until a component's value for them changes.
//
// References to another module's components ("dmData.tblOrders") are set while that module is
// open, set late when it opens, and written back as read while it is closed.

#include "host/formfile/formdoc.h"
#include "host/formfile/unitsource.h"

#include "platform/classes/object.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TComponent;
class TReferenceWatch;

namespace formprops {
struct TLeaf;
}

// A form file that parses but cannot be built: a component name that is not valid or not
// unique. The message names the file, line and column as a parse error's does.
class EFormLoadError : public EReadError {
public:
    using EReadError::EReadError;
    const char* ClassName() const noexcept override { return "EFormLoadError"; }
};

class TFormBinding {
public:
    // The root of an open module by its name; none when no such module is open.
    using TFindModuleRoot = std::function<TComponent*(std::string_view rootName)>;

    // Builds the components of the document. ancestor is TForm's or TDataModule's class: the
    // designed class (the document's root class) derives from it. Raises EFormLoadError.
    static std::unique_ptr<TFormBinding> Load(FormDocument document, TClass ancestor,
                                              TFindModuleRoot findModuleRoot);
    // A binding for a root that no file holds yet (a new form, or one built in code): a new
    // document whose first sync writes everything.
    static std::unique_ptr<TFormBinding> Adopt(TComponent& root, FormFlavour flavour,
                                               std::string_view className,
                                               TFindModuleRoot findModuleRoot);

    ~TFormBinding();
    TFormBinding(const TFormBinding&) = delete;
    TFormBinding& operator=(const TFormBinding&) = delete;

    // None once the root has been destroyed.
    TComponent* Root() const { return FRoot; }
    // After Load: the caller takes the root (the module owns it); the binding follows it.
    std::unique_ptr<TComponent> TakeRoot();
    const FormDocument& Document() const { return FDoc; }
    FormDocument& Document() { return FDoc; }

    // Brings the document up to date with the components.
    void Sync();
    // The changes to the unit's published fields that the syncs since the last call made: a
    // field for each new named component, none for each deleted one, a new name for a renamed
    // one.
    std::vector<unitsource::TFieldChange> TakeFieldChanges();

    // The document's object of a component of this module; none for one it does not hold yet.
    const FormObject* ObjectOf(const TComponent* component) const;
    // The handler an event of the component names in the file ("Button1Click"); empty when
    // none.
    std::string HandlerName(const TComponent* component, std::string_view event) const;

    // Another module opened: references to it that were kept as text are set now.
    void ModuleOpened(TComponent& otherRoot);

    // From the root (designedroot.h): a component it owns leaves it; it is destroyed itself.
    void ComponentRemoved(TComponent* component);
    void RootDestroyed();

private:
    friend class TReferenceWatch;
    // A leaf that differs from its default, by its path's key and its value's hash. The
    // entries of all components lie in one array, each component's in walk order.
    struct TSnapEntry {
        uint32_t Key;
        uint32_t HashLow, HashHigh; // 64 bits in 12 bytes: there is one per stored value
        uint64_t Hash() const { return uint64_t{HashHigh} << 32 | HashLow; }
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    struct TBound {
        TComponent* Component = nullptr; // none once it has gone
        FormObject* Object = nullptr;    // none until a new component's first sync
        uint32_t FileParent = kNone;     // the record of the enclosing object as read
        uint32_t Visit = 0;              // the sync that placed it last
        uint32_t SnapBegin = 0;          // its entries in FSnapshots
        uint32_t SnapCount = 0;
        bool Placeholder = false;
    };
    // A reference to a component of another module.
    struct TExternalRef {
        TObject* Holder;
        const TPropInfo* Prop;
        std::string Module;
        std::string Name;
        TComponent* Target = nullptr; // none while that module is closed
    };

    TFormBinding(FormDocument document, TFindModuleRoot findModuleRoot);
    // The root is being destroyed: the binding lets go of everything it held.
    void RootGone();
    void WatchRoot();

    // Loading.
    void Build(FormObject& object, uint32_t parent, int depth);
    TComponent* Create(const FormObject& object);
    void ApplyProperties(uint32_t record, const FormObject& object);
    void ResolveReferences();
    [[noreturn]] void LoadError(const FormObject& object, const std::string& problem) const;
    uint32_t AddRecord(TComponent* component, FormObject* object, uint32_t fileParent,
                       bool placeholder);

    // Syncing.
    uint32_t ExpectedParent(uint32_t record) const;
    FormObject* Place(uint32_t record, int depth);
    // visit(leaf, set, hash, referenceText) for each leaf that the file may hold; set when
    // the value is not the default.
    template <class F> void ForEachLeaf(uint32_t record, F&& visit);
    bool SkipsLeaf(uint32_t record, const formprops::TLeaf& leaf) const;
    // Compares the record's leaves with its entries in FSnapshots and writes what changed;
    // its entries now go to `next`.
    void SyncProperties(uint32_t record, std::deque<TSnapEntry>& next);
    void TakeSnapshot(uint32_t record);
    std::string ReferenceText(uint32_t record, const formprops::TLeaf& leaf) const;
    void TrackExternal(uint32_t record, const formprops::TLeaf& leaf);
    TExternalRef* FindExternal(uint32_t record, const formprops::TLeaf& leaf);
    void Watch(TComponent* target, uint32_t record);
    void TargetDestroyed(TComponent* target);

    FormDocument FDoc;
    TFindModuleRoot FFindModuleRoot;
    TComponent* FRoot = nullptr;
    std::unique_ptr<TComponent> FOwnedRoot; // between Load and TakeRoot
    std::vector<TBound> FBound;             // [0] is the root
    // In blocks, so that growing it never holds two copies.
    std::deque<TSnapEntry> FSnapshots;
    std::unordered_map<const TComponent*, uint32_t> FIndex;
    std::vector<uint32_t> FGone;
    std::vector<FormObject*> FDoomed; // objects to remove at the end of a sync
    uint32_t FVisit = 0;
    // By the record of the component that holds them, and the records holding each target.
    std::unordered_map<uint32_t, std::vector<TExternalRef>> FExternal;
    std::unordered_map<const TComponent*, std::vector<uint32_t>> FReferrers;
    std::unique_ptr<TReferenceWatch> FWatch;
    std::vector<unitsource::TFieldChange> FFieldChanges;

    struct TPendingRef {
        uint32_t Record;
        TObject* Holder;
        const TPropInfo* Prop;
        std::string Text;
    };
    std::vector<TPendingRef> FPending; // while loading
    std::unordered_map<std::string, TClass> FClassCache;
};
