// The SRY edition's price definition window: conditions and processes entered, changed
// and deleted through its fields, lists and keys, with the main menu's button opening it;
// unit prices typed into its grid by diameter, and every price corrected in its list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "controls/EFprod.h"
#include "data/MSTcatProd.h"
#include "data/MSTprod.h"
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "editions/EditionHooks.h"
#include "editions/EditionMenu.h"
#include "editions/LBsryConditionList.h"
#include "editions/LBsryPrice.h"
#include "editions/LBsryPriceAll.h"
#include "editions/LBsryProcessName.h"
#include "editions/PMsryCondition.h"
#include "editions/SryPriceAllQuery.h"
#include "editions/SryPriceMasterStore.h"
#include "editions/WsryPrice.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRAseam.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/TestAppContext.h"
#include "testsupport/UserTyping.h"

namespace {

EditionSet sryOnly() {
    EditionSet on;
    on.sry = true;
    return on;
}

class SryPriceWindow : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TestAppContext>();
        app_->MSTprod->checkTable();
        app_->MSTsryCondition->checkTable();
        app_->MSTsryProcessName->checkTable();
        app_->MSTsryPrice->checkTable();
        requireDone(app_->MSTcatProd->checkTable(false));
        DMSTprod p;
        p.Name = QStringLiteral("丸鋸");
        blade = insertedKey(app_->MSTprod->insertRecord(p));
        for (const EditionMenu::Button& b : editionMenu().buttons)
            if (b.which == EditionButton::SryPriceMaster) b.action();
        w = qobject_cast<WsryPrice*>(app_->WINsryPrice.data());
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->EFprod1()->setProdData(blade, p.Name);
        emit w->EFprod1()->changeProdU_CODE();
    }
    void TearDown() override {
        AppContext::eventModifiers = modifiers_;
        if (app_ && app_->WINsryPrice) app_->WINsryPrice->close();
        deleteTheClosedWindows();
        app_.reset();
        CompanyTest::TearDown();
    }
    void typeIn(QWidget* field, const QString& text) {
        field->setFocus();
        auto* edit = static_cast<QLineEdit*>(field);
        edit->clear();
        // Keys for plain characters; what an input method would commit, for the rest.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(field, ch.toLatin1());
            else
                edit->insert(ch);
        }
    }
    void condition(const QString& group, const QString& no, const QString& name) {
        typeIn(w->EFconditionNo(), group);
        typeIn(w->EFnoInCondition(), no);
        typeIn(w->EFconditionName(), name);
        QTest::keyClick(w->EFconditionName(), Qt::Key_Return);
    }
    QStringList row(QUBRAlistBox* list, int r) {
        QStringList cells;
        for (int c = 1; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
        return cells;
    }
    void pressDelete(QUBRAlistBox* list, int r, bool shift) {
        AppContext::eventModifiers = [shift] { return shift ? Qt::ShiftModifier : Qt::NoModifier; };
        list->setListIndex(r);
        QTest::keyClick(list, Qt::Key_Backspace);
    }

    // The product chosen again in the product field: every page reloads.
    void chooseBladeAgain() { w->EFprod1()->setProdData(blade, QStringLiteral("丸鋸")); }
    // A condition of each group for the product and processes tied to these three.
    QVector<qint32> processes(qint32 prodU_CODE, const QStringList& names) {
        qint32 c[3];
        for (int g = 0; g < 3; ++g)
            c[g] = insertedKey(SryPriceMasterStore::saveCondition(prodU_CODE, 0, QString::number(g + 1),
                                                                  QStringLiteral("1"),
                                                                  QStringLiteral("条件%1").arg(g + 1)));
        QVector<qint32> keys;
        for (int i = 0; i < names.size(); ++i)
            keys << insertedKey(SryPriceMasterStore::saveProcess(prodU_CODE, 0, QString::number(i + 1),
                                                                 names[i], c[0], c[1], c[2]));
        return keys;
    }
    qint32 price(qint32 prodU_CODE, qint32 process, double hakei, double amount) {
        DMSTsryPrice p;
        p.prodU_CODE = prodU_CODE;
        p.processNameU_CODE = process;
        p.hakei = hakei;
        p.price = amount;
        return insertedKey(app_->MSTsryPrice->insertRecord(p));
    }
    // Every stored price row: process, diameter and price, by key.
    QVector<std::tuple<qint32, double, double>> stored() {
        app_->MSTsryPrice->searchDataP(QString(), QStringLiteral("order by U_CODE"), {});
        QVector<std::tuple<qint32, double, double>> out;
        for (int i = 0; i < app_->MSTsryPrice->recordCount; ++i) {
            const DMSTsryPrice& p = app_->MSTsryPrice->dat[i];
            out.append({p.processNameU_CODE, p.hakei, p.price});
        }
        return out;
    }
    // Types into a cell as the user does: a click on it, then the keys over its selected text.
    static void typeCell(QUBRAlistBox* list, int r, int c, const QString& text) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(r, c)).center());
        QLineEdit* editor = list->ActiveCell();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), editor->text());
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
    }
    static QPoint at(QUBRAlistBox* list) {
        const QModelIndex i = list->currentIndex();
        return {i.row(), i.column()};
    }

    const EditionScope sry{sryOnly()};
    const std::function<Qt::KeyboardModifiers()> modifiers_ = AppContext::eventModifiers;
    std::unique_ptr<TestAppContext> app_;
    WsryPrice* w = nullptr;
    int blade = 0;
};

