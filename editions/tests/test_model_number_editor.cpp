// The HDMR edition's model-number editor, offscreen on both engines: taking and loading a
// model number, new variants with their opening stock saved as one unit, a stored model
// edited, a refused save, the category popups, the variant list's keys and the resize rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "editions/EditionHooks.h"
#include "editions/EditionMenu.h"
#include "editions/HDMRmodelStore.h"
#include "editions/LBhdmrProdList.h"
#include "editions/PMhdmrCatProdAPPEAL.h"
#include "editions/PMhdmrCatProdBRAND.h"
#include "editions/PMhdmrCatProdRAKTENcatID.h"
#include "editions/WhdmrProdMasterEdit.h"
#include "editions/tests/MarketplaceTest.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "masters/LBstartZAIKO.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

EditionSet hdmrOnly() {
    EditionSet on;
    on.hdmr = true;
    return on;
}

class ModelEditor : public MarketplaceTest {
protected:
    void SetUp() override {
        MarketplaceTest::SetUp();
        exec("delete from TBLshiten where U_CODE<>?", {branch});
        osaka = key("insert into TBLshiten(No,Name,DATEcreate,DATEmodify) values(?,?,?,?)",
                    {2, QStringLiteral("大阪"), now(), now()});
        nagoya = key("insert into TBLshiten(No,Name,DATEcreate,DATEmodify) values(?,?,?,?)",
                     {3, QStringLiteral("名古屋"), now(), now()});
        brand5 = category(5, QStringLiteral("ＺＺ：ゼット"));
        appeal = category(100, QStringLiteral("おすすめ"));
        // No write of the editor may ever leave a row under a temporary code.
        for (const char* event : {"insert", "update"}) {
            const QString name = QStringLiteral("noTemporary") + QString::fromLatin1(event);
            const QString sql =
                server() ? QStringLiteral(
                               "create trigger %1 before %2 on TBLmotoPfirst for each row if "
                               "NEW.prodU_CODE < 0 then signal sqlstate '45000' set message_text = "
                               "'temporary'; end if")
                         : QStringLiteral(
                               "create trigger %1 before %2 on TBLmotoPfirst when NEW.prodU_CODE < 0 "
                               "begin select raise(abort, 'temporary'); end");
            ASSERT_DONE(QUBRA_SYS_DBsqlExecute(sql.arg(name, QString::fromLatin1(event))));
        }
        setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}});
        editions_ = std::make_unique<EditionScope>(hdmrOnly());
        savedModifiers_ = AppContext::eventModifiers;
    }
    void TearDown() override {
        if (App().WINhdmrProdMasterEdit) delete App().WINhdmrProdMasterEdit.data();
        AppContext::eventModifiers = savedModifiers_;
        setScreenAreasForTests(std::nullopt);
        editions_.reset();
        MarketplaceTest::TearDown();
    }

    WhdmrProdMasterEdit* openEditor() {
        editionMenu().productMaster();
        auto* w = qobject_cast<WhdmrProdMasterEdit*>(App().WINhdmrProdMasterEdit.data());
        EXPECT_NE(w, nullptr);
        if (!w) return w;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static void take(WhdmrProdMasterEdit* w, const QString& kataban) {
        retype(w->EFkataban, kataban);
        QTest::keyClick(w->EFkataban, Qt::Key_Return);
    }
    // Types into a cell as the user does, the editor opened on it first.
    static void typeCell(QUBRAlistBox* list, int row, int column, const QString& text) {
        list->EditCell(row, column);
        QLineEdit* editor = list->ActiveCell();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
    }
    // A new variant with its colour, prices and one branch's opening stock (row of the stock list).
    static void newVariant(WhdmrProdMasterEdit* w, const QString& name, const QString& list,
                           const QString& sell, int stockRow, const QString& count) {
        QTest::mouseClick(w->PBnewItem, Qt::LeftButton);
        const int r = w->LBlistProd->ListCount() - 1;
        typeText(w->LBlistProd->ActiveCell(), name);
        typeCell(w->LBlistProd, r, 2, list);
        typeCell(w->LBlistProd, r, 3, sell);
        w->LBlistProd->setListIndex(r);
        if (stockRow >= 0) typeCell(w->LBlistFirstZAIKOno, stockRow, 2, count);
    }
    qint32 storedProduct(const QString& kataban, const QString& name, double list, double sell,
                         const QString& reading, qint32 brandU_CODE) {
        return key(
            "insert into "
            "TBLprod(kataban,name,yomikana,Uprice1,Uprice2,Sprice,PcatU_CODE,NoInPCAT,X_longProdNum,"
            "X_updateDate,DATEcreate,DATEmodify) values(?,?,?,?,?,?,?,?,?,?,?,?)",
            {kataban, name, reading, list, sell, 700.0, brandU_CODE, 7, QStringLiteral("010000000007"),
             QStringLiteral("1900-01-01 00:00:00"), now(), now()});
    }
    // A stored model number K-9 of one variant, taken into the editor with the variant's
    // opening stock shown.
    WhdmrProdMasterEdit* storedCapWithItsStock(qint32& stored) {
        stored = storedProduct(QStringLiteral("K-9"), QStringLiteral("帽子:白:cap:2"), 1000, 900, QString(),
                               brand5);
        WhdmrProdMasterEdit* w = openEditor();
        if (!w) return w;
        take(w, QStringLiteral("K-9"));
        clickCell(w->LBlistProd, 0, 4);
        return w;
    }
    // The product's opening stock that is not 0: branch number and count.
    static QVector<QStringList> storedCounts(qint32 prod) {
        return rows(
            QStringLiteral("select TBLshiten.No,TBLmotoPfirst.no from TBLmotoPfirst join TBLshiten on "
                           "TBLshiten.U_CODE=TBLmotoPfirst.shitenU_CODE where prodU_CODE=? and "
                           "TBLmotoPfirst.no<>0 order by TBLshiten.No"),
            {prod});
    }
    static int negativeStockRows() {
        return rows(QStringLiteral("select U_CODE from TBLmotoPfirst where prodU_CODE<0")).size();
    }

    qint32 osaka = 0, nagoya = 0, brand5 = 0, appeal = 0;
    std::unique_ptr<EditionScope> editions_;
    std::function<Qt::KeyboardModifiers()> savedModifiers_;
};

