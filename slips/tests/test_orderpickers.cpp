/*
 * Inserts slip heads into a test database and checks what the order list, the order field and the
 * settled-slip popups make of them. Each test adds its rows through addSlip, whose returned keys
 * are then compared with what the widgets report. The list returns a key for a single match and 0
 * otherwise; the field takes such a key at once or leaves the choice to a dialog. The popups are
 * checked by entry text, order and selected value.
 */
#include <gtest/gtest.h>

#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "data/MSThead.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "masters/tests/PickerTest.h"
#include "slips/EFjyuchu.h"
#include "slips/LBjyuchuSearch.h"
#include "slips/OrderLookupQuery.h"
#include "slips/PMuniqueDENPYO.h"
#include "slips/PMuniqueU.h"
#include "slips/WsearchJyuchu.h"

namespace {

class OrderPickers : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        head.checkTable();
    }
    // Tests fill this by position, so reordering the members would silently change the rows they
    // insert. Left at its defaults, a slip has Dcat 2, the kind the order list shows, and is not
    // flagged unique.
    struct Slip {
        int dcat = 2;
        QString date{};
        QString cust1{};
        QString cust2{};
        QString kenmei{};
        QString memo{};
        double price1 = 0;
        double profit = 0;
        bool unique = false;
        QString dno{};
        double price3 = 0;
    };
    int addSlip(const Slip& s) {
        // The stored search key is built from both customer names, kenmei and memo, so these are
        // the texts a look-up can match. A row inserted without it would not represent a
        // searchable slip.
        const QString key = QUBRAmakeSearchStr(s.cust1 + s.cust2 + s.kenmei + s.memo);
        // The values must stay in the order of the column names. An empty date is stored as null
        // rather than as an empty string, which the popup test relies on for its undated slip.
        EXPECT_DONE(head.insertDataP(
            QStringLiteral("Dcat,date1,cust1Name,cust2Name,kenmei,memo,price1,X_profit,FLGuniqueIP,X_Dno,"
                           "price3,X_SearchStr"),
            {QString::number(s.dcat), s.date.isEmpty() ? QVariant() : QVariant(s.date), s.cust1, s.cust2,
             s.kenmei, s.memo, s.price1, s.profit, s.unique, s.dno, s.price3, key}));
        // The id belongs to the latest insert, so no other insert may come between.
        return int(QUBRAlastInsertId());
    }
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
    MSThead head;
};

// Names are compared after normalising width, case and spaces: full-width ＡＢＣ商事 and "abc 商事" count
// as one customer, shown once in narrow letters. A differing second name goes in 【】, and one
// holding just a full-width space counts as blank.
TEST_P(OrderPickers, TextsOfTheOrderList) {
    const QString abc = QStringLiteral("ＡＢＣ商事");
    EXPECT_EQ(OrderLookupQuery::customerText(abc, QStringLiteral("abc 商事")), QStringLiteral("ABC商事"));
    EXPECT_EQ(OrderLookupQuery::customerText(abc, QStringLiteral("XYZ")), QStringLiteral("ABC商事【XYZ】"));
    EXPECT_EQ(OrderLookupQuery::customerText(abc, QStringLiteral("　")), QStringLiteral("ABC商事"));
    // The space between kenmei and memo stays when the memo is empty, hence the trailing blank
    // here and in later expectations.
    EXPECT_EQ(EFjyuchu::shownText(QStringLiteral("A"), QStringLiteral("件"), QString()),
              QStringLiteral("(A)件 "));
}

