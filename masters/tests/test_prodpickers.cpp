#include <gtest/gtest.h>

#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAlistDelegate.h"
#include "controls/EFprod.h"
#include "controls/LBprodSearch.h"
#include "masters/tests/PickerTest.h"
#include "controls/WsearchProd.h"
#include "testsupport/HookScope.h"
#include "testsupport/UserTyping.h"

namespace {

class ProdPickers : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        bolt = addProd({QStringLiteral("ボルト　Ｍ６"), 1000, 900, 600.5, false, QStringLiteral("0002")});
        nut = addProd({QStringLiteral("ナット"), 999, 800, 500, false, QStringLiteral("0003")});
        oldBolt = addProd({QStringLiteral("ボルト旧"), 50, 40, 30, true, QStringLiteral("0001")});
        washer = addProd({QStringLiteral("ワッシャー"), 20, 15, 10, false, QStringLiteral("0004")});
    }
    int customer(int pattern, double ratio) {
        const int code = addCust({QStringLiteral("得意先"), QStringLiteral("トクイ"), true, false});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set URpricePat=?,URpriceRatio=? where U_CODE=?"),
            {pattern, ratio, code}));
        return code;
    }
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
    int bolt = 0, nut = 0, oldBolt = 0, washer = 0;
};

// Prices are grouped, zero is "0" (or "0.00"), and "###" writes no digit before the point.
TEST_P(ProdPickers, PricesGroupAndKeepTheirDecimals) {
    QWidget host;
    auto* list = new LBprodSearch(&host);
    addProd({QStringLiteral("価格1"), 1234567, 0, 1234567, false, QStringLiteral("0901")});
    addProd({QStringLiteral("価格2"), -1234.5, 0, 0, false, QStringLiteral("0902")});
    addProd({QStringLiteral("価格3"), 0, 0, 0, false, QStringLiteral("0903")});
    addProd({QStringLiteral("価格4"), 0.5, 0, 0, false, QStringLiteral("0904")});
    ASSERT_EQ(list->loadData(QStringLiteral("価格"), 0), 0);
    EXPECT_EQ(column(*list, 2), (QStringList{QStringLiteral("1,234,567.00"), QStringLiteral("-1,234.50"),
                                             QStringLiteral("0.00"), QStringLiteral(".50")}));
    EXPECT_EQ(column(*list, 4), (QStringList{QStringLiteral("1,234,567"), QStringLiteral("0"),
                                             QStringLiteral("0"), QStringLiteral("0")}));

    // In the look-up's 90-pixel price columns every price is drawn whole, never elided.
    list->setGeometry(20, 14, 550, 266);
    host.resize(600, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    for (int r = 0; r < list->ListCount(); ++r) {
        for (int c = 2; c <= 4; ++c) {
            const QStyleOptionViewItem shown = list->cellOption(r, c);
            EXPECT_EQ(shown.text, list->Cell(r, c));
            EXPECT_EQ(shown.textElideMode, Qt::ElideNone);
            EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text),
                      QUBRAlistDelegate::textArea(shown).width())
                << shown.text.toStdString();
        }
    }
}

// Order, marks, names and the three prices for no customer; the mark of a retired
// product as the general edition words it and as an edition that stops products does.
TEST_P(ProdPickers, ListShowsProductsWithTheirPrices) {
    QWidget host;
    auto* list = new LBprodSearch(&host);
    EXPECT_EQ(list->loadData(QStringLiteral("ﾅｯﾄ"), 0), nut) << "one match: its code at once";
    EXPECT_EQ(list->ListCount(), 0);
    for (const bool stopped : {false, true}) {
        const HookScope<bool> marks(&ProdLookupQuery::retiredAsStopped, &ProdLookupQuery::setRetiredAsStopped,
                                    stopped);
        ASSERT_EQ(list->loadData(QString(), 0), 0);
        EXPECT_EQ(column(*list, 1).last(), (stopped ? QStringLiteral("【停】") : QStringLiteral("【廃】")) +
                                               QStringLiteral("ボルト旧"));
    }
    ASSERT_EQ(list->loadData(QString(), 0), 0);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(bolt), QString::number(nut),
                                             QString::number(washer), QString::number(oldBolt)}))
        << "the retired product comes last";
    EXPECT_EQ(column(*list, 1),
              (QStringList{QStringLiteral("ボルトM6"), QStringLiteral("ナット"), QStringLiteral("ワッシャー"),
                           retiredMark() + QStringLiteral("ボルト旧")}));
    EXPECT_EQ(column(*list, 3), (QStringList{QStringLiteral("900"), QStringLiteral("800"),
                                             QStringLiteral("15"), QStringLiteral("40")}));
    // The purchase column turned to two decimals at its first fraction, the first row included.
    EXPECT_EQ(column(*list, 4), (QStringList{QStringLiteral("600.50"), QStringLiteral("500.00"),
                                             QStringLiteral("10.00"), QStringLiteral("30.00")}));
    EXPECT_EQ(list->ListIndex(), -1);
    ASSERT_EQ(list->loadData(QStringLiteral("ない"), 0), 0);
    EXPECT_EQ(list->ListCount(), 0);
}

