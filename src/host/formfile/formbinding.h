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

#include "formtext/formdoc.h"
#include "host/formfile/unitsource.h"

#include "platform/classes/object.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// The form files a module's form is built from besides its own, as the original IDE builds an
// inherited form or a frame: each file's objects make the components it introduces, and its
// `inherited` entries change those of the files before it.
struct TFormAncestry {
    using TDocuments = std::vector<std::shared_ptr<const FormDocument>>;
    // The inherited form's ancestors' files, the base form's first; none for a form of its own.
    TDocuments Ancestors;
    // The files of a frame class (`inline Frame1: TFrame1`), its base frame's first; none when
    // the class is no frame the project has (its entry is then a placeholder). Raises
    // EFormLoadError when a file found cannot be read. None: frames stay placeholders.
    std::function<TDocuments(std::string_view frameClass)> FrameFiles;
    // The file is another component library's (a FireMonkey form): none of its classes is the
    // stand-in's, each object is its class's placeholder.
    bool ForeignClasses = false;
};

class TFormBinding {
public:
    // The root of an open module by its name; none when no such module is open.
    using TFindModuleRoot = std::function<TComponent*(std::string_view rootName)>;

    // Builds the components of the document, after those of its ancestry. ancestor is TForm's
    // or TDataModule's class: the designed class (the document's root class) derives from it.
    // The components that the ancestry introduces are csAncestor. Raises EFormLoadError.
    static std::unique_ptr<TFormBinding> Load(FormDocument document, TClass ancestor,
                                              TFindModuleRoot findModuleRoot,
                                              TFormAncestry ancestry = {});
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
    // What the load found that the user should hear but is not wrong (an inline entry of a
    // class that is no frame of the project), once; taking them empties the list.
    std::vector<std::string> TakeNotes() { return std::exchange(FNotes, {}); }
    const FormDocument& Document() const { return FDoc; }
    FormDocument& Document() { return FDoc; }
    // The ancestors' files the form was built from, the base form's first.
    const TFormAncestry::TDocuments& Ancestry() const { return FAncestry; }

    // Brings the document up to date with the components.
    void Sync();
    // The changes to the unit's published fields that the syncs since the last call made: a
    // field for each new named component, none for each deleted one, a new name for a renamed
    // one.
    std::vector<unitsource::TFieldChange> TakeFieldChanges();
    // Changes taken from the binding this one was rebuilt from, still to be made on save.
    void KeepFieldChanges(std::vector<unitsource::TFieldChange> changes);

    // Whether the form was built with a form of that class (an ancestor's, or a frame's) that
    // differs from `now`, what that class's open module has; with none, whether it was built
    // with one at all.
    bool BuiltOnOtherThan(std::string_view className, const FormDocument* now) const;
    // The classes of the forms this one inherits from, the base's first; none for a form of
    // its own.
    std::vector<std::string> AncestorClasses() const;

    // The document's object of a component of this module; none for one it does not hold yet.
    const FormObject* ObjectOf(const TComponent* component) const;
    // The component whose object encloses the component's object as the file was read; none
    // for one the root's object holds, and for one the file did not have.
    const TComponent* FileHolderOf(const TComponent* component) const;
    // The handler an event of the component names in the file ("Button1Click"); empty when
    // none.
    std::string HandlerName(const TComponent* component, std::string_view event) const;
    // Makes the component's event name the handler in the document (empty: none); false for a
    // component the binding does not hold.
    bool SetHandlerName(const TComponent* component, std::string_view event,
                        const std::string& handler);
    // Takes every event that names one of the handlers out of the document.
    void RemoveHandlers(const std::vector<std::string>& handlers);

    // Another module opened: references to it that were kept as text are set now.
    void ModuleOpened(TComponent& otherRoot);
    // Whether the form has references to other modules, so that ModuleOpened may have
    // something to do. Only a Sync gives a form such references after it was read.
    bool RefersToOtherModules() const { return !FExternal.empty(); }