TEST_P(SryPriceWindow, ConditionsAreAddedChangedAndRefusedWhileInUse) {
    const QString name = QStringLiteral("O'Brien 'x \\ 𠮷");
    EXPECT_FALSE(w->PBregistCondition()->isEnabled());
    // Incomplete: the beep and the first missing field, nothing stored.
    typeIn(w->EFconditionNo(), QStringLiteral("1"));
    w->PBregistCondition()->click();
    EXPECT_TRUE(w->EFnoInCondition()->hasFocus());
    condition(QStringLiteral("1"), QStringLiteral("7"), name);
    condition(QStringLiteral("2"), QStringLiteral("-3"), QStringLiteral("乙"));
    condition(QStringLiteral("999999999"), QStringLiteral("999999999"), QStringLiteral("丙"));
    ASSERT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_EQ(row(w->LBlist1(), 0), (QStringList{"1", "7", name}));
    EXPECT_EQ(row(w->LBlist1(), 1), (QStringList{"2", "-3", QStringLiteral("乙")}));
    EXPECT_EQ(row(w->LBlist1(), 2), (QStringList{"999999999", "999999999", QStringLiteral("丙")}));
    // Every number shows whole, and a double click loads it as stored.
    for (const int c : {1, 2})
        EXPECT_EQ(QUBRAlistDelegate::cutText(w->LBlist1()->cellOption(2, c)), QString()) << c;
    w->LBlist1()->setListIndex(2);
    w->LBlist1_DoubleClick();
    EXPECT_EQ(w->EFconditionNo()->text(), QStringLiteral("999999999"));
    EXPECT_EQ(w->EFnoInCondition()->text(), QStringLiteral("999999999"));
    EXPECT_EQ(w->PMsryConditionOf(1)->currentText(), name);

    // A double click loads a row for change; the save changes it and adds nothing.
    w->LBlist1()->setListIndex(1);
    w->LBlist1_DoubleClick();
    EXPECT_EQ(w->EFnoInCondition()->text(), QStringLiteral("-3"));
    typeIn(w->EFconditionName(), QStringLiteral("乙改"));
    QTest::keyClick(w->EFconditionName(), Qt::Key_Return);
    ASSERT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_EQ(w->LBlist1()->Cell(1, 3), QStringLiteral("乙改"));
    EXPECT_EQ(w->selectedU_CODEcondition, 0);

    // A process on the first condition of each group holds them.
    w->TPmain()->setCurrentIndex(1);
    typeIn(w->EFprocessNo(), QStringLiteral("1"));
    typeIn(w->EFprocessName(), name);
    QTest::keyClick(w->EFprocessName(), Qt::Key_Return);
    ASSERT_EQ(w->LBlist2()->ListCount(), 1);
    EXPECT_EQ(row(w->LBlist2(), 0), (QStringList{"1", name}));
    w->TPmain()->setCurrentIndex(0);
    condition(QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("予備"));
    ASSERT_EQ(w->LBlist1()->ListCount(), 4);
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        DialogScript dialogs;
        if (!shift) dialogs.button(QStringLiteral("指定された行を削除しますか？"), 2);
        dialogs.button(QStringLiteral("すでに工事名称が入力されているので削除できません"), 1);
        pressDelete(w->LBlist1(), 0, shift);
        EXPECT_EQ(w->LBlist1()->ListCount(), 4);
    }
    // Shift skips the question for a condition no process uses.
    w->LBlist1()->setListIndex(1);
    const qint32 unused = w->LBlist1()->selectedU_CODE();
    pressDelete(w->LBlist1(), 1, true);
    EXPECT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_FALSE(app_->MSTsryCondition->recordOf(unused));
}