// Taking a model number: full-width text, blanks and letter case folded before the load;
// an empty one stays in entry; Return walks the fields in its own order, Tab in another.
TEST_P(ModelEditor, TakesTheModelNumberAndWalksTheFields) {
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(openEditor(), w) << "the button again brings the same editor forward";
    EXPECT_EQ(w->height(), 600);
    EXPECT_FALSE(w->GBmain->isEnabled());

    take(w, QStringLiteral("   "));
    EXPECT_TRUE(w->EFkataban->isEnabled());
    EXPECT_FALSE(w->GBmain->isEnabled());
    EXPECT_FALSE(w->PBsave->isEnabled());

    take(w, QStringLiteral("ａｂｃ１２　３"));
    EXPECT_EQ(w->EFkataban->text(), QStringLiteral("ABC123"));
    EXPECT_FALSE(w->EFkataban->isEnabled());
    EXPECT_TRUE(w->GBmain->isEnabled());
    EXPECT_TRUE(w->PBsave->isEnabled());
    EXPECT_FALSE(w->PBdelItem->isEnabled());
    EXPECT_EQ(w->STprodCondMsg->text(), QStringLiteral("新規登録"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("商品新規登録"));
    EXPECT_EQ(w->PMp_cat1->currentText(), QStringLiteral("（なし）"));

    // Return: name, reading, description; picture name, count, name again.
    EXPECT_TRUE(w->EFprodName->hasFocus());
    QTest::keyClick(w->EFprodName, Qt::Key_Return);
    EXPECT_TRUE(w->EFyomikana->hasFocus());
    QTest::keyClick(w->EFyomikana, Qt::Key_Enter);
    EXPECT_TRUE(w->EFmemo->hasFocus());
    w->EFpictName->setFocus();
    QTest::keyClick(w->EFpictName, Qt::Key_Return);
    EXPECT_TRUE(w->EFpictNo->hasFocus());
    QTest::keyClick(w->EFpictNo, Qt::Key_Return);
    EXPECT_TRUE(w->EFprodName->hasFocus());
    // Tab: the reading before the name.
    w->EFyomikana->setFocus();
    QTest::keyClick(w->EFyomikana, Qt::Key_Tab);
    EXPECT_TRUE(w->EFprodName->hasFocus());

    QTest::mouseClick(w->PBchange, Qt::LeftButton);
    EXPECT_TRUE(w->EFkataban->isEnabled());
    EXPECT_TRUE(w->EFkataban->text().isEmpty());
    EXPECT_FALSE(w->GBmain->isEnabled());
}

// A new model: three variants on three branches numbered 1..3 in brand 5, their opening
// stock under the new keys; a blank row stores nothing; 廃棄 and closing store nothing.
TEST_P(ModelEditor, NewModelSavesItsVariantsAndStockAsOneUnit) {
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    // 廃棄 and closing drop a new variant with its stock.
    take(w, QStringLiteral("t-1"));
    newVariant(w, QStringLiteral("赤"), QStringLiteral("1000"), QStringLiteral("800"), 0,
               QStringLiteral("4"));
    QTest::mouseClick(w->PBchange, Qt::LeftButton);
    EXPECT_EQ(w->LBlistProd->ListCount(), 0);
    take(w, QStringLiteral("t-1"));
    newVariant(w, QStringLiteral("赤"), QStringLiteral("1000"), QStringLiteral("800"), 0,
               QStringLiteral("4"));
    QTest::mouseClick(w->PBreturn, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().WINhdmrProdMasterEdit.isNull());
    EXPECT_EQ(rows(QStringLiteral("select U_CODE from TBLprod")).size(), 0);
    EXPECT_EQ(rows(QStringLiteral("select U_CODE from TBLmotoPfirst")).size(), 0);

    w = openEditor();
    take(w, QStringLiteral("m-5"));
    retype(w->EFprodName, QStringLiteral("シャツ"));
    retype(w->EFpictName, QStringLiteral("ｓｈ 01"));
    retype(w->EFpictNo, QStringLiteral("3"));
    w->PMp_cat1->setValue(brand5);
    newVariant(w, QStringLiteral("赤"), QStringLiteral("10,000"), QStringLiteral("8500"), 0,
               QStringLiteral("5"));
    EXPECT_EQ(w->LBlistProd->Cell(0, 4), QStringLiteral("85%"));
    EXPECT_LT(w->LBlistProd->code(0), 0);
    EXPECT_EQ(w->LBlistFirstZAIKOno->ListCount(), 3);
    newVariant(w, QStringLiteral("白"), QStringLiteral("1000"), QStringLiteral("570"), 1,
               QStringLiteral("7"));
    EXPECT_EQ(w->LBlistProd->Cell(1, 4), QStringLiteral("57%"));
    newVariant(w, QStringLiteral("   "), QString(), QString(), -1, QString());
    newVariant(w, QStringLiteral("黒"), QString(), QString(), 2, QStringLiteral("9"));
    EXPECT_NE(w->LBlistProd->code(0), w->LBlistProd->code(1));
    // Back on the first new row: the stock typed for it is still its own.
    w->LBlistProd->setListIndex(0);
    EXPECT_EQ(w->LBlistFirstZAIKOno->Cell(0, 2), QStringLiteral("5"));
    EXPECT_EQ(w->LBlistFirstZAIKOno->Cell(1, 2), QStringLiteral("0"));

    QTest::mouseClick(w->PBsave, Qt::LeftButton);
    EXPECT_TRUE(w->EFkataban->isEnabled()) << "back to model-number entry";
    const QVector<QStringList> saved = rows(QStringLiteral(
        "select kataban,name,NoInPCAT,X_longProdNum,X_shortProdNum,X_updateDate,Uprice1,"
        "Uprice2,PcatU_CODE,unitU_CODE,UtaxRise,StaxRise,shortName from TBLprod order by U_CODE"));
    const QString brandText = QString::number(brand5);
    const QVector<QStringList> expected = {
        {"M-5", "シャツ:赤:sh01:3", "1", "050000000001", "05-00001", "1902-01-01 00:00:00", "10000", "8500",
         brandText, "3", "1", "1", "シャツ"},
        {"M-5", "シャツ:白:sh01:3", "2", "050000000002", "05-00002", "1902-01-01 00:00:00", "1000", "570",
         brandText, "3", "1", "1", "シャツ"},
        {"M-5", "シャツ:黒:sh01:3", "3", "050000000003", "05-00003", "1902-01-01 00:00:00", "0", "0",
         brandText, "3", "1", "1", "シャツ"}};
    EXPECT_EQ(saved, expected);
    const QVector<QStringList> stock = rows(QStringLiteral(
        "select TBLprod.NoInPCAT,TBLshiten.No,TBLmotoPfirst.no from TBLmotoPfirst join TBLprod on "
        "TBLprod.U_CODE=TBLmotoPfirst.prodU_CODE join TBLshiten on "
        "TBLshiten.U_CODE=TBLmotoPfirst.shitenU_CODE "
        "where TBLmotoPfirst.no<>0 order by TBLprod.NoInPCAT"));
    EXPECT_EQ(stock, (QVector<QStringList>{{"1", "1", "5"}, {"2", "2", "7"}, {"3", "3", "9"}}));
    EXPECT_EQ(rows(QStringLiteral("select U_CODE from TBLmotoPfirst")).size(), 9) << "every branch of each";
    EXPECT_EQ(negativeStockRows(), 0);
}

// A stored model edited: the first product's fields, the readings of insert and update,
// an untouched fraction kept, a brand no longer listed saved as none, and an opening count
// typed in one branch row while another is selected written to its own branch.
TEST_P(ModelEditor, StoredModelKeepsWhatWasNotEdited) {
    const qint32 gone = category(6, QStringLiteral("旧：old"));
    const qint32 first = storedProduct(QStringLiteral("K-9"), QStringLiteral("帽子:白:cap:2"), 1980.4, 1500,
                                       QStringLiteral("ぼうし あ"), gone);
    exec("update TBLprod set memo=?, FLGretire=? where U_CODE=?",
         {QStringLiteral("一行\r二行"), true, first});
    const qint32 second =
        storedProduct(QStringLiteral("K-9"), QStringLiteral("別名:青"), 3000, 3000, QString(), brand5);
    exec("delete from TBLcatProd where U_CODE=?", {gone});
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    take(w, QStringLiteral("k-9"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("商品編集"));
    EXPECT_EQ(w->STprodCondMsg->text(), QString());
    EXPECT_EQ(w->EFprodName->text(), QStringLiteral("帽子"));
    EXPECT_EQ(w->EFpictName->text(), QStringLiteral("cap"));
    EXPECT_EQ(w->EFpictNo->text(), QStringLiteral("2"));
    EXPECT_EQ(w->EFmemo->toPlainText(), QStringLiteral("一行\n二行"));
    EXPECT_TRUE(w->CBhaiban->isChecked());
    EXPECT_EQ(w->PMp_cat1->currentText(), QStringLiteral("（なし）"));
    ASSERT_EQ(w->LBlistProd->ListCount(), 2);
    EXPECT_EQ(w->LBlistProd->Cell(0, 1), QStringLiteral("白"));
    EXPECT_EQ(w->LBlistProd->Cell(0, 2), QStringLiteral("1,980"));
    EXPECT_EQ(w->LBlistProd->Cell(0, 4), QStringLiteral("75%"));
    EXPECT_EQ(w->LBlistProd->Cell(1, 4), QStringLiteral("100%"));
    EXPECT_EQ(w->LBlistFirstZAIKOno->ListCount(), 0) << "empty until a variant is chosen";

    // The second variant's stock: the count typed in 名古屋's row while 本店's is selected.
    w->LBlistProd->setListIndex(1);
    ASSERT_EQ(w->LBlistFirstZAIKOno->ListCount(), 3);
    EXPECT_TRUE(w->PBdelItem->isEnabled());
    w->LBlistFirstZAIKOno->EditCell(2, 2);
    w->LBlistFirstZAIKOno->selectionModel()->select(
        w->LBlistFirstZAIKOno->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QLineEdit* editor = w->LBlistFirstZAIKOno->ActiveCell();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(editor, QStringLiteral("12"));
    EXPECT_EQ(rows(QStringLiteral("select TBLshiten.No,TBLmotoPfirst.no from TBLmotoPfirst join TBLshiten on "
                                  "TBLshiten.U_CODE=TBLmotoPfirst.shitenU_CODE where prodU_CODE=? and "
                                  "TBLmotoPfirst.no<>0"),
                   {second}),
              (QVector<QStringList>{{"3", "12"}}));

    // An edited selling price is read from its text; the untouched list price stays 1980.4.
    typeCell(w->LBlistProd, 0, 3, QStringLiteral("1,200"));
    EXPECT_EQ(w->LBlistProd->Cell(0, 4), QStringLiteral("60%"));
    retype(w->EFyomikana, QStringLiteral("ぼう し"));
    newVariant(w, QStringLiteral("黒"), QStringLiteral("500"), QStringLiteral("400"), -1, QString());
    QTest::mouseClick(w->PBsave, Qt::LeftButton);
    const QVector<QStringList> saved = rows(QStringLiteral(
        "select U_CODE,name,yomikana,Uprice1,Uprice2,PcatU_CODE,NoInPCAT,X_longProdNum,X_updateDate,memo,"
        "FLGretire from TBLprod order by U_CODE"));
    ASSERT_EQ(saved.size(), 3);
    const QString retired = saved[0][10];
    EXPECT_EQ(saved[0],
              (QStringList{QString::number(first), "帽子:白:cap:2", "ぼう し", "1980.4", "1200", "0", "7",
                           "010000000007", "1902-01-01 00:00:00", "一行\r二行", retired}));
    EXPECT_EQ(saved[1].mid(1, 7),
              (QStringList{"帽子:青:cap:2", "ぼう し", "3000", "3000", "0", "7", "010000000007"}))
        << "a stored variant keeps its number";
    EXPECT_EQ(saved[2].mid(1, 8), (QStringList{"帽子:黒:cap:2", "ぼうし", "500", "400", "0", "8",
                                               "000000000008", "1902-01-01 00:00:00"}))
        << "numbered after the variants just moved to no brand";
    EXPECT_EQ(saved[2][10], retired) << "the box holds for every variant";
}

// A double-click on a variant's price takes the whole figure, and a price cell holds a
// number only: 1,000 with 2900 typed over its last group is stored as 2900, not 1,2900.
TEST_P(ModelEditor, ADoubleClickOnAPriceTakesTheWholeFigure) {
    qint32 stored = 0;
    WhdmrProdMasterEdit* w = storedCapWithItsStock(stored);
    ASSERT_NE(w, nullptr);
    QUBRAlistBox* list = w->LBlistProd;
    ASSERT_EQ(list->Cell(0, 2), QStringLiteral("1,000"));
    const QRect cell = list->visualRect(list->model()->index(0, 2));
    const int lastDigit = list->fontMetrics().horizontalAdvance(QStringLiteral("0"));
    doubleClickAt(list->viewport(), QPoint(cell.right() - 3 - lastDigit, cell.center().y()));
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ActiveCell()->selectedText(), QStringLiteral("1,000"));
    typeAtFocus(QStringLiteral("29x00"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("2900"));
    QTest::mouseClick(w->PBsave, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("select Uprice1 from TBLprod where U_CODE=?"), {stored}),
              (QVector<QStringList>{{"2900"}}));
}

// One click on an opening-stock cell and the count typed next is the branch's, stored as it
// is typed; digits past what the cell takes are refused and the cell says how many it takes.
TEST_P(ModelEditor, OneClickOnAStockCellTakesTheTypedCount) {
    qint32 stored = 0;
    WhdmrProdMasterEdit* w = storedCapWithItsStock(stored);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LBlistFirstZAIKOno->ListCount(), 3);
    clickCell(w->LBlistFirstZAIKOno, 1, 2);
    typeAtFocus(QStringLiteral("12"));
    EXPECT_EQ(w->LBlistFirstZAIKOno->Cell(1, 2), QStringLiteral("12"));
    QTest::mouseClick(w->EFyomikana, Qt::LeftButton);
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "12"}}));

    clickCell(w->LBlistFirstZAIKOno, 2, 2);
    const int beeps = QUBRAseam::beepCount();
    typeAtFocus(QStringLiteral("99999999999999"));
    EXPECT_EQ(w->LBlistFirstZAIKOno->Cell(2, 2), QStringLiteral("999999999"));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 5);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QUBRAnumberValidator::tooManyDigitsText(QUBRAnumberValidator::Kind::Integer));
    QTest::keyClick(w->LBlistFirstZAIKOno->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "12"}, {"3", "999999999"}}));
}

