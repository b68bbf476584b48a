/*
 * Checks the product look-up in two steps: the list control on its own, fed with product and stock
 * rows, and then the dialog a product field opens through EFprod's search hook. The fixture calls
 * checkTable() on the stock table before stock() adds rows to it. In the dialog test, Return in
 * the field starts the look-up, a callback registered beforehand works the dialog, and the field's
 * code and text are compared afterwards.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "data/MSTmotoP.h"
#include "controls/EFprod.h"
#include "masters/tests/PickerTest.h"
#include "controls/LBprodSearchHDMR.h"
#include "controls/WsearchProdHDMR.h"
#include "testsupport/HookScope.h"

namespace {

class HdmrPicker : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        motoP.checkTable();
    }
    void stock(int prodCode, int shiten, int ym, int total) {
        EXPECT_DONE(motoP.insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM,total"),
                                      {prodCode, shiten, ym, total}));
    }
    MSTmotoP motoP;
};

TEST_P(HdmrPicker, ListShowsNamePartsPricesAndLatestStock) {
    // The last values are "2", "3" and "1", yet the full list is expected as model, plain,
    // retired: the retired product comes last despite having the lowest.
    const int model =
        addProd({QStringLiteral("モデルＡ：赤：pic：１"), 1234567, 0, -5000, false, QStringLiteral("2")});
    const int plain = addProd({QStringLiteral("ただの 名前"), 1, 1, 1, false, QStringLiteral("3")});
    const int retired = addProd({QStringLiteral("旧"), 1, 1, 1, true, QStringLiteral("1")});
    // Stock counts the product's latest month, summed over branches. For model that is 200908 with
    // 3 + 4 = 7, without the 5 of 200907. Plain shows -2, because branch 2's 9 belongs to an older
    // month.
    stock(model, 1, 200907, 5);
    stock(model, 1, 200908, 3);
    stock(model, 2, 200908, 4);
    stock(plain, 1, 200908, -2);
    stock(plain, 2, 200907, 9);
    QWidget host;
    auto* list = new LBprodSearchHDMR(&host);
    // The half-width search text has to find the full-width name.
    EXPECT_EQ(list->loadData(QStringLiteral("ﾓﾃﾞﾙ")), 0) << "one match still fills the list";
    ASSERT_EQ(list->ListCount(), 1);
    ASSERT_EQ(list->loadData(QString()), 0);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(0, 0), QString::number(model));
    // The full-width colon separates the parts: the first becomes the name, with Ａ narrowed to A,
    // and the second fills the next column. A name without a colon leaves that column empty.
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("モデルA"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("赤"));
    EXPECT_EQ(list->Cell(0, 3), QStringLiteral("1,234,567"));
    EXPECT_EQ(list->Cell(0, 4), QStringLiteral("0"));
    EXPECT_EQ(list->Cell(0, 5), QStringLiteral("-5,000"));
    EXPECT_EQ(list->Cell(0, 6), QStringLiteral("7"));
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("ただの名前"));
    EXPECT_EQ(list->Cell(1, 2), QString());
    EXPECT_EQ(list->Cell(1, 6), QStringLiteral("-2"));
    EXPECT_EQ(list->Cell(2, 0), QString::number(retired));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("【停】旧"));
    EXPECT_EQ(list->Cell(2, 6), QStringLiteral("0"));
}

// The edition's product field opens this look-up: the dialog opens even for one match, which
// is selected, so Return takes it; among more matches Return with nothing highlighted ends it
// with no choice. The dialog follows its size.
TEST_P(HdmrPicker, DialogAlwaysAsksAndFollowsItsSize) {
    const HookScope<EFprod::SearchHook> search(&EFprod::searchHook, &EFprod::setSearchHook,
                                               &WsearchProdHDMR::lookUp);
    const int only = addProd({QStringLiteral("唯一"), 1, 1, 1});
    const int other = addProd({QStringLiteral("別品"), 1, 1, 1});
    const RealDialogs real({QUBRAdialogKind::Choice});
    struct Case {
        const char* name;
        QString typed;
        std::function<void(WsearchDialog&)> keys;
        int row;  // the row the keys choose; -1: none
    };
    const std::vector<Case> cases = {
        {"one match: Return takes it", QStringLiteral("唯一"),
         [](WsearchDialog& d) {
             EXPECT_EQ(d.LBlist()->ListIndex(), 0);
             EXPECT_EQ(d.STselectedInfo()->text(), QStringLiteral("【唯一】"));
             QTest::keyClick(d.LBlist(), Qt::Key_Return);
         },
         0},
        {"two matches: Return with nothing highlighted chooses nothing", QString(),
         [](WsearchDialog& d) {
             EXPECT_EQ(d.LBlist()->ListIndex(), -1);
             QTest::keyClick(d.LBlist(), Qt::Key_Return);
         },
         -1},
        {"two matches: the arrows choose", QString(),
         [](WsearchDialog& d) {
             EXPECT_EQ(d.LBlist()->ListIndex(), -1);
             d.resize(700, 450);  // within the offscreen screen's area less 80
             // The list is 40 narrower and 94 lower than the dialog: 700 - 40 = 660 and 450 - 94 =
             // 356. The label below it sits at 450 - 68 = 382.
             EXPECT_EQ(d.LBlist()->size(), QSize(660, 356));
             EXPECT_EQ(d.STselectedInfo()->y(), 382);
             // From no selection the first Down reaches row 0 and the second row 1.
             QTest::keyClick(d.LBlist(), Qt::Key_Down);
             QTest::keyClick(d.LBlist(), Qt::Key_Down);
             QTest::keyClick(d.LBlist(), Qt::Key_Return);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        int code = 0;
        QString name;
        // Registered before the key click, since that click opens the dialog. The expected values
        // are read before the keys end it.
        whenDialogWaits([&](WsearchDialog& d) {
            asked = true;
            code = c.row < 0 ? 0 : d.LBlist()->Cell(c.row, 0).toInt();
            name = c.row < 0 ? c.typed : d.LBlist()->Cell(c.row, 1);
            c.keys(d);
        });
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* f = new EFprod;
        layout->addWidget(f);
        window.show();
        f->setFocus();
        f->setText(c.typed);
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_TRUE(asked);
        EXPECT_EQ(f->prodU_CODE, code);
        EXPECT_EQ(f->text(), name);
        // Guards against an empty cell, whose toInt() gives 0 and would match a field left at 0.
        if (c.row >= 0) {
            EXPECT_TRUE(code == only || code == other);
        }
    }
}

TALVEX_BOTH_ENGINES(HdmrPicker);

}  // namespace
