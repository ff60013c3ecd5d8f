/*
 * Checks the ids by which live controls, menu items and forms can be found again. An id leads to
 * its object while that exists and to null afterwards, and it is not reused for a later object.
 */
#include "platform/app/uifixture.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menu.h"

#include <memory>
#include <set>

namespace {

class LiveObjects : public UiTest {};

TEST_F(LiveObjects, AnIdFindsItsObjectUntilItGoesAndIsNeverGivenAgain) {
    auto form = std::make_unique<TForm>(nullptr);
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    auto* item = new TMenuItem(form.get());

    const std::uint64_t editId = edit->LiveId();
    const std::uint64_t labelId = label->LiveId();
    const std::uint64_t itemId = item->LiveId();
    const std::uint64_t formId = form->LiveId();
    EXPECT_EQ(edit->LiveId(), editId) << "asking again gives the same id";
    // The set drops duplicates, so a size of 5 with 0 among the members proves that the four ids
    // differ from each other and from 0, which finds nothing.
    EXPECT_EQ((std::set<std::uint64_t>{0, editId, labelId, itemId, formId}.size()), 5u);
    EXPECT_EQ(FindLiveObject(editId), edit);
    EXPECT_EQ(FindLiveObject(labelId), label);
    EXPECT_EQ(FindLiveObject(itemId), item);
    EXPECT_EQ(FindLiveObject(formId), form.get());
    EXPECT_EQ(FindLiveObject(0), nullptr);

    // Deleted ahead of their owner, the form; the label next to them must still be found.
    delete edit;
    delete item;
    EXPECT_EQ(FindLiveObject(editId), nullptr);
    EXPECT_EQ(FindLiveObject(itemId), nullptr);
    EXPECT_EQ(FindLiveObject(labelId), label);

    // A control made after others went, and asked for its id after ones made later still,
    // gets a number none of them had.
    auto* late = new TEdit(form.get());
    auto* later = new TEdit(form.get());
    const std::uint64_t laterId = later->LiveId();
    const std::uint64_t lateId = late->LiveId();
    EXPECT_EQ((std::set<std::uint64_t>{editId, labelId, itemId, formId, laterId, lateId}.size()),
              6u);
    EXPECT_EQ(FindLiveObject(lateId), late);
    EXPECT_EQ(FindLiveObject(laterId), later);

    // Takes the label and both later edits with it, as the form owns them. Their ids were read
    // beforehand, since the objects can no longer be asked.
    form.reset();
    for (std::uint64_t id : {labelId, formId, lateId, laterId})
        EXPECT_EQ(FindLiveObject(id), nullptr) << id;
}

} // namespace