// Digits typed on a branch's count land there, at once after the click that made it current
// or a moment later, after a click on the branch's name first too; Tab in an edited count
// moves the edit to the next branch's count, which takes the digits typed then.
TEST_P(ModelEditor, TypedStockDigitsLandInTheCellShownAsCurrent) {
    qint32 stored = 0;
    WhdmrProdMasterEdit* w = storedCapWithItsStock(stored);
    ASSERT_NE(w, nullptr);
    LBstartZAIKO* stock = w->LBlistFirstZAIKOno;
    ASSERT_EQ(stock->ListCount(), 3);
    int typed = 0;
    for (const int pause : {0, 300})
        for (const bool nameFirst : {false, true})
            for (const int r : {1, 2}) {
                SCOPED_TRACE(testing::Message() << pause << " ms, name first " << nameFirst << ", row " << r);
                if (nameFirst) clickCell(stock, r, 1);
                clickCell(stock, r, 2);
                if (pause > 0) QTest::qWait(pause);
                const QString count = QString::number(++typed);
                typeAtFocus(count);
                EXPECT_EQ(stock->Cell(r, 2), count);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::qWait(QApplication::doubleClickInterval());  // nothing opens late over it
                EXPECT_EQ(stock->Cell(r, 2), count);
            }
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "7"}, {"3", "8"}}));

    // Tab after a count: the next branch's count is the one open, and the digit goes there.
    const QRect osakaCount = stock->visualRect(stock->model()->index(1, 2));
    QTest::mouseDClick(stock->viewport(), Qt::LeftButton, {}, osakaCount.center());
    ASSERT_NE(stock->ActiveCell(), nullptr);
    typeAtFocus(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(stock->ActiveCell(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), stock->ActiveCell());
    EXPECT_EQ(stock->currentIndex(), stock->model()->index(2, 2));
    typeAtFocus(QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "3"}, {"3", "4"}}));
}

