/*
 * Gives the Acme classes their published data-source properties and offers them on a palette. Each
 * property is tied to a getter and setter that only keep a pointer, so reading it back yields what
 * was set. InstallAcmeParts registers the classes and then lists them by name; IdeWithAcmeParts
 * does this for an IDE of its own.
 */
#include "acmeparts.h"

#include "platform/classes/published.h"
#include "platform/db/datasource.h"

ZV_IMPLEMENT_CLASS(TAcmeDBEdit, [](auto& b) {
    b.template Object<TDataSource>("DataSource", &TAcmeDBEdit::DataSource,
                                   &TAcmeDBEdit::SetDataSource);
})

ZV_IMPLEMENT_CLASS(TAcmeDBLookup, [](auto& b) {
    // Shares one field with the inherited DataSource, so setting either changes both.
    b.template Object<TDataSource>("ListSource", &TAcmeDBLookup::DataSource,
                                   &TAcmeDBLookup::SetDataSource);
})

ZV_IMPLEMENT_CLASS(TAcmeOldLookup, [](auto& b) {
    b.template Object<TDataSource>("LookupSource", &TAcmeOldLookup::DataSource,
                                   &TAcmeOldLookup::SetDataSource);
})

ZV_IMPLEMENT_CLASS(TAcmeListPicker, [](auto& b) {
    b.template Object<TDataSource>("ListSource", &TAcmeListPicker::ListSource,
                                   &TAcmeListPicker::SetListSource);
})

ZV_IMPLEMENT_CLASS(TAcmeDataLink, [](auto& b) {
    b.template Object<TDataSource>("DataSource", &TAcmeDataLink::DataSource,
                                   &TAcmeDataLink::SetDataSource);
    b.template Object<TDataSource>("ListSource", &TAcmeDataLink::DataSource,
                                   &TAcmeDataLink::SetDataSource);
})

ZV_IMPLEMENT_CLASS(TAcmeCaption)
ZV_IMPLEMENT_CLASS(TAcmeStaticText)

void InstallAcmeParts(host::TIde& Ide) {
    // TLabel and TEdit are registered here but not put on the palette.
    RegisterClasses({TLabel::ClassInfo(), TEdit::ClassInfo(), TAcmeDBEdit::ClassInfo(),
                     TAcmeDBLookup::ClassInfo(), TAcmeOldLookup::ClassInfo(),
                     TAcmeListPicker::ClassInfo(), TAcmeDataLink::ClassInfo(),
                     TAcmeCaption::ClassInfo(), TAcmeStaticText::ClassInfo()});
    host::TComponentPalette& palette = Ide.Palette();
    // Seven names here and one repeat below make eight palette entries.
    for (const char* name : {"TAcmeDBEdit", "TAcmeDBLookup", "TAcmeOldLookup", "TAcmeListPicker",
                             "TAcmeDataLink", "TAcmeCaption", "TAcmeStaticText"})
        palette.RegisterComponent("Acme", name);
    palette.RegisterComponent("Acme Data", "TAcmeDBEdit");
}

IdeWithAcmeParts::IdeWithAcmeParts() {
    // InstallAcmeParts gets a reference to it, so the IDE has to exist first.
    FIde.emplace();
    InstallAcmeParts(*FIde);
}
