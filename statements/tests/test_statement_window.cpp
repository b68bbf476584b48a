#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTest>

#include <thread>

#include "controls/EFcustBase.h"
#include "data/MSTcust.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/SlipWindow.h"
#include "lib/Wgage.h"
#include "statements/LBdemandPaymentCUSTlist.h"
#include "statements/LBlistMotoKbyCUSTwithRepair.h"
#include "statements/LBlistMotoK.h"
#include "statements/LBmeisaiUS.h"
#include "statements/StatementCustQuery.h"
#include "statements/StatementFigures.h"
#include "statements/StatementLinesQuery.h"
#include "statements/MotoKrefreshQueue.h"
#include "statements/WmotoKbyCUST.h"
#include "statements/WmotoKlist.h"
#include "statements/WseikyuShiharai.h"
#include "statements/tests/StatementSlips.h"
#include "slips/tests/SlipTest.h"
#include "statements/tests/StatementsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FiguresWhole.h"
#include "testsupport/UserTyping.h"

namespace {

QString yen(long long v) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
}

// Printers that write what they would print and the dialog flags they found; one
// counterpart's slip check may close the window, any statement may answer false.
struct PrintLog {
    QStringList lines;
    QList<qint32> labels;
    qint32 closeAt = 0;  // the counterpart whose slip check closes the window
    qint32 falseAt = 0;  // the counterpart whose original is cancelled
    QPointer<QWidget> window;
};

class FakePrinter : public StatementPrinter {
public:
    FakePrinter(StatementPrintHost host, PrintLog* log) : host_(std::move(host)), log_(log) {
        log_->window = host_.window;
    }
    bool execPrintUD(qint32 c, qint32 ym, bool original, StatementPrintFlags& flags) override {
        return print(QStringLiteral("%1 %2 %3").arg(original ? "請求書" : "請求書(控)").arg(c).arg(ym), c,
                     original, flags);
    }
    bool execPrintUMSDSM(qint32 c, qint32 ym, StatementPrintFlags& flags) override {
        return print(QStringLiteral("%1 %2 %3").arg(host_.mode.prefix()).arg(c).arg(ym), c, true, flags);
    }
    void execPrintTackSeal(const QList<qint32>& codes) override { log_->labels = codes; }

private:
    bool print(const QString& what, qint32 c, bool original, StatementPrintFlags& flags) {
        if (c == log_->closeAt) {
            log_->lines << QStringLiteral("slip check");
            host_.closeWindow();
            return false;
        }
        const bool asked = !flags.FLGpageSetup || !flags.FLGpageDialg;
        flags.FLGpageSetup = flags.FLGpageDialg = true;
        if (c == log_->falseAt && original) {
            log_->lines << QStringLiteral("cancel");
            return false;
        }
        log_->lines << (asked ? QStringLiteral("[dialogs] ") : QString()) + what;
        return true;
    }
    StatementPrintHost host_;
    PrintLog* log_;
};

class StatementWindow : public StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        requireDone(MSTunit().checkTable(true));
        // Closing on the 20th: a sale of late June closed in July splits the two bases.
        tokyo = addPartner({QStringLiteral("東京商事"),
                            QStringLiteral("トウキョウ"),
                            true,
                            false,
                            20,
                            0,
                            {1000, 1000, 0, 0}});
        slip(4, tokyo, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 50000, 2500);
        slip(4, tokyo, QStringLiteral("2009-06-25"), QStringLiteral("2009-07-20"), 8000, 400);
        slip(5, tokyo, QStringLiteral("2009-07-05"), QStringLiteral("2009-07-20"), 30000);
        slip(4, tokyo, QStringLiteral("2009-07-10"), QStringLiteral("2009-07-20"), 20000, 1000);
        // Only an earlier month; closing at the month's end.
        osaka = addPartner(
            {QStringLiteral("大阪物産"), QStringLiteral(" オオサカ"), true, false, 30, 0, {0, 0, 0, 0}});
        slip(4, osaka, QStringLiteral("2009-05-15"), QStringLiteral("2009-05-31"), 7000, 350);
        // No ledger row: an opening balance, and none at all.
        nagoya = addPartner(
            {QStringLiteral("名古屋"), QStringLiteral("ナゴヤ"), true, false, 20, 0, {-5000, -5000, 0, 0}});
        sendai = addPartner(
            {QStringLiteral("仙台"), QStringLiteral("センダイ"), true, false, 10, 0, {0, 0, 0, 0}});
        // A supplier.
        kobe =
            addPartner({QStringLiteral("神戸"), QStringLiteral("コウベ"), false, true, 0, 31, {0, 0, 0, 0}});
        slip(6, kobe, QStringLiteral("2009-07-03"), QStringLiteral("2009-07-31"), 12000, 600);
        slip(7, kobe, QStringLiteral("2009-07-28"), QStringLiteral("2009-07-31"), 5000);
        runPass();
        for (int kind = 1; kind <= 7; ++kind)
            app_->registerSlipWindow(kind, [kind] { return new StandInSlip(kind); });
        StatementPrinter::factory() = [this](const StatementPrintHost& host) {
            return std::make_unique<FakePrinter>(host, &printed);
        };
    }
    void TearDown() override {
        StatementPrinter::factory() = {};
        AppContext::liveModifiers = savedModifiers;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WseikyuShiharai*>(w) || qobject_cast<WmotoKbyCUST*>(w) ||
                dynamic_cast<StandInSlip*>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StatementsTest::TearDown();
    }

    // The seven figures the test's own ledger gives for a counterpart, month and group:
    // the month's row, else the latest earlier row's final balance, else the opening.
    QStringList expected(int cust, int ym, bool salesSide, bool closingDayBasis) {
        const int g = groupIndex(salesSide, closingDayBasis);
        const LedgerModel::Rows rows = model(cust);
        const auto own = rows.find({0, ym});
        QStringList out;
        if (own != rows.end()) {
            for (int i = 0; i < 7; ++i) out << yen(own->second[size_t(g * 7 + i)]);
            return out;
        }
        long long last = openings_.at(cust)[size_t(g)];
        bool any = last != 0;
        for (const auto& [key, row] : rows)
            if (key.second < ym) {
                last = row[size_t(g * 7 + 6)];
                any = true;
            }
        if (!any) return QStringList(7, QStringLiteral("-----"));
        return {yen(last), yen(0), yen(last), yen(0), yen(0), yen(0), yen(last)};
    }
    static QStringList shown(WseikyuShiharai* w) {
        return {w->STdata01->text(), w->STdata02->text(), w->STdata03->text(), w->STdata04->text(),
                w->STdata05->text(), w->STdata06->text(), w->STdata07->text()};
    }
    static void choose(WseikyuShiharai* w, int cust) { w->EFcust->setCustData(cust, QStringLiteral("x")); }
    static int rowOf(LBdemandPaymentCUSTlist* list, int cust) {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->custCodeAt(r) == cust) return r;
        return -1;
    }
    void holdShift(bool on) {
        AppContext::liveModifiers = [on] {
            return on ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::NoModifier;
        };
    }

    int tokyo = 0, osaka = 0, nagoya = 0, sendai = 0, kobe = 0;
    PrintLog printed;
    std::function<Qt::KeyboardModifiers()> savedModifiers = AppContext::liveModifiers;
};