// The shown price follows the customer's pattern; own prices read the newest row.
TEST_P(ProdPickers, ShownPriceFollowsTheCustomer) {
    QWidget host;
    auto* list = new LBprodSearch(&host);
    const int own = customer(0, 0);
    QUBRAsetClock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    ASSERT_DONE(price.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {700.0, own, bolt}));
    QUBRAsetClock(QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
    ASSERT_DONE(
        price.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {750.0, own, bolt}));  // a doubled pair
    ASSERT_EQ(list->loadData(QStringLiteral("ﾎﾞﾙﾄ"), own), 0);
    EXPECT_EQ(column(*list, 3), (QStringList{QStringLiteral("750"), QStringLiteral("-----")}));
    // A later row changed earlier does not count; nor does another customer's row.
    QUBRAsetClock(QDateTime(QDate(2026, 1, 4), QTime(9, 0)));
    ASSERT_DONE(price.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {760.0, own, bolt}));
    ASSERT_DONE(price.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {10.0, own + 1, bolt}));
    ASSERT_EQ(list->loadData(QStringLiteral("ﾎﾞﾙﾄ"), own), 0);
    EXPECT_EQ(column(*list, 3), (QStringList{QStringLiteral("750"), QStringLiteral("-----")}));

    const int rate = customer(2, 0.85);
    ASSERT_EQ(list->loadData(QString(), rate), 0);
    // 1000 x 0.85 = 850, then 999 x 0.85 = 849.15 turns the column to two decimals.
    EXPECT_EQ(column(*list, 3).mid(0, 2), (QStringList{QStringLiteral("850.00"), QStringLiteral("849.15")}));

    const int normal = customer(1, 0.5);
    ASSERT_EQ(list->loadData(QStringLiteral("ナット"), normal), nut);
    ASSERT_EQ(list->loadData(QString(), normal), 0);
    EXPECT_EQ(column(*list, 3).first(), QStringLiteral("900"));
    ASSERT_EQ(list->loadData(QString(), 9999), 0);  // no such customer: the selling price
    EXPECT_EQ(column(*list, 3).first(), QStringLiteral("900"));
}

TEST_P(ProdPickers, SearchWordsMatchLiterally) {
    QWidget host;
    auto* list = new LBprodSearch(&host);
    const int pct = addProd({QStringLiteral("10%OFF券"), 1, 1, 1, false, QStringLiteral("0100")});
    addProd({QStringLiteral("100OFF券"), 1, 1, 1, false, QStringLiteral("0101")});
    EXPECT_EQ(list->loadData(QStringLiteral("10%"), 0), pct);
}