    // From the root (designedroot.h): a component it owns leaves it; it is destroyed itself.
    void ComponentRemoved(TComponent* component);
    void RootDestroyed();

private:
    friend class TReferenceWatch;
    // A leaf that differs from its default, by its path and its value. The entries of all
    // components lie in one array, each component's in walk order; there is one per stored
    // value, hence the 8 bytes. Most values are small integers, held in the entry itself; any
    // other value's bytes lie in FSnapValues, and the entry holds where.
    struct TSnapEntry {
        uint16_t Key; // the path's id in FLeafKeys, or one of the shared ids past them
        uint16_t ValueHigh;
        uint32_t ValueLow;
        uint64_t Value() const { return uint64_t{ValueHigh} << 32 | ValueLow; }
        static TSnapEntry Make(uint16_t key, uint64_t value);
    };
    // The bytes of the values that no entry holds itself, in blocks, so that growing never
    // copies what is held. Each value is its length and its bytes, within one block.
    class TValueStore {
    public:
        // Where the value now lies, in 47 bits.
        uint64_t Add(std::string_view bytes);
        std::string_view At(uint64_t place) const;
        size_t Blocks() const { return FBlocks.size(); }
        void Reserve(size_t blocks) { FBlocks.reserve(blocks); }

    private:
        std::vector<std::string> FBlocks;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    struct TBound {
        TComponent* Component = nullptr; // none once it has gone
        FormObject* Object = nullptr;    // none until a new component's first sync
        uint32_t FileParent = kNone;     // the record of the enclosing object as read
        // Its entries in FSnapshots, up to the next record's begin: each record's follow the
        // entries of those before it.
        uint32_t SnapBegin : 30 = 0;
        uint32_t Placeholder : 1 = 0;
        // Introduced by an ancestor or a frame's file: its object in this file is an
        // `inherited` entry, made only once it differs from what the ancestry gives it.
        uint32_t Ancestor : 1 = 0;
    };
    // A reference to a component of another module.
    struct TExternalRef {
        TObject* Holder;
        const TPropInfo* Prop;        // none once the record's component has gone
        TComponent* Target = nullptr; // none while that module is closed
        uint32_t Record;
        uint32_t Text; // "Module.Name", or "Module" for its root, in FRefTexts
    };
    // Ids found by a key that is kept elsewhere (a record's component, a path's key), in O(1):
    // open addressing with linear probing, at most half full, 4 bytes a slot. match(id) tells
    // whether id has the key sought; hashOf(id) gives the hash of id's key.
    class TIdTable {
    public:
        template <class Match> uint32_t Find(uint64_t hash, Match&& match) const {
            if (FSlots.empty())
                return kNone;
            const size_t mask = FSlots.size() - 1;
            for (size_t i = Home(hash);; i = (i + 1) & mask) {
                if (FSlots[i] == 0)
                    return kNone;
                if (match(FSlots[i] - 1))
                    return FSlots[i] - 1;
            }
        }
        // id must not be in the table.
        template <class HashOf> void Insert(uint64_t hash, uint32_t id, HashOf&& hashOf) {
            if (2 * (size_t{FCount} + 1) > FSlots.size())
                Rehash(std::max<size_t>(16, 2 * FSlots.size()), hashOf);
            Put(hash, id);
            ++FCount;
        }
        template <class Match, class HashOf>
        void Erase(uint64_t hash, Match&& match, HashOf&& hashOf) {
            if (FSlots.empty())
                return;
            const size_t mask = FSlots.size() - 1;
            size_t hole = Home(hash);
            for (;; hole = (hole + 1) & mask) {
                if (FSlots[hole] == 0)
                    return;
                if (match(FSlots[hole] - 1))
                    break;
            }
            // What follows in the run moves up into the hole unless that would put it before
            // its home slot, so that no search stops short of it.
            for (size_t i = (hole + 1) & mask; FSlots[i] != 0; i = (i + 1) & mask) {
                const size_t home = Home(hashOf(FSlots[i] - 1));
                if (((i - home) & mask) >= ((i - hole) & mask)) {
                    FSlots[hole] = FSlots[i];
                    hole = i;
                }
            }
            FSlots[hole] = 0;
            --FCount;
        }
        template <class HashOf> void Reserve(size_t count, HashOf&& hashOf) {
            const size_t slots = std::bit_ceil(std::max<size_t>(16, 2 * count));
            if (slots > FSlots.size())
                Rehash(slots, hashOf);
        }
        void Clear() {
            std::vector<uint32_t>().swap(FSlots);
            FCount = 0;
        }