// Each mode in a window of its own, its texts and side; asking again brings the same
// window forward unchanged.
TEST_P(StatementWindow, FourModes) {
    struct Mode {
        bool us, dm;
        const char* title;
        const char* st01;
        const char* st02;
        int custCat;
    };
    for (const Mode& m : {Mode{true, true, "請求書", "当月入金", "当月売上", 1},
                          Mode{true, false, "得意先元帳", "当月入金", "当月売上", 1},
                          Mode{false, true, "仕入台帳", "当月支払", "当月仕入", 2},
                          Mode{false, false, "仕入元帳", "当月支払", "当月仕入", 2}}) {
        WseikyuShiharai* w = WseikyuShiharai::open(m.us, m.dm);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(m.title));
        EXPECT_EQ(w->STtitleText->text(), QString::fromUtf8(m.title));
        EXPECT_EQ(w->ST01->text(), QString::fromUtf8(m.st01));
        EXPECT_EQ(w->ST02->text(), QString::fromUtf8(m.st02));
        EXPECT_EQ(w->EFcust->custCat, m.custCat);
        EXPECT_EQ(w->size(), QSize(750, 550));
        EXPECT_EQ(w->EFyear->text(), QStringLiteral("2009"));
        EXPECT_EQ(w->EFmonth->text(), QStringLiteral("7"));
        EXPECT_FALSE(w->PBprintAlone->isEnabled());
        EXPECT_EQ(w->LBlist->Heading(9), QStringLiteral("消費税"));
        w->LBlistCust->setChecked(0, true);
        EXPECT_EQ(WseikyuShiharai::open(m.us, m.dm), w);
        EXPECT_TRUE(w->LBlistCust->checked(0));
    }
    EXPECT_EQ(WseikyuShiharai::open(false, true)->LBlistCust->ListCount(), 1);
}

// The seven figures of a counterpart with a row of the month, with only an earlier row,
// with an opening balance and with nothing, equal to the test's own ledger; the two
// customer modes differ where the closing day splits a month.
TEST_P(StatementWindow, SevenFigures) {
    for (bool dm : {true, false}) {
        WseikyuShiharai* w = WseikyuShiharai::open(true, dm);
        for (int cust : {tokyo, osaka, nagoya}) {
            choose(w, cust);
            EXPECT_EQ(shown(w), expected(cust, 200907, true, dm)) << cust << dm;
        }
        EXPECT_TRUE(w->PBprintAlone->isEnabled());
        choose(w, sendai);
        EXPECT_EQ(shown(w), QStringList(7, QStringLiteral("-----")));
        EXPECT_TRUE(w->PBprintAlone->isEnabled());
        choose(w, 0);
        EXPECT_FALSE(w->PBprintAlone->isEnabled());
        w->close();
    }
    EXPECT_NE(expected(tokyo, 200907, true, true), expected(tokyo, 200907, true, false));
    EXPECT_EQ(expected(osaka, 200907, true, true)[0], QStringLiteral("7,350"));
    WseikyuShiharai* s = WseikyuShiharai::open(false, true);
    choose(s, kobe);
    EXPECT_EQ(shown(s), expected(kobe, 200907, false, true));
}

