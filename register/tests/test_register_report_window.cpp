// The register report window over seeded register sales on both engines: its defaults,
// the staff popup, a run with its totals, lines and products sold, the selection frame
// and warnings, opening a slip, the spreading flags, a close during a run and the print.
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "controls/PMstaffForPOSreport.h"
#include "data/MSTmotoK.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "register/LBlistOUTprodForPOS.h"
#include "register/LBreportTOVRIK.h"
#include "register/WreportTOVRIK.h"
#include "slips/SlipWindowBase.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

// Quotes, a backslash and a character outside the Basic Multilingual Plane (two UTF-16 units) in
// one staff name. It goes through bound SQL parameters, the popup, the print title and the PDF
// text, and must come out unchanged in each.
const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

// Each test gets the same three sales, seeded in SetUp, and opens the window itself. The expected
// figures below all follow from these sales, so a changed amount, time or staff member there moves
// totals, line indexes and the products list together.
class RegisterReportWindow : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // Fixes the print date that the title test expects, 2024-03-05 18:07. The base SetUp goes
        // first because app_ is used from here on.
        QUBRAsetClock(QDateTime(QDate(2024, 3, 5), QTime(18, 7)));
        app_->MSTprinterList->checkTable();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('2','駅前店',false)")));
        addStaff(QStringLiteral("店長"), 1);
        hostile = addStaff(kHostile, 1);
        retired = addStaff(QStringLiteral("退職者"), 1);
        // The staff member is added as active and then flagged, so that the popup has a retired
        // entry to mark and to place after the active one.
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLstaff set FLGretire=? where U_CODE=?"),
                                            {true, retired}));
        away = addStaff(QStringLiteral("駅前"), 2);
        // The logged-in member is not the first of his shop, so a popup that merely starts on its
        // first row fails the test. The shop is 1, which makes the member of shop 2 the outsider
        // listed last.
        app_->DruntimeDefUnique->staffU_CODE = hostile;
        app_->DruntimeDefUnique->shitenU_CODE = 1;

        food = addCategory(QStringLiteral("食品"), 1);
        drink = addCategory(QStringLiteral("飲料"), 2);
        discount = addProd({QStringLiteral("値引"), 0});
        apple = addProd({QStringLiteral("りんご"), 1000, 0, 0, food});
        // No category is given, so this line fits neither of the two report categories set below.
        // Its 300 yen is what raises the notice about unbooked lines.
        loose = addProd({QStringLiteral("分類なし"), 300});
        tea = addProd({QStringLiteral("お茶"), 500, 0, 0, drink});
        late = addProd({QStringLiteral("締め後"), 100, 0, 0, drink});
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POSnebikiProdU_CODE = discount;
        // Money categories 1 and 2 are the product codes of the payment lines below: 1 for cash, 2
        // for the card.
        s.POSincomeCat1 = 1;
        s.POSincomeCat2 = 2;
        s.POScalcProdCat1 = food;
        s.POScalcProdCat2 = drink;
        // Off at the start, so the card money of the whole period stands in the first category's
        // row instead of the row of the goods it paid for.
        s.POSincomeFLGproDiv2 = false;

        // At the start moment exactly: a food line and one of no category, paid in cash.
        saleA = slip("4", "2024-02-29 12:00:00", hostile);
        addLine(saleA, 1, apple, QStringLiteral("りんご"), 1, 1000);
        addLine(saleA, 2, loose, QStringLiteral("分類なし"), 1, 300);
        const int paidA = slip("5", "2024-02-29 12:00:01", hostile, saleA);
        addLine(paidA, 1, 1, QStringLiteral("現金"), 1, 1300);
        // The newest sale, by another member: a drink paid by money category 2 and cash.
        saleB = slip("4", "2024-03-01 09:15:00", away);
        addLine(saleB, 1, tea, QStringLiteral("お茶"), 1, 500);
        const int paidB = slip("5", "2024-03-01 09:15:02", away, saleB);
        addLine(paidB, 1, 2, QStringLiteral("カード"), 1, 200);
        addLine(paidB, 2, 1, QStringLiteral("現金"), 1, 300);
        // At the end moment exactly: in neither list.
        const int saleC = slip("4", "2024-03-01 12:00:00", hostile);
        addLine(saleC, 1, late, QStringLiteral("締め後"), 1, 100);
    }
    void TearDown() override {
        // The pointer is null when the window has already deleted itself after a close. The window
        // goes before the base fixture takes down what it works on.
        if (w) delete w.data();
        // The print targets capture locals of the test by reference, so none may stay set after
        // the test, even when an ASSERT left it early.
        QUBRAprintJob::setTarget({});
        RegisterTest::TearDown();
    }
    // Writes one slip head: kind "4" is a sale, "5" the payment received for it. A payment names
    // its sale through link, and 0 means no link.
    int slip(const char* kind, const char* created, int staff, int link = 0) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLhead(Dcat,DATEcreate,DATEmodify,staff3U_CODE,uniqueIPu_code) "
                           "values(?,?,?,?,?)"),
            {QString::fromLatin1(kind), QString::fromLatin1(created), QString::fromLatin1(created), staff,
             link}));
        // Read straight after the insert, since a further insert would replace the id.
        return int(QUBRAlastInsertId());
    }
    // Takes count before price, while the table's columns have the unit price first; the value
    // list swaps them. For a payment line, prod is the money category and price the amount paid.
    void addLine(int head, int no, int prod, const QString& name, double count, double price) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLmeisai(U_U_CODE,no,prodU_CODE,prodName,prodTanka,prodCount,prodPrice) "
                "values(?,?,?,?,?,?,?)"),
            {head, no, prod, name, price, count, price * count}));
    }
    // Waits until the window is active, because the focus checks and key presses depend on it. A
    // failed ASSERT leaves only this helper, and the test body goes on.
    void open() {
        w = new WreportTOVRIK;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The run is asynchronous: the click starts it, and waiting processes events until the result
    // is in. A test whose run meets the unbooked line must script that notice beforehand.
    void runAndWait() {
        w->PBexecCalc->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->calculating(); }, 10000));
    }
    QStringList row(QUBRAlistBox* list, int r) const {
        QStringList out;
        for (int c = 0; c < list->ColumnCount(); ++c) out << list->Cell(r, c);
        return out;
    }
    // Ten texts, start before end, each as year, month, day, hour, minute.
    QStringList fields() const {
        QStringList out;
        for (auto* f : w->EFstart) out << f->text();
        for (auto* f : w->EFend) out << f->text();
        return out;
    }
    // The framed cells of the totals, as "row,column".
    QStringList framed() const {
        QStringList out;
        for (int r = 0; r < w->LBcalc->ListCount(); ++r)
            for (int c = 0; c < w->LBcalc->ColumnCount(); ++c)
                if (w->LBcalc->CellBorder(r, c, QUBRAlistModel::Top) == QUBRAlistModel::BorderFrame)
                    out << QStringLiteral("%1,%2").arg(r).arg(c);
        return out;
    }

    QPointer<WreportTOVRIK> w;
    int hostile = 0, retired = 0, away = 0, food = 0, drink = 0, discount = 0, apple = 0, loose = 0, tea = 0,
        late = 0, saleA = 0, saleB = 0;
};