// A condition or process whose write fails is told, and what was typed stays for it to be
// registered again, a change still the change of its row.
TEST_P(SryPriceWindow, AFailedRegistrationKeepsWhatWasTyped) {
    condition(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("甲"));
    ASSERT_EQ(w->LBlist1()->ListCount(), 1);
    w->LBlist1()->setListIndex(0);
    w->LBlist1_DoubleClick();
    const qint32 changed = w->selectedU_CODEcondition;
    ASSERT_GT(changed, 0);
    w->TPmain()->setCurrentIndex(1);
    typeIn(w->EFprocessNo(), QStringLiteral("3"));
    typeIn(w->EFprocessName(), QStringLiteral("研磨"));
    w->TPmain()->setCurrentIndex(0);
    for (const char* table : {"TBLsryCondition", "TBLsryProcessName"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table %1 rename to gone").arg(name)));
        {
            DialogScript dialogs;
            int told = 0;
            dialogs.acknowledgeNotices().whenShown([&](const QUBRAdialogRequest&) { ++told; });
            if (name == QStringLiteral("TBLsryCondition")) {
                typeIn(w->EFconditionName(), QStringLiteral("甲改"));
                QTest::keyClick(w->EFconditionName(), Qt::Key_Return);
            } else {
                w->TPmain()->setCurrentIndex(1);
                QTest::keyClick(w->EFprocessName(), Qt::Key_Return);
            }
            EXPECT_EQ(told, 1) << "the failure was told once";
        }
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table gone rename to %1").arg(name)));
    }
    EXPECT_EQ(
        (QStringList{w->EFconditionNo()->text(), w->EFnoInCondition()->text(), w->EFconditionName()->text()}),
        (QStringList{"1", "7", QStringLiteral("甲改")}));
    EXPECT_EQ(w->selectedU_CODEcondition, changed) << "still the change of its row";
    EXPECT_EQ((QStringList{w->EFprocessNo()->text(), w->EFprocessName()->text()}),
              (QStringList{"3", QStringLiteral("研磨")}));
    EXPECT_TRUE(w->EFprocessName()->hasFocus());
}

TEST_P(SryPriceWindow, ProcessesWithPricesAreNotDeletedAndAProductChangeStartsOver) {
    w->TPmain()->setCurrentIndex(1);
    typeIn(w->EFprocessNo(), QStringLiteral("007"));
    typeIn(w->EFprocessName(), QStringLiteral("研磨"));
    w->PBregistProcess()->click();
    ASSERT_EQ(w->LBlist2()->ListCount(), 1);
    EXPECT_EQ(w->LBlist2()->Cell(0, 1), QStringLiteral("7"));
    DMSTsryPrice price;
    price.processNameU_CODE = w->LBlist2()->Cell(0, 0).toInt();
    requireDone(app_->MSTsryPrice->insertRecord(price));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("すでに単価などが入力されているので削除できません"), 1);
        pressDelete(w->LBlist2(), 0, true);
    }
    EXPECT_EQ(w->LBlist2()->ListCount(), 1);

    // Loaded for change, then another product: the entry starts over as a new one.
    w->LBlist2()->setListIndex(0);
    w->LBlist2_DoubleClick();
    EXPECT_GT(w->selectedU_CODEprocess, 0);
    DMSTprod other;
    other.Name = QStringLiteral("ボルト");
    const int bolt = insertedKey(app_->MSTprod->insertRecord(other));
    w->EFprod1()->setProdData(bolt, other.Name);
    emit w->EFprod1()->changeProdU_CODE();
    EXPECT_EQ(w->selectedU_CODEprocess, 0);
    EXPECT_EQ(w->EFprocessName()->text(), QString());
    EXPECT_EQ(w->LBlist2()->ListCount(), 0);
}

