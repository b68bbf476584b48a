/*
 * Checks the popups that choose a unit, category, money kind, branch or staff member, by filling
 * their master tables, opening them and comparing rows and values. A popup's value is the key of
 * the chosen row, and 0 where a placeholder or nothing is chosen. The popups differ in what they
 * do with a key they do not list: some go to their first row, while the branch popup with the
 * total row keeps its choice. Popups standing alone are filled by calling Event_Open, so the
 * tables must be ready before that call.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdb.h"
#include "controls/PMcatMoney.h"
#include "controls/PMcatProd.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshiten.h"
#include "controls/PMshitenWithAll.h"
#include "controls/PMstaff.h"
#include "controls/PMunit.h"
#include "testsupport/CompanyTest.h"

namespace {

// The texts in display order, placeholder included, so one comparison covers content, order and
// count.
QStringList rows(const QComboBox& p) {
    QStringList out;
    for (int i = 0; i < p.count(); ++i) out << p.itemText(i);
    return out;
}

class Popups : public CompanyTest {
protected:
    // The key is asked for straight after the insert, because another insert in between would
    // change the answer. The tests call checkTable on the master first, so that the table exists.
    int addShiten(int no, const QString& name) {
        EXPECT_DONE(shiten.insertDataP(QStringLiteral("no,name,FLGclose"), {no, name, false}));
        return int(QUBRAlastInsertId());
    }
    // The branch code is stored as given, which lets a test add a person whose branch does not
    // exist.
    int addStaff(int shitenCode, int no, const QString& name, bool retired) {
        EXPECT_DONE(staff.insertDataP(QStringLiteral("shitenU_CODE,NoInShiten,name,FLGretire"),
                                      {shitenCode, no, name, retired}));
        return int(QUBRAlastInsertId());
    }
    MSTshiten shiten;
    MSTstaff staff;
};

TEST_P(Popups, UnitCategoryAndMoneyKindListTheirMastersInOrder) {
    MSTunit units;
    // With true the table also gets the rows of a new company; with false, as in the tests below,
    // it stays empty.
    requireDone(units.checkTable(true));
    MSTcatProd cats;
    requireDone(cats.checkTable(true));
    MSTcatMoney kinds;
    requireDone(kinds.checkTable(true));
    // Added last, but its number 50 lies between 通常商品 (1) and その他 (99), so it must be shown
    // between them.
    EXPECT_DONE(cats.insertDataP(QStringLiteral("no,name"), {50, QStringLiteral("五十番")}));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    PMunit* unit;
    PMcatProd* cat;
    PMcatProd2* cat2;
    PMcatMoney* money;
    // Adding the popups to the window's layout makes them children of the window, which deletes
    // them at the end of the test.
    layout->addWidget(unit = new PMunit);
    layout->addWidget(cat = new PMcatProd);
    layout->addWidget(cat2 = new PMcatProd2);
    layout->addWidget(money = new PMcatMoney);
    // Event_Open is not called here; the popups must be filled once the window is shown.
    window.show();

    // The placeholder （なし） and 19 units.
    ASSERT_EQ(unit->count(), 20);
    EXPECT_EQ(unit->itemText(0), QStringLiteral("（なし）"));
    EXPECT_EQ(unit->itemText(1), QStringLiteral("台"));
    EXPECT_EQ(unit->itemText(19), QStringLiteral("分"));
    EXPECT_EQ(unit->getValue(), 0);
    unit->setValue(5);
    EXPECT_EQ(unit->currentText(), QStringLiteral("枚"));
    EXPECT_EQ(unit->getValue(), 5);
    // A key without a row falls back to the first row, the placeholder.
    unit->setValue(999);
    EXPECT_EQ(unit->currentIndex(), 0);

    EXPECT_EQ(rows(*cat),
              (QStringList{QStringLiteral("通常商品"), QStringLiteral("五十番"), QStringLiteral("その他")}));
    EXPECT_EQ(cat->getValue(), 1);
    EXPECT_EQ(rows(*cat2).first(), QStringLiteral("（なし）"));
    EXPECT_EQ(cat2->getValue(), 0);
    // setValue takes the key, not the row: key 2 is その他, which stands in row 3 behind the
    // placeholder, 通常商品 and 五十番.
    cat2->setValue(2);
    EXPECT_EQ(cat2->currentText(), QStringLiteral("その他"));

    ASSERT_EQ(money->count(), 10);
    EXPECT_EQ(money->itemText(0), QStringLiteral("現金"));
    EXPECT_EQ(money->itemText(9), QStringLiteral("送料"));
    // This popup has no placeholder, so 0 ends on its first row, 現金, whose key is 1.
    money->setValue(0);
    EXPECT_EQ(money->getValue(), 1);
}

TEST_P(Popups, EmptyMastersGiveTheirPlaceholders) {
    requireDone(shiten.checkTable(false));
    MSTunit units;
    requireDone(units.checkTable(false));
    MSTcatMoney kinds;
    requireDone(kinds.checkTable(false));
    PMshiten branches;
    branches.Event_Open();
    EXPECT_EQ(rows(branches), QStringList{QStringLiteral("（支店データなし）")});
    EXPECT_EQ(branches.getValue(), 0);
    PMshitenWithAll all;
    all.Event_Open();
    // Without branches there is nothing to add up, so the 合算 row is left out too.
    EXPECT_EQ(all.count(), 0);
    PMunit unit;
    unit.Event_Open();
    EXPECT_EQ(rows(unit), QStringList{QStringLiteral("（なし）")});
    PMcatMoney money;
    money.Event_Open();
    EXPECT_EQ(money.count(), 0);
    EXPECT_EQ(money.getValue(), 0);
}

TEST_P(Popups, BranchPopupsAndChangeReports) {
    requireDone(shiten.checkTable(false));
    // Number 2 is stored before number 1, so the order expected below comes from the number and
    // not from the key.
    const int b2 = addShiten(2, QStringLiteral("大阪"));
    const int b1 = addShiten(1, QStringLiteral("東京"));
    PMshiten branches;
    branches.Event_Open();
    EXPECT_EQ(rows(branches), (QStringList{QStringLiteral("東京"), QStringLiteral("大阪")}));
    EXPECT_EQ(branches.getValue(), b1);
    branches.setValue(b2);
    EXPECT_EQ(branches.getValue(), b2);
    branches.setValue(0);
    EXPECT_EQ(branches.getValue(), b1);

    PMshitenWithAll all;
    // Connected before the popup opens, so the 0 expected below covers the filling as well.
    QSignalSpy changed(&all, &PMshitenWithAll::changeData);
    all.Event_Open();
    EXPECT_EQ(rows(all),
              (QStringList{QStringLiteral("合算"), QStringLiteral("東京"), QStringLiteral("大阪")}));
    EXPECT_EQ(all.getValue(), 0);
    EXPECT_EQ(changed.count(), 0);
    all.setValue(b2);
    EXPECT_EQ(changed.count(), 1);
    // An unknown key changes nothing and sends no signal. The total of 2 below comes from choosing
    // b2 and then 0.
    all.setValue(999);
    EXPECT_EQ(all.getValue(), b2);
    all.setValue(0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_P(Popups, StaffOfTheWorkingBranchComeFirst) {
    requireDone(shiten.checkTable(false));
    requireDone(staff.checkTable(false));
    // The working branch has the highest number, so its staff can stand first only because it is
    // the working branch.
    const int work = addShiten(5, QStringLiteral("本店"));
    const int other1 = addShiten(1, QStringLiteral("一"));
    const int other2 = addShiten(2, QStringLiteral("二"));
    const int a = addStaff(work, 1, QStringLiteral("A"), true);
    const int b = addStaff(work, 2, QStringLiteral("B"), false);
    addStaff(work, 3, QStringLiteral("C"), false);
    addStaff(other2, 1, QStringLiteral("E"), false);
    addStaff(other1, 1, QStringLiteral("D"), false);
    // Branch 99 does not exist: X is missing from the rows, and choosing X gives 0.
    const int orphan = addStaff(99, 1, QStringLiteral("X"), false);
    PMstaff p;
    // Set before opening, because the order of the rows is built from it then.
    p.setWorkingShiten(work);
    p.Event_Open();
    // Staff of the working branch come by number, B and C, with the retired A behind them in spite
    // of number 1. The others follow by branch number: D of branch 1 before E of branch 2,
    // although E was stored first.
    EXPECT_EQ(rows(p), (QStringList{QStringLiteral("(なし)"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("【退職】 A"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(p.getValue(), 0);
    p.setValue(a);
    EXPECT_EQ(p.getValue(), a);
    p.setValue(orphan);
    EXPECT_EQ(p.getValue(), 0);
    p.setValue(b);
    EXPECT_EQ(p.currentText(), QStringLiteral("B"));
}

TALVEX_BOTH_ENGINES(Popups);

}  // namespace
