#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <string>

#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/Wgage.h"
#include "masters/LBcustMaster.h"
#include "controls/PMstaff.h"
#include "masters/WcustMaster.h"
#include "masters/WcustMasterEdit.h"
#include "masters/tests/CustTest.h"
#include "testsupport/FileFaults.h"
#include "testsupport/DialogScript.h"
#include "controls/LBbeforeMeisai.h"
#include "masters/PMmonthStep.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"

namespace {

class CustWindowTest : public CustTest {
protected:
    // Opens the list as the main window's customer button does.
    WcustMaster* openList() {
        auto* list = new WcustMaster;
        app_->WINcustMaster = list;
        list->Event_Open();
        list->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        return list;
    }
    static QList<WcustMasterEdit*> editors() {
        QList<WcustMasterEdit*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<WcustMasterEdit*>(w); e && e->isVisible()) out << e;
        return out;
    }
    static WcustMasterEdit* onlyEditor() {
        const QList<WcustMasterEdit*> open = editors();
        EXPECT_EQ(open.size(), 1);
        WcustMasterEdit* e = open.value(0);
        if (e) {
            e->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        }
        return e;
    }
    static void closeEditor(WcustMasterEdit* e) {
        QTest::mouseClick(e->PBreturn, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types as the keyboard does, one key event per character (QTest's key table knows ASCII only).
    static void type(QWidget* field, const QString& text) {
        field->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
            const QString key = text.mid(i, n);
            i += n - 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(field, &release);
        }
    }
    static int search(WcustMaster* list, const QString& word) {
        list->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        list->EFsearchWord->setFocus();
        list->EFsearchWord->selectAll();
        if (word.isEmpty()) list->EFsearchWord->clear();
        type(list->EFsearchWord, word);
        QTest::keyClick(list->EFsearchWord, Qt::Key_Return);
        return list->LBlist->ListCount();
    }
};

// A customer is created, found by code, name and reading, edited, refused deletion
// while a slip names it and deleted once none does: all through the windows.
TEST_P(CustWindowTest, CreateFindEditDelete) {
    WcustMaster* list = openList();
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(list->PBdelete->isEnabled());

    QTest::mouseClick(list->PBadd, Qt::LeftButton);
    WcustMasterEdit* e = onlyEditor();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("取引先新規登録"));
    EXPECT_EQ(app_->WINcounter, 1);
    EXPECT_TRUE(e->CBflagURIAGE->isChecked());
    EXPECT_EQ(e->EFuPriceRatio->text(), QStringLiteral("100"));
    type(e->EFcustName, QStringLiteral("株式会社 山田商事"));
    QTest::keyClick(e->EFcustName, Qt::Key_Return);
    EXPECT_TRUE(e->EFyomikana->hasFocus());
    EXPECT_EQ(e->EFshortName->text(), QStringLiteral("(株)山田商事"));
    type(e->EFyomikana, QStringLiteral("ヤマダショウジ"));
    type(e->EFtel, QStringLiteral("03-1111-2222"));
    dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
    closeEditor(e);
    EXPECT_EQ(app_->WINcounter, 0);
    ASSERT_EQ(list->LBlist->ListCount(), 1);
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("1/1"));
    const int code = list->LBlist->Cell(0, 0).toInt();
    EXPECT_EQ(row(code).X_number, QStringLiteral("000000000001"));