// A product code put over the chosen product, however it comes, drops the product and
// leaves the keyboard in the field: its Return searches that code and then moves on to
// the conditions.
TEST_P(SryPriceWindow, ACodePutOverTheProductKeepsTheKeyboardUntilItsReturn) {
    DMSTprod other;
    other.Name = QStringLiteral("ボルト");
    const int bolt = insertedKey(app_->MSTprod->insertRecord(other));
    QString searched;
    const EFprod::SearchHook before = EFprod::searchHook();
    const auto putBack = qScopeGuard([&before] { EFprod::setSearchHook(before); });
    EFprod::setSearchHook([&searched, bolt](const QString& text, int) {
        searched = text;
        return bolt;
    });
    const QString code = QStringLiteral("000000000008");
    EFprod* field = w->EFprod1();
    const struct {
        const char* how;
        std::function<void()> put;
    } ways[] = {
        {"Ctrl+V",
         [&] {
             QApplication::clipboard()->setText(code);
             QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         }},
        {"the menu's paste", [&] { replaceWhole(field, code, ReplaceBy::MenuPaste); }},
        {"keys over it", [&] { replaceWhole(field, code, ReplaceBy::Keys); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        chooseBladeAgain();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        searched.clear();
        way.put();
        EXPECT_EQ(field->prodU_CODE, 0);
        EXPECT_EQ(field->text(), code);
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(searched, code);
        EXPECT_EQ(field->prodU_CODE, bolt);
        EXPECT_EQ(QApplication::focusWidget(), w->EFconditionNo());
    }
}

// The unit-price page: one column per process of its three conditions, one row per stored
// diameter; every edit stored at once, 行追加 making a row's prices together.
TEST_P(SryPriceWindow, UnitPriceGridStoresEveryEditAndAddsRows) {
    const QVector<qint32> p = processes(blade, {QStringLiteral("研磨"), QStringLiteral("切断")});
    const qint32 a10 = price(blade, p[0], 10, 1200), b10 = price(blade, p[1], 10, 900);
    const qint32 a12 = price(blade, p[0], 12.345, 1234.5);
    LBsryPrice* grid = w->LBlist3();
    QSignalSpy loads(grid->listModel(), &QAbstractItemModel::modelReset);
    chooseBladeAgain();
    // A product change fills all six popups first and loads the grid once.
    EXPECT_EQ(loads.count(), 1);
    w->TPmain()->setCurrentIndex(2);
    EXPECT_FALSE(w->EFprod1()->isEnabled());
    EXPECT_TRUE(w->EFprod1()->isVisible());
    ASSERT_EQ(grid->ColumnCount(), 4);
    EXPECT_EQ((QStringList{grid->Heading(1), grid->Heading(2), grid->Heading(3)}),
              (QStringList{"刃径", "研磨", "切断"}));
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(w->PBaddRowPrice()->isEnabled());
    ASSERT_EQ(grid->ListCount(), 2);
    EXPECT_EQ(row(grid, 0), (QStringList{"10.00", "1,200", "900"}));
    EXPECT_EQ(row(grid, 1), (QStringList{"12.35", "1,235", ""}));
    EXPECT_EQ(grid->CellTag(0, 3).toString(), QString::number(b10));
    EXPECT_EQ(grid->CellTag(1, 3).toString(), QString());

    // A price typed where the process has none at the diameter makes its row there, at
    // the diameter as stored, not as shown.
    typeCell(grid, 1, 3, QStringLiteral("800"));
    ASSERT_EQ(stored().size(), 4);
    EXPECT_EQ(stored()[3], std::make_tuple(p[1], 12.345, 800.0));
    EXPECT_EQ(grid->CellTag(1, 3).toString().toInt(), codesOf(QStringLiteral("TBLsryPrice")).last());
    // A diameter typed moves every price of its row, and no other.
    typeCell(grid, 0, 1, QStringLiteral("12.5"));
    EXPECT_EQ(app_->MSTsryPrice->recordOf(a10)->hakei, 12.5);
    EXPECT_EQ(app_->MSTsryPrice->recordOf(b10)->hakei, 12.5);
    EXPECT_EQ(app_->MSTsryPrice->recordOf(a12)->hakei, 12.345);
    // Return walks to the next column, from the last one to the next row's diameter.
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(at(grid), QPoint(0, 2));
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Return);
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(at(grid), QPoint(1, 1));
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Left);
    EXPECT_EQ(at(grid), QPoint(1, 1));
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Up);
    EXPECT_EQ(at(grid), QPoint(0, 1));
    QTest::keyClick(grid->ActiveCell(), Qt::Key_Escape);

    // Loaded again, the moved row stands at its diameter.
    chooseBladeAgain();
    ASSERT_EQ(grid->ListCount(), 2);
    EXPECT_EQ(row(grid, 0), (QStringList{"12.35", "1,235", "800"}));
    EXPECT_EQ(row(grid, 1), (QStringList{"12.50", "1,200", "900"}));

    // 行追加: a row whose prices are stored at once, the diameter ready to be typed over.
    const int before = int(stored().size());
    w->PBaddRowPrice()->click();
    ASSERT_EQ(grid->ListCount(), 3);
    ASSERT_NE(grid->ActiveCell(), nullptr);
    EXPECT_EQ(at(grid), QPoint(2, 1));
    const QList<qint32> keys = codesOf(QStringLiteral("TBLsryPrice")).mid(before);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(grid->CellTag(2, 2).toString().toInt(), keys[0]);
    EXPECT_EQ(grid->CellTag(2, 3).toString().toInt(), keys[1]);
    typeText(grid->ActiveCell(), QStringLiteral("15"));
    for (int k = 0; k < 2; ++k) EXPECT_EQ(stored()[before + k], std::make_tuple(p[k], 15.0, 0.0));
    typeCell(grid, 2, 3, QStringLiteral("1,500"));
    EXPECT_EQ(app_->MSTsryPrice->recordOf(keys[1])->price, 1500.0);

    // A write the database refuses: the cell shows the stored price again, the user is told.
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLsryPrice"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        typeCell(grid, 0, 2, QStringLiteral("9"));
        EXPECT_EQ(grid->Cell(0, 2), QStringLiteral("1,235"));
        EXPECT_FALSE(dialogs.shown().isEmpty());
        QTest::keyClick(grid->ActiveCell(), Qt::Key_Escape);
    }
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("drop trigger refuse"), {}));
    EXPECT_EQ(app_->MSTsryPrice->recordOf(a12)->price, 1234.5);
    // 行追加 with its second price refused: no row, neither price stored, the user told.
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLsryPrice"),
                 QStringLiteral("NEW.processNameU_CODE=%1").arg(p[1]));
    {
        const auto before = stored();
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        w->PBaddRowPrice()->click();
        EXPECT_EQ(grid->ListCount(), 3);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(dialogs.shown().isEmpty());
    }
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("drop trigger refuse"), {}));

    // Conditions without a process: the two fixed columns, nothing to add to or edit.
    requireDone(SryPriceMasterStore::saveCondition(blade, 0, QStringLiteral("1"), QStringLiteral("2"),
                                                   QStringLiteral("予備")));
    chooseBladeAgain();
    loads.clear();
    w->PMsryConditionForPrice(1)->setCurrentIndex(1);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->ListCount(), 0);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(w->PBaddRowPrice()->isEnabled());
}