// The period's lines through the window: the closing date on the closing-day basis and
// the slip date on the calendar basis, the receipt marked, repeats blank, the tax per
// posting unit, both number formats, the memo exact; a double-click opens the slip.
TEST_P(StatementWindow, PeriodLines) {
    const QString memo = QStringLiteral("O'Brien 'x \\ 𠮷");
    using L = StatementSlips::Line;
    const int june = StatementSlips::add(
        {4,
         tokyo,
         QStringLiteral("2009-06-28"),
         QStringLiteral("2009-07-20"),
         QStringLiteral("09-00010"),
         {},
         40,
         1,
         {L{QStringLiteral("六月"),
            QStringLiteral("12.5"),
            QStringLiteral("2"),
            QStringLiteral("25"),
            {},
            memo},
          L{QStringLiteral("六月二"), QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("100")}}});
    const int july =
        StatementSlips::add({4,
                             tokyo,
                             QStringLiteral("2009-07-02"),
                             {},
                             QStringLiteral("09-00011"),
                             {},
                             0,
                             0,
                             {L{QStringLiteral("七月"), QStringLiteral("300"), QStringLiteral("1"),
                                QStringLiteral("300"), QStringLiteral("15")}}});
    StatementSlips::add(
        {5,
         tokyo,
         QStringLiteral("2009-07-02"),
         {},
         QStringLiteral("09-00012"),
         {},
         0,
         0,
         {L{QStringLiteral("現金"), QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("500")}}});

    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    choose(w, tokyo);
    LBmeisaiUS* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 4);
    const auto row = [list](int r) {
        QStringList cells;
        for (int c = 1; c < 10; ++c) cells << list->Cell(r, c);
        return cells.join(u'|');
    };
    EXPECT_EQ(row(0), QStringLiteral("2009-06-28|09-00010|六月|12.50|2||25|") + memo + u'|');
    EXPECT_EQ(row(1), QStringLiteral("||六月二|100.00|1||100||40"));
    EXPECT_EQ(row(2), QStringLiteral("2009-07-02|09-00011|七月|300.00|1||300||15"));
    EXPECT_EQ(row(3), QStringLiteral("2009-07-02|09-00012|【入金】現金|--------|--------|---|500||"));

    // The calendar basis leaves the June slip to June; its whole prices lose their decimals.
    WseikyuShiharai* m = WseikyuShiharai::open(true, false);
    choose(m, tokyo);
    ASSERT_EQ(m->LBlist->ListCount(), 2);
    EXPECT_EQ(m->LBlist->Cell(0, 4), QStringLiteral("300"));

    // A double-click opens the line's slip in the window of its kind; a slip deleted since
    // the load beeps and opens nothing.
    list->setListIndex(2);
    list->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(dynamic_cast<StandInSlip*>(app_->WINdenpyo(4, 0))->startedWith, july);
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {june}));
    const int beeps = QUBRAseam::beepCount();
    list->setListIndex(0);
    list->DoubleClick();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(app_->WINdenpyoCount(4), 1);
    // Escape goes to the year field.
    QApplication::setActiveWindow(w);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w->EFyear);
}

// The check list: every customer with the balance of its latest row on or before the
// month, month-end closing shown "末" and tagged 31, the total; ticks by closing day,
// the counter, and every tick gone after a refresh.
TEST_P(StatementWindow, CheckList) {
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    ASSERT_EQ(list->ListCount(), 4);
    // Closing day, then reading.
    EXPECT_EQ(list->custCodeAt(0), sendai);
    EXPECT_EQ(list->custCodeAt(3), osaka);
    long long total = 0;
    for (int cust : {tokyo, osaka, nagoya, sendai}) {
        const int r = rowOf(list, cust);
        // Without a month of its own the counterpart carries its opening balance.
        long long balance = openings_.at(cust)[0];
        for (const auto& [key, figures] : model(cust))
            if (key.second <= 200907) balance = figures[6];
        EXPECT_EQ(list->Cell(r, StatementCustQuery::Balance), yen(balance)) << cust;
        total += balance;
    }
    EXPECT_EQ(w->STtotalPrice->text(), yen(total));
    const int o = rowOf(list, osaka);
    EXPECT_EQ(list->Cell(o, StatementCustQuery::Closing), QStringLiteral("末"));
    EXPECT_EQ(list->closingTagAt(o), 31);
    EXPECT_EQ(list->Cell(o, StatementCustQuery::Name), QStringLiteral("オ）大阪物産"));

    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("0 件 / 4 件中"));
    EXPECT_FALSE(w->PBprintAll->isEnabled());
    w->EFlimitDay->setText(QStringLiteral("20"));
    w->PBsetCheck->click();
    EXPECT_TRUE(list->checked(rowOf(list, tokyo)) && list->checked(rowOf(list, nagoya)));
    EXPECT_FALSE(list->checked(o));
    w->EFlimitDay->setText(QStringLiteral("29"));
    QTest::keyClick(w->EFlimitDay, Qt::Key_Return);
    EXPECT_TRUE(list->checked(o));
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("3 件 / 4 件中"));
    EXPECT_TRUE(w->PBprintAll->isEnabled() && w->PBremoveCheck->isEnabled());
    // A tick toggled by hand counts at once.
    list->listModel()->setData(list->listModel()->index(rowOf(list, sendai), StatementCustQuery::Check),
                               int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("4 件 / 4 件中"));
    w->EFlimitDay->setText(QString());
    EXPECT_FALSE(w->PBsetCheck->isEnabled());

    // A month step reloads the list: no tick survives.
    w->PBnext->click();
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("8"));
    EXPECT_EQ(list->checkedCount(), 0);
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("0 件 / 4 件中"));
    EXPECT_FALSE(w->PBprintAll->isEnabled() || w->PBremoveCheck->isEnabled());

    // Return in the month field bounds the month before the list loads.
    w->EFmonth->setText(QStringLiteral("13"));
    QTest::keyClick(w->EFmonth, Qt::Key_Return);
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("12"));
    // Steps stop at the last month.
    w->EFyear->setText(QStringLiteral("2099"));
    w->PBnext->click();
    EXPECT_EQ(w->targetYM(), 209912);

    // A double-click without Shift takes the counterpart to page 1; with Shift it opens
    // its months in a window of their own and leaves this one as it is.
    list->setListIndex(rowOf(list, tokyo));
    holdShift(true);
    list->DoubleClick();
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(w->EFcust->custU_CODE, 0);
    holdShift(false);
    w->TPmain->setCurrentIndex(1);
    list->DoubleClick();
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(w->EFcust->custU_CODE, tokyo);
    // A counterpart deleted since the load beeps and leaves the field.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {sendai}));
    const int beeps = QUBRAseam::beepCount();
    list->setListIndex(rowOf(list, sendai));
    list->DoubleClick();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(w->EFcust->custU_CODE, tokyo);
}

