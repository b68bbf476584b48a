// The preferences window on both engines, through its real controls: every setting
// saved on closing and shown again after a restart of the program, hostile texts
// exact, the print font of a workstation that lacks it, failed saves, and the unit,
// money-kind and tax-rate lists with the rate by date following the edits.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/DruntimeDefUniqueFile.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAfontList.h"
#include "lib/QUBRAseam.h"
#include "masters/LBcatMoneyMaster.h"
#include "masters/LBtaxMaster.h"
#include "masters/LBunitMaster.h"
#include "masters/PMmonthStep.h"
#include "masters/PMpaperTypeSEIKYU.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMshiten.h"
#include "controls/PMstaff.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "masters/WlegendMasters.h"
#include "masters/tests/MastersAppTest.h"
#include "testsupport/UserTyping.h"

namespace {

// settingsRow() selects these columns in this order, and the expected list in the first test gives
// its values in the same order. A column added here needs its value at the same place there. The
// last two, machineSerial and POSmessage, are not edited in the window.
const char* const kColumns =
    "UcustCat,printGname,printGadd,printGbank,printGadvr,Utax1,Utax2,UlimitDay,UincomeMonth,UincomeDay,"
    "UuseFixPrice,Stax1,Stax2,SlimitDay,SpayMonth,SpayDay,PuTax,PsTax,UcalcRaise,ScalcRaise,Pcalc1,Pcalc2,"
    "Pcalc3,printDef1,printDef2,printDef3,printDef4,printDef5,printDef6,printDef7,paperTypeUS,UDpaperType,"
    "sealX,sealY,printerFont,FLGmemoPrint,POSflgUstart,machineSerial,POSmessage";

// Opens the real window over the settings row and the workstation's file, and can start the
// program again to see what was really stored. A window deletes itself after closing, so a test
// must not use its pointer once closedWindow() has returned true.
class Preferences : public MastersAppTest {
protected:
    // Waits until the window is active, because the tests type into fields and check which one has
    // the focus. The latest window is kept in window_ for closedWindow() and TearDown.
    WlegendMasters* open() {
        auto* w = new WlegendMasters;
        window_ = w;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // A test may end with its window still open, for example after a failed check. Its notices are
    // then acknowledged, and deletion on close is switched off so that the delete here is the one
    // that frees it. This comes before the base class takes down what the window works with.
    void TearDown() override {
        if (window_) {
            DialogScript quiet;
            quiet.acknowledgeNotices();
            window_->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window_.data();
        }
        MastersAppTest::TearDown();
    }
    // The program started again: a new application object reading the row and the settings file.
    void restart() {
        // The old application object goes first, so nothing it held in memory can pass for a
        // stored value. The file and the row are then both read anew.
        app_.reset();
        reopen();
        startApp();
        *app_->DruntimeDefUnique = DruntimeDefUniqueFile::load(QUBRAruntimeDefSys.filePathSysUnique);
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    }
    // The edited columns of the settings row, flags as "true"/"false" on both engines.
    QStringList settingsRow() {
        // value(0) gives an empty list when there is no row, so a missing row shows up as a failed
        // comparison and not as a crash.
        QStringList out = rows(QStringLiteral("select ") + QLatin1String(kColumns) +
                               QStringLiteral(" from TBLdefParam where U_CODE=1"))
                              .value(0);
        // Split from the same text as the select, so names[i] is the column that out[i] came from.
        const QStringList names = QString::fromLatin1(kColumns).split(u',');
        for (qsizetype i = 0; i < out.size(); ++i)
            if (kFlags.contains(names[i]))
                out[i] = QUBRAcnvBooleanToNameStr(QUBRAfield(out[i], false).BooleanValue());
        return out;
    }
    // The two engines may give a flag back as different texts. A flag column added to kColumns has
    // to be named here too, or its raw text is compared.
    const QStringList kFlags = QString::fromLatin1(
                                   "UcustCat,UuseFixPrice,Pcalc1,Pcalc2,Pcalc3,printDef1,printDef2,"
                                   "printDef3,printDef4,printDef5,printDef6,printDef7,FLGmemoPrint,"
                                   "POSflgUstart")
                                   .split(u',');
    // Deletion on close is carried out later by the event loop, so this keeps events running until
    // the pointer is null, or gives false when the time is up.
    [[nodiscard]] bool closedWindow() {
        return QTest::qWaitFor([&] { return window_.isNull(); });
    }

    // Becomes null by itself when the window is deleted, which is how closing is noticed and why
    // TearDown does not free a window twice.
    QPointer<WlegendMasters> window_;
};

// Every setting the window edits is saved on closing, exactly as typed (the print
// texts without blanks around them), and a restarted program shows it again; the
// columns the window does not edit keep their values.
TEST_P(Preferences, EverySettingIsSavedAndShownAfterRestart) {
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('2','支店',false)")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "insert into TBLstaff(NoInShiten,name,FLGretire,shitenU_CODE) values('2','佐藤',false,'1')")));
    // Two columns the window does not show get values of their own. Finding them unchanged at the
    // end proves that saving leaves them alone.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLdefParam set machineSerial='77',POSmessage='レジ' where U_CODE='1'")));
    // Starts on branch 1 with no staff member, so that choosing 支店 and 佐藤 below is a change that
    // must reach the file.
    app_->DruntimeDefUnique->shitenU_CODE = 1;
    app_->DruntimeDefUnique->staffU_CODE = 0;
    app_->DruntimeDefUnique->useYear = 2026;
    WlegendMasters* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("環境設定"));
    EXPECT_EQ(w->size(), QSize(650, 470));
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    // The settings of a new company.
    EXPECT_TRUE(w->CBuCustCat->isChecked());
    EXPECT_EQ(w->PMuTaxRising->currentText(), QStringLiteral("伝票単位"));
    EXPECT_EQ(w->PMuMonthStep->currentText(), QStringLiteral("翌月"));
    EXPECT_EQ(w->EFuLimitDay->text(), QStringLiteral("31"));
    EXPECT_EQ(w->PMuCalcRaise->currentText(), QStringLiteral("切り捨て"));
    EXPECT_EQ(w->PMpUtax->currentText(), QStringLiteral("外税"));
    EXPECT_EQ(w->PMmemoPrint->currentIndex(), 1);
    EXPECT_EQ(w->PMfontName->currentIndex(), 0);
    // Nothing has been typed yet, so there is nothing to add.
    for (QPushButton* b : {w->PBaddUnit, w->PBaddCatMoney, w->PBaddTax}) EXPECT_FALSE(b->isEnabled());