// Escape in a cell puts back its text, and what is stored and derived follows what it shows
// (the branch's opening count, the variant's rate); Return in the variants' last cell ends
// the edit with the price typed, so an Escape after it takes nothing back.
TEST_P(ModelEditor, EscapeAndReturnKeepWhatTheCellsShow) {
    qint32 stored = 0;
    WhdmrProdMasterEdit* w = storedCapWithItsStock(stored);
    ASSERT_NE(w, nullptr);
    LBstartZAIKO* stock = w->LBlistFirstZAIKOno;
    ASSERT_EQ(stock->ListCount(), 3);
    clickCell(stock, 1, 2);
    typeAtFocus(QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "2"}}));
    clickCell(stock, 1, 2);
    typeAtFocus(QStringLiteral("9"));
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "9"}})) << "stored as typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(stock->Cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "2"}}));

    LBhdmrProdList* variants = w->LBlistProd;
    EXPECT_EQ(variants->Cell(0, 4), QStringLiteral("90%"));
    clickCell(variants, 0, 2);
    typeAtFocus(QStringLiteral("2000"));
    EXPECT_EQ(variants->Cell(0, 4), QStringLiteral("45%"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(variants->Cell(0, 2), QStringLiteral("1,000"));
    EXPECT_EQ(variants->Cell(0, 4), QStringLiteral("90%"));

    // A new variant typed by keys alone, Return after each cell.
    QTest::mouseClick(w->PBnewItem, Qt::LeftButton);
    const int r = variants->ListCount() - 1;
    for (const QString& typed :
         {QStringLiteral("緑"), QStringLiteral("1000"), QStringLiteral("800"), QStringLiteral("600")}) {
        ASSERT_NE(variants->ActiveCell(), nullptr) << typed.toStdString();
        typeText(variants->ActiveCell(), typed);
        QTest::keyClick(variants->ActiveCell(), Qt::Key_Return);
    }
    EXPECT_EQ(variants->ActiveCell(), nullptr) << "Return in the last cell ends the edit";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(variants->Cell(r, 5), QStringLiteral("600"));
    QTest::mouseClick(w->PBsave, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("select Uprice1,Uprice2,Sprice from TBLprod where name like ?"),
                   {QStringLiteral("%:緑:%")}),
              (QVector<QStringList>{{"1000", "800", "600"}}));

    take(w, QStringLiteral("K-9"));
    clickCell(w->LBlistProd, 0, 4);
    ASSERT_EQ(stock->ListCount(), 3);
    EXPECT_EQ(stock->Cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(storedCounts(stored), (QVector<QStringList>{{"2", "2"}}));
}

// A save the database refuses rolls back whole, is told once, and the editor keeps its entries;
// quotes, backslashes and a character outside the BMP are stored and loaded exactly.
TEST_P(ModelEditor, RefusedSaveKeepsTheEntriesAndTextIsExact) {
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    take(w, odd.toLower());
    EXPECT_EQ(w->EFkataban->text(), QStringLiteral("O'BRIEN'X\\𠮷"));
    retype(w->EFprodName, odd);
    typeLines(w->EFmemo, {odd});
    newVariant(w, QStringLiteral("赤"), QStringLiteral("100"), QStringLiteral("90"), 0, QStringLiteral("2"));
    newVariant(w, QStringLiteral("青"), QStringLiteral("100"), QStringLiteral("90"), 1, QStringLiteral("3"));
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLprod"), QStringLiteral("NEW.name like '%青%'"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("DB エラー"), 1);
        QTest::mouseClick(w->PBsave, Qt::LeftButton);
        EXPECT_EQ(dialogs.pending(), 0) << "told once";
    }
    EXPECT_EQ(rows(QStringLiteral("select U_CODE from TBLprod")).size(), 0);
    EXPECT_EQ(rows(QStringLiteral("select U_CODE from TBLmotoPfirst")).size(), 0);
    EXPECT_TRUE(w->PBsave->isEnabled()) << "still editing";
    EXPECT_EQ(w->LBlistProd->ListCount(), 2);
    EXPECT_EQ(w->EFprodName->text(), odd);

    exec("drop trigger refuse", {});
    QTest::mouseClick(w->PBsave, Qt::LeftButton);
    EXPECT_EQ(negativeStockRows(), 0);
    EXPECT_EQ(rows(QStringLiteral("select kataban,name,memo from TBLprod order by U_CODE")),
              (QVector<QStringList>{{"O'BRIEN'X\\𠮷", odd + ":赤::0", odd},
                                    {"O'BRIEN'X\\𠮷", odd + ":青::0", odd}}));
    take(w, odd);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("商品編集"));
    EXPECT_EQ(w->EFprodName->text(), odd);
    EXPECT_EQ(w->EFmemo->toPlainText(), odd);
    EXPECT_EQ(w->LBlistProd->ListCount(), 2);
}

