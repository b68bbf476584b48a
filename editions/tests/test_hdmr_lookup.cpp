#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "controls/EFprod.h"
#include "controls/WsearchDialog.h"
#include "data/MSTmotoP.h"
#include "editions/EditionHooks.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/QUBRAlistBox.h"
#include "masters/tests/PickerTest.h"
#include "testsupport/DialogScript.h"

namespace {

class HdmrLookUpStock : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        motoP.checkTable();
    }
    void stock(int prodCode, int ym, int total) {
        EXPECT_DONE(motoP.insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM,total"),
                                      {prodCode, 1, ym, total}));
    }
    MSTmotoP motoP;
};

// The edition's product field opens the search with a product whose ledger a pass holds,
// its September row already removed: its stock says it is being recalculated, at once (no
// wait for the holder), beside the other product's final stock. Once the holder is done
// the open dialog shows its stock by itself.
TEST_P(HdmrLookUpStock, AHeldProductsStockIsNotShownAsFinal) {
    EditionSet on;
    on.hdmr = true;
    const EditionScope edition(on);
    const int held = addProd({QStringLiteral("保留品"), 1, 1, 1});
    const int other = addProd({QStringLiteral("通常品"), 1, 1, 1});
    stock(held, 200908, 5);
    stock(held, 200909, 3);
    stock(other, 200909, 4);
    HeldLedgerRow hold(LedgerPass::Side::Stock, held, 200909);
    hold.dropMonthsFrom(200909);  // read now, the search would say 5
    // What a search that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    const RealDialogs real({QUBRAdialogKind::Choice});
    QStringList before, after;
    bool busy = false;
    whenDialogWaits([&](WsearchDialog& d) {
        QUBRAlistBox* list = d.LBlist();
        const auto stockOf = [list](int code) {
            for (int r = 0; r < list->ListCount(); ++r)
                if (list->Cell(r, 0).toInt() == code) return list->Cell(r, 6);
            return QString();
        };
        before = {stockOf(held), stockOf(other)};
        busy = list->cursor().shape() == Qt::BusyCursor;
        stock(held, 200909, 3);
        hold.settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return stockOf(held) == QStringLiteral("3"); }, 10000));
        after = {stockOf(held), stockOf(other)};
        QTest::keyClick(list, Qt::Key_Escape);
    });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new EFprod;
    layout->addWidget(field);
    window.show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(before, (QStringList{LedgerFreshness::kRecalculating, QStringLiteral("4")}));
    EXPECT_TRUE(busy);
    EXPECT_EQ(after, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

TALVEX_BOTH_ENGINES(HdmrLookUpStock);

}  // namespace