// The all-prices page: every price row, also of a product, process or condition gone, in
// category and model order; a diameter or price typed is stored in its own row at once.
TEST_P(SryPriceWindow, AllPricesListKeepsOrphansAndWalksDownAColumn) {
    DMSTcatProd first, second;
    first.No = 1;
    second.No = 2;
    const qint32 cat1 = insertedKey(app_->MSTcatProd->insertRecord(first));
    const qint32 cat2 = insertedKey(app_->MSTcatProd->insertRecord(second));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set PcatU_CODE=? where U_CODE=?"),
                                        {cat2, blade}));
    DMSTprod b;
    b.Name = QStringLiteral("ボルト");
    b.PcatU_CODE = cat1;
    const qint32 bolt = insertedKey(app_->MSTprod->insertRecord(b));
    const QVector<qint32> p = processes(blade, {QStringLiteral("研磨"), QStringLiteral("切断")});
    const qint32 drill = insertedKey(
        SryPriceMasterStore::saveProcess(bolt, 0, QStringLiteral("1"), QStringLiteral("穴あけ"), 0, 0, 0));
    price(blade, p[0], 12.5, -1234.9);
    const qint32 a10 = price(blade, p[0], 10, 1234.9);
    price(blade, p[1], 0, 0);
    price(blade, 9999, 7, 700);
    price(bolt, drill, 3, 500);
    price(9999, p[0], 1, 100);
    requireDone(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLsryCondition where conditionNo=3"), {}));

    w->TPmain()->setCurrentIndex(3);
    EXPECT_FALSE(w->EFprod1()->isVisible());
    LBsryPriceAll* list = w->LBlist4();
    ASSERT_EQ(list->ListCount(), 6);
    const QVector<QStringList> expected = {
        {"", "条件1", "条件2", "", "研磨", "1", "100"},
        {"ボルト", "", "", "", "穴あけ", "3", "500"},
        {"丸鋸", "", "", "", "", "7", "700"},
        {"丸鋸", "条件1", "条件2", "", "研磨", "10", "1,234"},
        {"丸鋸", "条件1", "条件2", "", "研磨", "12.5", "-1,234"},
        {"丸鋸", "条件1", "条件2", "", "切断", "", ""},
    };
    for (int r = 0; r < 6; ++r) EXPECT_EQ(row(list, r), expected[r]) << r;

    // Typed with its separator, the price reaches its own row only, at every key.
    const auto before = stored();
    typeCell(list, 3, 7, QStringLiteral("3,800"));
    auto after = before;
    std::get<2>(after[1]) = 3800;
    EXPECT_EQ(stored(), after);
    EXPECT_EQ(app_->MSTsryPrice->recordOf(a10)->price, 3800.0);
    // Return edits the same column of the next row; in the last row it moves nowhere.
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(at(list), QPoint(4, 7));
    typeCell(list, 5, 6, QString());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(at(list), QPoint(5, 6));
    // The page chosen again reads the list again, in its formats.
    w->TPmain()->setCurrentIndex(0);
    EXPECT_TRUE(w->EFprod1()->isVisible());
    EXPECT_TRUE(w->EFprod1()->isEnabled());
    w->TPmain()->setCurrentIndex(3);
    EXPECT_EQ(list->Cell(3, 7), QStringLiteral("3,800"));
}