// The three popups: each its range of numbers after （なし）, the brand cut at its first
// colon; of equal codes the last row is chosen.
TEST_P(ModelEditor, CategoryPopupsListTheirRanges) {
    exec("delete from TBLcatProd", {});
    struct Case {
        int no;
        const char* name;
        const char* brandRow;  // nullptr: not a brand
        int listedBy;          // 0 none, 1 brand, 2 appeal, 3 directory
    };
    const Case cases[] = {{0, "零", nullptr, 0},       {1, "ＡＢＣ：エー", "ＡＢＣ", 1},
                          {99, "その他", "その他", 1}, {50, ":x", "", 1},
                          {60, "a:b:c", "a", 1},       {100, "新作:春", nullptr, 2},
                          {199, "限定", nullptr, 2},   {200, "100371:バッグ", nullptr, 3},
                          {9999, "x", nullptr, 3}};
    QHash<int, qint32> codes;
    for (const Case& c : cases) codes[c.no] = category(c.no, QString::fromUtf8(c.name));
    PMhdmrCatProdBRAND brands;
    PMhdmrCatProdAPPEAL appeals;
    PMhdmrCatProdRAKTENcatID directories;
    EXPECT_EQ(brands.getValue(), 0) << "before the rows are read";
    PMhdmrCatProd* popups[] = {&brands, &appeals, &directories};
    for (PMhdmrCatProd* p : popups) {
        p->Event_Open();
        EXPECT_EQ(p->itemText(0), QStringLiteral("（なし）"));
        EXPECT_EQ(p->getValue(), 0);
    }
    for (const Case& c : cases) {
        for (int k = 0; k < 3; ++k) {
            popups[k]->setValue(codes[c.no]);
            const bool listed = c.listedBy == k + 1;
            EXPECT_EQ(popups[k]->getValue(), listed ? codes[c.no] : 0) << c.no << " in popup " << k;
            if (listed) {
                EXPECT_EQ(popups[k]->currentText(),
                          k == 0 ? QString::fromUtf8(c.brandRow) : QString::fromUtf8(c.name));
            }
        }
    }
    EXPECT_EQ(brands.count(), 5);
    EXPECT_EQ(brands.itemText(1), QStringLiteral("ＡＢＣ")) << "in number order";
    brands.addItem(QStringLiteral("copy"), QString::number(codes[1]));
    brands.setValue(codes[1]);
    EXPECT_EQ(brands.currentIndex(), brands.count() - 1);
}