    // The quotes and commas would end the string and set another column if the text were pasted
    // into the SQL statement. It has to come back letter for letter.
    const QString name = QStringLiteral("O' Brien', UcustCat=false, x='y");
    retype(w->EFcompName, QStringLiteral("  ") + name + QStringLiteral(" "));
    typeLines(w->EFcompAdd, {QStringLiteral(" 株式会社テスト"), QStringLiteral("東京都 \\"), QString()});
    typeLines(w->EFbankName, {QStringLiteral("truncate table TBLdefParam;")});
    typeLines(w->EFdenMsg, {QStringLiteral("毎度ありがとう'ございます")});
    choose(w->PMshiten1, w->PMshiten1->findText(QStringLiteral("支店")));
    choose(w->PMstaff1, w->PMstaff1->findText(QStringLiteral("佐藤")));
    choose(w->PMpaperTypeSEI, 1);
    // The last row of the popup. What is saved in paperTypeUS is the row number and not the
    // popup's value; after the restart the same row answers getValue() with 8.
    const int estimateRow = w->PMpaperTypeUS1->count() - 1;
    choose(w->PMpaperTypeUS1, estimateRow);
    retype(w->EFsealX, QStringLiteral("3"));
    // Return and the keypad's Enter both lead on to the next field: from sealX to sealY, and from
    // there to the message.
    QTest::keyClick(w->EFsealX, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->EFsealY);
    retype(w->EFsealY, QStringLiteral("8"));
    QTest::keyClick(w->EFsealY, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), w->EFdenMsg);
    // Row 0 is the entry for no font, so row 1 is the first real one. Its name is read from the
    // popup because the fonts differ from machine to machine.
    const QString font = w->PMfontName->itemText(1);
    choose(w->PMfontName, 1);