// A figure past what the price grids keep (fourteen whole digits, the currency's range) is
// refused as it is typed: the digit past beeps and says how many the cell takes, and the
// cell and its row hold the figure typed up to it, in both grids.
TEST_P(SryPriceWindow, APriceDigitPastWhatTheGridsHoldIsRefusedAsTyped) {
    const QVector<qint32> p = processes(blade, {QStringLiteral("研磨")});
    const qint32 a = price(blade, p[0], 10, 1200);
    chooseBladeAgain();
    const QString fifteen = QStringLiteral("999999999999999"), fourteen = fifteen.left(14);
    const struct {
        int page;
        QUBRAlistBox* list;
        int row, column;
        double DMSTsryPrice::*stored;
    } cells[] = {
        {2, w->LBlist3(), 0, LBsryPrice::Hakei, &DMSTsryPrice::hakei},
        {2, w->LBlist3(), 0, LBsryPrice::FirstProcess, &DMSTsryPrice::price},
        {3, w->LBlist4(), 0, SryPriceAllQuery::Price, &DMSTsryPrice::price},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        w->TPmain()->setCurrentIndex(c.page);
        const int beeps = QUBRAseam::beepCount();
        typeCell(c.list, c.row, c.column, fifteen);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(QToolTip::text(),
                  QUBRAnumberValidator::tooManyDigitsText(QUBRAnumberValidator::Kind::Decimal));
        EXPECT_EQ(c.list->ActiveCell()->text(), fourteen);
        QTest::keyClick(c.list->ActiveCell(), Qt::Key_Return);
        EXPECT_EQ(app_->MSTsryPrice->recordOf(a).value().*c.stored, 99999999999999.0);
    }
}

