// The customers' own prices from either side, the jump between the two tabs, and the
// latest purchase price of each product a supplier sells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "controls/EFcustS.h"
#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/ScreenArea.h"
#include "stats/CustomerPriceQuery.h"
#include "stats/LBpriceByCUST.h"
#include "stats/LBpriceByPROD.h"
#include "stats/LBpriceSbyCUST.h"
#include "stats/SupplierPriceQuery.h"
#include "stats/WpriceS.h"
#include "stats/WpriceU.h"
#include "stats/tests/MoneyStatsTest.h"
#include "testsupport/QueryPlan.h"
#include "testsupport/UserTyping.h"

namespace {

class PriceLists : public MoneyStatsTest {
protected:
    void SetUp() override {
        MoneyStatsTest::SetUp();
        const int bolts = addProdCategory(2, QStringLiteral("ボルト"));
        const int odd = addProdCategory(1, oddName());
        cust = addPartner(oddName(), QStringLiteral("ア"));
        b1 = addProd(QStringLiteral("六角ボルト"), bolts, QStringLiteral("0002"));
        b2 = addProd(QStringLiteral("丸ボルト"), bolts, QStringLiteral("0001"));
        o1 = addProd(oddName(), odd, QStringLiteral("0009"));
        lost = addProd(QStringLiteral("分類なし"), 9999, QStringLiteral("0000"));
    }
    int cust = 0, b1 = 0, b2 = 0, o1 = 0, lost = 0;
};

// Prices show whole without decimals and with two decimals otherwise; a customer's
// prices come by category number, short number and product, the one whose category is
// gone first.
TEST_P(PriceLists, ByCustomerTextsAndOrder) {
    addPrice(cust, b1, 1500, at(2008, 1, 2));
    addPrice(cust, b2, 1500.5);
    addPrice(cust, o1, 500);
    addPrice(cust, lost, 0);
    addPrice(cust, 424242, -2000);
    addPrice(cust, b1, 0.001);
    addPrice(addPartner(QStringLiteral("他")), b1, 7);
    LBpriceByCUST list;
    list.loadData(cust);
    ASSERT_EQ(list.ListCount(), 6);
    // The rows without a category (a gone product, a product of a gone category) first.
    const QStringList order = {QStringLiteral(""),       QStringLiteral(""),       oddName(),
                               QStringLiteral("ボルト"), QStringLiteral("ボルト"), QStringLiteral("ボルト")};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(list.Cell(r, 2), order[r]) << r;
    QStringList prices;
    for (int r = 0; r < 6; ++r) prices << list.Cell(r, 4);
    EXPECT_TRUE(prices.contains(QStringLiteral("-2,000")));
    EXPECT_EQ(list.Cell(2, 3), oddName());
    EXPECT_EQ(list.Cell(2, 4), QStringLiteral("500"));
    EXPECT_EQ(list.Cell(3, 3), QStringLiteral("丸ボルト"));
    EXPECT_EQ(list.Cell(3, 4), QStringLiteral("1,500.50"));
    EXPECT_EQ(list.Cell(4, 4), QStringLiteral("1,500"));
    EXPECT_EQ(list.Cell(4, 1), QStringLiteral("2008-01-02"));
    EXPECT_EQ(list.Cell(5, 4), QStringLiteral("0.00"));
    EXPECT_EQ(list.Heading(4), QStringLiteral("売価"));
    EXPECT_EQ(list.ListIndex(), -1);
    list.loadData(0);
    EXPECT_EQ(list.ListCount(), 0);
}

// A product's prices by the customers' reading, name and key; a gone customer first.
TEST_P(PriceLists, ByProductOrder) {
    const int a = addPartner(QStringLiteral("乙"), QStringLiteral("カ"));
    const int b = addPartner(QStringLiteral("甲"), QStringLiteral("カ"));
    addPrice(b, b1, 2);
    addPrice(a, b1, 1);
    addPrice(cust, b1, 3);
    addPrice(555555, b1, 4);
    LBpriceByPROD list;
    list.loadData(b1);
    ASSERT_EQ(list.ListCount(), 4);
    const QStringList names = {QString(), oddName(), QStringLiteral("乙"), QStringLiteral("甲")};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(list.Cell(r, 2), names[r]) << r;
    EXPECT_EQ(list.Cell(1, 3), QStringLiteral("3"));
}

// Return or a double-click on a price goes to the other tab for its product or
// customer; Escape goes back to the field; 印刷 does nothing.
TEST_P(PriceLists, TheWindowJumpsBetweenItsTabs) {
    const int other = addPartner(QStringLiteral("乙"), QStringLiteral("イ"));
    addPrice(cust, o1, 500);
    addPrice(other, o1, 600);
    addPrice(cust, b1, 700);
    WpriceU* w = WpriceU::open();
    EXPECT_EQ(app_->WINpriceU, w);
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    w->EFcust->setCustData(cust, oddName());
    ASSERT_EQ(w->LBlistByCUST->ListCount(), 2);
    EXPECT_EQ(w->LBlistByCUST->Cell(0, 3), oddName());
    // No selection: nothing happens.
    emit w->LBlistByCUST->DoubleClick();
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    w->LBlistByCUST->setListIndex(0);
    emit w->LBlistByCUST->DoubleClick();
    EXPECT_EQ(w->TPmain->currentIndex(), 1);
    EXPECT_EQ(w->EFprod1->prodU_CODE, o1);
    ASSERT_EQ(w->LBlistByPROD->ListCount(), 2);
    EXPECT_EQ(w->LBlistByPROD->Cell(0, 2), oddName());
    EXPECT_EQ(w->LBlistByPROD->Cell(1, 2), QStringLiteral("乙"));
    w->LBlistByPROD->setListIndex(1);
    w->LBlistByPROD->setFocus();
    QTest::keyClick(w->LBlistByPROD, Qt::Key_Return);
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(w->EFcust->custU_CODE, other);
    ASSERT_EQ(w->LBlistByCUST->ListCount(), 1);
    EXPECT_EQ(w->LBlistByCUST->Cell(0, 4), QStringLiteral("600"));
    w->PBprint->click();
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(WpriceU::open(), w);
}

// Digits typed after a click on a price choose no other row by its text: the Return or the
// double-click that follows goes to the product of the row clicked.
TEST_P(PriceLists, TypedDigitsChooseNoOtherRow) {
    addPrice(cust, o1, 500);
    addPrice(cust, b1, 700);
    WpriceU* w = WpriceU::open();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    w->EFcust->setCustData(cust, oddName());
    QUBRAlistBox* list = w->LBlistByCUST;
    ASSERT_EQ(list->ListCount(), 2);
    ASSERT_EQ(list->Cell(1, 4), QStringLiteral("700"));
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "Return");
        w->TPmain->setCurrentIndex(0);
        clickCell(list, 0, 4);
        typeAtFocus(QStringLiteral("700"));
        EXPECT_EQ(list->ListIndex(), 0);
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(0, 4)).center());
        else
            QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(w->TPmain->currentIndex(), 1);
        EXPECT_EQ(w->EFprod1->prodU_CODE, o1);
    }
}