    // The editor's search key holds the name, reading and telephone as typed, not the number.
    EXPECT_EQ(search(list, QStringLiteral("03-1111-2222")), 1);
    EXPECT_EQ(search(list, QStringLiteral("000000000001")), 0);
    EXPECT_EQ(search(list, QStringLiteral("山田")), 1);
    EXPECT_EQ(search(list, QStringLiteral("やまだ")), 1);
    EXPECT_TRUE(list->LBlist->hasFocus());
    EXPECT_EQ(search(list, QStringLiteral("50%")), 0);
    EXPECT_TRUE(list->EFsearchWord->hasFocus());
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("0/1"));

    // Return with no row selected opens nothing.
    search(list, QString());
    list->LBlist->setListIndex(-1);
    list->LBlist->setFocus();
    QTest::keyClick(list->LBlist, Qt::Key_Return);
    EXPECT_TRUE(editors().isEmpty());

    list->LBlist->setListIndex(0);
    EXPECT_TRUE(list->PBdelete->isEnabled());
    QTest::keyClick(list->LBlist, Qt::Key_Return);
    e = onlyEditor();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("取引先編集"));
    EXPECT_EQ(e->EFcustName->text(), QStringLiteral("株式会社 山田商事"));
    e->EFtel->clear();
    type(e->EFtel, QStringLiteral("03-9999"));
    closeEditor(e);  // no question for a stored customer
    EXPECT_EQ(row(code).addTel, QStringLiteral("03-9999"));
    EXPECT_EQ(list->LBlist->Cell(0, 3), QStringLiteral("03-9999"));

    // Opened and closed without a change, the editor writes nothing, not even the time.
    const QString stamp = QStringLiteral("2001-02-03 04:05:06");
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set DATEmodify=? where U_CODE=?"),
                                        {stamp, code}));
    list->LBlist->setListIndex(0);
    QTest::keyClick(list->LBlist, Qt::Key_Return);
    closeEditor(onlyEditor());
    EXPECT_EQ(row(code).DATEmodify.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), stamp);

    addSlip(0, code);
    list->LBlist->setListIndex(0);
    dialogs_->button(QStringLiteral("既に伝票で使用されている"), 1);
    QTest::mouseClick(list->PBdelete, Qt::LeftButton);
    EXPECT_EQ(list->LBlist->ListCount(), 1);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead")));

    list->LBlist->setListIndex(0);
    dialogs_->button(QStringLiteral("本当に削除しますか"), 1);  // いいえ
    QTest::mouseClick(list->PBdelete, Qt::LeftButton);
    EXPECT_EQ(list->LBlist->ListCount(), 1);
    dialogs_->button(QStringLiteral("本当に削除しますか"), 2);
    QTest::mouseClick(list->PBdelete, Qt::LeftButton);
    EXPECT_EQ(list->LBlist->ListCount(), 0);
    EXPECT_FALSE(list->PBdelete->isEnabled());
    EXPECT_EQ(list->STrecordCount->text(), QStringLiteral("1/1"));  // kept until the next load
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 0);
    EXPECT_EQ(dialogs_->pending(), 0);
}

// Hostile text typed into the editor comes back exactly in a new editor and in the list.
TEST_P(CustWindowTest, HostileTextThroughTheEditor) {
    WcustMaster* list = openList();
    QTest::mouseClick(list->PBadd, Qt::LeftButton);
    WcustMasterEdit* e = onlyEditor();
    type(e->EFcustName, QStringLiteral("O'Brien, Ltd𠮷"));
    type(e->EFyomikana, QStringLiteral("truncate"));
    type(e->EFadd1, QStringLiteral("C:\\dir\\"));
    type(e->EFmemo, QStringLiteral("x' or '1'='1"));
    dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
    closeEditor(e);
    ASSERT_EQ(list->LBlist->ListCount(), 1);
    EXPECT_EQ(list->LBlist->Cell(0, 1), QStringLiteral("t）O'Brien,Ltd𠮷"));

    list->LBlist->setListIndex(0);
    list->LBlist->setFocus();
    QTest::keyClick(list->LBlist, Qt::Key_Return);
    e = onlyEditor();
    EXPECT_EQ(e->EFcustName->text(), QStringLiteral("O'Brien, Ltd𠮷"));
    EXPECT_EQ(e->EFyomikana->text(), QStringLiteral("truncate"));
    EXPECT_EQ(e->EFadd1->text(), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(e->EFmemo->toPlainText(), QStringLiteral("x' or '1'='1"));
    closeEditor(e);
    EXPECT_EQ(search(list, QStringLiteral("o'brien")), 1);
}

// A new customer whose insert the engine refuses stays in its window, nothing saved;
// closing it again and answering "いいえ" drops it.
TEST_P(CustWindowTest, ARefusedNewCustomerKeepsItsWindow) {
    insertedKey(CustStore::saveNew(named(QStringLiteral("同名"))));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create unique index IDX_TEST_NAME on TBLcust(") +
                                       (server() ? "name(20))" : "name)")));
    WcustMaster* list = openList();
    QTest::mouseClick(list->PBadd, Qt::LeftButton);
    WcustMasterEdit* e = onlyEditor();
    type(e->EFcustName, QStringLiteral("同名"));
    dialogs_->acknowledgeNotices();
    dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
    closeEditor(e);
    EXPECT_TRUE(dialogs_->wasShown(QStringLiteral("DB エラー")));
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(app_->WINcounter, 1);
    EXPECT_EQ(list->LBlist->ListCount(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 1);

    dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 2);
    closeEditor(e);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(app_->WINcounter, 0);
}