// Print commands with fake printers: original then copy in list order with the dialogs
// once, print one asking again before the copy, the first false ending the run, Shift
// choosing labels, and a run ended by the slip check closing the window safely.
TEST_P(StatementWindow, PrintCommands) {
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    for (int cust : {tokyo, osaka, sendai}) list->setChecked(rowOf(list, cust), true);
    w->DispPrintNumbers();
    w->PBprintAll->click();
    const auto line = [](const char* what, int cust) {
        return QStringLiteral("%1 %2 200907").arg(what).arg(cust);
    };
    EXPECT_EQ(printed.lines,
              QStringList({QStringLiteral("[dialogs] ") + line("請求書", sendai), line("請求書(控)", sendai),
                           line("請求書", tokyo), line("請求書(控)", tokyo), line("請求書", osaka),
                           line("請求書(控)", osaka)}));
    EXPECT_FALSE(Wgage::isOpen());
    EXPECT_FALSE(w->flags.FLGpageSetup || w->flags.FLGpageDialg);
    EXPECT_EQ(list->checkedCount(), 3);

    printed.lines.clear();
    choose(w, tokyo);
    w->PBprintAlone->click();
    EXPECT_EQ(printed.lines, QStringList({QStringLiteral("[dialogs] ") + line("請求書", tokyo),
                                          QStringLiteral("[dialogs] ") + line("請求書(控)", tokyo)}));

    // The first false ends the run.
    for (int cust : {tokyo, osaka, sendai}) list->setChecked(rowOf(list, cust), true);
    w->DispPrintNumbers();
    printed.lines.clear();
    printed.falseAt = tokyo;
    w->PBprintAll->click();
    EXPECT_EQ(printed.lines, QStringList({QStringLiteral("[dialogs] ") + line("請求書", sendai),
                                          line("請求書(控)", sendai), QStringLiteral("cancel")}));
    EXPECT_FALSE(Wgage::isOpen());
    EXPECT_FALSE(w->flags.FLGpageSetup || w->flags.FLGpageDialg);

    // Shift prints labels only.
    printed.lines.clear();
    holdShift(true);
    w->PBprintAll->click();
    holdShift(false);
    EXPECT_EQ(printed.labels, (QList<qint32>{sendai, tokyo, osaka}));
    EXPECT_TRUE(printed.lines.isEmpty());

    // The slip check closes the window in the middle of the run.
    printed.falseAt = 0;
    printed.closeAt = tokyo;
    QPointer<WseikyuShiharai> alive = w;
    w->PBprintAll->click();
    EXPECT_EQ(printed.lines, QStringList({QStringLiteral("[dialogs] ") + line("請求書", sendai),
                                          line("請求書(控)", sendai), QStringLiteral("slip check")}));
    EXPECT_FALSE(Wgage::isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(app_->WINdemand.isNull());

    // The ledger modes print one statement per ticked counterpart.
    printed = PrintLog{};
    WseikyuShiharai* s = WseikyuShiharai::open(false, false);
    s->LBlistCust->setChecked(0, true);
    s->DispPrintNumbers();
    s->PBprintAll->click();
    EXPECT_EQ(printed.lines, QStringList({QStringLiteral("[dialogs] SM %1 200907").arg(kobe)}));
}

// The month changed with Return shows its own figures; a counterpart then typed or pasted
// over the whole of the one shown is the one the figures and the print are of: never the
// one before, also not between the edit and the Return.
TEST_P(StatementWindow, ACounterpartTypedOverTheOneShownIsTheOneShownAndPrinted) {
    const struct {
        const char* how;
        std::function<void(EFcustBase*, const QString&)> replace;
    } ways[] = {
        {"the month's Return and keys", [](EFcustBase* f, const QString& word) { typeText(f, word); }},
        {"a click, Ctrl+A and keys",
         [](EFcustBase* f, const QString& word) {
             QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
             replaceWhole(f, word, ReplaceBy::Keys);
         }},
        {nameOf(ReplaceBy::MenuPaste),
         [](EFcustBase* f, const QString& word) { replaceWhole(f, word, ReplaceBy::MenuPaste); }},
    };
    // What the look-up searches, as the customer master stores it.
    for (const auto& [code, words] : {std::pair{tokyo, "東京商事 ﾄｳｷｮｳ"}, std::pair{osaka, "大阪物産 ｵｵｻｶ"}})
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set X_searchStr=? where U_CODE=?"),
                                            {QUBRAmakeSearchStr(QString::fromUtf8(words)), code}));
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    int month = 7;
    for (const auto& way : ways)
        for (const auto& [before, after, word] :
             {std::tuple{tokyo, osaka, "大阪"}, std::tuple{osaka, tokyo, "ﾄｳｷｮｳ"}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(way.how).arg(after).toStdString());
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            choose(w, before);
            month = month == 7 ? 6 : 7;
            retype(w->EFmonth, QString::number(month));
            QTest::keyClick(w->EFmonth, Qt::Key_Return);
            const int ym = 200900 + month;
            EXPECT_EQ(shown(w), expected(before, ym, true, true)) << "the figures of the month now named";
            ASSERT_TRUE(w->EFcust->hasFocus());
            way.replace(w->EFcust, QString::fromUtf8(word));
            EXPECT_EQ(w->EFcust->text(), QString::fromUtf8(word));
            EXPECT_EQ(w->EFcust->custU_CODE, 0);
            EXPECT_EQ(shown(w), QStringList(7, QStringLiteral("-----")));
            EXPECT_FALSE(w->PBprintAlone->isEnabled());
            DialogScript dialogs;
            QTest::keyClick(w->EFcust, Qt::Key_Return);
            EXPECT_EQ(w->EFcust->custU_CODE, after);
            EXPECT_EQ(shown(w), expected(after, ym, true, true));
            printed.lines.clear();
            w->PBprintAlone->click();
            ASSERT_FALSE(printed.lines.isEmpty());
            EXPECT_TRUE(printed.lines[0].endsWith(QStringLiteral("請求書 %1 %2").arg(after).arg(ym)))
                << printed.lines[0].toStdString();
        }
}