// Diameters and prices of every width and sign are drawn whole in both grids, smaller
// where their columns are narrow for them, never cut.
TEST_P(SryPriceWindow, FiguresOfEveryWidthShowWholeInBothGrids) {
    const QVector<qint32> p = processes(blade, {QStringLiteral("研磨")});
    const struct {
        double hakei, price;
        const char* priceShown;
    } figures[] = {
        {999999999999.99, 99999999999999, "99,999,999,999,999"},
        {-999999999999.99, -99999999999999, "-99,999,999,999,999"},
        {1, 7, "7"},
    };
    for (const auto& f : figures) price(blade, p[0], f.hakei, f.price);
    chooseBladeAgain();
    const struct {
        int page;
        QUBRAlistBox* list;
        int hakei, price;
    } grids[] = {
        {2, w->LBlist3(), LBsryPrice::Hakei, LBsryPrice::FirstProcess},
        {3, w->LBlist4(), SryPriceAllQuery::Hakei, SryPriceAllQuery::Price},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.page);
        w->TPmain()->setCurrentIndex(g.page);
        ASSERT_EQ(g.list->ListCount(), 3);
        // Painted: a column too narrow even for the smallest size grows, and is painted again.
        for (int round = 0; round < 2; ++round) {
            for (int r = 0; r < 3; ++r)
                for (const int c : {g.hakei, g.price}) g.list->cellOption(r, c);
            QCoreApplication::processEvents();
        }
        QStringList prices;
        for (int r = 0; r < 3; ++r) {
            for (const int c : {g.hakei, g.price})
                EXPECT_EQ(QUBRAlistDelegate::cutText(g.list->cellOption(r, c)), QString()) << r << ' ' << c;
            prices << g.list->Cell(r, g.price).trimmed();
        }
        for (const auto& f : figures)
            EXPECT_TRUE(prices.contains(QString::fromUtf8(f.priceShown))) << f.priceShown;
    }
}

TALVEX_BOTH_ENGINES(SryPriceWindow);

}  // namespace