    private:
        size_t Home(uint64_t hash) const {
            // The top bits of the product depend on every bit of the hash.
            return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >>
                                       (64 - std::countr_zero(FSlots.size())));
        }
        void Put(uint64_t hash, uint32_t id) {
            const size_t mask = FSlots.size() - 1;
            size_t i = Home(hash);
            while (FSlots[i] != 0)
                i = (i + 1) & mask;
            FSlots[i] = id + 1;
        }
        template <class HashOf> void Rehash(size_t slots, HashOf& hashOf) {
            std::vector<uint32_t> old = std::exchange(FSlots, std::vector<uint32_t>(slots, 0));
            for (uint32_t slot : old)
                if (slot != 0)
                    Put(hashOf(slot - 1), slot - 1);
        }

        std::vector<uint32_t> FSlots;
        uint32_t FCount = 0;
    };

    TFormBinding(FormDocument document, TFindModuleRoot findModuleRoot);
    // The root is being destroyed: the binding lets go of everything it held.
    void RootGone();
    void WatchRoot();

    // Loading. A level is one form file's part in the build: the descendant's own (whose
    // objects the records hold) or one of its ancestry's. scope finds the components that its
    // `inherited` entries name, owner owns those it introduces.
    struct TLevel {
        const FormDocument* Doc;
        bool Ancestor;
        bool Known; // whether the scope's ancestry was built, for its `inherited` entries
        TComponent* Scope;
        TComponent* Owner;
    };
    void ApplyLevel(const TLevel& level, const FormObject& object, uint32_t record, int depth);
    // parentOfEarlierFile: the parent was made by a file before the level's.
    void BuildChild(const TLevel& level, const FormObject& object, uint32_t parent, int depth,
                    bool parentOfEarlierFile);
    void BuildFrame(const TLevel& level, const FormObject& object, uint32_t record, int depth,
                    const TFormAncestry::TDocuments& files);
    TComponent* Create(const FormObject& object, TComponent* owner, bool frame);
    void NoteInlinePlaceholder(const FormDocument& doc, const FormObject& object);
    void ApplyProperties(uint32_t record, const FormObject& object, FormFlavour flavour);
    void ResolveReferences();
    // The record's values now are what the ancestry gives it.
    void TakeAncestorSnapshot(uint32_t record);
    [[noreturn]] void LoadError(const FormDocument& doc, const FormObject& object,
                                const std::string& problem) const;
    uint32_t AddRecord(TComponent* component, FormObject* object, uint32_t fileParent,
                       bool placeholder);
    // The record of a component of this module; kNone for one it does not hold.
    uint32_t RecordOf(const TComponent* component) const;
    void ReserveIndex(size_t records);
    // Before the record's component is let go.
    void Unindex(uint32_t record);

    // Syncing.
    // The `inherited` entry of an ancestor's component, made with those of the components
    // around it where the file has none yet.
    FormObject* Materialize(uint32_t record);
    // The entry the ancestry gives the leaf of the record's component; none when the ancestry
    // leaves it at its default.
    const TSnapEntry* AncestorEntry(uint32_t record, uint64_t leafKey) const;
    uint32_t ExpectedParent(uint32_t record) const;
    FormObject* Place(uint32_t record, int depth);
    // The field objects inside a dataset's object follow the order of its fields.
    void OrderFields(uint32_t record);
    uint32_t SnapEnd(uint32_t record) const;
    // visit(leaf, set, referenceText) for each leaf that the file may hold; set when the
    // value is not the default.
    template <class F> void ForEachLeaf(uint32_t record, F&& visit);
    bool SkipsLeaf(uint32_t record, const formprops::TLeaf& leaf) const;
    // The entry's value for a leaf that is set, its bytes (if they go in `values`) appended
    // there.
    uint64_t SnapValue(const formprops::TLeaf& leaf, const std::string& referenceText,
                       TValueStore& values);
    // Whether the entry, of wasValues, holds the value that SnapValue just gave `now` for, in
    // `values`.
    bool SameSnapValue(const TSnapEntry& was, const TValueStore& wasValues, uint64_t now,
                       const TValueStore& values) const;
    // Compares the record's leaves with its entries in FSnapshots and writes what changed;
    // its entries now go to `next`, the bytes of their values to `nextValues`.
    void SyncProperties(uint32_t record, std::deque<TSnapEntry>& next, TValueStore& nextValues);
    // The record's `inherited` entry goes once it holds nothing, and so do those around it that
    // then hold nothing.
    void DropIfEmpty(uint32_t record);
    void TakeSnapshot(uint32_t record);
    std::string ReferenceText(uint32_t record, const formprops::TLeaf& leaf) const;
    void TrackExternal(uint32_t record, const formprops::TLeaf& leaf);
    TExternalRef* FindExternal(uint32_t record, const formprops::TLeaf& leaf);
    // visit(index in FExternal) for each of the record's references; false stops.
    template <class F> void ForEachExternal(uint32_t record, F&& visit) const;
    void AddExternal(const TExternalRef& ref);
    void DropExternal(TExternalRef& ref);
    // Sorts in what was added since, and lets go of what was dropped.
    void SettleExternal();
    // The id in FRefTexts of "module.name", or of "module" when name is empty.
    uint32_t RefText(std::string_view module, std::string_view name);
    std::string_view RefModule(const TExternalRef& ref) const;
    std::string_view RefName(const TExternalRef& ref) const;
    // The id of a leaf's path, given when first met.
    uint16_t SnapKey(uint64_t leafKey);
    bool SnapKeyIs(uint16_t snapKey, uint64_t leafKey) const;
    void Watch(TComponent* target, uint32_t record);
    void TargetDestroyed(TComponent* target);