    w->tabs()->setCurrentIndex(1);
    // click() turns a box over, so the value expected is the opposite of the one at the start:
    // this box was on and is saved as false.
    w->CBuCustCat->click();
    choose(w->PMuTaxRising, 3);
    choose(w->PMuTaxCalc, 2);
    retype(w->EFuLimitDay, QStringLiteral("20"));
    // The row number is the number of months: 12 is shown later as 一年後, and 6 in the other month
    // popup as 半年後.
    choose(w->PMuMonthStep, 12);
    retype(w->EFuIncomeDay, QStringLiteral("10"));
    w->CBuFixPrice->click();
    choose(w->PMuCalcRaise, 2);
    w->CBusePOSmode->click();
    choose(w->PMsTaxRising, 0);
    choose(w->PMsTaxCalc, 1);
    // A day left empty is saved as 0, and the field shows 0 after the restart.
    retype(w->EFsLimitDay, QString());
    choose(w->PMsMonthStep, 6);
    retype(w->EFsPayDay, QStringLiteral("5"));
    choose(w->PMsCalcRaise, 0);
    w->tabs()->setCurrentIndex(2);
    choose(w->PMpUtax, 2);
    choose(w->PMpStax, 0);
    // Turning all the boxes over gives true, true, false for the three calculations and false
    // three times, then true four times, for the seven print settings. Each box is thus saved with
    // a value other than its first one.
    for (QCheckBox* b : w->CBpCalc) b->click();
    for (QCheckBox* b : w->CBprintDef) b->click();
    choose(w->PMmemoPrint, 0);

    DialogScript dialogs;  // no dialog may come
    // Closing is what saves: up to here the choices stand in the controls alone.
    w->PBreturn()->click();
    EXPECT_TRUE(closedWindow());
    // In the order of kColumns. The "3" and "2" after the texts, for example, are Utax1 and Utax2,
    // the rows chosen in PMuTaxRising and PMuTaxCalc.
    const QStringList expected = {"false",
                                  name,
                                  QStringLiteral("株式会社テスト\n東京都 \\"),
                                  QStringLiteral("truncate table TBLdefParam;"),
                                  QStringLiteral("毎度ありがとう'ございます"),
                                  "3",
                                  "2",
                                  "20",
                                  "12",
                                  "10",
                                  "false",
                                  "0",
                                  "1",
                                  "0",
                                  "6",
                                  "5",
                                  "2",
                                  "0",
                                  "2",
                                  "0",
                                  "true",
                                  "true",
                                  "false",
                                  "false",
                                  "false",
                                  "false",
                                  "true",
                                  "true",
                                  "true",
                                  "true",
                                  QString::number(estimateRow),
                                  "1",
                                  "3",
                                  "8",
                                  font,
                                  "false",
                                  "true",
                                  "77",
                                  QStringLiteral("レジ")};
    EXPECT_EQ(settingsRow(), expected);
    // The shared record has them at once; the workstation's branch and staff are in the file.
    EXPECT_EQ(app_->MSTdefParam->dat[0].paperTypeUS, estimateRow);
    EXPECT_EQ(app_->MSTdefParam->dat[0].printerFont, font);
    // The key was given by the database when 佐藤 was inserted, so it is read here and compared
    // again after the restart.
    const int staff = app_->DruntimeDefUnique->staffU_CODE;
    EXPECT_EQ(app_->DruntimeDefUnique->shitenU_CODE, 2);
    EXPECT_GT(staff, 0);
    // Read from the file once more, so the check does not rest on the object in memory.
    EXPECT_EQ(DruntimeDefUniqueFile::load(QUBRAruntimeDefSys.filePathSysUnique).staffU_CODE, staff);