// A memorial day the calendar lacks is never saved as none: closing says so and keeps
// the window, a new customer's after its question, a stored one's without; put right,
// the day is saved as typed.
TEST_P(CustWindowTest, AMemorialDayTheCalendarLacksKeepsItsWindow) {
    const int code = insertedKey(CustStore::saveNew(named(QStringLiteral("記念"))));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLcust set memorialDate='1985-04-01 00:00:00' where U_CODE=?"), {code}));
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        auto* e = new WcustMasterEdit;
        e->show();
        e->start(stored ? code : 0);
        if (!stored) type(e->EFcustName, QStringLiteral("新記念"));
        e->EFmemorialDay->setText(QStringLiteral("2026-02-30"));
        if (!stored) dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
        dialogs_->button(QStringLiteral("「記念日」の「2026-02-30」は，ない日付です"), 1);
        closeEditor(e);
        EXPECT_EQ(dialogs_->pending(), 0);
        ASSERT_EQ(editors().size(), 1) << "the window stays";
        EXPECT_EQ(e->EFmemorialDay->text(), QStringLiteral("2026-02-30"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), stored ? 2 : 1)
            << "nothing is saved";
        EXPECT_EQ(row(code).memorialDate.date(), QDate(1985, 4, 1));

        e->EFmemorialDay->setText(QStringLiteral("2024-02-29"));
        if (!stored) dialogs_->button(QStringLiteral("この新しい顧客データを保存しますか？"), 1);
        closeEditor(e);
        EXPECT_TRUE(editors().isEmpty());
        const QVariant saved = value(QStringLiteral("select memorialDate from TBLcust where name=?"),
                                     {stored ? QStringLiteral("記念") : QStringLiteral("新記念")});
        EXPECT_EQ(saved.toString().left(10), QStringLiteral("2024-02-29"));
    }
}

// A window whose load failed saves nothing when it closes: a missing row is reported,
// two rows sharing one code are refused, and neither is written over.
TEST_P(CustWindowTest, AFailedLoadSavesNothing) {
    const int code = insertedKey(CustStore::saveNew(named(QStringLiteral("元"))));
    // A table that lets two rows share a code, as a damaged one does.
    if (server()) {
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("alter table TBLcust modify U_CODE integer not null, drop primary key")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcust select * from TBLcust")));
    } else {
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table TBLcopy as select * from TBLcust")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcopy select * from TBLcust")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLcust")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLcopy rename to TBLcust")));
    }
    dialogs_->button(QStringLiteral("データが不正です"), 1);
    auto* e = new WcustMasterEdit;
    e->show();
    e->start(code);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(app_->WINcounter, 0);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from TBLcust where name=?"), {QStringLiteral("元")}).toInt(),
        2);

    dialogs_->button(QStringLiteral("別のコンピュータによって削除されていました"), 1);
    e = new WcustMasterEdit;
    e->show();
    e->start(code + 100);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(app_->WINcounter, 0);
    EXPECT_EQ(dialogs_->pending(), 0);
}