// The variant list's keys at the edges of rows and columns, and the ratio column's rule.
TEST_P(ModelEditor, VariantKeysAndRates) {
    storedProduct(QStringLiteral("L"), QStringLiteral("a:1"), 100, 50, QString(), 0);
    storedProduct(QStringLiteral("L"), QStringLiteral("a:2"), 100, 50, QString(), 0);
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    take(w, QStringLiteral("L"));
    LBhdmrProdList* list = w->LBlistProd;
    const auto at = [list] {
        return std::make_pair(list->currentIndex().row(), list->currentIndex().column());
    };
    const QString ret = QStringLiteral("\r"), tab = QStringLiteral("\t");
    struct Step {
        int row, column;
        QString key;
        bool shift;
        bool used;
        std::pair<int, int> to;
    };
    const Step steps[] = {{0, 1, ret, false, true, {0, 2}},
                          {0, 3, tab, false, true, {0, 5}},
                          {0, 5, ret, false, true, {1, 1}},
                          {0, 5, ret, true, true, {1, 1}},
                          {1, 5, tab, false, true, {1, 5}},
                          {1, 1, tab, true, true, {0, 5}},
                          {0, 1, tab, true, true, {0, 1}},
                          {0, 5, tab, true, true, {0, 3}},
                          {0, 2, QString(QChar(30)), false, false, {0, 2}},
                          {1, 2, QString(QChar(31)), false, false, {1, 2}},
                          {1, 3, QString(QChar(30)), false, true, {0, 3}},
                          {0, 2, QStringLiteral("x"), false, false, {0, 2}}};
    for (const Step& s : steps) {
        list->EditCell(s.row, s.column);
        AppContext::eventModifiers = [shift = s.shift] { return shift ? Qt::ShiftModifier : Qt::NoModifier; };
        EXPECT_EQ(list->CellKeyDown(s.row, s.column, s.key), s.used)
            << s.row << "," << s.column << " " << s.key.toStdString();
        EXPECT_EQ(at(), s.to) << s.row << "," << s.column << " " << s.key.toStdString();
    }

    const struct {
        const char* list;
        const char* sell;
        const char* rate;
    } rates[] = {{"10000", "8500", "85%"}, {"1000", "570", "57%"}, {"1000", "999", "99%"},
                 {"3", "2", "66%"},        {"1000", "-50", "-5%"}, {"1000", "0", "0%"},
                 {"0", "5", "-----"},      {"100", "250", "250%"}};
    for (const auto& r : rates)
        EXPECT_EQ(HDMRmodelStore::rateText(QUBRAcurrency::fromText(QString::fromUtf8(r.list)),
                                           QUBRAcurrency::fromText(QString::fromUtf8(r.sell))),
                  QString::fromUtf8(r.rate))
            << r.list << "/" << r.sell;
}

// The resize rules: the design layout at 400, the list and the buttons follow at 600.
TEST_P(ModelEditor, ResizeFollowsTheHeight) {
    WhdmrProdMasterEdit* w = openEditor();
    ASSERT_NE(w, nullptr);
    for (const auto& [h, group, list, listButtons, buttons] :
         {std::tuple{400, 300, 141, 317, 360}, std::tuple{600, 500, 341, 517, 560}}) {
        w->resize(800, h);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->width(), 800);
        EXPECT_EQ(w->GBmain->height(), group) << h;
        EXPECT_EQ(w->LBlistProd->height(), list) << h;
        EXPECT_EQ(w->PBnewItem->mapTo(w, QPoint(0, 0)).y(), listButtons) << h;
        EXPECT_EQ(w->PBdelItem->mapTo(w, QPoint(0, 0)).y(), listButtons) << h;
        for (QPushButton* b : {w->PBsave, w->PBchange, w->PBreturn}) EXPECT_EQ(b->y(), buttons) << h;
        EXPECT_EQ(w->LBlistFirstZAIKOno->height(), 109);
    }
}

TALVEX_BOTH_ENGINES(ModelEditor);

}  // namespace