    // The first window is gone by now; the checks below use the new one.
    restart();
    WlegendMasters* again = open();
    EXPECT_EQ(again->EFcompName->text(), name);
    EXPECT_EQ(again->EFcompAdd->toPlainText(), QStringLiteral("株式会社テスト\n東京都 \\"));
    EXPECT_EQ(again->EFbankName->toPlainText(), QStringLiteral("truncate table TBLdefParam;"));
    EXPECT_EQ(again->EFdenMsg->toPlainText(), QStringLiteral("毎度ありがとう'ございます"));
    EXPECT_EQ(again->PMshiten1->currentText(), QStringLiteral("支店"));
    EXPECT_EQ(again->PMstaff1->getValue(), staff);
    EXPECT_EQ(again->PMpaperTypeSEI->currentIndex(), 1);
    EXPECT_EQ(again->PMpaperTypeUS1->getValue(), 8) << "the estimate row";
    EXPECT_EQ(again->EFsealX->text(), QStringLiteral("3"));
    EXPECT_EQ(again->EFsealY->text(), QStringLiteral("8"));
    EXPECT_EQ(again->PMfontName->getValue(), font);
    EXPECT_FALSE(again->CBuCustCat->isChecked());
    EXPECT_EQ(again->PMuTaxRising->currentText(), QStringLiteral("内/非課税"));
    EXPECT_EQ(again->PMuTaxCalc->currentText(), QStringLiteral("切り上げ"));
    EXPECT_EQ(again->EFuLimitDay->text(), QStringLiteral("20"));
    EXPECT_EQ(again->PMuMonthStep->currentText(), QStringLiteral("一年後"));
    EXPECT_EQ(again->EFuIncomeDay->text(), QStringLiteral("10"));
    EXPECT_FALSE(again->CBuFixPrice->isChecked());
    EXPECT_EQ(again->PMuCalcRaise->currentText(), QStringLiteral("切り上げ"));
    EXPECT_TRUE(again->CBusePOSmode->isChecked());
    EXPECT_EQ(again->PMsTaxRising->currentText(), QStringLiteral("明細単位"));
    EXPECT_EQ(again->PMsTaxCalc->currentText(), QStringLiteral("切り捨て"));
    EXPECT_EQ(again->EFsLimitDay->text(), QStringLiteral("0"));
    EXPECT_EQ(again->PMsMonthStep->currentText(), QStringLiteral("半年後"));
    EXPECT_EQ(again->EFsPayDay->text(), QStringLiteral("5"));
    EXPECT_EQ(again->PMsCalcRaise->currentText(), QStringLiteral("四捨五入"));
    EXPECT_EQ(again->PMpUtax->currentText(), QStringLiteral("非課税"));
    EXPECT_EQ(again->PMpStax->currentText(), QStringLiteral("内税"));
    // The same values as in the saved row, now read from the boxes.
    const bool calcs[] = {true, true, false};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again->CBpCalc[i]->isChecked(), calcs[i]) << i;
    const bool defs[] = {false, false, false, true, true, true, true};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(again->CBprintDef[i]->isChecked(), defs[i]) << i;
    EXPECT_EQ(again->PMmemoPrint->currentIndex(), 0);
}

// Stored codes outside a popup's rows show its fallback row and are saved back as it.
TEST_P(Preferences, OutOfRangeCodesShowAndSaveTheFallback) {
    // Five of the six codes lie outside their popup. paperTypeUS is the exception: 4 is a valid
    // row and must come through unchanged.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLdefParam set "
                       "Utax1='7',PuTax='5',Utax2='3',UincomeMonth='13',paperTypeUS='4',UDpaperType='9'")));
    WlegendMasters* w = open();
    // The fallback is not the first row everywhere: for Utax1 and PuTax it is the row saved as 1,
    // for the other three it is 0.
    EXPECT_EQ(w->PMuTaxRising->currentText(), QStringLiteral("伝票単位"));
    EXPECT_EQ(w->PMpUtax->currentText(), QStringLiteral("外税"));
    EXPECT_EQ(w->PMuTaxCalc->currentText(), QStringLiteral("四捨五入"));
    EXPECT_EQ(w->PMuMonthStep->currentText(), QStringLiteral("当月"));
    EXPECT_EQ(w->PMpaperTypeUS1->currentText(), QStringLiteral("A4 二分割（請求書＆請求書(控)）"));
    // Row 4 has the value 9. The column is saved as 4 again below, which shows once more that the
    // row is stored and not the value.
    EXPECT_EQ(w->PMpaperTypeUS1->getValue(), 9);
    EXPECT_EQ(w->PMpaperTypeSEI->currentIndex(), 0);
    // Closed without touching a control, so the saved codes are simply what the popups showed.
    w->PBreturn()->click();
    EXPECT_EQ(rows(QStringLiteral(
                  "select Utax1,PuTax,Utax2,UincomeMonth,paperTypeUS,UDpaperType from TBLdefParam")),
              (QVector<QStringList>{{"1", "1", "0", "0", "4", "0"}}));
}