// A counterpart whose ledger row another workstation holds (as after a crash, until that
// pass is done) is shown at once as being recalculated, with no box and no freeze: no
// figure of it as final, in the figures or in the check list and its total, and no print
// of it, alone or in the batch. Once the holder has let it go, the window rebuilds it by
// itself and shows and prints the rebuilt figures.
TEST_P(StatementWindow, AHeldLedgerRowIsNeitherShownNorPrintedAsFinal) {
    // A July sale saved elsewhere, and that workstation's pass holding Tokyo since, its
    // July rows already removed.
    slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
    HeldLedgerRow held(LedgerPass::Side::Accounts, tokyo, 200907);
    held.dropMonthsFrom(200907);
    // What a window that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;

    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    QElapsedTimer waited;
    waited.start();
    choose(w, tokyo);  // a box would fail here: none is scripted
    EXPECT_LT(waited.elapsed(), 5000) << "the window does not wait for the holder";
    EXPECT_EQ(shown(w), QStringList(7, LedgerFreshness::kRecalculating));
    EXPECT_FALSE(w->PBprintAlone->isEnabled());
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_FALSE(w->holdWatch()->sign()->isHidden());
    EXPECT_TRUE(w->holdWatch()->sign()->text().contains(LedgerFreshness::kRecalculating));
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    EXPECT_EQ(list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance), LedgerFreshness::kRecalculating);
    EXPECT_NE(list->Cell(rowOf(list, osaka), StatementCustQuery::Balance), LedgerFreshness::kRecalculating);
    EXPECT_EQ(w->STtotalPrice->text(), LedgerFreshness::kRecalculating);
    for (int cust : {tokyo, osaka}) list->setChecked(rowOf(list, cust), true);
    w->DispPrintNumbers();
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("再計算中"), 1);
        w->PBprintAll->click();
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_TRUE(printed.lines.isEmpty()) << "nothing printed from a marked ledger";

    // The holder lets go, its work undone: the window's watch rebuilds it and shows it.
    held.letGo();
    const QStringList rebuilt = expected(tokyo, 200907, true, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(w) == rebuilt; }, 10000))
        << shown(w).join(u' ').toStdString();
    EXPECT_FALSE(w->holdWatch()->waiting());
    EXPECT_TRUE(w->holdWatch()->sign()->isHidden());
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(w->PBprintAlone->isEnabled());
    EXPECT_NE(w->STtotalPrice->text(), LedgerFreshness::kRecalculating);
    for (int cust : {tokyo, osaka}) list->setChecked(rowOf(list, cust), true);
    w->DispPrintNumbers();
    w->PBprintAll->click();
    EXPECT_EQ(printed.lines.size(), 4);
}

// Shift+double-click on a counterpart whose ledger a pass holds, its July rows already
// removed: its months window opens at once (no wait for the holder) with the line saying
// they are being recalculated in place of any month, and nothing to correct. Once the
// holder lets go, the window's watch rebuilds the ledger and the window shows the months
// as a window opened afresh does.
TEST_P(StatementWindow, AHeldCounterpartsMonthsAreNotShownAsFinal) {
    slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
    HeldLedgerRow held(LedgerPass::Side::Accounts, tokyo, 200907);
    held.dropMonthsFrom(200907);
    // What a window that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    w->TPmain->setCurrentIndex(1);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    const int row = rowOf(list, tokyo);
    ASSERT_GE(row, 0);
    const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
    holdShift(true);
    QElapsedTimer waited;
    waited.start();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_LT(waited.elapsed(), 5000) << "the window does not wait for the holder";
    holdShift(false);
    // Shift let go, as the user's hand leaves it: Qt keeps the last event's keys for later tests.
    QTest::mouseMove(list->viewport(), at);
    WmotoKbyCUST* months = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<WmotoKbyCUST*>(top); m && m->isVisible()) months = m;
    ASSERT_TRUE(months);
    LBlistMotoKbyCUSTwithRepair* monthList = months->LBlist;
    ASSERT_EQ(monthList->ListCount(), 1);
    EXPECT_TRUE(monthList->Cell(0, 1).contains(LedgerFreshness::kRecalculating));
    EXPECT_TRUE(monthList->months().isEmpty());
    for (int c = 0; c < monthList->ColumnCount(); ++c)
        EXPECT_NE(monthList->CellType(0, c), QUBRAlistModel::TypeEditable) << c;
    EXPECT_TRUE(months->holdWatch()->waiting());
    EXPECT_EQ(months->cursor().shape(), Qt::BusyCursor);

    held.letGo();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !months->holdWatch()->waiting() && !monthList->months().isEmpty(); }, 10000));
    EXPECT_NE(months->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(monthList->months().first().key(), 200907);
    EXPECT_GE(monthList->months().first().sold, QUBRAcurrency::fromWhole(90000));
    auto* fresh = new WmotoKbyCUST;
    fresh->start(tokyo, true, true);
    ASSERT_EQ(monthList->ListCount(), fresh->LBlist->ListCount());
    for (int r = 0; r < monthList->ListCount(); ++r)
        for (int c = 0; c < monthList->ColumnCount(); ++c)
            EXPECT_EQ(monthList->Cell(r, c), fresh->LBlist->Cell(r, c)) << r << " " << c;
    fresh->close();
    months->close();
}

// A refresh reads the check list once. It reads it again only when a row it showed as not
// final has been rebuilt meanwhile, and then shows that row's rebuilt balance and a total.
TEST_P(StatementWindow, TheCheckListIsReadAgainOnlyAfterOneOfItsRowsWasRebuilt) {
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    int loads = 0;
    QObject::connect(list, &LBdemandPaymentCUSTlist::loadDone, w, [&loads] { ++loads; });
    choose(w, osaka);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(shown(w), expected(osaka, 200907, true, true));

    // A July sale of Tokyo's saved elsewhere: its ledger is marked, and no pass holds it.
    slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
    requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
    loads = 0;
    choose(w, tokyo);
    EXPECT_EQ(loads, 2);
    const QStringList rebuilt = expected(tokyo, 200907, true, true);
    EXPECT_EQ(shown(w), rebuilt);
    EXPECT_TRUE(list->heldCodes().isEmpty());
    EXPECT_EQ(list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance), rebuilt[6]);
    EXPECT_NE(w->STtotalPrice->text(), LedgerFreshness::kRecalculating);
    EXPECT_FALSE(w->holdWatch()->waiting());
}

