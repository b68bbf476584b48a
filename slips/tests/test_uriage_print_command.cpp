#include "slips/tests/UriagePrintTest.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>

#include "lib/EFdate.h"
#include "slips/LBheadDENPYO.h"
#include "slips/UriageGB480Layout.h"
#include "slips/WlistDENPYO.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/HookScope.h"
#include "testsupport/TextsApart.h"

// The print button of the sales slip window: tab first, the stored slip reloaded,
// the layout's routines run, the print counted only when something was printed.
class UriagePrintCommand : public UriagePrintTest {
protected:
    // A stored slip open in its window with a layout chosen, unchanged, on the print tab.
    Wuriage* openForPrint(int slip, int code) {
        // The layout is the slip's stored one: printing reloads the slip first.
        if (code != 10) {
            DMSThead h;
            h.U_CODE = slip;
            h.printPaperType = code;
            EXPECT_DONE(app_->MSThead->updateRecord(h, {&DMSThead::printPaperType}));
        }
        app_->WINdenpyoOpen(4, slip);
        auto* w = dynamic_cast<Wuriage*>(app_->WINdenpyo(4, app_->WINdenpyoCount(4) - 1));
        EXPECT_NE(w, nullptr);
        // The continuous form has no row outside the customer editions; its code is dispatched directly.
        if (code != 10) {
            w->PMpaperType()->setValue(code);
            EXPECT_EQ(w->PMpaperType()->getValue(), code);
        }
        w->FLGdataChanged = false;
        w->TPmain()->setCurrentIndex(3);
        return w;
    }
    static void press(Wuriage* w) { QTest::mouseClick(w->PBexecPrint(), Qt::LeftButton); }
    // The title's baseline on the plain-paper layouts; a negative y matches any.
    static const QUBRArecorderGraphics::Item* title(const QUBRArecorderGraphics& g, const QString& text,
                                                    double y = 25) {
        for (const auto& i : g.texts(1))
            if (i.text == text && (i.y == y || y < 0)) return &i;
        return nullptr;
    }
};

// Pressed on another tab the button only brings the print tab forward; on the print
// tab it prints, and each completed print counts one (NULL, 1, 2).
TEST_P(UriagePrintCommand, FirstPressShowsThePrintTabThenPrintsAndCounts) {
    const int slip = slipWithLines(3);
    Wuriage* w = openForPrint(slip, 2);
    w->TPmain()->setCurrentIndex(0);
    {
        DialogScript dialogs;
        press(w);
        EXPECT_EQ(w->TPmain()->currentIndex(), 3);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(printNo(slip), 0);
    for (int n = 1; n <= 2; ++n) {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        press(w);
        EXPECT_EQ(printed, n);
        EXPECT_EQ(printNo(slip), n);
        EXPECT_EQ(w->TPmain()->currentIndex(), 3);
        EXPECT_FALSE(w->FLGdataChanged);
    }
    ASSERT_TRUE(recorder);
    EXPECT_NE(title(*recorder, QStringLiteral("納品書")), nullptr);
}

// 偶数ページ of a one-page slip leaves nothing to print: the user is told, nothing is drawn and the
// print is not counted; 奇数ページ prints the page and counts it.
TEST_P(UriagePrintCommand, APageSetLeavingNoPageIsRefusedAndNotCounted) {
    const int slip = slipWithLines(3);
    Wuriage* w = openForPrint(slip, 2);
    for (const int set : {2, 1}) {
        SCOPED_TRACE(set);
        QUBRAdialogAnswer chosen;
        chosen.pageSet = set;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).printAs(QStringLiteral("印刷"), chosen);
        if (set == 2) dialogs.button(QStringLiteral("偶数ページはありません。\n全部で 1 ページです。"), 1);
        press(w);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(printNo(slip), set == 2 ? 0 : 1);
        ASSERT_TRUE(recorder);
        EXPECT_EQ(recorder->items().isEmpty(), set == 2);
    }
}