// Long product and customer names show whole beside their prices: the window widens,
// staying inside a 1366 x 768 screen, and the price column stays in view.
TEST_P(PriceLists, LongNamesShowWholeBesideThePrices) {
    const QString product = QStringLiteral("コピー用紙 A4 高白色 500枚 10冊入り 再生紙配合 業務用特大箱");
    const QString customer = QStringLiteral("株式会社ロングネーム東日本物流サービスセンター営業本部");
    const int p = addProd(product, 0, QStringLiteral("0100"));
    const int c = addPartner(customer, QStringLiteral("ロ"));
    addPrice(c, p, 1234567);
    const QRect screen(0, 0, 1366, 740);
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), screen}});
    const std::shared_ptr<void> realScreens(nullptr, [](void*) { setScreenAreasForTests(std::nullopt); });
    WpriceU* w = WpriceU::open();
    w->show();
    EXPECT_EQ(w->width(), 560);
    w->EFcust->setCustData(c, customer);
    w->LBlistByCUST->setListIndex(0);
    emit w->LBlistByCUST->DoubleClick();
    ASSERT_EQ(w->TPmain->currentIndex(), 1);
    QApplication::processEvents();
    EXPECT_GT(w->width(), 560);
    EXPECT_LE(w->frameGeometry().right(), screen.right());
    const std::pair<QUBRAlistBox*, int> names[] = {{w->LBlistByCUST, 3}, {w->LBlistByPROD, 2}};
    for (const auto& [list, column] : names) {
        ASSERT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->Cell(0, column), column == 3 ? product : customer);
        EXPECT_TRUE(QUBRAlistDelegate::cutText(list->cellOption(0, column)).isEmpty()) << column;
        const int price = list->ColumnCount() - 1;
        EXPECT_LE(list->columnViewportPosition(price) + list->columnWidth(price), list->viewport()->width());
        EXPECT_LE(list->geometry().right(), w->TPmain->width());
    }
}