// Loading shows stored values exactly, the postal code is looked up from what was typed,
// and Return leads through the sales tab on to the purchase tab.
TEST_P(CustWindowTest, EditorLoadsLooksUpAndLeadsOn) {
    DMSTcust r;
    r.name = QStringLiteral("率");
    r.URpricePat = 5;
    r.URpriceRatio = 0.29;
    r.URstartMoney1 = -1234567;
    r.URtaxRise = 7;
    r.memorialDate = QDateTime(QDate(1900, 5, 5), QTime(0, 0));
    const int code = insertedKey(app_->MSTcust->insertRecord(r));
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into TBLqubraZIP (zip1,zip2,addr) values(?,?,?)"),
                                {QStringLiteral("100"), QStringLiteral("0'1"), QStringLiteral("東京都")}));

    auto* e = new WcustMasterEdit;
    e->show();
    e->start(code);
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    EXPECT_TRUE(e->EFcustName->hasFocus());
    EXPECT_TRUE(e->RBuPricePat01->isChecked());
    EXPECT_EQ(e->EFuPriceRatio->text(), QStringLiteral("29"));
    EXPECT_EQ(e->EFuStartMoney1->text(), QStringLiteral("-1,234,567"));
    EXPECT_EQ(e->PMuTaxRising->currentText(), QStringLiteral("伝票単位"));
    EXPECT_EQ(e->EFmemorialDay->text(), QString());

    // An existing customer's filled first line is kept; an empty one is looked up.
    e->EFadd1->setText(QStringLiteral("手書き"));
    type(e->EFaddZip1, QStringLiteral("１００"));
    type(e->EFaddZip2, QStringLiteral("0'1 "));
    QTest::keyClick(e->EFaddZip2, Qt::Key_Return);
    EXPECT_EQ(e->EFadd1->text(), QStringLiteral("手書き"));
    EXPECT_TRUE(e->EFadd1->hasFocus());
    e->EFadd1->setText(QStringLiteral("　"));
    e->EFaddZip2->setFocus();
    QTest::keyClick(e->EFaddZip2, Qt::Key_Tab);
    EXPECT_EQ(e->EFadd1->text(), QStringLiteral("東京都"));
    EXPECT_EQ(e->EFaddZip1->text(), QStringLiteral("１００"));

    // The close button, the tabs and the lists follow the window's size.
    e->setMaximumSize(1200, 800);
    e->resize(900, 700);
    EXPECT_EQ(e->PBreturn->x(), 900 - 20 - 70);
    EXPECT_EQ(e->TPmain->size(), QSize(860, 596));
    EXPECT_EQ(e->LBlistU->size(), QSize(836, 540));
    e->resize(750, 520);
    EXPECT_EQ(e->PBreturn->geometry(), QRect(660, 14, 70, 30));
    EXPECT_EQ(e->TPmain->geometry(), QRect(20, 84, 710, 416));

    e->TPmain->setCurrentIndex(1);
    e->EFuPriceRatio->setFocus();
    QTest::keyClick(e->EFuPriceRatio, Qt::Key_Return);
    EXPECT_EQ(e->TPmain->currentIndex(), 2);
    EXPECT_TRUE(e->EFsLimitDay->hasFocus());
    e->TPmain->setCurrentIndex(1);
    QTest::mouseClick(e->RBuPricePat03, Qt::LeftButton);
    EXPECT_TRUE(e->EFuPriceRatio->hasFocus());
    closeEditor(e);
    EXPECT_DOUBLE_EQ(row(code).URpriceRatio, 0.29);
    EXPECT_EQ(row(code).URpricePat, 2);
    EXPECT_EQ(row(code).add1, QStringLiteral("東京都"));
}