TEST_P(RegisterReportWindow, ARunShowsTotalsLinesAndProductsAndTheLinesLeadToTheirCells) {
    open();
    EXPECT_EQ(fields(), QStringList({"2024", "2", "29", "12", "0", "2024", "3", "1", "12", "0"}));
    EXPECT_TRUE(w->EFendTimeM->hasFocus());
    EXPECT_TRUE(w->PBexecCalc->isEnabled());
    // The own member is not the first: the popup starts on his row.
    EXPECT_EQ(w->PMstaffForCalc->currentText(), kHostile + QStringLiteral(" のみ"));
    const QStringList popup = [this] {
        QStringList out;
        for (int i = 0; i < w->PMstaffForCalc->count(); ++i) out << w->PMstaffForCalc->itemText(i);
        return out;
    }();
    // Stops the test before first() and last() are called on a list that may be empty.
    ASSERT_GE(popup.size(), 4);
    EXPECT_EQ(popup.first(), QStringLiteral("総合計"));
    EXPECT_LT(popup.indexOf(kHostile + QStringLiteral(" のみ")),
              popup.indexOf(QStringLiteral("退職者 のみ【退職】 ")));
    EXPECT_EQ(popup.last(), QStringLiteral("駅前 のみ"));
    // No staff member has this code, so the popup falls back to the grand total. The run below
    // relies on that: with the own member chosen, the drink sold by the other member would be
    // missing.
    w->PMstaffForCalc->setValue(987654);
    EXPECT_EQ(w->PMstaffForCalc->currentText(), QStringLiteral("総合計"));
    EXPECT_TRUE(!w->CBproDiv[0]->isHidden() && !w->CBproDiv[0]->isEnabled() && !w->CBproDiv[0]->isChecked());
    EXPECT_TRUE(w->CBproDiv[1]->isEnabled());
    EXPECT_TRUE(w->CBproDiv[2]->isHidden());

    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("集計分類に含まれない明細がありました"), 0);
        // Return in the last period field starts the run, just as the button does. The notice is
        // scripted first because it comes up while the run is being waited for.
        QTest::keyClick(w->EFendTimeM, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->calculating(); }, 10000));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    const QString card = w->LBcalc->Heading(3);
    // Food sold 1,000, and with spreading off it bears the whole card payment of 200, leaving 800.
    // The drink keeps its full 500.
    EXPECT_EQ(row(w->LBcalc, 0), QStringList({"食品", "1,000", "0", "200", "0", "0", "800"}));
    EXPECT_EQ(row(w->LBcalc, 1), QStringList({"飲料", "500", "0", "0", "0", "0", "500"}));
    // Cash by calculation is 1,500 - 200 = 1,300. The figure in brackets is the cash actually
    // booked, 1,300 + 300 = 1,600. The difference of 300 is the line without a category.
    EXPECT_EQ(row(w->LBcalc, 2), QStringList({"合計", "1,500", "0", "200", "0", "0", "1,300【1,600】"}));
    EXPECT_EQ(row(w->LBlistMeisai, 0),
              QStringList({"2024-02-29 12:00", "食品", "りんご", "1,000", "1", "1,000"}));
    EXPECT_EQ(row(w->LBlistMeisai, 1).value(2), QStringLiteral("◆◆◆××× 分類なし"));
    // Sale one: two goods lines (0, 1), its payment (2), a separator (3). Sale two: the drink (4),
    // two payments (5, 6), a separator (7). The indexes used below come from this order.
    EXPECT_EQ(w->LBlistMeisai->ListCount(), 2 + 1 + 1 + 1 + 2 + 1);
    // The calculation selected the unbooked line itself and framed nothing.
    EXPECT_EQ(w->LBlistMeisai->ListIndex(), 1);
    EXPECT_EQ(w->beforeErrorIndexMEISAI, 1);
    EXPECT_EQ(framed(), QStringList());
    // Products sold: the start moment's sale counts, the end moment's does not.
    QStringList sold;
    for (int r = 0; r < w->LBlistOUTprod->ListCount(); ++r) sold << w->LBlistOUTprod->Cell(r, 2);
    // The line without a category leads, followed by food and drink. The sale at exactly 12:00 on
    // the end day is absent, so the period includes its start and excludes its end.
    EXPECT_EQ(sold, QStringList({"分類なし", "りんご", "お茶"}));

    w->LBlistMeisai->setListIndex(0);
    EXPECT_EQ(framed(), QStringList{"0,1"});
    w->LBlistMeisai->setListIndex(4);  // the drink
    EXPECT_EQ(framed(), QStringList{"1,1"});
    w->LBlistMeisai->setListIndex(5);  // its receipt's line
    EXPECT_EQ(framed(), QStringList());
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("どの項目にも集計されていません"), 0);
        // Selecting the same unbooked line twice gives one warning, not two.
        w->LBlistMeisai->setListIndex(1);
        w->LBlistMeisai->setListIndex(1);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }

    // Needed just for opening a slip window, which no other test here does.
    app_->MSTprice->checkTable();
    app_->MSTmotoK->checkTable();
    app_->registerSlipWindows();
    w->LBlistMeisai->setListIndex(3);  // the separator
    // A separator belongs to no slip, so a double click on it opens nothing; on the drink line it
    // opens that line's sale.
    emit w->LBlistMeisai->DoubleClick();
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
    w->LBlistMeisai->setListIndex(4);
    emit w->LBlistMeisai->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(app_->WINdenpyoU_CODE(4, 0), saleB);
    if (auto* slipWindow = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(4, 0))) slipWindow->close();
    Q_UNUSED(card)
}

