// The header blocks of the slip window base that no window of this version binds yet:
// the direct-delivery address, taken into the header, stored and shown again.
#include <QCheckBox>

#include "lib/EFstring.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

// A purchase order's window reduced to its direct-delivery address.
class DeliveryWindow : public SlipWindowBase {
public:
    DeliveryWindow()
        : SlipWindowBase(
              {SlipKind::PurchaseOrder,
               QStringLiteral("発注書"),
               QStringLiteral("発 注 書"),
               QStringLiteral("発注書新規登録"),
               QStringLiteral("発注書編集"),
               {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照")},
               1,
               2,
               QStringLiteral("0,80,80,20,60,170,80,80,60,20,80,120,0"),
               false,
               QStringLiteral("この新規伝票を保存しますか？"),
               QString(),
               QStringLiteral("戻　る"),
               true}) {
        // The controls have to exist before bindAddress() receives their pointers, and
        // finishOpening() comes after both.
        use = make(new QCheckBox, {"CBflgPrintSendAdd", 1, 30, 100, 200, 20});
        company = make(new QCheckBox, {"CBflgSendCompany", 1, 30, 130, 80, 20});
        const char* names[] = {"EFsendAddZip1", "EFsendAddZip2", "EFsendAdd1", "EFsendAdd2",
                               "EFsendAdd3",    "EFsendTel",     "EFsendName"};
        for (int i = 0; i < 7; ++i) fields[i] = make(new EFstring, {names[i], 1, 30, 160 + 30 * i, 200, 22});
        // The nullptr holds the place of an entry this window has no control for. Without it
        // fields[6], the name, would move into the wrong position.
        bindAddress(SlipAddress::DirectDelivery,
                    {use, company, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], nullptr,
                     fields[6]},
                    SlipTextForm::AsTyped);
        finishOpening();
    }
    // These pointers have no value until the constructor body runs, after the base constructor, so
    // nothing may read them earlier.
    QCheckBox* use;
    QCheckBox* company;
    EFstring* fields[7];  // postal code (two parts), three address lines, telephone, name

protected:
    // The overrides add nothing to the header, so the address values the test finds come from the
    // binding alone.
    void setNewHeader() override {}
    void showHeader(const DMSThead&) override {}
    void takeHeader(DMSThead&) const override {}
    int partnerCode() const override { return 0; }
};

class HeaderBlocks : public SlipWindowTest {};

TEST_P(HeaderBlocks, TheDirectDeliveryAddressIsTakenStoredAndShown) {
    // The quotes and the backslash would break or change SQL text built without escaping. 𠮷 takes
    // two UTF-16 units in a QString and four bytes in UTF-8, so a narrower column would lose it.
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    auto* w = new DeliveryWindow;
    w->use->setChecked(true);
    w->company->setChecked(true);
    // In the order of fields[], so one index serves both. The empty third address line has to come
    // back empty.
    const QString typed[] = {QStringLiteral("123"),
                             QStringLiteral("4567"),
                             QStringLiteral("東京都 ") + odd,
                             QStringLiteral("１丁目"),
                             QString(),
                             QStringLiteral("03-1234-5678"),
                             odd};
    for (int i = 0; i < 7; ++i) w->fields[i]->setText(typed[i]);
    w->calcTotalPrice();
    SlipDocument doc = w->document();
    // A reference into doc, not a copy, so these checks come before doc is handed to save().
    const DMSThead& h = doc.head;
    EXPECT_TRUE(h.printSendFLGuseInfo);
    EXPECT_TRUE(h.printSendFLGcompany);
    EXPECT_EQ(h.printSendAdd1, typed[2]);
    EXPECT_EQ(h.printSendAdd2, typed[3]);
    EXPECT_EQ(h.printSendTel, typed[5]);
    EXPECT_EQ(h.printSendName, odd);
    EXPECT_TRUE(h.printTmpAdd1.isEmpty()) << "the one-off address is another block";

    // The order is new, so there is no earlier modification time to pass for comparison.
    const SlipStore::Result saved = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    // value() throws if the record is absent, which ends the test here instead of comparing an
    // empty header.
    const DMSThead stored = app_->MSThead->recordOf(saved.slipU_CODE).value();
    EXPECT_EQ(stored.printSendZip1, typed[0]);
    EXPECT_EQ(stored.printSendZip2, typed[1]);
    EXPECT_EQ(stored.printSendAdd1, typed[2]);
    EXPECT_EQ(stored.printSendName, odd);
    EXPECT_TRUE(stored.printSendFLGuseInfo);
    // Deletion waits for the event loop, so this window may still exist while the second one is
    // opened.
    w->deleteLater();

    // A second window opens the stored order and shows the address as stored.
    auto* again = new DeliveryWindow;
    again->start(saved.slipU_CODE, -1);
    EXPECT_TRUE(again->use->isChecked());
    EXPECT_TRUE(again->company->isChecked());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(again->fields[i]->text(), typed[i]) << i;
    // Filling the controls from the record must not count as an edit.
    EXPECT_FALSE(again->FLGdataChanged);
    again->deleteLater();
}

TALVEX_BOTH_ENGINES(HeaderBlocks);

}  // namespace