// A slip opened from the open sales list and printed shows its print count in the list's
// row at once, print after print.
TEST_P(UriagePrintCommand, TheOpenSlipListShowsEachPrintsCount) {
    const int slip = slipWithLines(2);
    WlistDENPYO* list = WlistDENPYO::open(4);
    ASSERT_NE(list, nullptr);
    list->EFtargetDate1->setText(QString());
    list->EFtargetDate2->setText(QString());
    list->EFcust->setFocus();
    QTest::keyClick(list->EFcust, Qt::Key_Return, Qt::ShiftModifier);
    const auto row = [list, slip] {
        for (int r = 0; r < list->LBlist->ListCount(); ++r)
            if (list->LBlist->Cell(r, 0).toInt() == slip) return r;
        return -1;
    };
    const auto shown = [list, &row] {
        QStringList cells;
        for (int c = 0; c < list->LBlist->ColumnCount(); ++c) cells << list->LBlist->Cell(row(), c);
        return cells.join(u'|');
    };
    ASSERT_GE(row(), 0);
    EXPECT_FALSE(shown().contains(QStringLiteral("【"))) << shown().toStdString();
    Wuriage* w = openForPrint(slip, 2);
    ASSERT_NE(w, nullptr);
    for (int n = 1; n <= 2; ++n) {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        press(w);
        ASSERT_EQ(printNo(slip), n);
        ASSERT_GE(row(), 0);
        EXPECT_TRUE(shown().contains(QStringLiteral("【%1】").arg(n))) << shown().toStdString();
    }
    list->close();
}

// Counting a print moves the slip's stamp; the window follows it, so an edit saved
// after printing is written, not refused as a change made elsewhere.
TEST_P(UriagePrintCommand, ACountedPrintIsNotTakenForAChangeMadeElsewhere) {
    const int slip = slipWithLines(2);
    Wuriage* w = openForPrint(slip, 2);
    QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 5)));
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        press(w);
    }
    ASSERT_EQ(printNo(slip), 1);
    QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 10)));
    w->EFkenmei()->setText(QStringLiteral("印刷の後で"));
    w->EFdate2()->setText(QStringLiteral("2009-03-31"));
    w->EFdate3()->setText(QStringLiteral("2009-04-30"));
    w->FLGdataChanged = true;
    DialogScript dialogs;
    dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
    EXPECT_EQ(w->saveData(), 1);
    MSThead head;
    head.searchDataP(QStringLiteral("kenmei,printNo"), QStringLiteral("where U_CODE=?"), {slip});
    EXPECT_EQ(head.dat[0].kenmei, QStringLiteral("印刷の後で"));
    EXPECT_EQ(head.dat[0].printNo, 1);
}