// A July sale of Tokyo's saved elsewhere while the check list is being read, after its
// rows were read (a second sale for the second case): the window's check rebuilds that ledger (whether Tokyo
// is the one chosen or not) and reads the list again, so no row or total is shown from before the sale.
TEST_P(StatementWindow, ACounterpartMarkedWhileTheCheckListWasReadIsReadAgain) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "Tokyo chosen" : "Osaka chosen");
        WseikyuShiharai* w = WseikyuShiharai::open(true, true);
        LBdemandPaymentCUSTlist* list = w->LBlistCust;
        choose(w, chosen ? osaka : tokyo);  // another one first, so that the choice below reads
        int loads = 0;
        const auto saved = QObject::connect(list, &LBdemandPaymentCUSTlist::loadDone, w, [&] {
            if (++loads > 1) return;
            slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
            requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
        });
        choose(w, chosen ? tokyo : osaka);
        QObject::disconnect(saved);
        EXPECT_EQ(loads, 2);
        EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Accounts, {tokyo}).isEmpty());
        const QStringList rebuilt = expected(tokyo, 200907, true, true);
        EXPECT_EQ(list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance), rebuilt[6]);
        QUBRAcurrency total;
        for (int r = 0; r < list->ListCount(); ++r)
            total = total + QUBRAcurrency::fromText(list->Cell(r, StatementCustQuery::Balance).remove(u','));
        EXPECT_EQ(w->STtotalPrice->text(), QUBRAformat::number(total, QUBRAformat::kWhole));
        if (chosen) {
            EXPECT_EQ(shown(w), rebuilt);
        }
        EXPECT_FALSE(w->holdWatch()->waiting());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A July sale of Tokyo's saved on another workstation and rebuilt by that workstation's
// pass, with no notice reaching this one: within the poll the check list and the chosen
// counterpart's figures are read again, and the list's total is that of its rows.
TEST_P(StatementWindow, ACounterpartRebuiltByAnotherWorkstationIsReadAgainWithinThePoll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "Tokyo chosen" : "Osaka chosen");
        WseikyuShiharai* w = WseikyuShiharai::open(true, true);
        LBdemandPaymentCUSTlist* list = w->LBlistCust;
        choose(w, chosen ? tokyo : osaka);
        std::thread other([&] {
            slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
            requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
            requireDone(LedgerPass(LedgerPass::Side::Accounts).run());
        });
        other.join();
        const QStringList rebuilt = expected(tokyo, 200907, true, true);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) == rebuilt[6] &&
                       (!chosen || shown(w) == rebuilt);
            },
            3000))
            << list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance).toStdString();
        QUBRAcurrency total;
        for (int r = 0; r < list->ListCount(); ++r)
            total = total + QUBRAcurrency::fromText(list->Cell(r, StatementCustQuery::Balance).remove(u','));
        EXPECT_EQ(w->STtotalPrice->text(), QUBRAformat::number(total, QUBRAformat::kWhole));
        EXPECT_FALSE(w->holdWatch()->waiting());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    LedgerChangeWatch::pollMs = savedPoll;
}

// A sale saved elsewhere marks a listed counterpart and it is rebuilt: by this workstation's
// own pass, which tells its windows as it goes while the watch finds the new stamp as well,
// or, the mark shown as not final first, by another workstation's pass a while later. Either
// way the list reads the rebuild's figures once, and nothing for the mark.
TEST_P(StatementWindow, ARebuildHereIsReadOnce) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 100);
    const struct {
        const char* by;
        bool ownPass;
    } cases[] = {{"this workstation's pass", true}, {"another workstation's pass, later", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        WseikyuShiharai* w = WseikyuShiharai::open(true, true);
        LBdemandPaymentCUSTlist* list = w->LBlistCust;
        choose(w, osaka);
        // The set-up's rebuilds told and read first.
        QTest::qWait(1200);
        int reads = 0;
        QObject::connect(list, &LBdemandPaymentCUSTlist::loadDone, w, [&] { ++reads; });
        std::thread([&] {
            slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
            requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
        }).join();
        if (c.ownPass) {
            std::thread([this] {
                LedgerPass pass(LedgerPass::Side::Accounts);
                pass.rebuilt = [this](qint32 code) { app_->ledgerNotices.tellAccountsRebuilt(code); };
                requireDone(pass.run());
            }).join();
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) ==
                           LedgerFreshness::kRecalculating;
                },
                3000));
            EXPECT_EQ(reads, 0) << "nothing read for the mark";
            std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Accounts).run()); }).join();
        }
        const QStringList rebuilt = expected(tokyo, 200907, true, true);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) == rebuilt[6]; }, 5000));
        EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Accounts, {tokyo}).isEmpty());
        // Past the stamp's second and a few polls more.
        QTest::qWait(2500);
        EXPECT_EQ(reads, 1);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another workstation's sale marks the counterpart chosen, and that workstation's pass holds
