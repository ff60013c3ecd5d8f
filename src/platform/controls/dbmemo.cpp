/*
 * Registers the published properties of the two field-bound memos and gives new ones their
 * starting style and size.
 */
#include "platform/controls/dbmemo.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/memoproperties.h"

ZV_IMPLEMENT_CLASS(TDBMemo, [](auto& b) {
    using T = TDBMemo;
    b.Bool("AutoDisplay", &T::AutoDisplay, &T::SetAutoDisplay, true);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishMemoProperties(b, false);
})

ZV_IMPLEMENT_CLASS(TDBRichEdit, [](auto& b) {
    using T = TDBRichEdit;
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishMemoProperties(b, false);
})

TDBMemo::TDBMemo(TComponent* AOwner) : inherited(AOwner) {
    // Without this style bit the component's name does not become the text, which belongs to the
    // field.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    // Looked up at compile time by class name; a name absent from the table would give 0 x 0.
    constexpr TDefaultSize size = DefaultSizeOf("TDBMemo");
    SetBounds(0, 0, size.Width, size.Height);
}

TDBRichEdit::TDBRichEdit(TComponent* AOwner) : inherited(AOwner) {
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TDBRichEdit");
    SetBounds(0, 0, size.Width, size.Height);
}