// A workstation without the company's print font shows "(指定なし)"; closing leaves the
// company's font as it is unless the user chose one here.
TEST_P(Preferences, AMissingFontStaysForTheOthersUnlessChanged) {
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLdefParam set printerFont='NoSuchFontAnywhere'")));
    WlegendMasters* w = open();
    EXPECT_EQ(w->PMfontName->currentIndex(), 0);
    // The name is emptied in memory alone; the row keeps it for workstations that have the font.
    EXPECT_EQ(app_->MSTdefParam->dat[0].printerFont, QString()) << "prints here use the standard font";
    w->PBreturn()->click();
    EXPECT_EQ(textOf(QStringLiteral("select printerFont from TBLdefParam")),
              QStringLiteral("NoSuchFontAnywhere"));
    WlegendMasters* again = open();
    // Going to row 1 and back to 0 ends where the popup began, but it counts as a choice of the
    // user. This time the company's font is emptied in the row as well.
    choose(again->PMfontName, 1);
    choose(again->PMfontName, 0);
    again->PBreturn()->click();
    EXPECT_EQ(textOf(QStringLiteral("select printerFont from TBLdefParam")), QString());
}

// A save that fails keeps the window open with the user's values and says so; what
// was not written does not change in memory.
TEST_P(Preferences, AFailedSaveKeepsTheWindowOpen) {
    WlegendMasters* w = open();
    retype(w->EFcompName, QStringLiteral("新しい名前"));
    // With the table renamed, statements on TBLdefParam fail, while its contents stay whole and
    // can be put back with a second rename.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLdefParam rename to TBLdefParamAway")));
    {
        DialogScript dialogs;
        // Two boxes are expected: the notice of the failed save, then the question whether to
        // close without saving. Button 2 keeps the window open; the next test presses 1 to leave.
        dialogs.acknowledgeNotices().button(QStringLiteral("保存せずに閉じますか？"), 2);
        w->PBreturn()->click();
        EXPECT_EQ(dialogs.shown().size(), 2);
    }
    // ASSERT and not EXPECT, because the lines below use w, which would point to a deleted window.
    ASSERT_FALSE(window_.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->EFcompName->text(), QStringLiteral("新しい名前"));
    // Still empty as before: the shared record must not show a name that is not in the row.
    EXPECT_EQ(app_->MSTdefParam->dat[0].printGname, QString());
    // Put back, so that the next attempt fails because of the file alone.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLdefParamAway rename to TBLdefParam")));

    // The settings file cannot be written: its place is a folder.
    const QString file = QUBRAruntimeDefSys.filePathSysUnique;
    // The file has to go first, since a folder cannot be made where a file of that name exists. A
    // folder at that path cannot be opened for writing.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    choose(w->PMshiten1, 0);
    // Row 0 of the popup is branch 1, so 5 is a value the window would not write. If it is still 5
    // after the failed save, memory was left alone.
    const int branchBefore = app_->DruntimeDefUnique->shitenU_CODE = 5;
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices().button(QStringLiteral("保存せずに閉じますか？"), 2);
        w->PBreturn()->click();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("作業設定ファイル")));
    }
    ASSERT_FALSE(window_.isNull());
    EXPECT_EQ(app_->DruntimeDefUnique->shitenU_CODE, branchBefore);
    // Row and file are saved separately: the name has reached the row and the shared record
    // although the file failed.
    EXPECT_EQ(textOf(QStringLiteral("select printGname from TBLdefParam")), QStringLiteral("新しい名前"));
    EXPECT_EQ(app_->MSTdefParam->dat[0].printGname, QStringLiteral("新しい名前"));
    // rmdir removes an empty folder, which this one still is. The third try can then write the
    // file, and the branch in memory changes from 5 to 1.
    ASSERT_TRUE(QDir().rmdir(file));
    DialogScript none;
    w->PBreturn()->click();
    EXPECT_TRUE(closedWindow());
    EXPECT_EQ(app_->DruntimeDefUnique->shitenU_CODE, 1);
}

