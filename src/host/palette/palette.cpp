#include "host/palette/palette.h"

#include "platform/classes/component.h"
#include "platform/classes/object.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace host {

namespace {

// Names only: a class listed here need not be registered, and is left out of the pages until it
// is.
struct TPageLayout {
    const char* Page;
    std::vector<const char*> Classes;
};

// The original IDE's pages and the classes each shows, in its order.
const std::vector<TPageLayout>& Layout() {
    static const std::vector<TPageLayout> layout = {
        {"Standard",
         {"TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox",
          "TRadioButton", "TListBox", "TComboBox", "TScrollBar", "TGroupBox", "TRadioGroup",
          "TPanel"}},
        {"Additional",
         {"TBitBtn", "TSpeedButton", "TMaskEdit", "TStringGrid", "TDrawGrid", "TImage", "TShape",
          "TBevel", "TScrollBox", "TCheckListBox", "TSplitter", "TStaticText", "TChart"}},
        {"Common Controls",
         {"TTabControl", "TPageControl", "TImageList", "TRichEdit", "TTrackBar", "TProgressBar",
          "TUpDown", "THotKey", "TAnimate", "TDateTimePicker", "TTreeView", "TListView",
          "THeaderControl", "TStatusBar", "TToolBar", "TCoolBar"}},
        {"System", {"TTimer", "TPaintBox", "TMediaPlayer", "TOleContainer", "TDdeClientConv"}},
        {"Internet", {"TClientSocket", "TServerSocket", "TWebDispatcher", "TPageProducer"}},
        {"Data Access",
         {"TDataSource", "TTable", "TQuery", "TStoredProc", "TDatabase", "TSession", "TBatchMove",
          "TUpdateSQL", "TClientDataSet", "TProvider"}},
        {"Data Controls",
         {"TDBGrid", "TDBNavigator", "TDBText", "TDBEdit", "TDBMemo", "TDBImage", "TDBListBox",
          "TDBComboBox", "TDBCheckBox", "TDBRadioGroup", "TDBLookupListBox", "TDBLookupComboBox",
          "TDBRichEdit", "TDBCtrlGrid", "TDBChart"}},
        {"Dialogs",
         {"TOpenDialog", "TSaveDialog", "TFontDialog", "TColorDialog", "TPrintDialog",
          "TFindDialog", "TReplaceDialog"}},
        {"Win 3.1", {"TDBLookupList", "TDBLookupCombo", "TTabSet", "TOutline", "TNotebook"}},
        {"FastNet", {"TNMHTTP", "TNMSMTP", "TNMFTP", "TNMPOP3"}},
        {"SQLdb", {"TSQLite3Connection", "TPQConnection", "TSQLTransaction", "TSQLQuery"}},
    };
    return layout;
}

// A class the palette can offer: registered, creatable, a component.
const TMetaClass* PaletteClass(const std::string& name) {
    TClass cls = GetClass(name);
    if (!cls || !cls->CanCreate() || !cls->InheritsFrom(TComponent::ClassInfo()))
        return nullptr;
    return cls;
}

} // namespace

const std::vector<TComponentPalette::TPage>& TComponentPalette::Pages() const {
    const size_t registered = RegisteredClasses().size();
    // The mark starts as the largest size_t, which no registry size equals, so the first call
    // always builds.
    if (registered == FPagesMadeAt)
        return FPages;
    std::vector<TPage> pages;
    // The reference returned points into the vector, and a later call that appends a page may move
    // it. Use it before asking for another page.
    auto pageNamed = [&pages](const std::string& name) -> TPage& {
        auto it = std::find_if(pages.begin(), pages.end(),
                               [&](const TPage& p) { return SameText(p.Name, name); });
        if (it != pages.end())
            return *it;
        pages.push_back({name, {}});
        return pages.back();
    };
    // Skips a name that did not resolve, and a class already on this page. The same class may
    // still stand on two different pages.
    auto add = [](TPage& page, const TMetaClass* cls) {
        if (cls && std::find(page.Classes.begin(), page.Classes.end(), cls) == page.Classes.end())
            page.Classes.push_back(cls);
    };
    for (const TPageLayout& layout : Layout()) {
        TPage& page = pageNamed(layout.Page);
        for (const char* name : layout.Classes)
            add(page, PaletteClass(name));
    }
    // Added classes come after the layout's own. A page name matches without regard to case, so
    // "standard" extends Standard, while an unknown name opens a page at the end.
    for (const auto& [page, className] : FAdded)
        add(pageNamed(page), PaletteClass(className));
    // Empty pages go only now: until here they hold their place, so a class added to an otherwise
    // empty "FastNet" still appears before "SQLdb".
    std::erase_if(pages, [](const TPage& p) { return p.Classes.empty(); });
    // Callers hold a reference to FPages, so a rebuild changes the list under them and ends their
    // iterators and page references.
    FPages = std::move(pages);
    FPagesMadeAt = registered;
    return FPages;
}

void TComponentPalette::RegisterComponent(const std::string& page, const std::string& className) {
    FAdded.emplace_back(page, className);
    // Adding a class here leaves the registry's size as it was, so the mark is reset to force a
    // rebuild.
    FPagesMadeAt = static_cast<size_t>(-1);
}

// With a class on several pages, the first in page order wins.
std::string TComponentPalette::PageOf(const std::string& className) const {
    for (const TPage& page : Pages())
        for (const TMetaClass* cls : page.Classes)
            if (SameText(cls->ClassName(), className))
                return page.Name;
    return {};
}

} // namespace host