TEST_P(RegisterReportWindow, ASpreadFlagIsStoredAndUsedByTheNextRunAndAFailedWriteIsUndone) {
    open();
    // Code 0 is the grand total. The popup starts on the own member, whose sales include no card
    // payment.
    w->PMstaffForCalc->setValue(0);
    DialogScript dialogs;
    dialogs.button(QStringLiteral("集計分類に含まれない明細がありました"), 0);
    w->CBproDiv[1]->click();
    // The click stores the flag at once, in memory and in the table, but the totals stay empty
    // until a run.
    EXPECT_TRUE(app_->MSTdefParam->dat[0].POSincomeFLGproDiv2);
    EXPECT_EQ(rows(QStringLiteral("select POSincomeFLGproDiv2 from TBLdefParam where U_CODE=1")),
              QVector<QStringList>{{"true"}});
    EXPECT_EQ(w->LBcalc->Cell(0, 3), QString());  // nothing recalculated
    runAndWait();
    // With spreading on, the 200 by card moves to the drink row, since it paid for the drink, and
    // its payment line is now marked in the list.
    EXPECT_EQ(w->LBcalc->Cell(0, 3), QStringLiteral("0"));
    EXPECT_EQ(w->LBcalc->Cell(1, 3), QStringLiteral("200"));
    EXPECT_EQ(w->LBlistMeisai->Cell(5, 1), QStringLiteral("◆"));

    // The settings table gone: the box and the flag keep the stored value.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLdefParam")));
    dialogs.acknowledgeNotices();
    // Would untick the box, but the write fails, so box and flag must both return to true.
    w->CBproDiv[1]->click();
    EXPECT_TRUE(w->CBproDiv[1]->isChecked());
    EXPECT_TRUE(app_->MSTdefParam->dat[0].POSincomeFLGproDiv2);
}