// Only orders received are listed, newest first; a single match comes back at once.
TEST_P(OrderPickers, OrderListShowsOnlyOrdersReceived) {
    const int older = addSlip({2, QStringLiteral("2026-01-10 00:00:00"), QStringLiteral("東商"), QString(),
                               QStringLiteral("棚"), QStringLiteral("急ぎ"), 1000, 200});
    const int newer = addSlip({2, QStringLiteral("2026-02-10 00:00:00"), QStringLiteral("西商"),
                               QStringLiteral("南店"), QStringLiteral("机"), QString(), -5000, 0});
    // These two slips of other kinds are newer and share customer and kenmei with the first order.
    // If the kind were not filtered, they would head the list and 東商 would no longer be a single
    // match.
    addSlip(
        {4, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("東商"), QString(), QStringLiteral("棚")});
    addSlip(
        {1, QStringLiteral("2026-03-11 00:00:00"), QStringLiteral("東商"), QString(), QStringLiteral("棚")});
    QWidget host;
    auto* list = new LBjyuchuSearch(&host);
    // Half-width kana does not find the kanji name, so reading and spelling are not
    // interchangeable in a search.
    EXPECT_EQ(list->loadData(QStringLiteral("ﾄｳｼｮｳ")), 0) << "no such order";
    EXPECT_EQ(list->loadData(QStringLiteral("東商")), older);
    EXPECT_EQ(list->loadData(QStringLiteral("机")), newer);
    // A search of just half- and full-width spaces lists every order; with two rows there is no
    // single match, so the result is 0. The column checks below need these rows, hence the assert.
    ASSERT_EQ(list->loadData(QStringLiteral(" 　")), 0);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(newer), QString::number(older)}));
    EXPECT_EQ(column(*list, 1), (QStringList{QStringLiteral("西商【南店】"), QStringLiteral("東商")}));
    EXPECT_EQ(column(*list, 2), (QStringList{QStringLiteral("机 "), QStringLiteral("棚 急ぎ")}));
    EXPECT_EQ(column(*list, 3), (QStringList{QStringLiteral("-5,000.00"), QStringLiteral("1,000.00")}));
    // Filling the list selects no row.
    EXPECT_EQ(list->ListIndex(), -1);
}

// The field ends with the right order: at once, through the dialog, or not at all.
TEST_P(OrderPickers, OrderFieldTakesAnOrder) {
    const int a = addSlip({2, QStringLiteral("2026-01-10 00:00:00"), QStringLiteral("東商"), QString(),
                           QStringLiteral("棚"), QStringLiteral("急ぎ")});
    const int b = addSlip({2, QStringLiteral("2026-02-10 00:00:00"), QStringLiteral("東商"), QString(),
                           QStringLiteral("机"), QString()});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* f = new EFjyuchu;
    layout->addWidget(f);
    QList<int> keys;
    // The handler records the key code, 13 for Return, and its false result lets the field go on
    // with its own look-up.
    f->setKeyDownHandler([&keys](const QString& k) {
        keys << int(k[0].unicode());
        return false;
    });
    window.show();
    window.activateWindow();
    // Focus and key handling depend on the window being active, so the test stops here if it never
    // becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    f->setFocus();
    QSignalSpy changed(f, &EFjyuchu::changeJyuchuU_CODE);

    DialogScript dialogs;
    // One order matches 机, so it is taken without a dialog.
    typeText(f, QStringLiteral("机"));
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(f->jyuchuU_CODE, b);
    EXPECT_EQ(f->text(), QStringLiteral("(東商)机 "));
    EXPECT_EQ(keys.last(), 13);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Key 0 empties the field and gives it the tinted background; a held order turns it white, as
    // checked further down.
    f->setJyuchuData(0);
    EXPECT_EQ(f->jyuchuU_CODE, 0);
    EXPECT_TRUE(f->text().isEmpty());
    EXPECT_EQ(f->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xEE));

    dialogs.path(QStringLiteral("商品検索"),
                 QStringLiteral("東商"));  // the first row with that text: the newer
    typeText(f, QStringLiteral("東商"));
    // Typing may emit the signal too, so the spy is emptied first and the count of 1 covers the
    // Enter key alone.
    changed.clear();
    QTest::keyClick(f, Qt::Key_Enter);
    EXPECT_EQ(f->jyuchuU_CODE, b);
    EXPECT_EQ(changed.count(), 1);
    // Searching is off while the field holds an order and on again once it is cleared.
    EXPECT_FALSE(f->searchEnabled());

    f->setJyuchuData(a);
    EXPECT_EQ(f->text(), QStringLiteral("(東商)棚 急ぎ"));
    EXPECT_EQ(f->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    f->setJyuchuData(9999);  // gone: cleared
    EXPECT_EQ(f->jyuchuU_CODE, 0);
    EXPECT_TRUE(f->searchEnabled());

    typeText(f, QStringLiteral("ない"));
    // The callback has to be in place before the key click below opens the dialog.
    whenDialogWaits([](WsearchDialog& d) {
        EXPECT_EQ(d.LBlist()->ListCount(), 0);
        QTest::keyClick(d.LBlist(), Qt::Key_Return);  // nothing to choose: no choice
    });
    RealDialogs real({QUBRAdialogKind::Choice});  // the real look-up this time
    QTest::keyClick(f, Qt::Key_Return);
    // Leaving the dialog without a choice keeps the typed text and the focus, so the user can
    // correct the search.
    EXPECT_EQ(f->jyuchuU_CODE, 0);
    EXPECT_EQ(f->text(), QStringLiteral("ない"));
    EXPECT_EQ(window.focusWidget(), f);
}