// The dispatch of each layout code: which routines run, which title prints, and
// whether the print counts.
TEST_P(UriagePrintCommand, LayoutCodesRunTheirRoutinesAndCount) {
    struct Case {
        int code;
        QVector<bool> pageSetups;  // answers to the page setup dialogs, in order
        QString title;             // upper title printed, empty when nothing of this layout printed
        QVector<bool> standIn;     // answers of the stand-in routines, in order of their calls
        QStringList routines;      // stand-in routines expected to run
        int counted;
        double titleY = 25;
        int prints = 1;           // runs that printed, when a title printed
        bool continuous = false;  // the continuous form offered (the customer editions)
    };
    const Case cases[] = {
        {0, {true}, QStringLiteral("納品書"), {}, {}, 1},
        {0, {false, true}, QStringLiteral("納品書(控)"), {}, {}, 1},
        {0, {false, false}, QString(), {}, {}, 0},
        {1, {true}, QStringLiteral("納品請求書"), {}, {}, 1},
        {1, {false, true}, QStringLiteral("納品請求書(控)"), {}, {}, 1},
        {2, {true}, QStringLiteral("納品書"), {}, {}, 1},
        {3, {true}, QStringLiteral("納品請求書"), {}, {}, 1},
        {9, {true}, QStringLiteral("請求書"), {}, {}, 1},
        {8, {true}, QStringLiteral("お見積書"), {}, {}, 0},
        {4, {true}, QStringLiteral("納品書"), {}, {}, 1, 17},
        {4, {false}, QString(), {}, {}, 0},
        {5, {true}, QStringLiteral("請求書"), {}, {}, 1, -1},
        // The acknowledgement follows the invoice sheet whatever it answered; only the first counts.
        {6, {true, true}, QStringLiteral("受領書"), {}, {}, 1, 25, 2},
        {6, {false, true}, QStringLiteral("受領書"), {}, {}, 0},
        {6, {false, false}, QString(), {}, {}, 0},
        {7, {true}, QStringLiteral("納品／請求書"), {}, {}, 1},
        {10, {true}, QStringLiteral("Page 01/01"), {}, {}, 1, -1, 1, true},
        {10, {false}, QString(), {}, {}, 0, 25, 1, true},
        {10, {}, QString(), {true}, {QStringLiteral("execPrintGB480")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " title " << c.title.toStdString()
                                          << (c.continuous ? " continuous form offered" : ""));
        const HookScope<bool> offered(&PMpaperTypeUS::continuousFormOffered,
                                      &PMpaperTypeUS::setContinuousFormOffered, c.continuous);
        const int slip = slipWithLines(2);
        Wuriage* w = openForPrint(slip, c.code);
        QStringList ran;
        QVector<bool> answers = c.standIn;
        UriageLayoutStandIn::set([&](const QString& routine) {
            ran << routine;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        printed = 0;
        recorder.reset();
        {
            DialogScript dialogs;
            for (bool accept : c.pageSetups) {
                dialogs.print(QStringLiteral("ページ設定"), accept);
                if (accept) dialogs.print(QStringLiteral("印刷"), true);
            }
            if (c.code == 10) {
                if (w->execPrintLayout(10)) requireDone(app_->MSThead->LIBcountPrintRun(slip));
            } else {
                press(w);
            }
        }
        EXPECT_EQ(ran, c.routines);
        EXPECT_EQ(printNo(slip), c.counted);
        if (c.title.isEmpty()) {
            EXPECT_EQ(printed, 0);
        } else {
            ASSERT_EQ(printed, c.prints);
            EXPECT_NE(title(*recorder, c.title, c.titleY), nullptr);
        }
        w->close();
    }
}

// Totals of 13 and 14 digits on every layout of the print tab, on the page its own setup
// gives and on one a printer with wider side margins leaves, beside the fixture's two-line bank
// text and beside four lines that cannot stand at their place above the amount line: the slip
// prints without a refusal, every figure whole, no text over another nor past the page, and
// the bank text (on the layouts that bill) clear of every other text and rule.
TEST_P(UriagePrintCommand, FourteenDigitTotalsPrintOnEveryLayoutWithTheBankText) {
    const HookScope<bool> offered(&PMpaperTypeUS::continuousFormOffered,
                                  &PMpaperTypeUS::setContinuousFormOffered, true);
    // Each sheet's recorder is its setup's printable area, placed on its paper as a printer's;
    // `inset` narrows it as a printer that keeps wider side margins does.
    QVector<std::shared_ptr<QUBRArecorderGraphics>> sheets;
    double inset = 0;
    QUBRAprintJob::setTarget([&sheets, &inset](const PageSetup& setup) {
        const QRectF page = setup.pageLayout().paintRectPoints().adjusted(inset, 0, -inset, 0);
        sheets << std::make_shared<QUBRArecorderGraphics>(page.width(), page.height());
        sheets.last()->setPaperOrigin(page.topLeft());
        return sheets.last();
    });
    Slip big;
    big.price1 = 89898989898989;
    big.price2 = 8989898989898;
    big.price3 = 98888888888887;
    big.cust = addCustomer({});
    const int slip = addSlip(big);
    addLine(slip, {.tanka = 89898989898989, .count = 1, .price = 89898989898989, .last = true});
    const QString twoLines = app_->MSTdefParam->dat[0].printGbank;
    const struct {
        QString bank;
        double marginMm;  // added on each side
    } cases[] = {
        {twoLines, 0},
        {twoLines, 5},
        {twoLines + QStringLiteral("\r口座名義 カ）テストショウジ\r振込手数料はご負担ください"), 0},
    };
    Wuriage* w = openForPrint(slip, 0);
    PMpaperTypeUS* layouts = w->PMpaperType();
    for (const auto& c : cases) {
        app_->MSTdefParam->dat[0].printGbank = c.bank;
        const QStringList bank = QUBRAgraphics::lines(c.bank);
        inset = c.marginMm * 72 / 25.4;
        for (int row = 0; row < layouts->count(); ++row) {
            layouts->setCurrentIndex(row);
            const int code = layouts->getValue();
            if (code < 0) continue;
            SCOPED_TRACE(::testing::Message() << layouts->currentText().toStdString() << ", " << bank.size()
                                              << " bank lines, margins wider by " << c.marginMm << " mm");
            // The print reloads the stored slip: the layout is stored as the window shows it.
            DMSThead h;
            h.U_CODE = slip;
            h.printPaperType = code;
            EXPECT_DONE(app_->MSThead->updateRecord(h, {&DMSThead::printPaperType}));
            w->FLGdataChanged = false;
            sheets.clear();
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            // The B5 pair prints its acknowledgement after the invoice sheet.
            for (int sheet = 0; sheet < (code == 6 ? 2 : 1); ++sheet)
                dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            if (code == 10) {
                EXPECT_TRUE(w->execPrintLayout(10));
            } else {
                press(w);
            }
            for (const QUBRAdialogRequest& r : dialogs.shown())
                EXPECT_FALSE(r.text.contains(QStringLiteral("印刷できません"))) << r.text.toStdString();
            ASSERT_FALSE(sheets.isEmpty());
            // The B5 sheets bill the month, not the slip: the line's figures stand there.
            QString drawn;
            for (const auto& g : sheets) {
                for (const auto& t : g->texts(1)) {
                    drawn += t.text;
                    if (!t.text.trimmed().isEmpty()) {
                        EXPECT_GE(t.x, 0) << t.text.toStdString();
                        EXPECT_LE(t.x + t.w, g->Width()) << t.text.toStdString();
                    }
                }
                EXPECT_EQ(textsRunTogether(*g).join(u'\n').toStdString(), "");
                EXPECT_EQ(blockTooClose(*g, 1, partOf(bank)), QStringList());
            }
            EXPECT_TRUE(drawn.contains(QStringLiteral("89,898,989,898,989"))) << drawn.toStdString();
            EXPECT_TRUE(drawn.contains(QStringLiteral("98,888,888,888,887")) || code == 6 || code == 7)
                << drawn.toStdString();
        }
    }
    w->close();
}

// Cancelling the printer dialog prints and counts nothing, but keeps the page setup
// just accepted for the next print.
TEST_P(UriagePrintCommand, CancelledPrinterDialogKeepsTheAcceptedSetup) {
    const int slip = slipWithLines(1);
    Wuriage* w = openForPrint(slip, 3);
    EXPECT_TRUE(app_->MSTprinterList->LIBgetSetupString(QStringLiteral("NOU-A4")).isEmpty());
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), false);
        press(w);
    }
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(printNo(slip), 0);
    EXPECT_EQ(app_->MSTprinterList->LIBgetSetupString(QStringLiteral("NOU-A4")), PageSetup().toText());
}