// The address export of every customer, in Shift_JIS, byte for byte.
TEST_P(CustWindowTest, AddressExportMatchesTheGoldenFile) {
    struct C {
        const char* name;
        const char* kana;
        const char* zip1;
        const char* zip2;
        const char* add1;
        const char* tel;
    };
    const C rows[] = {
        {"山田商事", "ヤマダ", "100", "0001", "東京都千代田区①", "03-1111"},
        {"O'Brien, Ltd", "オブライエン", "", "", "say \"hi\"", ""},
        {"𠮷野家", "ヨシノヤ", "5", "", "¥100 ～", "06-2222"},
        {"青木", "アオキ", "", "22", "大阪\\", ""},
    };
    for (const C& c : rows) {
        DMSTcust r;
        r.name = QString::fromUtf8(c.name);
        r.yomikana = QString::fromUtf8(c.kana);
        r.addzip1 = QString::fromUtf8(c.zip1);
        r.addzip2 = QString::fromUtf8(c.zip2);
        r.add1 = QString::fromUtf8(c.add1);
        r.addTel = QString::fromUtf8(c.tel);
        r.tantoName = QStringLiteral("担当");
        insertedKey(app_->MSTcust->insertRecord(r));
    }
    WcustMaster* list = openList();
    EXPECT_TRUE(list->PBexport->isEnabled());
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/CUSTADD.CSV");
    // The one character the code page lacks is told of once, with the count.
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    QTest::mouseClick(list->PBexport, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("「CUSTADD.CSV」に書けない文字が 1 文字あったため，「〓」に置き換えました。"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR "/masters/tests/golden/CUSTADD.CSV"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
}

// With no customer the export writes nothing, and an existing file stays as it was.
TEST_P(CustWindowTest, NoExportWithoutCustomers) {
    WcustMaster* list = openList();
    EXPECT_FALSE(list->PBexport->isEnabled());
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/CUSTADD.CSV");
    QDir().mkpath(QFileInfo(path).path());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    list->PBexport_Action();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

// A file that cannot be made there (a folder of that name stands on the Desktop) is
// said once, and the progress window does not stay.
TEST_P(CustWindowTest, AddressExportThatCannotBeMadeIsSaid) {
    DMSTcust r;
    r.name = QStringLiteral("山田商事");
    insertedKey(app_->MSTcust->insertRecord(r));
    WcustMaster* list = openList();
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/CUSTADD.CSV");
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    expectToldOnce(QStringLiteral("ファイルを作成できませんでした。\n同じ名前のフォルダがあります。"),
                   [&] { list->PBexport_Action(); });
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
}

// On a full disk, whether the first bytes or later ones find no room, the export says so
// once and the address file of the last export stays as it was, with nothing beside it.
TEST_P(CustWindowTest, AddressExportOnAFullDiskKeepsThePreviousFile) {
    for (int i = 0; i < 300; ++i) {
        DMSTcust r;
        r.name = QStringLiteral("山田商事%1").arg(i);
        r.add1 = QStringLiteral("東京都千代田区丸の内一丁目%1番地").arg(i);
        insertedKey(app_->MSTcust->insertRecord(r));
    }
    WcustMaster* list = openList();
    expectFullDiskTold(
        QUBRAexportWriter::desktopPath(QStringLiteral("CUSTADD.CSV")),
        QStringLiteral("ファイルを作成できませんでした。\nディスクの空き容量が不足しています。"),
        {0, 100, 20000}, [&] { list->PBexport_Action(); });
}

// An opening balance past what its 32-bit column holds is told once as the field is left,
// by Tab, by Return or by a click on 閉じる (which then saves nothing); the field keeps the
// figure as typed and the focus, and the customer keeps its balance. The largest that fits
// is saved to the yen.
TEST_P(CustWindowTest, AnOpeningBalancePastItsColumnIsToldAndKeptAsTyped) {
    const int code = insertedKey(CustStore::saveNew(named(QStringLiteral("残高"))));
    auto* e = new WcustMasterEdit;
    e->show();
    e->start(code);
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    const char* const columns[] = {"URstartMoney1", "URstartMoney2", "SHstartMoney1", "SHstartMoney2"};
    const std::array<EFnumINT*, 4> fields = {e->EFuStartMoney1, e->EFuStartMoney2, e->EFsStartMoney1,
                                             e->EFsStartMoney2};
    enum class Leave { Tab, Return, Close };
    for (int b = 0; b < 4; ++b)
        for (const Leave leave : {Leave::Tab, Leave::Return, Leave::Close}) {
            SCOPED_TRACE(std::string(columns[b]) + " left by " + std::to_string(int(leave)));
            EFnumINT* field = fields[b];
            e->TPmain->setCurrentIndex(b < 2 ? 1 : 2);
            field->clear();
            type(field, QStringLiteral("2147483648"));
            EXPECT_EQ(field->text(), QStringLiteral("2147483648")) << "all ten digits are taken";
            dialogs_->button(QStringLiteral("期首残高が大きすぎます"), 1);
            if (leave == Leave::Tab) QTest::keyClick(field, Qt::Key_Tab);
            if (leave == Leave::Return) QTest::keyClick(field, Qt::Key_Return);
            if (leave == Leave::Close) closeEditor(e);
            EXPECT_EQ(dialogs_->pending(), 0);
            ASSERT_EQ(editors().size(), 1) << "the window stays";
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->text(), QStringLiteral("2147483648"));
            EXPECT_EQ(value(QStringLiteral("select ") + QLatin1String(columns[b]) +
                                QStringLiteral(" from TBLcust where U_CODE=?"),
                            {code})
                          .toLongLong(),
                      0);
            field->setText(b % 2 ? QStringLiteral("-2147483648") : QStringLiteral("2147483647"));
        }
    closeEditor(e);
    EXPECT_TRUE(editors().isEmpty());
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(value(QStringLiteral("select ") + QLatin1String(columns[b]) +
                            QStringLiteral(" from TBLcust where U_CODE=?"),
                        {code})
                      .toLongLong(),
                  b % 2 ? -2147483648LL : 2147483647LL)
            << columns[b];
}

TALVEX_BOTH_ENGINES(CustWindowTest);

}  // namespace