TEST_P(OrderPickers, SettledSlipPopupListsFlaggedSlipsOfTheKind) {
    // The amount shown comes from price3, as price1 is 0 on these slips. This slip and the next
    // share a date, and the later one is listed first.
    const int s1 = addSlip({4,
                            QStringLiteral("2009-03-31 00:00:00"),
                            QStringLiteral("A商事"),
                            QString(),
                            {},
                            {},
                            0,
                            0,
                            true,
                            QStringLiteral("09-00042"),
                            105000});
    const int s2 = addSlip({4,
                            QStringLiteral("2009-03-31 00:00:00"),
                            QStringLiteral("B"),
                            QStringLiteral("支"),
                            {},
                            {},
                            0,
                            0,
                            true,
                            QStringLiteral("09-00043"),
                            -1500});
    // Without a date the slip is shown as 1900-01-01 and sorts last.
    const int s3 =
        addSlip({4, QString(), QStringLiteral("C"), QString(), {}, {}, 0, 0, true, QStringLiteral("x"), 0});
    // Not flagged, so it is left out although its date is the newest of its kind.
    addSlip({4, QStringLiteral("2009-04-01 00:00:00"), QStringLiteral("D"), QString(), {}, {}, 0, 0, false});
    const int p1 = addSlip({6,
                            QStringLiteral("2009-04-01 00:00:00"),
                            QStringLiteral("E"),
                            QString(),
                            {},
                            {},
                            0,
                            0,
                            true,
                            QStringLiteral("p"),
                            1});
    PMuniqueDENPYO p;
    p.loadData(true);
    // The three flagged slips of Dcat 4 plus the (なし) entry, whose value is 0.
    ASSERT_EQ(p.count(), 4);
    EXPECT_EQ(p.itemText(0), QStringLiteral("(なし)"));
    EXPECT_EQ(p.itemText(1), QStringLiteral("2009-03-31【09-00043】B【支】 ￥-1,500"));
    EXPECT_EQ(p.itemText(2), QStringLiteral("2009-03-31【09-00042】A商事【】 ￥105,000"));
    EXPECT_EQ(p.itemText(3), QStringLiteral("1900-01-01【x】C【】 ￥0"));
    EXPECT_EQ(p.getValue(), 0);
    p.setValue(s1);
    EXPECT_EQ(p.getValue(), s1);
    // A key of the other kind is not in the list, so the selection falls back to (なし).
    p.setValue(p1);
    EXPECT_EQ(p.currentIndex(), 0);
    (void)s2;
    (void)s3;
    // Loading with false replaces the entries by those of Dcat 6: (なし) and the one flagged slip,
    // which can now be selected.
    p.loadData(false);
    EXPECT_EQ(p.count(), 2);
    p.setValue(p1);
    EXPECT_EQ(p.getValue(), p1);

    PMuniqueU u;
    // This popup fills when opened, and starts on its first entry.
    u.Event_Open();
    EXPECT_EQ(u.count(), 4);
    EXPECT_EQ(u.currentIndex(), 0);
}

// TEST_P bodies do not run until their suite is instantiated, which happens here for both engines.
TALVEX_BOTH_ENGINES(OrderPickers);

}  // namespace