TEST_P(RegisterReportWindow, PeriodFieldsStepAndCheck) {
    open();
    w->PBbeforeDay->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->calculating(); }, 10000));
    // Both ends move back a day and a run starts by itself. The first sale, at 12:00:00 on 29
    // February, now lies exactly on the excluded end, so the list is empty.
    EXPECT_EQ(fields(), QStringList({"2024", "2", "28", "12", "0", "2024", "2", "29", "12", "0"}));
    EXPECT_EQ(w->LBlistMeisai->ListCount(), 0);  // no sale in that day

    // Month 13 disables the run and the day step and clears the old totals. Return then leads to
    // the first field instead of starting a run.
    w->EFstart[1]->setText(QStringLiteral("13"));
    EXPECT_FALSE(w->PBexecCalc->isEnabled());
    EXPECT_FALSE(w->PBnextDay->isEnabled());
    EXPECT_EQ(w->LBcalc->Cell(2, 1), QString());
    w->EFendTimeM->setFocus();
    QTest::keyClick(w->EFendTimeM, Qt::Key_Return);
    EXPECT_TRUE(w->EFstartDateY->hasFocus());
    EXPECT_FALSE(w->calculating());
    w->EFstart[1]->setText(QStringLiteral("4"));
    // Each field is checked against its own range, not against the calendar: 31 April leaves the
    // run enabled.
    w->EFstart[2]->setText(QStringLiteral("31"));
    EXPECT_TRUE(w->PBexecCalc->isEnabled());
    // The key press carries no modifier; the window asks this hook for Shift. Tab then goes
    // backwards, wrapping from the first field to the last. The hook is static, so it is put back
    // at once.
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    QTest::keyClick(w->EFstartDateY, Qt::Key_Tab);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
    EXPECT_TRUE(w->EFendTimeM->hasFocus());
}