// A word typed in any kana form finds the product by its stored key, which holds half-width
// kana without voicing marks: the typed word is folded the same way before it is matched.
TEST_P(ProdPickers, KanaWordsInEveryFormFindTheProduct) {
    QWidget host;
    auto* list = new LBprodSearch(&host);
    const int pen = addProd({QStringLiteral("ボールペン 黒"), 100, 90, 60, false, QStringLiteral("0200")});
    for (const char* typed : {"ボールペン", "ﾎﾞｰﾙﾍﾟﾝ", "ぼーるぺん", "ボールペン　黒", "ﾎﾞｰﾙﾍﾟﾝ黒"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(list->loadData(QString::fromUtf8(typed), 0), pen);
    }
}

// The general edition's field, look-up and marks, whatever the build installed; the HDMR
// edition's look-up is tested with it.
class ProdFieldWindow {
public:
    ProdFieldWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(f = new EFprod);
        f->setKeyDownHandler([this](const QString& key) {
            keys << int(key[0].unicode());
            return false;
        });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        f->setFocus();
    }
    HookScope<EFprod::SearchHook> search{&EFprod::searchHook, &EFprod::setSearchHook, {}};
    HookScope<bool> marks{&ProdLookupQuery::retiredAsStopped, &ProdLookupQuery::setRetiredAsStopped, false};
    QWidget window;
    EFprod* f;
    QList<int> keys;
};

// A typed word ends with the right product: at once, through the dialog, or not at all.
TEST_P(ProdPickers, FieldEndsWithTheRightProduct) {
    ProdFieldWindow w;
    QSignalSpy changed(w.f, &EFprod::changeProdU_CODE);
    DialogScript dialogs;

    QTest::keyClicks(w.f, QStringLiteral("0003"));  // the long product number
    QTest::keyClick(w.f, Qt::Key_Return);
    EXPECT_EQ(w.f->prodU_CODE, nut);
    EXPECT_EQ(w.f->text(), QStringLiteral("ナット"));
    EXPECT_EQ(w.f->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(w.keys, (QList<int>{'0', '0', '0', '3', 13})) << "every key, then the Return that picked";
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Another number typed over the whole name: the product is dropped at once, Return finds the new one.
    w.f->selectAll();
    changed.clear();
    QTest::keyClicks(w.f, QStringLiteral("0004"));
    EXPECT_EQ(w.f->prodU_CODE, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.f->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xEE));
    QTest::keyClick(w.f, Qt::Key_Return);
    EXPECT_EQ(w.f->prodU_CODE, washer);
    EXPECT_EQ(w.f->text(), QStringLiteral("ワッシャー"));

    // ...and so is one pasted over it through the field's own menu.
    changed.clear();
    replaceWhole(w.f, QStringLiteral("0003"), ReplaceBy::MenuPaste);
    EXPECT_EQ(w.f->prodU_CODE, 0);
    EXPECT_EQ(changed.count(), 1);
    QTest::keyClick(w.f, Qt::Key_Return);
    EXPECT_EQ(w.f->prodU_CODE, nut);
    EXPECT_EQ(w.f->text(), QStringLiteral("ナット"));

    w.f->selectAll();
    QTest::keyClick(w.f, Qt::Key_Backspace);
    EXPECT_EQ(w.f->prodU_CODE, 0);
    EXPECT_EQ(w.f->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xEE));

    dialogs.path(QStringLiteral("商品検索"), QStringLiteral("【廃】ボルト旧"));
    w.f->FLGneedWait = true;
    w.keys.clear();
    typeText(w.f, QStringLiteral("ぼると"));
    changed.clear();
    QTest::keyClick(w.f, Qt::Key_Enter);
    EXPECT_EQ(w.f->prodU_CODE, oldBolt);
    EXPECT_EQ(w.f->text(), QStringLiteral("ボルト旧"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(w.keys.contains(3)) << "FLGneedWait keeps the Enter";
    // The pick leaves the caret after the name, nothing selected: a key typed next adds to it.
    EXPECT_TRUE(w.f->hasFocus());
    EXPECT_FALSE(w.f->hasSelectedText());
    EXPECT_EQ(w.f->cursorPosition(), w.f->text().size());
    QTest::keyClick(w.f, Qt::Key_Return);
    EXPECT_EQ(w.keys.last(), 13);
    EXPECT_EQ(dialogs.shown().size(), 1);

    w.f->setProdData(0, QStringLiteral("存在しない"));
    dialogs.path(QStringLiteral("商品検索"), QString());
    QTest::keyClick(w.f, Qt::Key_Return);
    EXPECT_EQ(w.f->prodU_CODE, 0);
    EXPECT_EQ(w.f->text(), QStringLiteral("存在しない"));
    EXPECT_TRUE(w.f->searchEnabled());
    EXPECT_TRUE(w.f->hasFocus());
}

TALVEX_BOTH_ENGINES(ProdPickers);

}  // namespace