// its ledger for 15 s: from the next look on, 請求書 shows its balance, the list's total and its
// figures as 再計算中 and refuses its print, and 売上元帳一覧表 its row and totals, reading
// nothing meanwhile; once that pass is done, each reads it once.
TEST_P(StatementWindow, ALedgerHeldElsewhereIsNotFinalFromTheNextLookAndReadOnceWhenDone) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 500);
    WseikyuShiharai* bill = WseikyuShiharai::open(true, true);
    LBdemandPaymentCUSTlist* list = bill->LBlistCust;
    choose(bill, tokyo);
    WmotoKlist* ledger = WmotoKlist::open(true, true);
    const auto ledgerRow = [this, ledger] {
        for (int r = 0; r < ledger->LBlist->ListCount(); ++r)
            if (ledger->LBlist->custCodeAt(r) == tokyo) return r;
        return -1;
    };
    ASSERT_GE(ledgerRow(), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !ledger->refreshQueue()->running() && ledger->refreshQueue()->entries().isEmpty(); },
        3000));
    // The set-up's rebuilds told and read first.
    QTest::qWait(1200);
    int billReads = 0, ledgerReads = 0;
    QObject::connect(list, &LBdemandPaymentCUSTlist::loadDone, bill, [&] { ++billReads; });
    QObject::connect(ledger->refreshQueue(), &MotoKrefreshQueue::passStarted, ledger, [&] { ++ledgerReads; });
    const QString& notFinal = LedgerFreshness::kRecalculating;
    const auto allNotFinal = [&] {
        QStringList wrong;
        if (list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) != notFinal)
            wrong << QStringLiteral("請求書 balance");
        if (bill->STtotalPrice->text() != notFinal) wrong << QStringLiteral("請求書 total");
        if (shown(bill) != QStringList(7, notFinal))
            wrong << QStringLiteral("請求書 figures: ") + shown(bill).join(u' ');
        if (bill->PBprintAlone->isEnabled()) wrong << QStringLiteral("請求書 print");
        for (int c : {3, 5, 6, 7, 8, 9}) {
            if (ledger->LBlist->Cell(ledgerRow(), c) != notFinal)
                wrong << QStringLiteral("元帳 row %1").arg(c);
            if (ledger->LBlistTotal->Cell(0, c) != notFinal) wrong << QStringLiteral("元帳 total %1").arg(c);
        }
        return wrong;
    };
    std::thread([&] {
        slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
        requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
    }).join();
    {
        HeldLedgerRow held(LedgerPass::Side::Accounts, tokyo, 200907);
        QElapsedTimer since;
        since.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return allNotFinal().isEmpty(); }, 1500))
            << allNotFinal().join(QStringLiteral(", ")).toStdString();
        while (since.elapsed() < 15000) {
            QTest::qWait(500);
            ASSERT_EQ(allNotFinal(), QStringList()) << since.elapsed() << " ms";
        }
        EXPECT_EQ(billReads, 0);
        EXPECT_EQ(ledgerReads, 0);
        held.letGo();
        std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Accounts).run()); }).join();
    }
    const QStringList rebuilt = expected(tokyo, 200907, true, true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown(bill) == rebuilt &&
                   list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) == rebuilt[6] &&
                   ledger->LBlist->Cell(ledgerRow(), 7) != notFinal &&
                   ledger->LBlistTotal->Cell(0, 7) != notFinal;
        },
        5000))
        << shown(bill).join(u' ').toStdString();
    EXPECT_TRUE(bill->PBprintAlone->isEnabled());
    // Past the stamp's second and a few looks more.
    QTest::qWait(2500);
    EXPECT_EQ(billReads, 1);
    EXPECT_EQ(ledgerReads, 1);
    ledger->close();
    bill->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ten counterparts ticked by closing day and by hand, one selected, the list scrolled down
// and a line of page 1 selected; another workstation saves a sale of a ticked one, which is
// marked (this window rebuilds it) or rebuilt by that workstation's pass: within the poll
// the balances are those stored, and every tick, both selections, the scroll and the
// counter are as the user left them.
TEST_P(StatementWindow, AnotherWorkstationsSaleKeepsTheTicksSelectionAndScroll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    const auto putBack = qScopeGuard([savedPoll] { LedgerChangeWatch::pollMs = savedPoll; });
    // Thirty more customers closing on the 25th, so that the list scrolls.
    QList<int> more;
    for (int i = 0; i < 30; ++i)
        more << addPartner({QStringLiteral("取引先%1").arg(i, 2, 10, QChar(u'0')),
                            QStringLiteral("トリヒキ%1").arg(i, 2, 10, QChar(u'0')), true, false, 25, 0,
                            {1000, 1000, 0, 0}});
    // A July slip of Tokyo's with lines for page 1.
    using L = StatementSlips::Line;
    StatementSlips::add({4,
                         tokyo,
                         QStringLiteral("2009-07-02"),
                         QStringLiteral("2009-07-20"),
                         QStringLiteral("09-00011"),
                         {},
                         40,
                         1,
                         {L{QStringLiteral("七月"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("10")},
                          L{QStringLiteral("七月二"), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("20")},
                          L{QStringLiteral("七月三"), QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("30")}}});
    runPass();
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    LBdemandPaymentCUSTlist* list = w->LBlistCust;
    choose(w, tokyo);
    ASSERT_GE(w->LBlist->ListCount(), 2);
    w->LBlist->setListIndex(1);
    const QString line = w->LBlist->Cell(1, StatementLinesQuery::LineCode);
    w->TPmain->setCurrentIndex(1);
    ASSERT_EQ(list->ListCount(), 34);
    w->EFlimitDay->setText(QStringLiteral("20"));
    w->PBsetCheck->click();
    for (int i = 10; i < 18; ++i)
        list->listModel()->setData(list->listModel()->index(rowOf(list, more[i]), StatementCustQuery::Check),
                                   int(Qt::Checked), Qt::CheckStateRole);
    const QList<qint32> ticked = list->checkedCodes();
    ASSERT_EQ(ticked.size(), 10);
    ASSERT_TRUE(ticked.contains(tokyo));
    list->setListIndex(rowOf(list, more[20]));
    list->setScrollPosition(rowOf(list, more[15]));
    ASSERT_EQ(list->ScrollPosition(), rowOf(list, more[15]));
    const QString counted = QStringLiteral("10 件 / 34 件中");
    ASSERT_EQ(w->STprintNumberInfo->text(), counted);

    QStringList before = shown(w);
    for (const bool passThere : {false, true}) {
        SCOPED_TRACE(passThere ? "rebuilt there" : "marked there");
        std::thread other([&] {
            slip(4, tokyo, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-20"), 90000, 4500);
            requireDone(MSTcust().LIBsetUpdateDate(tokyo, QStringLiteral("2009-07-15")));
        });
        other.join();
        if (passThere) {
            // That workstation's pass a few looks later, within the second of this window's
            // own rebuild before, whose stamp it leaves as it was.
            QTest::qWait(300);
            std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Accounts).run()); }).join();
        }
        // What is stored once the sale is counted (the fixture's model knows no slip lines).
        QStringList stored;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!LedgerFreshness::pending(LedgerPass::Side::Accounts, {tokyo}).isEmpty()) return false;
                stored = StatementFigures::texts(tokyo, 200907, {true, true});
                return !stored.isEmpty() && stored[3] != before[3] &&
                       list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance) == stored[6] &&
                       shown(w) == stored;
            },
            3000))
            << list->Cell(rowOf(list, tokyo), StatementCustQuery::Balance).toStdString() << " / "
            << stored.join(u' ').toStdString() << " / " << shown(w).join(u' ').toStdString();
        before = stored;
        EXPECT_EQ(list->checkedCodes(), ticked);
        EXPECT_EQ(list->ListIndex(), rowOf(list, more[20]));
        EXPECT_EQ(list->ScrollPosition(), rowOf(list, more[15]));
        EXPECT_EQ(w->STprintNumberInfo->text(), counted);
        EXPECT_TRUE(w->PBprintAll->isEnabled() && w->PBremoveCheck->isEnabled());
        const int selectedLine = w->LBlist->ListIndex();
        ASSERT_GE(selectedLine, 0);
        EXPECT_EQ(w->LBlist->Cell(selectedLine, StatementLinesQuery::LineCode), line);
        EXPECT_EQ(w->TPmain->currentIndex(), 1);
    }
    // The user's own reload still starts the ticks over.
    w->PBnext->click();
    EXPECT_EQ(list->checkedCount(), 0);
}