// The runs' own stops: a slip never saved, a missing delivery customer, a slip without
// lines, a page too short for one row. None prints or counts.
TEST_P(UriagePrintCommand, StopsBeforePrinting) {
    {
        // A new unsaved slip: both runs of code 0 find no header.
        Wuriage* w = openNew();
        w->PMpaperType()->setValue(0);
        w->FLGdataChanged = false;
        w->TPmain()->setCurrentIndex(3);
        DialogScript dialogs;
        dialogs.button(QStringLiteral("伝票見出しデータが不正です"), 1)
            .button(QStringLiteral("伝票見出しデータが不正です"), 1);
        press(w);
        EXPECT_EQ(dialogs.shown().size(), 2);
        w->close();
    }
    {
        Slip s;
        s.cust = 999;
        const int slip = addSlip(s);
        addLine(slip, {});
        Wuriage* w = openForPrint(slip, 2);
        DialogScript dialogs;
        dialogs.button(QStringLiteral("顧客データが不正です"), 1);
        press(w);
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(printNo(slip), 0);
        w->close();
    }
    {
        // No lines: no dialog at all.
        const int slip = slipWithLines(0);
        Wuriage* w = openForPrint(slip, 2);
        DialogScript dialogs;
        press(w);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(printNo(slip), 0);
        w->close();
    }
    {
        // A page too short for one row says so instead of dividing by zero.
        recordOn(550, 150);
        const int slip = slipWithLines(2);
        Wuriage* w = openForPrint(slip, 0);
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .print(QStringLiteral("印刷"), true)
            .button(QStringLiteral("用紙が小さすぎる"), 1)
            .print(QStringLiteral("ページ設定"), false);
        press(w);
        ASSERT_TRUE(recorder);
        EXPECT_TRUE(recorder->items().isEmpty());
        EXPECT_EQ(printNo(slip), 0);
        w->close();
    }
    EXPECT_EQ(printed, 1);
}