    FormDocument FDoc;
    TFindModuleRoot FFindModuleRoot;
    TComponent* FRoot = nullptr;
    std::unique_ptr<TComponent> FOwnedRoot; // between Load and TakeRoot
    std::vector<TBound> FBound;             // [0] is the root
    // In blocks, so that growing it never holds two copies.
    std::deque<TSnapEntry> FSnapshots;
    TValueStore FSnapValues;
    std::string FValueBytes;         // SnapValue's, kept for its room
    std::vector<uint64_t> FLeafKeys; // each leaf path's key, by its id
    TIdTable FLeafKeyIds;
    TIdTable FIndex; // the records of the components held, by component
    std::vector<uint32_t> FGone;
    std::vector<FormObject*> FDoomed; // objects to remove at the end of a sync
    std::vector<bool> FPlaced;        // during a sync, by record
    // By the record of the component that holds them up to FExternalSorted, then as added.
    std::vector<TExternalRef> FExternal;
    uint32_t FExternalSorted = 0;
    uint32_t FExternalDropped = 0;
    // Each text a reference to another module has had, once: a form's references mostly name
    // the same few components.
    std::vector<std::string> FRefTexts;
    TIdTable FRefTextIds;
    // The records holding each target.
    std::unordered_map<const TComponent*, std::vector<uint32_t>> FReferrers;
    std::unique_ptr<TReferenceWatch> FWatch;
    std::vector<unitsource::TFieldChange> FFieldChanges;

    struct TPendingRef {
        TObject* Holder;
        const TPropInfo* Prop;
        const char* Text; // in the document
        uint32_t TextSize;
        uint32_t Record;
    };
    std::deque<TPendingRef> FPending; // while loading, in blocks, as there is one per reference
    // The ancestry's files and the frames': pending references point into them while loading.
    std::vector<std::shared_ptr<const FormDocument>> FAncestry;
    std::vector<std::shared_ptr<const FormDocument>> FKeptDocs;
    std::function<TFormAncestry::TDocuments(std::string_view)> FFrameFiles;
    // The values the ancestry gives its components, taken as FSnapshots is: what a change back
    // to them removes from this file. By record, for those the ancestry has values for.
    struct TAncestorSpan {
        uint32_t Begin = 0, End = 0;
        bool Has = false;
    };
    std::vector<TSnapEntry> FAncestorSnap;
    TValueStore FAncestorValues;
    std::vector<TAncestorSpan> FAncestorSpans;
    std::unordered_map<std::string, TClass> FClassCache;
    bool FForeignClasses = false;
    // The pixel density the file was designed at, which the form was scaled from as read.
    int FDesignPPI = 96;
    std::vector<std::string> FInlinePlaceholders; // the classes noted, while loading
    std::vector<std::string> FNotes;
    // The objects of this file whose children no component stands for (an inline entry of a
    // class that is no frame here): a move takes them along.
    std::unordered_set<const FormObject*> FKeptInside;
};