TEST_P(RegisterReportWindow, ClosingDuringARunLeavesTheRunToEnd) {
    open();
    w->PBexecCalc->click();
    ASSERT_TRUE(w->calculating());
    w->close();
    // The closed window deletes itself, whether or not the job has finished. The job is then
    // waited for, so that it does not run on into the teardown.
    EXPECT_TRUE(QTest::qWaitFor([this] { return w.isNull(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QUBRAjobRunner::anyRunning(); }, 10000));
}

// One page wider than three times its height: seven columns of 211 points, rows of 80.
TEST_P(RegisterReportWindow, ThePrintLaysOutTheTotalsOnOnePage) {
    open();
    w->PMstaffForCalc->setValue(0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("集計分類に含まれない明細がありました"), 0);
        runAndWait();
    }
    // The title names the popup's choice as it stands at the print.
    w->PMstaffForCalc->setValue(hostile);
    std::shared_ptr<QUBRArecorderGraphics> paper;
    // Hands the print job a recorder in place of a printer, so that positions can be read back.
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(2000, 500);
        return paper;
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        w->PBprint->click();
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->pageCount(), 1);
    const auto* title = paper->findText(1, QStringLiteral("【印刷日】"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text,
              kHostile + QStringLiteral(" のみ【印刷日】2024年 03月 05日 18時 07分 【集計期間】"
                                        "2024年 02月 29日 12時 00分 〜 2024年 03月 01日 12時 00分"));
    EXPECT_EQ(std::make_pair(title->x, title->y), std::make_pair(10.0, 85.0));
    QSet<double> vertical, horizontal;
    for (const auto& i : paper->items())
        if (i.kind == QUBRArecorderGraphics::Item::Line) {
            // A line item keeps its end point in w and h, so equal x and w means vertical. The
            // filters keep lines that span the whole table, and the sets drop repeats.
            if (i.x == i.w && i.y == 90 && i.h == 490) vertical << i.x;
            if (i.y == i.h && i.x == 10 && i.w == 1487) horizontal << i.y;
        }
    // Columns start at 10 and step by 211: 10 + 7 × 211 = 1487. The extra line at 645 doubles the
    // one at 643, after the third column.
    EXPECT_EQ(vertical, (QSet<double>{10, 221, 432, 643, 645, 854, 1065, 1276, 1487}));
    // Five rows of 80 from 90: headings, food, drink, total and the register cash caption. Text
    // stands 5 above its row's lower line, hence 245 for food and 405 for the total.
    EXPECT_EQ(horizontal, (QSet<double>{90, 170, 250, 330, 410, 490}));
    const auto* food = paper->findText(1, QStringLiteral("食品"));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(std::make_pair(food->x, food->y), std::make_pair(13.0, 245.0));
    const auto* check = paper->findText(1, QStringLiteral("【1,600】"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->y, 405.0);
    EXPECT_NE(paper->findText(1, QStringLiteral("レジ現金")), nullptr);
    EXPECT_EQ(paper->findText(1, QStringLiteral("レジ現金"))->y, 485.0);

    // The same page to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QUBRAprintJob::setTarget(
        [&](const PageSetup& setup) { return std::make_shared<PdfGraphics>(pdf, setup.pageLayout()); });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        w->PBprint->click();
    }
    QUBRAprintJob::setTarget({});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A null text skips the comparison; the file's size is checked in any case.
    if (!text.isNull()) {
        EXPECT_TRUE(folded(text).contains(folded(kHostile)));
    }
}

// Twelve-digit totals, and the cash total with a twelve-digit check figure, are shown
// whole in a readable size.
TEST_P(RegisterReportWindow, TwelveDigitTotalsAreShownWhole) {
    open();
    LBreportTOVRIK* list = w->LBcalc;
    RegisterPeriodCalc::Result r;
    // The result is built by hand and shown without a run, with one row of totals for each row of
    // the list.
    r.totals.resize(list->ListCount());
    for (auto& row : r.totals) row.fill(-999999999999);
    r.cashCheck = QStringLiteral("【999,999,999,999】");
    list->showResult(r);
    // Lets pending layout work finish before cell widths are measured.
    QCoreApplication::processEvents();
    const int last = list->ListCount() - 1;
    EXPECT_EQ(list->Cell(last, 6), QStringLiteral("-999,999,999,999【999,999,999,999】"));
    // Column 0 holds the row's name, so the amounts begin at 1.
    for (int c = 1; c < RegisterPeriodCalc::kColumns; ++c) {
        const QStyleOptionViewItem o = list->cellOption(last, c);
        SCOPED_TRACE(o.text.toStdString());
        EXPECT_LE(QFontMetrics(o.font).horizontalAdvance(o.text), QUBRAlistDelegate::textArea(o).width());
        // pixelSize() is -1 for a font set in points. Points are then converted at 96 dpi, so that
        // 9 points count as 12 pixels.
        EXPECT_GE(o.font.pixelSize() > 0 ? o.font.pixelSize() : o.font.pointSizeF() * 4 / 3, 9.0)
            << o.font.pixelSize();
    }
}

// Instantiates the parameterised tests above, once for each database engine.
TALVEX_BOTH_ENGINES(RegisterReportWindow);

}  // namespace