// Per product the latest purchase line counts, the higher key on one day; purchase
// orders and payments never count, nor another supplier's lines or a product without
// its category.
TEST_P(PriceLists, LatestPurchasePrice) {
    const int sup = addPartner(oddName());
    const int other = addPartner(QStringLiteral("他社"));
    slip(6, at(2008, 1, 10), sup, {{b1, 0, 100}});
    slip(6, at(2008, 2, 10), sup, {{b1, 0, 120}});
    slip(6, at(2008, 1, 31), sup, {{b1, 0, 90}});
    slip(6, at(2008, 3, 1), sup, {{b2, 0, 10}});
    slip(6, at(2008, 3, 1), sup, {{b2, 0, 11}});
    slip(3, at(2008, 4, 1), sup, {{b1, 0, 999}, {o1, 0, 999}});
    slip(7, at(2008, 4, 1), sup, {{b1, 0, 998}});
    slip(6, at(2008, 4, 1), other, {{o1, 0, 997}});
    slip(6, at(2008, 4, 1), sup, {{lost, 0, 996}});
    slip(6, at(2008, 2, 2), sup, {{o1, 0, 1234.5}});

    WpriceS* w = WpriceS::open();
    EXPECT_EQ(app_->WINpriceS, w);
    QSignalSpy complete(w->LBlist, &LBpriceSbyCUST::addRowComplete);
    w->EFcust->setCustData(sup, oddName());
    ASSERT_EQ(w->LBlist->ListCount(), 3);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(w->LBlist->recordCount, 3);
    const struct {
        int prod;
        QString date, category, price;
    } want[] = {{b2, QStringLiteral("2008-03-01"), QStringLiteral("ボルト"), QStringLiteral("11.00")},
                {b1, QStringLiteral("2008-02-10"), QStringLiteral("ボルト"), QStringLiteral("120.00")},
                {o1, QStringLiteral("2008-02-02"), oddName(), QStringLiteral("1,234.50")}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(w->LBlist->Cell(r, 0), QString::number(want[r].prod)) << r;
        EXPECT_EQ(w->LBlist->Cell(r, 1), want[r].date) << r;
        EXPECT_EQ(w->LBlist->Cell(r, 2), want[r].category) << r;
        EXPECT_EQ(w->LBlist->Cell(r, 4), want[r].price) << r;
    }
    EXPECT_EQ(w->LBlist->Cell(2, 3), oddName());
    EXPECT_EQ(w->PGB01->value(), 0);
    EXPECT_EQ(w->PGB01->maximum(), 100);
    // Emptying the field empties the list and counts nothing.
    w->EFcust->setCustData(0, QString());
    EXPECT_EQ(w->LBlist->ListCount(), 0);
    EXPECT_EQ(complete.count(), 1);
}

// The bar moves on every tenth row, to that row out of all, and ends at 0 out of 100.
TEST_P(PriceLists, TheBarFollowsEveryTenthRow) {
    const int sup = addPartner(QStringLiteral("仕入先"));
    const int cat = addProdCategory(5, QStringLiteral("工具"));
    for (int i = 0; i < 25; ++i)
        slip(6, at(2008, 3, 1), sup,
             {{addProd(QStringLiteral("工具%1").arg(i), cat, QString::number(100 + i)), 0, 1}});
    WpriceS* w = WpriceS::open();
    QVector<std::pair<int, int>> shown;
    QObject::connect(w->LBlist, &LBpriceSbyCUST::addRowDone, w, [&] {
        if (w->LBlist->addRowCounter % 10 == 0) shown.append({w->PGB01->value(), w->PGB01->maximum()});
    });
    w->EFcust->setCustData(sup, QStringLiteral("仕入先"));
    EXPECT_EQ(shown, (QVector<std::pair<int, int>>{{10, 25}, {20, 25}}));
    EXPECT_EQ(w->LBlist->addRowCounter, 25);
    EXPECT_EQ(w->PGB01->value(), 0);
    EXPECT_EQ(w->PGB01->maximum(), 100);
}

// A supplier's lines are found through the index of supplier and kind, a product's
// prices through the index of the product.
TEST_P(PriceLists, ReadThroughTheirIndexes) {
    EXPECT_TRUE(readsThrough(queryPlan(SupplierPriceQuery::statement(cust), server()),
                             QStringLiteral("TBLmeisai"), QStringLiteral("IDX_MEISAI_CUST_DCAT"), server()));
    EXPECT_TRUE(readsThrough(queryPlan(CustomerPriceQuery::byProductStatement(b1), server()),
                             QStringLiteral("TBLprice"), QStringLiteral("IDX_PRICE_PROD"), server()));
    EXPECT_TRUE(readsThrough(queryPlan(CustomerPriceQuery::byCustomerStatement(cust), server()),
                             QStringLiteral("TBLprice"), QStringLiteral("IDX_PRICE_CUST_PROD"), server()));
}

TALVEX_BOTH_ENGINES(PriceLists);

}  // namespace
