/*
 * Drives the product list, the product editor and the grid editor through keys, clicks and closes,
 * then compares what the windows show with what the database holds. A typical test adds rows
 * through the base fixture, opens a window, types through the fixture's helpers and leaves the
 * field or cell, which is what sets off the conversion or the write. Answers to dialogs are queued
 * before the action that raises them, because the dialog is met inside that click, key or close.
 * Refused writes come from a database trigger and rows deleted elsewhere from direct SQL, so the
 * windows meet both without warning. The window counter and the stored rows are compared before
 * and after to show that nothing is left over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "lib/EFnumDBL.h"
#include "lib/QUBRAdialog.h"
#include "lib/EFstring.h"
#include "masters/LBprodMaster.h"
#include "masters/LBprodMasterListEdit.h"
#include "masters/LBprodMasterListEditZAIKO.h"
#include "masters/LBprodSellBuyList.h"
#include "masters/LBstartZAIKO.h"
#include "masters/ProdModelStop.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshiten.h"
#include "masters/WprodMaster.h"
#include "masters/WprodMasterEdit.h"
#include "masters/WprodMasterListEdit.h"
#include "masters/tests/ProdMasterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FiguresWhole.h"
#include "testsupport/HookScope.h"
#include "testsupport/UserTyping.h"
#include "testsupport/WaitingDialog.h"

namespace {

// Adds to the database fixture what is needed to act on windows: focus, keys, finding an editor or
// row by product code, and cell editing. The helpers are static and keep no state, so what one
// test leaves behind is limited to open windows, which TearDown closes.
class ProdWindows : public ProdMasterTest {
protected:
    void TearDown() override {
        // topLevelWidgets() returns a list of its own, so windows that close during the loop do
        // not disturb it. Hidden windows are passed over, as they have already been closed or were
        // never shown.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        // Events posted by the closing windows are handled while the base fixture is still up; its
        // own TearDown comes last for that reason.
        QApplication::processEvents();
        ProdMasterTest::TearDown();
    }
    // The window is activated first because a widget gets the keyboard focus only inside the
    // active window. Processing the events lets the field that loses focus finish its own work, so
    // calling this on another field is also how the tests leave a field.
    static void focusOn(QWidget* w) {
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QApplication::processEvents();
    }
    // Keys as the keyboard sends them: ASCII by key code, anything else as key text.
    static void keys(QWidget* w, const QString& text) {
        // The index counts UTF-16 units, not characters, so one pass may use up two of them.
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Takes the printable ASCII range 0x21 to 0x7E. A space (0x20) goes to the other
            // branch, where it is sent with its own key code and its text.
            if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
                QTest::keyClick(w, c.toLatin1());
            } else {
                // A character outside the basic plane is two units, a high and a low surrogate,
                // and must arrive in one event, or the field would get two broken halves. A high
                // surrogate at the very end of the text has no partner and is sent alone.
                const int n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, w, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                                    text.mid(i, n), Qt::NoModifier);
                // The loop adds one itself, so only the extra unit is skipped: 1 for a surrogate
                // pair, 0 for anything else.
                i += n - 1;
            }
        }
    }
    // Adds the keys to whatever the field holds; nothing is selected or cleared here. The field
    // keeps the focus afterwards, so work it does on being left is still to come when this
    // returns.
    static void type(QWidget* field, const QString& text) {
        focusOn(field);
        keys(field, text);
    }
    // Finds an open editor by the code it edits, 0 for a product not yet saved. Only visible
    // windows count, since a closed editor can stay in the widget list until it is deleted. Gives
    // null when there is none.
    static WprodMasterEdit* editorOf(int code) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<WprodMasterEdit*>(w); e && e->isVisible() && e->editU_CODE() == code)
                return e;
        return nullptr;
    }
    // The grid editor open on the products found by "ぼると".
    static WprodMasterListEdit* gridOfBolts() {
        // The search word is hiragana while the products are named in katakana (ボルトA, ボルトB), so
        // the search has to match across the two. Return starts it. A null grid is handed back for
        // the caller to assert on.
        WprodMasterListEdit* grid = WprodMasterListEdit::open();
        if (!grid) return grid;
        type(grid->EFsearchWord, QStringLiteral("ぼると"));
        QTest::keyClick(grid->EFsearchWord, Qt::Key_Return);
        return grid;
    }
    // Column 0 of the lists holds the product code. Tests look rows up this way instead of
    // assuming a sort order; -1 means the product is not listed.
    static int rowOf(const QUBRAlistBox& list, int code) {
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Cell(r, 0).toInt() == code) return r;
        return -1;
    }
    // Types into a cell's editor and leaves it with a key.
    static void typeInCell(QUBRAlistBox* list, int row, int column, const QString& text,
                           Qt::Key leave = Qt::Key_Return) {
        // The list takes the focus before the cell opens, so that an edit still open elsewhere is
        // finished first and not in the middle of this one.
        focusOn(list);
        list->EditCell(row, column);
        // A failed ASSERT returns from this helper only; the calling test runs on and fails at its
        // own checks.
        ASSERT_NE(list->ActiveCell(), nullptr);
        // The old content is selected so that the first key replaces it. Without this, typing 6
        // into a cell holding 5 would not give 6.
        list->ActiveCell()->selectAll();
        keys(list->ActiveCell(), text);
        QTest::keyClick(list->ActiveCell(), leave);
        // Lets anything the leaving key has queued run before the caller reads the cell or the
        // table.
        QApplication::processEvents();
    }
};

// New, copied, edited, refused and deleted through the list window and the editor.
TEST_P(ProdWindows, ProductsThroughTheListAndTheEditor) {
    // Taken before the list window opens. The count is one higher with list and editor both open,
    // so the editor is counted and the list is not.
    const int before = app_->WINcounter;
    WprodMaster* list = WprodMaster::open();
    ASSERT_NE(list, nullptr);
    // Rows listed, then products stored; with a filter the two can differ, as in the "0/2" of the
    // grid test.
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(list->PBdelete->isEnabled());

    list->PBadd->click();
    WprodMasterEdit* editor = editorOf(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("商品新規登録"));
    EXPECT_EQ(app_->WINcounter, before + 1);
    // Each call moves the focus on, so the name is left when the price is entered, and the price
    // when the rate is.
    type(editor->EFprodName, kHostile);
    type(editor->EFuPrice1, QStringLiteral("1980"));
    // A value such as 0.85 is taken as a rate of the list price: 1980 × 0.85 = 1683, and 1 −
    // 1683/1980 gives the 15% shown beside it.
    type(editor->EFuPrice2, QStringLiteral("0.85"));
    focusOn(editor->EFsPrice);  // leaving the selling price turns the rate into a price
    EXPECT_EQ(editor->EFuPrice2->text(), QStringLiteral("1683"));
    EXPECT_EQ(editor->STsellPrice->text(), QStringLiteral("15% OFF"));
    EXPECT_EQ(editor->EFshortName->text(), kHostile) << "a blank short name takes the name";
    ASSERT_EQ(editor->LBlistFirstZAIKOno->ListCount(), 2);
    // Row 1 is the 大阪 branch and column 2 its count. Row 0 is left alone on purpose: saving must
    // still store a zero for it, the "1:0" checked below. The comma in the typed number must be
    // accepted.
    typeInCell(editor->LBlistFirstZAIKOno, 1, 2, QStringLiteral("1,234"), Qt::Key_Tab);
    editor->EFmemo->setPlainText(kHostile);
    {
        DialogScript dialogs;
        // Button 1 saves in this question and button 2 drops the product. The delete question
        // further down is the other way round, so the number has to be looked up for each dialog.
        dialogs.button(QStringLiteral("この新しい商品データを保存しますか？"), 1);
        editor->PBreturn->click();
        // Nothing pending proves that the question really was asked; a save without it would pass
        // the other checks.
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(app_->WINcounter, before);
    ASSERT_EQ(prodCount(), 1);
    ASSERT_EQ(list->LBlist->ListCount(), 1);
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("1/1")) << "the counter follows a new product";
    const int first = list->LBlist->Cell(0, 0).toInt();
    EXPECT_EQ(prodText(first, QStringLiteral("name")), kHostile);
    EXPECT_EQ(prodText(first, QStringLiteral("memo")), kHostile);
    // The price worked out from the rate is what gets stored, not the 0.85 that was typed.
    EXPECT_EQ(prodValue(first, QStringLiteral("Uprice2")).toDouble(), 1683.0);
    EXPECT_EQ(stockRows(first),
              (QStringList{QStringLiteral("1:0"), QString::number(osaka) + QStringLiteral(":1234")}));

    // Copy: the copy is listed and selected.
    list->LBlist->setListIndex(0);
    EXPECT_TRUE(list->PBdupData->isEnabled());
    list->PBdupData->click();
    ASSERT_EQ(list->LBlist->ListCount(), 2);
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("2/2"));
    // The code is read from the selected row, which proves the selection too: had it stayed on the
    // first product, the next check would find the two codes equal.
    const int copy = list->LBlist->Cell(list->LBlist->ListIndex(), 0).toInt();
    EXPECT_NE(copy, first);
    EXPECT_EQ(prodText(copy, QStringLiteral("name")), kHostile);

    // Edit the copy: a stored product saves on closing, without a question.
    WprodMasterEdit* edit = WprodMasterEdit::openFor(copy);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("商品編集"));
    // The code is shown padded with zeros to seven digits, so 12 would read 0000012.
    EXPECT_EQ(edit->STprodU_CODE->text(), QString::number(copy).rightJustified(7, u'0'));
    // A price loaded from the table carries separators and two decimals, unlike the plain 1683 the
    // field showed after typing.
    EXPECT_EQ(edit->EFuPrice2->text(), QStringLiteral("1,683.00"));
    EXPECT_EQ(edit->STsellPrice->text(), QStringLiteral("15% OFF"));
    // setText() sends no keys and moves no focus, so the save on closing has to read the field
    // itself and cannot count on its having been left.
    edit->EFprodName->setText(QStringLiteral("複写品"));
    edit->PBreturn->click();
    EXPECT_EQ(prodText(copy, QStringLiteral("name")), QStringLiteral("複写品"));
    // The list shows the new name without being reloaded by the test. The row is looked up again
    // because a new name may change its place.
    EXPECT_EQ(list->LBlist->Cell(rowOf(*list->LBlist, copy), 4), QStringLiteral("複写品"));
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("2/2"));
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), copy), QStringLiteral("1902-01-01"));

    // A product on a slip line is refused; an unused one is deleted after "は　い".
    addLine({.slip = -2, .dcat = 2, .prod = copy});
    list->LBlist->setListIndex(rowOf(*list->LBlist, copy));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("既に伝票で使用されているため削除できません"), 1);
        list->PBdelete->click();
    }
    EXPECT_EQ(prodCount(), 2);
    // The first product has no line, so this delete gets as far as the question.
    list->LBlist->setListIndex(rowOf(*list->LBlist, first));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に削除しますか"), 1);  // the default button answers no
        list->PBdelete->click();
    }
    EXPECT_EQ(prodCount(), 2);
    // The row is selected again, so the second try does not depend on what the declined one did to
    // the selection.
    list->LBlist->setListIndex(rowOf(*list->LBlist, first));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に削除しますか"), 2);
        list->PBdelete->click();
    }
    EXPECT_EQ(prodCount(), 1);
    EXPECT_EQ(rowOf(*list->LBlist, first), -1);
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("1/1"));
}

// The editor shows a stored product's history and opening stock; a product deleted
// elsewhere is reported on closing and nothing is written.
TEST_P(ProdWindows, EditorHistoryStockAndDeletedElsewhere) {
    // 1 − 290/1000 = 0.71, the "71% OFF" expected below.
    const int p = addPricedProd(QStringLiteral("品"), 1000, 290);
    // Only 本社 gets a stock row. 大阪 has none and must show as 0 without one being made, which is
    // why a single stock row is still expected once the editor is open.
    addStock(p, honsha, 1234);
    // The slip's dcat decides the history it appears in: 4 is listed among the sales, 6 among the
    // purchases. Each list must hold one row, so a line that strays into the other list fails the
    // count.
    const int sale = addSlip({.dcat = 4,
                              .cust1 = QStringLiteral("山田商店"),
                              .cust2 = QStringLiteral("大阪支店"),
                              .dno = QStringLiteral("U-1")});
    const int buy = addSlip({.dcat = 6, .cust1 = QStringLiteral("仕入先"), .dno = QStringLiteral("S-1")});
    addLine({.slip = sale, .dcat = 4, .prod = p, .tanka = 1234.5, .count = 2, .price = 2469});
    addLine({.slip = buy, .dcat = 6, .prod = p, .tanka = 500, .count = 3, .price = 1500});

    WprodMasterEdit* editor = WprodMasterEdit::openFor(p);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->STsellPrice->text(), QStringLiteral("71% OFF"));
    ASSERT_EQ(editor->LBlistFirstZAIKOno->ListCount(), 2);
    EXPECT_EQ(editor->LBlistFirstZAIKOno->Cell(0, 2), QStringLiteral("1,234"));
    EXPECT_EQ(editor->LBlistFirstZAIKOno->Cell(1, 2), QStringLiteral("0"));
    EXPECT_EQ(stockRows(p).size(), 1) << "showing the product writes nothing";
    ASSERT_EQ(editor->LBlistProdSellHist->ListCount(), 1);
    EXPECT_EQ(editor->LBlistProdSellHist->Cell(0, 2), QStringLiteral("U-1"));
    EXPECT_EQ(editor->LBlistProdSellHist->Cell(0, 3), QStringLiteral("山田商店【大阪支店】"));
    EXPECT_EQ(editor->LBlistProdSellHist->Cell(0, 4), QStringLiteral("1,234.50"));
    ASSERT_EQ(editor->LBlistProdBuyHist->ListCount(), 1);
    EXPECT_EQ(editor->LBlistProdBuyHist->Cell(0, 6), QStringLiteral("1,500"));
    // The row has to be selected first, since the signal carries no row with it. The double click
    // then opens the slip behind the line, not the product.
    editor->LBlistProdSellHist->setListIndex(0);
    emit editor->LBlistProdSellHist->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(app_->WINdenpyoU_CODE(4, 0), sale);

    // Removed by SQL while the editor is open, so the editor can only find out when it closes.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {p}));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("別のコンピュータによって削除されていました"), 1);
        editor->close();
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // A save that put the product back in place of the deleted one would give 1 here.
    EXPECT_EQ(prodCount(), 0);
}

// The editor and the stock grid left without a change write nothing: no time moves, no
// ledger mark is set, no opening-stock row is made for a branch without one (the editor's
// save makes it), and a price whose third decimal the editor does not show keeps it.
TEST_P(ProdWindows, AnEditorOrCellLeftUnchangedWritesNothing) {
    // The price has three decimals, so writing back the two shown would change it. That makes an
    // unneeded write visible even if it left the times alone.
    const int p = addPricedProd(QStringLiteral("品"), 1000, 1234.565, QStringLiteral("B-1"));
    addStock(p, osaka, 5);
    const QString stamp = QStringLiteral("2001-02-03 04:05:06");
    // Puts one old, fixed time on the product and on its opening stock. Any later write that sets
    // the current time then stands out, however fast the test runs.
    const auto stamped = [&] {
        for (const char* table : {"TBLprod", "TBLmotoPfirst"})
            ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("update %1 set DATEmodify=?").arg(QLatin1String(table)), {stamp}));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set X_updateDate=?"), {stamp}));
    };
    // The product must still carry both stamps, and no stock row may carry another time. The price
    // is compared apart from these because it could change without the times moving.
    const auto unchanged = [&] {
        EXPECT_EQ(QUBRA_SYS_DBsqlSelectP(
                      QStringLiteral("select count(*) from TBLprod where DATEmodify=? and X_updateDate=?"),
                      {stamp, stamp})
                      .IdxField(1)
                      .IntegerValue(),
                  1);
        EXPECT_EQ(QUBRA_SYS_DBsqlSelectP(
                      QStringLiteral("select count(*) from TBLmotoPfirst where DATEmodify<>?"), {stamp})
                      .IdxField(1)
                      .IntegerValue(),
                  0);
        EXPECT_EQ(prodValue(p, QStringLiteral("Uprice2")).toDouble(), 1234.565);
    };

    const QStringList rows = stockRows(p);
    ASSERT_EQ(rows, QStringList{QString::number(osaka) + QStringLiteral(":5")});
    // Stamped after the rows are made and before the window opens, so loading is covered as well
    // as closing.
    stamped();
    WprodMasterEdit* editor = WprodMasterEdit::openFor(p);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->LBlistFirstZAIKOno->ListCount(), 2);
    EXPECT_EQ(stockRows(p), rows);
    editor->close();
    unchanged();
    EXPECT_EQ(stockRows(p), rows);

    WprodMasterListEdit* grid = WprodMasterListEdit::open();
    ASSERT_NE(grid, nullptr);
    type(grid->EFsearchWord, QStringLiteral("品"));
    QTest::keyClick(grid->EFsearchWord, Qt::Key_Return);
    grid->TPmain->setCurrentIndex(1);
    grid->PMshiten1->setValue(osaka);
    QUBRAlistBox* stock = grid->LBlistZAIKO;
    ASSERT_EQ(stock->ListCount(), 1);
    // Stamped again once the grid is loaded, so that the next check speaks of the cell edit alone.
    stamped();
    // The value already stored is typed anew and confirmed, which must count as no change.
    typeInCell(stock, 0, 9, QStringLiteral("5"));
    unchanged();
    // The counterpart of the step before: a different number typed in the same way is stored, so
    // the unchanged 5 was not just typing that never arrived.
    typeInCell(stock, 0, 9, QStringLiteral("6"));
    EXPECT_EQ(stockRows(p), QStringList{QString::number(osaka) + QStringLiteral(":6")});
    grid->close();

    // The editor saved with a change: the branch without a row gets it then.
    editor = WprodMasterEdit::openFor(p);
    ASSERT_NE(editor, nullptr);
    // Any change will do; the memo has nothing to do with stock. The save then makes the missing
    // 本社 row with 0 and leaves the 6 at 大阪 as it was.
    editor->EFmemo->setPlainText(QStringLiteral("棚A"));
    editor->PBreturn->click();
    EXPECT_EQ(stockRows(p),
              (QStringList{QString::number(osaka) + QStringLiteral(":6"), QStringLiteral("1:0")}));
}

// A new product is saved only with a name and after "はい"; the editor count comes back.
TEST_P(ProdWindows, NewProductNeedsANameAndAYes) {
    const int before = app_->WINcounter;
    WprodMasterEdit* blank = WprodMasterEdit::openFor(0);
    // Two full-width spaces with an ordinary one between them. Such a name counts as blank, so the
    // editor closes as if nothing had been entered.
    blank->EFprodName->setText(QStringLiteral("　 　"));
    blank->close();  // no question: the default script fails any dialog
    WprodMasterEdit* refused = WprodMasterEdit::openFor(0);
    refused->EFprodName->setText(QStringLiteral("品"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新しい商品データを保存しますか？"), 2);
        refused->close();
    }
    EXPECT_EQ(prodCount(), 0);
    // Declining must not leave opening stock behind either, under the unsaved code 0 or under code
    // 1.
    EXPECT_EQ(stockRows(0).size() + stockRows(1).size(), 0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("別のコンピュータによって削除されていました"), 1);
        // Opening tells of the missing product and gives null, so callers of openFor have to be
        // ready for that with any code that may be gone.
        EXPECT_EQ(WprodMasterEdit::openFor(99), nullptr) << "a product that is gone closes its editor";
    }
    EXPECT_EQ(app_->WINcounter, before);
}

// Prices of every width a price field takes, typed with their signs and decimals, show whole in
// their fields, and the discount beside the selling price whole too.
TEST_P(ProdWindows, PricesOfEveryWidthShowWholeInTheEditor) {
    WprodMasterEdit* editor = WprodMasterEdit::openFor(0);
    editor->EFprodName->setText(QStringLiteral("品"));
    // Covers zero, negative numbers, cents and up to fourteen whole digits, the widths where a
    // field is most likely to cut its figures.
    for (const QString& price : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("123456789.25"),
                                 QStringLiteral("999999999999.99"), QStringLiteral("-99999999999999"),
                                 QStringLiteral("-9999999999999.99")}) {
        SCOPED_TRACE(price.toStdString());
        for (EFnumDBL* field : {editor->EFuPrice1, editor->EFuPrice2, editor->EFsPrice}) {
            focusOn(field);
            // Replaces the price of the round before; otherwise the digits would be added to it.
            field->selectAll();
            keys(field, price);
        }
        // The last price field has to be left as well, so that its text is the final one when it
        // is read.
        focusOn(editor->EFprodName);
        EXPECT_EQ(editor->EFsPrice->text(), price);
        EXPECT_EQ(figuresCut(editor), QStringList());
    }
    // The editor has a name, so closing asks. The answer is no, as this test is about display
    // only.
    DialogScript dialogs;
    dialogs.button(QStringLiteral("この新しい商品データを保存しますか？"), 2);
    editor->close();
}

// An editor whose product shares its code with another row (a damaged table) says so,
// closes and writes nothing over either row.
TEST_P(ProdWindows, AnEditorWhoseLoadFailedSavesNothing) {
    const int before = app_->WINcounter;
    const int code = addPricedProd(QStringLiteral("元"), 1000, 800);
    if (server()) {
        // Both changes go in one statement: the column is restated as a plain integer while its
        // key is dropped, as an auto-increment column may not be without a key. With the key gone,
        // the table can be copied into itself.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("alter table TBLprod modify U_CODE integer not null, drop primary key")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLprod select * from TBLprod")));
    } else {
        // A table made from a select takes over the columns and rows but no primary key. The copy
        // can therefore hold the same code twice, and it then takes the name of the original.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table TBLcopy as select * from TBLprod")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcopy select * from TBLprod")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLprod")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLcopy rename to TBLprod")));
    }
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データが不正です"), 1);
        // The load finds two rows for one code and the editor closes itself, so the caller gets
        // null and the window count is back where it was.
        EXPECT_EQ(WprodMasterEdit::openFor(code), nullptr);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(app_->WINcounter, before);
    EXPECT_EQ(prodCount(), 2);
    // Both rows must keep their name and list price; an editor that saved its empty fields on the
    // way out would lower this count.
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLprod where name=? and Uprice1=?"),
                               {QStringLiteral("元"), 1000})
            .IdxField(1)
            .IntegerValue(),
        2);
}

// A new product whose insert is refused keeps its editor with what was typed; "いいえ" at
// the next close drops it.
TEST_P(ProdWindows, ARefusedNewProductKeepsItsEditor) {
    const int before = app_->WINcounter;
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLprod"));
    // The editor may be deleted once it has closed. A QPointer turns null then, where a plain
    // pointer would dangle in the checks below.
    QPointer<WprodMasterEdit> e = WprodMasterEdit::openFor(0);
    e->EFprodName->setText(QStringLiteral("品"));
    {
        DialogScript dialogs;
        // Two dialogs come from one close: yes to saving, then the notice of the refused insert.
        // After that the close must be given up, or the typed data would be lost.
        dialogs.button(QStringLiteral("この新しい商品データを保存しますか？"), 1)
            .button(QStringLiteral("DB エラー"), 1);
        e->close();
    }
    ASSERT_TRUE(e && e->isVisible());
    EXPECT_EQ(e->EFprodName->text(), QStringLiteral("品"));
    EXPECT_EQ(app_->WINcounter, before + 1);
    EXPECT_EQ(prodCount(), 0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新しい商品データを保存しますか？"), 2);
        e->close();
    }
    // Either state will do: already deleted, or closed and waiting for deletion.
    EXPECT_TRUE(!e || !e->isVisible());
    EXPECT_EQ(app_->WINcounter, before);
}

// "=" writes every listed row or none: a row that cannot be written leaves all as they were.
TEST_P(ProdWindows, TheCopyOfOnePriceIsAllOrNothing) {
    const int a = addPricedProd(QStringLiteral("ボルトA"), 1000, 800);
    const int b = addPricedProd(QStringLiteral("ボルトB"), 1000, 700);
    // Only the row of the second product is refused; the first could be written. If the rows were
    // written one by one without being taken back, the first would end at 500 instead of 800.
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLprod"), QStringLiteral("old.U_CODE=%1").arg(b));
    auto* list = new LBprodMasterListEdit;
    list->resize(900, 300);
    list->show();
    list->loadData(1, QString());
    ASSERT_EQ(list->ListCount(), 2);
    focusOn(list);
    // Column 6 is the selling price, stored as Uprice2.
    list->EditCell(0, 6);
    list->ActiveCell()->selectAll();
    keys(list->ActiveCell(), QStringLiteral("500"));
    {
        DialogScript dialogs;
        // Button 2 agrees to the copy, so the write is really tried and the error comes from the
        // database.
        dialogs.button(QStringLiteral("で統一します"), 2).button(QStringLiteral("DB エラー"), 1);
        // The key goes straight to the handler. True means the handler has used the key up, even
        // though the copy failed.
        EXPECT_TRUE(list->CellKeyDown(0, 6, QStringLiteral("=")));
    }
    EXPECT_EQ(prodValue(a, QStringLiteral("Uprice2")).toDouble(), 800.0);
    EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), 700.0);
    // The list was made without a parent, so the test has to delete it.
    delete list;
}

// "=" in a 売価 cell asks in the real box, answered each way a user can: は　い writes every
// listed row; いいえ (clicked, or Return) and Escape before it write nothing and leave the edit
// open with the typed price, which Return then confirms for its row alone.
TEST_P(ProdWindows, TheCopyOfOnePriceIsAskedWithTheEditOpen) {
    // While this object lives, dialogs of this kind are real boxes and not scripted answers, so
    // the buttons and keys themselves are tested.
    const RealDialogs real({QUBRAdialogKind::LibraryDialog});
    // One way to answer the box and whether the copy must follow from it.
    struct Case {
        const char* name;
        std::function<void(QUBRAdialog&)> answer;
        bool copied;
    };
    const std::vector<Case> cases = {
        {"は　い clicked", [](QUBRAdialog& d) { QTest::mouseClick(d.PBno, Qt::LeftButton); }, true},
        {"いいえ clicked", [](QUBRAdialog& d) { QTest::mouseClick(d.PByes, Qt::LeftButton); }, false},
        {"Return", [](QUBRAdialog& d) { press(d, Qt::Key_Return); }, false},
        {"Escape, then いいえ",
         [](QUBRAdialog& d) {
             press(d, Qt::Key_Escape);
             QTest::mouseClick(d.PByes, Qt::LeftButton);
         },
         false},
    };
    const int a = addPricedProd(QStringLiteral("ボルトA"), 1000, 800);
    const int b = addPricedProd(QStringLiteral("ボルトB"), 1000, 700);
    WprodMasterListEdit* grid = gridOfBolts();
    ASSERT_NE(grid, nullptr);
    QUBRAlistBox* main = grid->LBlistMain;
    ASSERT_EQ(main->ListCount(), 2);
    const int rb = rowOf(*main, b);
    // Raised before each use, so the cases type 501 to 504 and a price left from an earlier case
    // cannot pass for a new one.
    int price = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, as the cases build on each other: after the first both products
        // cost 501, and from then on only the second one moves, to 502, 503 and 504.
        const double before[] = {prodValue(a, QStringLiteral("Uprice2")).toDouble(),
                                 prodValue(b, QStringLiteral("Uprice2")).toDouble()};
        const QString typed = QString::number(++price);
        focusOn(main);
        clickCell(main, rb, 6);
        typeAtFocus(typed);
        QLineEdit* editor = main->ActiveCell();
        ASSERT_NE(editor, nullptr);
        // Must be set up before the key: the box opens inside keyClick, which does not return
        // until the box has been answered.
        whenWaiting(c.answer);
        QTest::keyClick(editor, '=');
        // Deferred deletions normally wait for an event loop to come round. They are carried out
        // here so that an editor closed by the key is really gone before the active cell is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.copied) {
            EXPECT_EQ(prodValue(a, QStringLiteral("Uprice2")).toDouble(), double(price));
            EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), double(price));
            // With two rows, 1 − rb is the other one. Its cell must show the copied price without
            // a reload.
            EXPECT_EQ(main->Cell(1 - rb, 6), typed);
        } else {
            EXPECT_EQ(prodValue(a, QStringLiteral("Uprice2")).toDouble(), before[0]);
            EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), before[1]);
            // Compared as pointers: it has to be the same editor still open, not a new one opened
            // on the same cell.
            ASSERT_EQ(main->ActiveCell(), editor) << "the edit goes on";
            EXPECT_EQ(editor->text(), typed) << "the number cell takes no \"=\"";
            focusOn(editor);
            // Return now confirms the edit in the usual way, for this row only; the other product
            // keeps the price it had before the case.
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), double(price));
            EXPECT_EQ(prodValue(a, QStringLiteral("Uprice2")).toDouble(), before[0]);
        }
        EXPECT_EQ(main->Cell(rb, 6), typed);
    }
}

// The grid edits and refuses cells, keeps exact numbers, copies a price to every row in
// one go, and writes opening stock to the branch it shows.
TEST_P(ProdWindows, GridAndStockGrid) {
    // Eleven whole digits and a half, to show that the price is neither shortened on screen nor
    // rounded when another cell of its row is written.
    const int a = addPricedProd(QStringLiteral("ボルトA"), 12345678901.5, 800, QStringLiteral("B-1"));
    const int b = addPricedProd(QStringLiteral("ボルトB"), 1999, 1234.565, QStringLiteral("B-2"));
    addStock(b, osaka, 5);
    WprodMasterListEdit* grid = WprodMasterListEdit::open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LBlistMain->ListCount(), 0) << "no filter, no rows";
    EXPECT_EQ(grid->STrecordCount->text(), QStringLiteral("0/2"));
    type(grid->EFsearchWord, QStringLiteral("ぼると"));
    QTest::keyClick(grid->EFsearchWord, Qt::Key_Return);
    QUBRAlistBox* main = grid->LBlistMain;
    ASSERT_EQ(main->ListCount(), 2);
    EXPECT_EQ(grid->STrecordCount->text(), QStringLiteral("2/2"));
    const int ra = rowOf(*main, a), rb = rowOf(*main, b);
    EXPECT_EQ(main->Cell(ra, 5), QStringLiteral("12,345,678,901.50")) << "never cut";

    typeInCell(main, ra, 4, kHostile);
    EXPECT_EQ(prodText(a, QStringLiteral("name")), kHostile);
    EXPECT_EQ(prodValue(a, QStringLiteral("Uprice1")).toDouble(), 12345678901.5);
    EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), 1234.565) << "another row is not written";
    // The full-width Ｘ９ is turned into plain X9 in the model number column.
    typeInCell(main, rb, 3, QStringLiteral("Ｘ９"));
    EXPECT_EQ(main->Cell(rb, 3), QStringLiteral("X9"));
    EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), 1234.565) << "a hidden decimal is kept";
    typeInCell(main, rb, 4, QStringLiteral(" "));
    EXPECT_EQ(main->Cell(rb, 4), QStringLiteral("ボルトB")) << "a blank name comes back";
    EXPECT_EQ(prodText(b, QStringLiteral("name")), QStringLiteral("ボルトB"));

    // "=" in 売価: every listed row, rate rule per row.
    focusOn(main);
    main->EditCell(rb, 6);
    main->ActiveCell()->selectAll();
    keys(main->ActiveCell(), QStringLiteral("0.85"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("で統一します"), 2);
        // The rate is applied to each row's own list price and the decimals are dropped: 1999 ×
        // 0.85 = 1699.15 becomes 1699, and 12345678901.5 × 0.85 = 10493827066.275 becomes
        // 10493827066. The discount of the first is 300/1999, a little over 15%, and shows as 16%.
        QTest::keyClick(main->ActiveCell(), '=');
    }
    EXPECT_EQ(prodValue(b, QStringLiteral("Uprice2")).toDouble(), 1699.0);
    EXPECT_EQ(main->Cell(rb, 6), QStringLiteral("1,699.00"));
    EXPECT_EQ(main->Cell(rb, 7), QStringLiteral("16% OFF"));
    EXPECT_EQ(prodValue(a, QStringLiteral("Uprice2")).toDouble(), 10493827066.0);

    // The retired box writes on every click.
    main->listModel()->setData(main->listModel()->index(ra, 11), Qt::Checked, Qt::CheckStateRole);
    // The flag may come back as the text "true" or as the number 1, so both are accepted.
    EXPECT_TRUE(prodValue(a, QStringLiteral("FLGretire")).toString() == QStringLiteral("true") ||
                prodValue(a, QStringLiteral("FLGretire")).toInt() == 1);

    // Stock at 大阪, written and read back; a branch change without a filter empties the grid.
    grid->TPmain->setCurrentIndex(1);
    grid->PMshiten1->setValue(osaka);
    QUBRAlistBox* stock = grid->LBlistZAIKO;
    ASSERT_EQ(stock->ListCount(), 2);
    EXPECT_EQ(stock->Cell(rowOf(*stock, b), 9), QStringLiteral("5"));
    // A negative opening stock is allowed, and the branch without a row gets one for it.
    typeInCell(stock, rowOf(*stock, a), 9, QStringLiteral("-3"));
    EXPECT_EQ(stockRows(a), (QStringList{QString::number(osaka) + QStringLiteral(":-3")}));
    // Going to another branch and back makes the grid read the count again, so the −3 seen
    // afterwards comes from the table and not from the typed text. 本社 has no row and shows 0.
    grid->PMshiten1->setValue(honsha);
    EXPECT_EQ(stock->Cell(rowOf(*stock, a), 9), QStringLiteral("0"));
    grid->PMshiten1->setValue(osaka);
    EXPECT_EQ(stock->Cell(rowOf(*stock, a), 9), QStringLiteral("-3.00"));
    // Clearing the search word is not enough by itself; the branch change that follows reloads the
    // grid, now with no filter and so with no rows.
    grid->EFsearchWord->clear();
    grid->PMshiten1->setValue(honsha);
    EXPECT_EQ(stock->ListCount(), 0);
    EXPECT_EQ(grid->LBlistZAIKO->shitenU_CODE(), honsha);
}

// A write the database refuses puts back what is stored and is told once: each edited
// cell of the product grid, its retired box, the copy of one price, the stock grid.
TEST_P(ProdWindows, RefusedGridEditsShowWhatIsStored) {
    const int a = addPricedProd(QStringLiteral("ボルトA"), 1000, 800, QStringLiteral("B-1"));
    const int b = addPricedProd(QStringLiteral("ボルトB"), 2000, 1500, QStringLiteral("B-2"));
    addStock(a, osaka, 5);
    WprodMasterListEdit* grid = gridOfBolts();
    ASSERT_NE(grid, nullptr);
    QUBRAlistBox* main = grid->LBlistMain;
    ASSERT_EQ(main->ListCount(), 2);
    const int ra = rowOf(*main, a), rb = rowOf(*main, b);
    // Takes nine columns of both products and their stock rows as text, so that one comparison at
    // the end shows whether any refused edit reached the database.
    const auto stored = [&] {
        QStringList out;
        for (const char* c : {"NoInPCAT", "kataban", "Name", "Uprice1", "Uprice2", "Sprice", "shortName",
                              "FLGretire", "memo"})
            for (int p : {a, b}) out << prodText(p, QLatin1String(c));
        return out + stockRows(a) + stockRows(b);
    };
    const QStringList before = stored();
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLprod"));

    // 番号, 型番, 品名, 定価, 売価 (its discount follows), 原価, 略称, 備考.
    for (const int column : {2, 3, 4, 5, 6, 8, 10, 12}) {
        SCOPED_TRACE(column);
        // The discount in column 7 is noted along with the edited cell, because it is worked out
        // from the prices and has to go back with them.
        const QStringList shown = {main->Cell(ra, column), main->Cell(ra, 7)};
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        // A 9 is valid as text and as a number, so every column gets as far as the write, and it
        // is the database that refuses.
        typeInCell(main, ra, column, QStringLiteral("9"));
        EXPECT_EQ((QStringList{main->Cell(ra, column), main->Cell(ra, 7)}), shown);
        // Exactly one notice: a second write on leaving the cell, or a second report of the same
        // failure, would make it two.
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        main->listModel()->setData(main->listModel()->index(ra, 11), Qt::Checked, Qt::CheckStateRole);
        EXPECT_FALSE(main->CellCheck(ra, 11));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    {
        const QStringList prices = {main->Cell(ra, 6), main->Cell(rb, 6)};
        focusOn(main);
        main->EditCell(rb, 6);
        main->ActiveCell()->selectAll();
        keys(main->ActiveCell(), QStringLiteral("700"));
        DialogScript dialogs;
        dialogs.button(QStringLiteral("で統一します"), 2).acknowledgeNotices();
        EXPECT_TRUE(main->CellKeyDown(rb, 6, QStringLiteral("=")));
        QApplication::processEvents();
        // Both rows are compared, as the copy would have changed both on screen.
        EXPECT_EQ((QStringList{main->Cell(ra, 6), main->Cell(rb, 6)}), prices);
        EXPECT_EQ(dialogs.shown().size(), 2) << "the question and one notice";
    }

    // Stock at 大阪: a stored count and a branch without a row.
    grid->TPmain->setCurrentIndex(1);
    grid->PMshiten1->setValue(osaka);
    QUBRAlistBox* stock = grid->LBlistZAIKO;
    ASSERT_EQ(stock->ListCount(), 2);
    // The first product has a stock row at 大阪, so its edit is an update; the second has none, so
    // its edit is an insert. The two paths are refused in turn.
    for (const auto& [product, event] : {std::pair{a, "update"}, std::pair{b, "insert"}}) {
        SCOPED_TRACE(event);
        // The trigger has a fixed name, so the old one must go before the next is made. The first
        // round also lifts the refusal on the product table, which the last step relies on.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
        refuseWrites(QLatin1String(event), QStringLiteral("TBLmotoPfirst"));
        const int r = rowOf(*stock, product);
        const QString shown = stock->Cell(r, 9);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        typeInCell(stock, r, 9, QStringLiteral("42"));
        EXPECT_EQ(stock->Cell(r, 9), shown);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(stored(), before);

    // A product deleted elsewhere meanwhile takes nothing and says so.
    grid->TPmain->setCurrentIndex(0);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {b}));
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    // Nothing blocks updates of products any more, so the only thing to stop this edit is the
    // missing row. The cell goes back to the name it showed.
    typeInCell(main, rb, 4, QStringLiteral("新しい名前"));
    EXPECT_EQ(main->Cell(rb, 4), QStringLiteral("ボルトB"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("削除されていました")));
}

// Return walks a row's editable cells and on to the next row's number; the arrows move
// within a column and leave the edges to the list.
TEST_P(ProdWindows, GridKeysMoveTheEditor) {
    addPricedProd(QStringLiteral("a"), 0, 0);
    addPricedProd(QStringLiteral("b"), 0, 0);
    auto* list = new LBprodMasterListEdit;
    list->resize(900, 300);
    list->show();
    list->loadData(1, QString());
    ASSERT_EQ(list->ListCount(), 2);
    // Start cell, key and expected target. Return goes through columns 2, 3, 4, 5, 6, 8, 10 and
    // 12, leaping over the discount in 7 and the retired box in 11. From 12 it goes to column 2 of
    // the next row, and on the last row it is not consumed.
    const struct {
        int row, column;
        Qt::Key key;
        int toRow, toColumn;  // -1: not consumed
    } cases[] = {{0, 2, Qt::Key_Return, 0, 3},  {0, 6, Qt::Key_Return, 0, 8},
                 {0, 8, Qt::Key_Return, 0, 10}, {0, 10, Qt::Key_Enter, 0, 12},
                 {0, 12, Qt::Key_Return, 1, 2}, {1, 12, Qt::Key_Return, -1, -1},
                 {0, 4, Qt::Key_Down, 1, 4},    {1, 4, Qt::Key_Up, 0, 4},
                 {0, 4, Qt::Key_Up, -1, -1},    {1, 4, Qt::Key_Down, -1, -1}};
    for (const auto& c : cases) {
        focusOn(list);
        list->EditCell(c.row, c.column);
        ASSERT_NE(list->ActiveCell(), nullptr);
        // The handler takes keys as single characters: 30 for up, 31 for down, 3 for Enter and 13
        // for Return.
        const QString key = c.key == Qt::Key_Up      ? QString(QChar(30))
                            : c.key == Qt::Key_Down  ? QString(QChar(31))
                            : c.key == Qt::Key_Enter ? QString(QChar(3))
                                                     : QString(QChar(13));
        const bool consumed = list->CellKeyDown(c.row, c.column, key);
        // A target row of −1 stands for a key that is left to the list. The current cell is not
        // looked at in that case.
        EXPECT_EQ(consumed, c.toRow >= 0) << c.row << "," << c.column;
        if (consumed) {
            EXPECT_EQ(list->currentIndex().row(), c.toRow) << c.row << "," << c.column;
            EXPECT_EQ(list->currentIndex().column(), c.toColumn) << c.row << "," << c.column;
        }
    }
    delete list;
}

// Where products stop by model number, the editor's stop box asks before it stops every
// product of the model number.
TEST_P(ProdWindows, ModelNumberStopInTheEditor) {
    // Turns the setting on for this test and puts the old value back when the object goes out of
    // scope, on a failed ASSERT too.
    const HookScope<bool> byModel(&ProdModelStop::byModel, &ProdModelStop::setByModel, true);
    const int a = addPricedProd(QStringLiteral("a"), 0, 0, QStringLiteral("AB12"));
    const int b = addPricedProd(QStringLiteral("b"), 0, 0, QStringLiteral("AB12"));
    WprodMasterEdit* editor = WprodMasterEdit::openFor(a);
    ASSERT_NE(editor, nullptr);
    {
        DialogScript dialogs;
        // The count takes in the edited product itself, so two products with the model number AB12
        // make 2. Button 1 declines: the box must spring back and the other product stay on sale.
        dialogs.button(QStringLiteral("この商品を含めて 2 件の商品が【取り扱い停止】となります"), 1);
        editor->CBhaiban->click();
    }
    EXPECT_FALSE(editor->CBhaiban->isChecked());
    EXPECT_FALSE(MSTprod().recordOf(b)->FLGretire);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この商品を含めて 2 件の商品が【取り扱い停止】となります"), 2);
        editor->CBhaiban->click();
    }
    // The other product is stopped as soon as the question is answered, with the editor still
    // open. The edited product is checked only after the close, which saves it.
    EXPECT_TRUE(MSTprod().recordOf(b)->FLGretire);
    editor->close();
    EXPECT_TRUE(MSTprod().recordOf(a)->FLGretire);
}

// An edition's captions stand on the editors made after they are set; where products stop
// by model number the box says so and the model number is stored as its key.
TEST_P(ProdWindows, EditionCaptionsAndModelKeyInTheEditor) {
    WprodMasterEdit::Captions words;
    words.category = QStringLiteral("ブランド");
    words.memo = QStringLiteral("HP用説明");
    words.modelNote = QStringLiteral("※サイズは入力しない");
    // Set before any editor is made, as the captions are taken when one is built. The former
    // captions return at the end of the test.
    const HookScope<WprodMasterEdit::Captions> captions(&WprodMasterEdit::captions,
                                                        &WprodMasterEdit::setCaptions, words);
    for (const bool byModel : {false, true}) {
        SCOPED_TRACE(byModel ? "stopped by model number" : "retired one by one");
        const HookScope<bool> stop(&ProdModelStop::byModel, &ProdModelStop::setByModel, byModel);
        const int code = addPricedProd(QStringLiteral("a"), 0, 0, QStringLiteral("x"));
        WprodMasterEdit* editor = WprodMasterEdit::openFor(code);
        ASSERT_NE(editor, nullptr);
        QStringList labels;
        for (const QLabel* l : editor->findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("ブランド")) &&
                    labels.contains(QStringLiteral("HP用説明")));
        // The standard captions must be gone, not merely joined by the new ones.
        EXPECT_FALSE(labels.contains(QStringLiteral("商品分類")) || labels.contains(QStringLiteral("備考")));
        EXPECT_EQ(editor->SThdmrMemo1->text(), words.modelNote);
        EXPECT_EQ(editor->CBhaiban->text(),
                  byModel ? QStringLiteral("取停（同一型番の商品が同時変更）") : QStringLiteral("廃番"));
        // Full-width letters and digits with spaces around and between them. Both settings make
        // them narrow and trim the ends; with the model number as key they are also put in
        // capitals and lose the inner space: "AB12C" against "ab12 c".
        editor->EFkataban->setText(QStringLiteral(" ａｂ１２ ｃ "));
        editor->close();
        EXPECT_EQ(MSTprod().recordOf(code)->kataban,
                  byModel ? QStringLiteral("AB12C") : QStringLiteral("ab12 c"));
    }
}

// Supplies the engines as test parameters. Tests written with TEST_P run only for the values a
// suite is instantiated with, so without this line none of the above would run.
TALVEX_BOTH_ENGINES(ProdWindows);

}  // namespace