// Each of the seven figures, at every width and sign the ledger's month row may hold,
// shows true to its last digit and sign and within its box, in each of the four modes;
// past the currency's range it shows the mark that says so. The figures come by the
// month steps, as a user reads a month again.
TEST_P(StatementWindow, FiguresOfEveryWidthShowWholeWithTheirSign) {
    for (const bool us : {true, false})
        for (const bool dm : {true, false}) {
            const QString g = QLatin1String(us ? (dm ? "UD" : "UM") : (dm ? "SD" : "SM"));
            const int cust = us ? tokyo : kobe;
            WseikyuShiharai* w = WseikyuShiharai::open(us, dm);
            choose(w, cust);
            for (const FigureWidth& f : figureWidths()) {
                SCOPED_TRACE((g + u' ' + f.stored).toStdString());
                QStringList set;
                for (const char* c :
                     {"01before", "02beforeRepair", "04zandaka", "06tax", "07total", "08finalZANDAKA",
                      us ? "03income" : "03payment", us ? "05sell" : "05buy"})
                    set << g + QLatin1String(c) + u'=' + f.stored;
                requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLmotoK set ") + set.join(u',') +
                                                        QStringLiteral(" where custU_CODE=? and targetYM=?"),
                                                    {cust, 200907}));
                QTest::mouseClick(w->PBnext, Qt::LeftButton);
                QTest::mouseClick(w->PBbefore, Qt::LeftButton);
                ASSERT_EQ(w->targetYM(), 200907);
                EXPECT_EQ(shown(w), QStringList(StatementFigures::kCount, f.shown));
                EXPECT_EQ(figuresCut(w), QStringList());
            }
            w->close();
        }
}

// At the window's size, with lines enough for both scroll bars, the line list scrolled to
// its right end shows its last column whole, next to the vertical scroll bar; and it stays
// so when the month is read again while the other page is shown, which empties the list
// (and takes its vertical scroll bar) for a moment.
TEST_P(StatementWindow, TheLastLineColumnScrolledToStaysWholeBesideTheScrollBar) {
    using L = StatementSlips::Line;
    QVector<L> lines;
    for (int i = 0; i < 40; ++i)
        lines.append(L{QStringLiteral("品%1").arg(i), QStringLiteral("100"), QStringLiteral("1"),
                       QStringLiteral("100"), QStringLiteral("5")});
    StatementSlips::add({4, tokyo, QStringLiteral("2009-07-02"), {}, QStringLiteral("09-00011"), {}, 0, 0, lines});
    WseikyuShiharai* w = WseikyuShiharai::open(true, true);
    w->show();
    choose(w, tokyo);
    LBmeisaiUS* list = w->LBlist;
    ASSERT_GE(list->ListCount(), 40);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    QScrollBar* sideways = list->horizontalScrollBar();
    const QHeaderView* heading = list->horizontalHeader();
    const int last = list->ColumnCount() - 1;
    const int textWidth =
        heading->fontMetrics().horizontalAdvance(list->model()->headerData(last, Qt::Horizontal).toString());
    // How much of the last column shows, against its heading's text.
    const auto lastShown = [&] {
        const int left = heading->sectionViewportPosition(last);
        return std::min(left + heading->sectionSize(last), list->viewport()->width()) - std::max(left, 0);
    };
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    EXPECT_GE(lastShown(), textWidth);
    EXPECT_EQ(lastShown(), heading->sectionSize(last));

    w->TPmain->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QTest::mouseClick(w->PBnext, Qt::LeftButton);
    QTest::mouseClick(w->PBbefore, Qt::LeftButton);
    w->TPmain->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_GE(list->ListCount(), 40);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    EXPECT_EQ(lastShown(), heading->sectionSize(last)) << "of " << textWidth << " for its heading";
    w->close();
}

TALVEX_BOTH_ENGINES(StatementWindow);

}  // namespace