// A print whose output cannot be opened (a PDF file that cannot be written) says so
// once, prints nothing and writes nothing: no file, no count, the slip as it was. The
// one-sheet slip's copy run that follows is declined.
TEST_P(UriagePrintCommand, OutputThatCannotOpenIsReportedAndNotCounted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile plain(dir.filePath(QStringLiteral("plain.txt")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QStringList paths = {dir.filePath(QStringLiteral("missing/slip.pdf")),
                         dir.filePath(QStringLiteral("plain.txt/slip.pdf"))};
    // A folder closed to writing still takes files from a superuser.
    if (!QFileInfo(locked).isWritable()) paths << locked + QStringLiteral("/slip.pdf");
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QString path;
    int opened = 0;
    QUBRAprintJob::setTarget([&](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        ++opened;
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    const auto table = [](const QString& name) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from ") + name +
                                                        QStringLiteral(" order by U_CODE"));
        QVector<QVector<QVariant>> rows;
        for (int r = 0; r < rs.RecordCount(); ++r) rows << rs.row(r);
        return rows;
    };
    for (const int code : {2, 0}) {
        for (const QString& target : paths) {
            SCOPED_TRACE(::testing::Message() << "code " << code << " " << target.toStdString());
            path = target;
            opened = 0;
            const int slip = slipWithLines(2);
            Wuriage* w = openForPrint(slip, code);
            const auto heads = table(QStringLiteral("TBLhead"));
            const auto lines = table(QStringLiteral("TBLmeisai"));
            {
                DialogScript dialogs;
                dialogs.print(QStringLiteral("ページ設定"), true)
                    .print(QStringLiteral("印刷"), true)
                    .button(QStringLiteral("印刷を開始できませんでした"), 1);
                if (code == 0) dialogs.print(QStringLiteral("ページ設定"), false);
                press(w);
                int errors = 0;
                for (const QUBRAdialogRequest& r : dialogs.shown())
                    if (r.text.contains(QStringLiteral("印刷を開始できませんでした"))) {
                        ++errors;
                        EXPECT_EQ(r.title, QStringLiteral("エラー"));
                        EXPECT_EQ(r.text, QStringLiteral("印刷を開始できませんでした。\n"
                                                         "プリンタまたは出力先を確認してください。"));
                    }
                EXPECT_EQ(errors, 1);
            }
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(printNo(slip), 0);
            EXPECT_EQ(table(QStringLiteral("TBLhead")), heads);
            EXPECT_EQ(table(QStringLiteral("TBLmeisai")), lines);
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            w->close();
        }
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A changed slip is saved first; declining the save prints nothing and keeps the changes.
TEST_P(UriagePrintCommand, ChangedSlipAsksToSaveFirst) {
    const int slip = slipWithLines(1);
    Wuriage* w = openForPrint(slip, 2);
    w->FLGdataChanged = true;
    DialogScript dialogs;
    dialogs.button(QStringLiteral("この伝票を保存しますか？"), 2);
    press(w);
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(printNo(slip), 0);
    EXPECT_TRUE(w->FLGdataChanged);
    w->FLGdataChanged = false;
}

TALVEX_BOTH_ENGINES(UriagePrintCommand);

// The print tab: each layout row shows its explanation and its preview, a separator
// shows none and blocks printing, and a pick marks the slip changed.
class UriagePrintPreview : public UriagePrintTest {};

TEST_P(UriagePrintPreview, LayoutRowsShowTheirPreview) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "with the continuous form" : "without the continuous form");
        const HookScope<bool> offered(&PMpaperTypeUS::continuousFormOffered,
                                      &PMpaperTypeUS::setContinuousFormOffered, continuous);
        Wuriage* w = openNew();
        w->TPmain()->setCurrentIndex(3);
        QLabel* const canvases[] = {w->CVA5(),     w->CVA4(),   w->CVA4TP(), w->CVA4TP2(),
                                    w->CVB5YOKO(), w->CVA42P(), w->CVGB480()};
        const auto shown = [&] {
            QVector<QLabel*> out;
            for (QLabel* c : canvases)
                if (c->isVisibleTo(w)) out.append(c);
            return out;
        };
        PMpaperTypeUS* popup = w->PMpaperType();
        popup->setFocus();
        QTest::keyClick(popup, Qt::Key_Home);
        QSet<int> seen;
        for (int row = 0; row < popup->count(); ++row) {
            if (row > 0) QTest::keyClick(popup, Qt::Key_Down);
            ASSERT_EQ(popup->currentIndex(), row);
            const int code = popup->getValue();
            seen.insert(code);
            SCOPED_TRACE(code);
            w->FLGdataChanged = false;
            if (row > 0) {
                // Re-pick the row to see the change mark: up and down again.
                QTest::keyClick(popup, Qt::Key_Up);
                w->FLGdataChanged = false;
                QTest::keyClick(popup, Qt::Key_Down);
                EXPECT_TRUE(w->FLGdataChanged);
            }
            EXPECT_EQ(w->STintroPaper()->text(), popup->explanation());
            EXPECT_EQ(w->PBexecPrint()->isEnabled(), code >= 0);
            QVector<QLabel*> expected;
            QRect place(142, 247, 230, 270);
            switch (code) {
                case 0:
                case 1:
                case 8:
                    expected = {w->CVA5(), w->CVA4()};
                    break;
                case 2:
                case 3:
                case 9:
                    expected = {w->CVA42P()};
                    break;
                case 4:
                    expected = {w->CVA4TP()};
                    break;
                case 5:
                    expected = {w->CVA4TP2()};
                    break;
                case 6:
                case 7:
                    expected = {w->CVB5YOKO()};
                    break;
                case 10:
                    expected = {w->CVGB480()};
                    place = QRect(142, 247, 180, 85);
                    break;
                default:
                    break;
            }
            EXPECT_EQ(shown(), expected);
            if (!expected.isEmpty()) {
                EXPECT_EQ(Wuriage::laidOut(expected[0]), place);
                EXPECT_FALSE(expected[0]->pixmap().isNull());
            }
            if (expected.size() == 2) {
                EXPECT_EQ(Wuriage::laidOut(expected[1]), QRect(375, 247, 230, 270));
            }
            if (code < 0) {
                EXPECT_TRUE(w->STintroPaper()->text().isEmpty());
            }
        }
        // The continuous form is offered in the customer editions only.
        QSet<int> codes{0, 1, 2, 3, 9, 4, 5, 6, 7, -1, 8};
        if (continuous) codes.insert(10);
        EXPECT_EQ(seen, codes);
        EXPECT_TRUE(
            w->STintroPaper()->text().startsWith(QStringLiteral("入力されている内容を定型サイズで見積書")));
        w->FLGdataChanged = false;
        w->close();
    }
}

TALVEX_BOTH_ENGINES(UriagePrintPreview);