// While the settings cannot be written the window can still be left, knowingly, without
// saving: nothing of what was typed reaches the row or the settings in memory.
TEST_P(Preferences, AnUnwritableSettingsRowStillLetsTheWindowClose) {
    WlegendMasters* w = open();
    retype(w->EFcompName, QStringLiteral("新しい名前"));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLdefParam rename to TBLdefParamAway")));
    {
        DialogScript dialogs;
        // Button 1 gives up what was typed and closes the window.
        dialogs.acknowledgeNotices().button(QStringLiteral("保存せずに閉じますか？"), 1);
        w->PBreturn()->click();
    }
    EXPECT_TRUE(closedWindow());
    EXPECT_EQ(app_->MSTdefParam->dat[0].printGname, QString());
    // Renamed back before the last check, which reads the row to show that the name did not get
    // there.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLdefParamAway rename to TBLdefParam")));
    EXPECT_EQ(textOf(QStringLiteral("select printGname from TBLdefParam")), QString());
}

// Units, money kinds and tax rates: added with Return, names exactly as typed, edited
// in place; the rate by date follows the rows.
TEST_P(Preferences, ListsAddAndEditAndTheRateByDateFollows) {
    WlegendMasters* w = open();
    w->tabs()->setCurrentIndex(3);
    DialogScript dialogs;  // no dialog may come
    const QString unit = QStringLiteral(" 箱', name='x ");
    w->EFunit->setFocus();
    // Blanks alone, full-width or half-width, do not enable the button. They stay in the field, so
    // the name saved below begins with them.
    typeText(w->EFunit, QStringLiteral("　 "));
    EXPECT_FALSE(w->PBaddUnit->isEnabled());
    typeText(w->EFunit, unit);
    QTest::keyClick(w->EFunit, Qt::Key_Return);
    EXPECT_TRUE(w->EFunit->text().isEmpty());
    EXPECT_FALSE(w->PBaddUnit->isEnabled());
    // Ordered by falling key, so the first value is the unit just added. Its blanks at both ends
    // are kept, unlike those around the print texts.
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLunit order by U_CODE desc")),
              QStringLiteral("　 ") + unit);
    // The 19 units of a new company and the one just added.
    ASSERT_EQ(w->LBunit->ListCount(), 20);
    // Rows count from 0 and the keys of the units from 1, so row 8 is the unit with key 9.
    typeInCell(*w->LBunit, 8, 1, QStringLiteral("SET"));
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLunit where U_CODE='9'")), QStringLiteral("SET"));

    w->EFcatMoney->setFocus();
    typeText(w->EFcatMoney, QStringLiteral("truncate"));
    // Added with the keypad's Enter here, after Return was used for the unit.
    QTest::keyClick(w->EFcatMoney, Qt::Key_Enter);
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLcatMoney order by U_CODE desc")),
              QStringLiteral("truncate"));
    typeInCell(*w->LBcatMoney, 0, 1, QStringLiteral("げんきん"));
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLcatMoney where U_CODE='1'")),
              QStringLiteral("げんきん"));

    // A new company has four rates; the last one is 0.10 from 2019-10-01.
    ASSERT_EQ(w->LBtax->ListCount(), 4);
    EXPECT_EQ(w->LBtax->Cell(3, 1), QStringLiteral("2019-10-01"));
    EXPECT_EQ(w->LBtax->Cell(3, 2), QStringLiteral("0.10"));
    w->EFtaxDate->setFocus();
    typeText(w->EFtaxDate, QStringLiteral("2029/4/1"));
    // Return goes on to the rate without adding anything: the button needs both a date and a rate.
    QTest::keyClick(w->EFtaxDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->EFtaxRate);
    EXPECT_FALSE(w->PBaddTax->isEnabled());
    typeText(w->EFtaxRate, QStringLiteral("0.12"));
    EXPECT_TRUE(w->PBaddTax->isEnabled());
    // With both fields filled Return adds the row, empties the date and goes back to it, ready for
    // the next entry.
    QTest::keyClick(w->EFtaxRate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->EFtaxDate);
    EXPECT_TRUE(w->EFtaxDate->text().isEmpty());
    EXPECT_FALSE(w->PBaddTax->isEnabled());
    ASSERT_EQ(w->LBtax->ListCount(), 5);
    // The date typed as 2029/4/1 is stored with hyphens and two-digit month and day.
    EXPECT_EQ(w->LBtax->Cell(4, 1), QStringLiteral("2029-04-01"));
    EXPECT_EQ(w->LBtax->Cell(4, 2), QStringLiteral("0.12"));
    // A rate holds from its own date on: 0.12 on 2029-04-01, and still the 0.10 of 2019 on the day
    // before.
    EXPECT_DOUBLE_EQ(app_->MSTtax->LIBgetTaxRateByDate(QStringLiteral("2029-04-01")), 0.12);
    EXPECT_DOUBLE_EQ(app_->MSTtax->LIBgetTaxRateByDate(QStringLiteral("2029-03-31")), 0.10);

    // Edits: a rate of 0.1 is kept as 0.10, letters are refused with a beep; a date is
    // normalised, a bad one (a day the calendar lacks too) goes back with a beep.
    typeInCell(*w->LBtax, 4, 2, QStringLiteral("0.1"));
    EXPECT_EQ(w->LBtax->Cell(4, 2), QStringLiteral("0.10"));
    for (const QString& bad : {QStringLiteral("2030-2-30"), QStringLiteral("abc")}) {
        // The count of beeps runs on through the program, so the difference around each edit is
        // what is compared.
        const int before = QUBRAseam::beepCount();
        typeInCell(*w->LBtax, 4, 1, bad);
        EXPECT_EQ(w->LBtax->Cell(4, 1), QStringLiteral("2029-04-01")) << bad.toStdString();
        EXPECT_EQ(QUBRAseam::beepCount() - before, 1) << bad.toStdString();
    }
    typeInCell(*w->LBtax, 4, 1, QStringLiteral("2030-2-28"));
    EXPECT_EQ(w->LBtax->Cell(4, 1), QStringLiteral("2030-02-28"));
    EXPECT_DOUBLE_EQ(app_->MSTtax->LIBgetTaxRateByDate(QStringLiteral("2029-04-01")), 0.10);
    EXPECT_DOUBLE_EQ(app_->MSTtax->LIBgetTaxRateByDate(QStringLiteral("2030-02-28")), 0.10);
    const int beeps = QUBRAseam::beepCount();
    // A refused rate leaves both the cell and the lookup by date as they were; 2020-01-01 falls
    // under this row of 2019-10-01.
    typeInCell(*w->LBtax, 3, 2, QStringLiteral("x"));
    EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1);
    EXPECT_EQ(w->LBtax->Cell(3, 2), QStringLiteral("0.10"));
    EXPECT_DOUBLE_EQ(app_->MSTtax->LIBgetTaxRateByDate(QStringLiteral("2020-01-01")), 0.10);

    w->PBreturn()->click();
    // A new window fills its lists again, so the texts found here come from what was stored and
    // not from the edited cells.
    WlegendMasters* again = open();
    EXPECT_EQ(again->LBtax->Cell(4, 1), QStringLiteral("2030-02-28"));
    EXPECT_EQ(again->LBunit->Cell(8, 1), QStringLiteral("SET"));
    // Row 10 follows the ten money kinds of a new company, so the added one stands last.
    EXPECT_EQ(again->LBcatMoney->Cell(10, 1), QStringLiteral("truncate"));
}

TALVEX_BOTH_ENGINES(Preferences);

}  // namespace
