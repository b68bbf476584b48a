#include <QColor>
#include <QCoreApplication>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <tuple>

#include "data/MSThead.h"
#include "data/MSTmotoK.h"
#include "data/MSTprinterList.h"
#include "data/MSTunit.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/SlipWindow.h"
#include "statements/BillingStatementLayout.h"
#include "statements/SlipCheck.h"
#include "statements/StatementPrintData.h"
#include "statements/StatementBatchPrinter.h"
#include "statements/StatementPrintCommands.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "statements/tests/StatementsTest.h"
#include "statements/AddressLabelLayout.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

const QString kOdd = QStringLiteral("O'Brien 'x \\ 𠮷");

// Each statement printer of the sales side, on the page setup "SEI-A4": the billing
// statement on blank paper and on the pre-printed form, and the ledger statement.
const struct {
    const char* printer;
    int paperType;
    bool closingDayBasis;
} kStatementPrinters[] = {{"blank paper", 0, true}, {"form", 1, true}, {"ledger", 0, false}};

// Everything a job drew, one line an item, in order.
QStringList drawnItems(const QUBRArecorderGraphics& g) {
    QStringList out;
    for (const Item& i : g.items())
        out << QStringLiteral("%1 %2 %3,%4 %5").arg(i.kind).arg(i.page).arg(i.x).arg(i.y).arg(i.text);
    return out;
}

class StatementPrint : public StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        requireDone(MSTunit().checkTable(false));
        savedAddress_ = QUBRAnwIPaddress;
        QUBRAnwIPaddress = QStringLiteral("192.0.2.50");
        // The slips a failed check opens are asked for here; no slip window is made.
        for (const SlipKind k : {SlipKind::Sale, SlipKind::Receipt, SlipKind::Purchase, SlipKind::Payment})
            app_->registerSlipWindow(storedValue(k), [this, k]() -> SlipWindow* {
                opened_ << storedValue(k);
                return nullptr;
            });
        // The settings row as the program holds it; this company stores none.
        if (app_->MSTdefParam->dat.isEmpty()) app_->MSTdefParam->dat.append(DMSTdefParm{});
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.FLGmemoPrint = true;
        s.UDpaperType = 0;
        s.printGadd = QStringLiteral("株式会社テスト商事\r東京都中央区1-2-3");
        s.printGbank = QStringLiteral("三井銀行 本店 普通 1234567");
        s.sealX = 2;
        s.sealY = 6;
        QUBRAprintJob::setTarget([this](const PageSetup&) {
            if (marginMm_ > 0) {
                // A4 less the margins the printer keeps on every side.
                const double m = QUBRAgraphics::mmToPoints(marginMm_);
                g_ = std::make_shared<QUBRArecorderGraphics>(595.28 - 2 * m, 841.89 - 2 * m);
                g_->setPaperOrigin(QPointF(m, m));
            } else {
                g_ = std::make_shared<QUBRArecorderGraphics>(560, 800);
            }
            jobs_.append(g_);
            return g_;
        });
        defaultModifiers_ = AppContext::liveModifiers;
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
    }
    void TearDown() override {
        AppContext::liveModifiers = defaultModifiers_;
        QUBRAnwIPaddress = savedAddress_;
        QUBRAprintJob::setTarget({});
        StatementsTest::TearDown();
    }

    struct SlipLine {
        QString name;
        qint64 price;
        QString memo = {};
        qint64 tax = 0;
    };
    // A slip with its header total (`price1`, by default the lines' sum) and lines; money
    // kinds carry their amount as the ledger reads it too.
    int addStatementSlip(int kind, int cust, const QString& date1, const QString& date2,
                         const QVector<SlipLine>& lines, const QString& number, qint64 tax = 0,
                         std::optional<qint64> price1 = std::nullopt) {
        qint64 sum = 0;
        for (const SlipLine& l : lines) sum += l.price;
        const bool goods = kind == 4 || kind == 6;
        Slip s{kind, cust, date1, date2, price1.value_or(sum), goods ? tax : 0, goods ? 0 : sum, 0, 0, {}};
        const int head = addSlip(s);
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set X_Dno=? where U_CODE=?"),
                                            {number, head}));
        int no = 1;
        for (const SlipLine& l : lines) {
            DMSTmeisai m;
            m.U_U_CODE = head;
            m.no = no;
            m.X_Dcat = kind;
            m.custU_CODE = cust;
            m.prodName = l.name;
            m.prodPrice = QUBRAcurrency::fromWhole(l.price);
            m.prodTanka = QUBRAcurrency::fromWhole(l.price);
            m.prodCount = QUBRAcurrency::fromWhole(1);
            m.prodTax = QUBRAcurrency::fromWhole(l.tax);
            m.prodMemo = l.memo;
            m.FLGlastMeisai = no == lines.size();
            requireDone(MSTmeisai().insertRecord(m));
            ++no;
        }
        return head;
    }
    // The six printed figures of a month as the test works them out: carried over (the
    // correction where one is set), received, balance, sold, tax, final.
    QVector<QUBRAcurrency> expectedBoxes(int cust, int month, int g) {
        const auto row = model(cust).at({0, month});
        const auto at = [&](int k) { return QUBRAcurrency::fromWhole(row[size_t(g * 7 + k)]); };
        const auto& fixes = corrections_[cust];
        const auto fix = fixes.find({month, g});
        return {fix != fixes.end() ? QUBRAcurrency::fromWhole(fix->second) : at(0),
                at(1),
                at(2),
                at(3),
                at(4),
                at(6)};
    }
    static QStringList textsAt(const QUBRArecorderGraphics& g, int page, double y) {
        QStringList out;
        for (const Item& i : g.items())
            if (i.page == page && i.kind == Item::Text && qAbs(i.y - y) < 0.01) out << i.text;
        return out;
    }
    QString storedSetup(const QString& key) {
        return QString::fromUtf8(app_->MSTprinterList->LIBgetSetupString(key));
    }

    // The window's print-all command over the paper printers; true when it went through.
    bool printAll(const QList<qint32>& codes, bool salesSide = true, bool closingDayBasis = true) {
        const MotoKgroup mode{salesSide, closingDayBasis};
        StatementBatchPrinter printer({mode, nullptr, [this] { closeAsked_ = true; }});
        StatementPrintFlags flags;
        StatementPrintCommands commands(printer, mode, flags, [this] { return closeAsked_; });
        const bool done = commands.printAll(codes, 200907) == StatementPrintCommands::End::Done;
        // A closing window's flags are left alone; every other end clears them.
        EXPECT_TRUE(closeAsked_ || !(flags.FLGpageSetup || flags.FLGpageDialg));
        return done;
    }
    // printAll of `code` alone with Shift watched: the print dialogs passed and the stop
    // question answered in turn by `answers`; true when it printed to the end, and the stop
    // told exactly when it did not.
    bool printAllStopping(int code, bool closingDayBasis, std::initializer_list<int> answers) {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true)
            .print(QStringLiteral("印刷"), true)
            .acknowledgeNotices();
        for (const int answer : answers) dialogs.button(QStringLiteral("印刷を中止しますか"), answer);
        const bool done = printAll({code}, true, closingDayBasis);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.wasShown(QStringLiteral("印刷を中止しました")), !done);
        return done;
    }
    // Three customers with July statements: 甲 with a bolt, the odd name with 50 lines
    // (two pages), 丙 with a line of the odd name.
    std::tuple<int, int, int> threeCustomers() {
        const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
        const int b = addPartner({kOdd, QStringLiteral("オブ"), true, false, 20, 20, {}});
        const int c = addPartner({QStringLiteral("丙"), QStringLiteral("ヘイ"), true, false, 20, 20, {}});
        QVector<SlipLine> many;
        for (int i = 0; i < 50; ++i) many.append({QStringLiteral("部品%1").arg(i), 100});
        addStatementSlip(4, a, "2009-07-05", "2009-07-20", {{"ボルト", 1000}}, "A1", 50);
        addStatementSlip(4, b, "2009-07-05", "2009-07-20", many, "B1", 250);
        addStatementSlip(4, c, "2009-07-05", "2009-07-20", {{kOdd, 3000}}, "C1", 150);
        runPass();
        return {a, b, c};
    }
    void printLabels(const QList<qint32>& codes) {
        StatementBatchPrinter({MotoKgroup{true, true}, nullptr, {}}).execPrintTackSeal(codes);
    }

    std::shared_ptr<QUBRArecorderGraphics> g_;
    QVector<std::shared_ptr<QUBRArecorderGraphics>> jobs_;  // one per print job
    double marginMm_ = 0;  // the printer's margins; 0 prints on a 560 x 800 page
    bool closeAsked_ = false;
    std::function<Qt::KeyboardModifiers()> defaultModifiers_;
    QString savedAddress_;
    QVector<int> opened_;  // the kinds of the slips asked to open
};

}  // namespace

// A seeded July: the balance boxes equal the test's own ledger of the slips, the opening
// balance and a hand correction; the lines are July's by closing date, in slip-date order,
// with the marked memo after its line and the odd name exact.
TEST_P(StatementPrint, SeededMonthMatchesOwnComputation) {
    const int cust = addPartner({kOdd, QStringLiteral("オブ"), true, false, 20, 20, {3000, 2000, 0, 0}});
    addStatementSlip(4, cust, "2009-06-10", "2009-06-20", {{"六月品", 10000}}, "S1", 500);
    addStatementSlip(4, cust, "2009-06-25", "2009-07-20", {{"前月納品", 7000}}, "S2", 350);
    addStatementSlip(4, cust, "2009-07-05", "2009-07-20",
                     {{kOdd, 6000, "/" + kOdd, 300}, {"ナット", 4000, "x", 200}}, "S3", 500);
    addStatementSlip(5, cust, "2009-07-10", "2009-07-20", {{"現金", 8000}}, "R1");
    addStatementSlip(4, cust, "2009-07-25", "2009-08-20", {{"八月分", 999}}, "S4", 50);
    runPass();
    correct(cust, 200907, 0, 12345);

    const StatementPrintData d = StatementPrintData::load(cust, 200907, true, true);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.boxFigures(), expectedBoxes(cust, 200907, 0));
    ASSERT_EQ(d.lines.size(), 4);
    EXPECT_EQ(d.lines[0].name, QStringLiteral("前月納品"));
    EXPECT_EQ(d.lines[1].name, kOdd);
    EXPECT_EQ(d.lines[1].memo, kOdd);
    EXPECT_TRUE(d.lines[2].memo.isEmpty());
    EXPECT_EQ(d.lines[3].name, QStringLiteral("【入金】現金"));
    EXPECT_EQ(d.rows.size(), 5);

    BillingStatementLayout layout(d, true, {}, {});
    QUBRArecorderGraphics g(560, 800);
    layout.print(g);
    QStringList boxes;
    for (QUBRAcurrency v : expectedBoxes(cust, 200907, 0))
        boxes << QUBRAformat::number(v, QUBRAformat::kWhole);
    EXPECT_EQ(textsAt(g, 1, 180), boxes);
    EXPECT_EQ(textsAt(g, 1, 215 + 2 * 12).value(0), QStringLiteral("【") + kOdd + QStringLiteral("】"));

    // The calendar month (UM) by slip date, and a month with only an earlier row.
    const StatementPrintData um = StatementPrintData::load(cust, 200907, true, false);
    EXPECT_EQ(um.boxFigures(), expectedBoxes(cust, 200907, 1));
    EXPECT_EQ(um.lines.size(), 4);  // S3's two lines, R1, S4 by date1
    const StatementPrintData september = StatementPrintData::load(cust, 200909, true, true);
    const QUBRAcurrency final8 = expectedBoxes(cust, 200908, 0)[5], none;
    EXPECT_EQ(september.boxFigures(), (QVector<QUBRAcurrency>{final8, none, final8, none, none, final8}));
    EXPECT_TRUE(september.lines.isEmpty());
    EXPECT_FALSE(september.nothingToPrint());
}

// Amounts typed as text and saved as the slip windows save them stay exact through the
// header, the rebuilt ledger and the printed statement: June sells 100,000 lines of 0.1
// and one of 1,234,567,890.00, July receives 1,234,567,890.00.
TEST_P(StatementPrint, TypedAmountsStayExactToThePrintedStatement) {
    requireDone(app_->MSTshiten->checkTable(false));
    requireDone(app_->MSTstaff->checkTable(false));
    const int cust = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
    const auto save = [&](SlipKind kind, const QString& date1, const QString& date2,
                          const QStringList& typed) {
        SlipDocument doc;
        DMSThead& h = doc.head;
        h.Dcat = storedValue(kind);
        h.cust1U_CODE = cust;
        h.date1 = at(date1);
        h.date2 = h.date3 = at(date2);
        h.taxRise = storedValue(PostingUnit::PerSlip);
        for (const QString& text : typed) {
            DMSTmeisai l;
            l.no = int(doc.lines.size()) + 1;
            l.prodName = QStringLiteral("現金");
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromText(text);
            l.prodCount = QUBRAcurrency::fromWhole(1);
            doc.lines << l;
        }
        SlipRules::applyTotals(doc);
        const SlipStore::Result saved = SlipStore::save(doc, {}, {});
        EXPECT_EQ(saved.outcome(), SlipStore::Outcome::Saved);
        return saved.slipU_CODE;
    };
    const QUBRAcurrency big = QUBRAcurrency::fromWhole(1234567890),
                        tenThousand = QUBRAcurrency::fromWhole(10000);
    const int tenths =
        save(SlipKind::Sale, "2009-06-05", "2009-06-20", QStringList(100000, QStringLiteral("0.1")));
    const int bigSale =
        save(SlipKind::Sale, "2009-06-10", "2009-06-20", {QStringLiteral("1,234,567,890.00")});
    const int receipt =
        save(SlipKind::Receipt, "2009-07-10", "2009-07-20", {QStringLiteral("1234567890.00")});
    MSThead heads;
    heads.searchDataP(QString(), QStringLiteral("where U_CODE in (?,?,?) order by U_CODE"),
                      {tenths, bigSale, receipt});
    ASSERT_EQ(heads.recordCount, 3);
    EXPECT_EQ(heads.dat[0].price1, tenThousand);
    EXPECT_EQ(heads.dat[1].price3, big);
    EXPECT_EQ(heads.dat[2].price3, big);
    runPass();

    MSTmotoK ledger;
    ledger.searchDataP(QString(), QStringLiteral("where custU_CODE=? order by targetYM"), {cust});
    ASSERT_EQ(ledger.recordCount, 2);
    const DMSTmotoK& june = ledger.dat[0];
    const DMSTmotoK& july = ledger.dat[1];
    EXPECT_EQ(june.targetYM, 200906);
    EXPECT_EQ(june.UD05sell, big + tenThousand);
    EXPECT_EQ(june.UD08finalZANDAKA, big + tenThousand);
    EXPECT_EQ(july.UD01before, big + tenThousand);
    EXPECT_EQ(july.UD03income, big);
    EXPECT_EQ(july.UD04zandaka, tenThousand);
    EXPECT_EQ(july.UD08finalZANDAKA, tenThousand);

    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printAll({cust}));
    }
    ASSERT_FALSE(jobs_.isEmpty());
    EXPECT_EQ(textsAt(*jobs_[0], 1, 180),
              (QStringList{QStringLiteral("1,234,577,890"), QStringLiteral("1,234,567,890"),
                           QStringLiteral("10,000"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("10,000")}));
    EXPECT_TRUE(jobs_[0]->findText(1, QStringLiteral("【入金】現金")));
    EXPECT_TRUE(jobs_[0]->findText(1, QStringLiteral("1,234,567,890")));
}

// The slip check: a one-yen difference and a header with a total but no lines are found,
// the earliest first; a header of 0 without lines, the other side's kinds, another
// counterpart and a slip outside the month by both dates are not; a slip in the month by
// its slip date only, or by its closing date only, is.
TEST_P(StatementPrint, SlipCheck) {
    const int cust = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, true, 20, 20, {}});
    const int other = addPartner({QStringLiteral("乙"), QStringLiteral("オツ"), true, true, 20, 20, {}});
    addStatementSlip(4, cust, "2009-07-05", "2009-07-20", {{"正", 1000}}, "OK1");
    addStatementSlip(4, cust, "2009-07-06", "2009-07-20", {}, "ZERO", 0, 0);
    addStatementSlip(6, cust, "2009-07-02", "2009-07-20", {{"仕入", 1000}}, "P1", 0, 1001);
    addStatementSlip(4, other, "2009-07-01", "2009-07-20", {{"他", 1000}}, "O1", 0, 1001);
    addStatementSlip(4, cust, "2009-05-01", "2009-06-20", {{"外", 1000}}, "OUT", 0, 1001);
    EXPECT_FALSE(SlipCheck::find(cust, 200907, true));
    ASSERT_TRUE(SlipCheck::find(cust, 200907, false));
    EXPECT_EQ(SlipCheck::message(*SlipCheck::find(cust, 200907, false)),
              QStringLiteral("仕入伝票 No.P1 に異常があります。調査してください"));

    addStatementSlip(4, cust, "2009-07-25", "2009-08-20", {{"一円", 1000}}, "D1", 0, 1001);
    auto found = SlipCheck::find(cust, 200907, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->X_Dno, QStringLiteral("D1"));
    EXPECT_EQ(SlipCheck::message(*found),
              QStringLiteral("売上伝票 No.D1 に異常があります。調査してください"));
    addStatementSlip(5, cust, "2009-06-30", "2009-07-20", {}, "EMPTY", 0, 500);
    found = SlipCheck::find(cust, 200907, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->X_Dno, QStringLiteral("EMPTY"));  // by closing date, and the earliest
    EXPECT_EQ(found->kind, SlipKind::Receipt);

    // Reported: the message once, the slip asked to open, the window asked to close.
    bool closing = false;
    DialogScript dialogs;
    dialogs.button(QStringLiteral("入金伝票 No.EMPTY に異常があります。調査してください"), 1);
    EXPECT_TRUE(SlipCheck::CheckDenpyo(cust, 200907, true, [&] { closing = true; }));
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(opened_, QVector<int>{storedValue(SlipKind::Receipt)});
    EXPECT_TRUE(closing);
}

// The print-all command over two customers' billing statements and a third with nothing
// to print: the page setup and printer asked once for the whole command, the original and
// the copy of each as jobs of their own; a cancelled page setup prints nothing and stores
// nothing; a cancelled printer keeps the accepted setup; a failed slip check stops the
// command at its customer and asks the window to close.
TEST_P(StatementPrint, BillingBatchDialogsOnce) {
    const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
    const int empty = addPartner({QStringLiteral("空"), QStringLiteral("カラ"), true, false, 20, 20, {}});
    const int b =
        addPartner({QStringLiteral("乙"), QStringLiteral("オツ"), true, false, 31, 20, {1000, 0, 0, 0}});
    addStatementSlip(4, a, "2009-07-05", "2009-07-20", {{"ボルト", 1000}}, "A1", 50);
    runPass();
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printAll({empty, a, b}));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.shown().size(), 2);
    }
    ASSERT_EQ(jobs_.size(), 4);
    EXPECT_TRUE(jobs_[0]->findText(1, QStringLiteral("請求書")));
    EXPECT_TRUE(jobs_[1]->findText(1, QStringLiteral("請求書(控)")));
    EXPECT_TRUE(jobs_[2]->findText(1, QStringLiteral("【繰越のみ】")));
    EXPECT_TRUE(jobs_[3]->findText(1, QStringLiteral("2009年7月31日締切分")));
    EXPECT_FALSE(storedSetup(QStringLiteral("SEI-A4")).isEmpty());

    jobs_.clear();
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprinterList"), {}));
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), false);
        EXPECT_FALSE(printAll({a, b}));
    }
    EXPECT_TRUE(jobs_.isEmpty());
    EXPECT_TRUE(storedSetup(QStringLiteral("SEI-A4")).isEmpty());
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), false);
        EXPECT_FALSE(printAll({a, b}));
    }
    EXPECT_TRUE(jobs_.isEmpty());
    EXPECT_FALSE(storedSetup(QStringLiteral("SEI-A4")).isEmpty());

    // Nothing at all to print: no dialog, the command goes through.
    EXPECT_TRUE(printAll({empty}));

    // B's slip disagrees: A prints, B is reported, nothing after it, the window is to close.
    addStatementSlip(4, b, "2009-07-05", "2009-07-20", {{"ナット", 1000}}, "B1", 0, 999);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("売上伝票 No.B1"), 1)
            .print(QStringLiteral("SEI-A4"), true)
            .print(QStringLiteral("印刷"), true);
        EXPECT_FALSE(printAll({a, b, empty}));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_TRUE(closeAsked_);
    EXPECT_EQ(jobs_.size(), 2);
}

// One billing statement asks for the page setup and the printer before the original and
// again before the copy; each dialog names the sheet it is for, as the sheet's title does.
// A run asks once, for the first sheet.
TEST_P(StatementPrint, EachDialogNamesTheSheetItIsFor) {
    const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
    const int b = addPartner({QStringLiteral("乙"), QStringLiteral("オツ"), true, false, 20, 20, {}});
    addStatementSlip(4, a, "2009-07-05", "2009-07-20", {{"ボルト", 1000}}, "A1", 50);
    addStatementSlip(4, b, "2009-07-05", "2009-07-20", {{"ナット", 1000}}, "B1", 50);
    runPass();
    const auto titles = [](const DialogScript& dialogs) {
        QStringList out;
        for (const QUBRAdialogRequest& r : dialogs.shown()) out << r.title;
        return out;
    };
    const MotoKgroup mode{true, true};
    StatementBatchPrinter printer({mode, nullptr, {}});
    StatementPrintFlags flags;
    StatementPrintCommands commands(printer, mode, flags, {});
    {
        DialogScript dialogs;
        for (int i = 0; i < 2; ++i)
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("の印刷"), true);
        EXPECT_EQ(commands.printOne(a, 200907), StatementPrintCommands::End::Done);
        EXPECT_EQ(titles(dialogs),
                  (QStringList{QStringLiteral("「請求書」のページ設定"), QStringLiteral("「請求書」の印刷"),
                               QStringLiteral("「請求書(控)」のページ設定"),
                               QStringLiteral("「請求書(控)」の印刷")}));
    }
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("の印刷"), true);
        EXPECT_TRUE(printAll({a, b}));
        EXPECT_EQ(titles(dialogs),
                  (QStringList{QStringLiteral("「請求書」のページ設定"), QStringLiteral("「請求書」の印刷")}));
    }
}

// Shift is polled at the top of every row, the first included, by each statement
// printer. Held at one row and stopped with "は　い", that job ends with what came before
// the row and the stamp, and the command stops before the copy; held at the first row,
// the only page carries just the stamp. "いいえ" (asked again while Shift stays down)
// prints the statement as if Shift had not been held.
TEST_P(StatementPrint, ShiftAtAnyRowStopsEveryStatementPrinter) {
    const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
    addStatementSlip(4, a, "2009-07-05", "2009-07-20",
                     {{"部品0", 100}, {"部品1", 200}, {"部品2", 300}, {"部品3", 400}}, "A1", 50);
    runPass();
    int polls = 0;
    QSet<int> held;        // the polls at which Shift is down
    QVector<int> drawnAt;  // how much the job had drawn at each poll
    AppContext::liveModifiers = [&] {
        drawnAt << (g_ ? int(g_->items().size()) : 0);
        return held.contains(++polls) ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::NoModifier;
    };
    for (const auto& p : kStatementPrinters) {
        SCOPED_TRACE(p.printer);
        app_->MSTdefParam->dat[0].UDpaperType = p.paperType;
        const auto run = [&](QSet<int> shift, std::initializer_list<int> answers) {
            jobs_.clear();
            polls = 0;
            drawnAt.clear();
            held = std::move(shift);
            return printAllStopping(a, p.closingDayBasis, answers);
        };

        // Without Shift: one poll a row of each job (the billing statement and its copy).
        ASSERT_TRUE(run({}, {}));
        ASSERT_FALSE(jobs_.isEmpty());
        const QStringList whole = drawnItems(*jobs_[0]);
        const QVector<int> wholeAt = drawnAt;
        const int rows = polls / int(jobs_.size());
        ASSERT_GE(rows, 4);
        EXPECT_EQ(wholeAt[0], 0);
        for (const auto& job : jobs_) EXPECT_FALSE(job->findText(1, QStringLiteral("印刷中止")));

        // "いいえ" at the first row, and again at the second while Shift stays down.
        EXPECT_TRUE(run({1, 2}, {1, 1}));
        ASSERT_FALSE(jobs_.isEmpty());
        EXPECT_EQ(drawnItems(*jobs_[0]), whole);

        for (const int row : {1, 3, rows}) {
            SCOPED_TRACE(row);
            EXPECT_FALSE(run({row}, {2}));
            ASSERT_EQ(jobs_.size(), 1);
            ASSERT_EQ(jobs_[0]->pageCount(), 1);
            // What came before the row, and then the stamp: a red box, "印刷中止" in it.
            const QStringList stopped = drawnItems(*jobs_[0]);
            const int before = wholeAt[row - 1];
            ASSERT_EQ(stopped.size(), before + 2);
            EXPECT_EQ(stopped.mid(0, before), whole.mid(0, before));
            const Item& box = jobs_[0]->items()[before];
            EXPECT_EQ(box.kind, Item::FillRect);
            EXPECT_EQ(QRectF(box.x, box.y, box.w, box.h).topLeft(), QPointF(50, 150));
            EXPECT_EQ(box.h, 60);
            EXPECT_EQ(box.color, QColor(0xFF, 0x55, 0x55));
            const Item& stamp = jobs_[0]->items()[before + 1];
            EXPECT_EQ(stamp.text, QStringLiteral("印刷中止"));
            EXPECT_EQ(stamp.x, 70);
            EXPECT_EQ(stamp.y, 200);
            EXPECT_EQ(stamp.size, 48);
        }
    }
    app_->MSTdefParam->dat[0].UDpaperType = 0;
}

// A statement of several pages, Shift held at its page break (the first row of its second
// page), on each statement printer: stopped with "は　い", the job holds its first page
// whole and then the stamp on the second, and the command stops before the copy;
// "いいえ" prints every page as if Shift had not been held.
TEST_P(StatementPrint, ShiftAtAPageBreakStopsEveryStatementPrinter) {
    const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, false, 20, 20, {}});
    QVector<SlipLine> lines;
    for (int i = 0; i < 90; ++i) lines.append({QStringLiteral("部品%1").arg(i), 100 + i});
    addStatementSlip(4, a, "2009-07-05", "2009-07-20", lines, "A1", 50);
    runPass();
    int polls = 0, held = 0;
    QVector<int> pageAt;   // the page in progress at each poll
    QVector<int> drawnAt;  // how much the job had drawn at each poll
    AppContext::liveModifiers = [&] {
        pageAt << (g_ ? g_->page() : 0);
        drawnAt << (g_ ? int(g_->items().size()) : 0);
        return ++polls == held ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::NoModifier;
    };
    for (const auto& p : kStatementPrinters) {
        SCOPED_TRACE(p.printer);
        app_->MSTdefParam->dat[0].UDpaperType = p.paperType;
        const auto run = [&](int shiftAt, std::initializer_list<int> answers) {
            jobs_.clear();
            polls = 0;
            pageAt.clear();
            drawnAt.clear();
            held = shiftAt;
            return printAllStopping(a, p.closingDayBasis, answers);
        };

        ASSERT_TRUE(run(0, {}));
        ASSERT_FALSE(jobs_.isEmpty());
        const qsizetype jobs = jobs_.size();
        const QStringList whole = drawnItems(*jobs_[0]);
        const int pages = jobs_[0]->pageCount();
        ASSERT_GE(pages, 2);
        const qsizetype pageBreak = pageAt.indexOf(2);
        ASSERT_GE(pageBreak, 1);
        const int before = drawnAt[pageBreak];

        EXPECT_TRUE(run(int(pageBreak) + 1, {1}));
        EXPECT_EQ(jobs_.size(), jobs);
        ASSERT_FALSE(jobs_.isEmpty());
        EXPECT_EQ(drawnItems(*jobs_[0]), whole);

        EXPECT_FALSE(run(int(pageBreak) + 1, {2}));
        ASSERT_EQ(jobs_.size(), 1);
        ASSERT_EQ(jobs_[0]->pageCount(), 2);
        const QStringList stopped = drawnItems(*jobs_[0]);
        ASSERT_EQ(stopped.size(), before + 2);
        EXPECT_EQ(stopped.mid(0, before), whole.mid(0, before));
        for (int i = 0; i < before; ++i) EXPECT_EQ(jobs_[0]->items()[i].page, 1);
        const Item& box = jobs_[0]->items()[before];
        EXPECT_EQ(box.page, 2);
        EXPECT_EQ(box.kind, Item::FillRect);
        EXPECT_EQ(box.color, QColor(0xFF, 0x55, 0x55));
        const Item& stamp = jobs_[0]->items()[before + 1];
        EXPECT_EQ(stamp.page, 2);
        EXPECT_EQ(stamp.text, QStringLiteral("印刷中止"));
    }
    app_->MSTdefParam->dat[0].UDpaperType = 0;
}

// Labels: twelve on a 2 × 6 sheet make one page; label counts below 1 are refused with the
// notice and no dialog; a deleted counterpart gets no label and leaves no gap.
TEST_P(StatementPrint, LabelsFillOneSheet) {
    QList<qint32> codes;
    for (int i = 0; i < 12; ++i)
        codes << addPartner(
            {QStringLiteral("客%1").arg(i), QStringLiteral("キャク"), true, false, 20, 20, {}});
    const int gone = addPartner({QStringLiteral("消"), QStringLiteral("ケ"), true, false, 20, 20, {}});
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {gone}));
    codes.insert(3, gone);
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("TEMP"), true).print(QStringLiteral("印刷"), true);
        printLabels(codes);
    }
    ASSERT_TRUE(g_);
    EXPECT_EQ(g_->pageCount(), 1);
    EXPECT_TRUE(g_->findText(1, QStringLiteral("客11株式会社 様")));
    EXPECT_EQ(g_->findText(1, QStringLiteral("客3株式会社"))->x, 290);

    app_->MSTdefParam->dat[0].sealX = 0;
    g_.reset();
    const int beeps = QUBRAseam::beepCount();
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        printLabels(codes);
        EXPECT_TRUE(
            dialogs.wasShown(QStringLiteral("タックシールの枚数が設定されていないため処理できません。")));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_FALSE(g_);
}

// Each layout as a real PDF, read back by pdftotext: the billing statement on plain
// paper and on the form, a ledger statement and the labels.
TEST_P(StatementPrint, EveryLayoutRendersToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const int a = addPartner({QStringLiteral("甲"), QStringLiteral("コウ"), true, true, 20, 20, {}});
    addStatementSlip(4, a, "2009-07-05", "2009-07-20", {{"ボルト", 1234}}, "A1", 50);
    addStatementSlip(6, a, "2009-07-05", "2009-07-05", {{"ナット", 4321}}, "P1", 20);
    runPass();
    QTemporaryDir dir;
    int n = 0;
    QString path;
    QUBRAprintJob::setTarget([&](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        path = dir.filePath(QStringLiteral("p%1.pdf").arg(++n));
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    const auto read = [&] {
        return folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    };
    const struct {
        const char* key;
        std::function<void()> print;
        QStringList words;
    } cases[] = {
        {"SEI-A4",
         [&] { printAll({a}); },
         {"請求書(控)", "甲株式会社", "ボルト", "1,234", "2009年7月20日締切分"}},
        {"SHI_DMA4", [&] { printAll({a}, false, false); }, {"仕入元帳", "甲株式会社様分", "ナット", "4,321"}},
        {"SEI-A4",
         [&] {
             app_->MSTdefParam->dat[0].UDpaperType = 1;
             printAll({a});
             app_->MSTdefParam->dat[0].UDpaperType = 0;
         },
         {"ボルト", "1,234", "01/01", "（控）"}},
        {"TEMP", [&] { printLabels({a}); }, {"甲株式会社様"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        DialogScript dialogs;
        dialogs.print(QString::fromUtf8(c.key), true).print(QStringLiteral("印刷"), true);
        c.print();
        const QString text = read();
        for (const QString& w : c.words) EXPECT_TRUE(text.contains(folded(w))) << w.toStdString();
    }
}

// Print-all into a file: the originals and copies of three customers, one of two pages,
// are one document in the order printed, each statement from a sheet of its own with
// its own page numbers; the page setup and the printer are asked once. Printing one
// customer into a file asks both dialogs again for the copy, which joins the file named
// again. On a printer every statement stays a job of its own (BillingBatchDialogsOnce).
TEST_P(StatementPrint, BatchIntoAFileIsOneDocument) {
    const auto [a, b, c] = threeCustomers();
    QUBRAprintJob::setTarget([this](const PageSetup&) {
        g_ = std::make_shared<QUBRArecorderGraphics>(560, 800);
        g_->setOutputFile(QStringLiteral("run.pdf"));
        jobs_.append(g_);
        return g_;
    });
    // Each page's title, page label and addressee line.
    const auto heads = [](const QUBRArecorderGraphics& g) {
        QStringList out;
        for (int p = 1; p <= g.pageCount(); ++p) {
            QString title, label, name;
            for (const Item& i : g.texts(p)) {
                if (i.y == 25 && i.x > 350) title = i.text;
                if (i.text.startsWith(QStringLiteral("Page "))) label = i.text.mid(5);
                // The addressee's, at the left; the firm's stands at the right.
                if (name.isEmpty() && i.x < 100 && i.text.contains(QStringLiteral("株式会社"))) name = i.text;
            }
            out << title + u' ' + label + u' ' + name;
        }
        return out;
    };
    const auto first = [](const QString& name) {
        return QStringLiteral("　") + name + QStringLiteral("株式会社　　様");
    };
    const auto later = [](const QString& name) { return name + QStringLiteral("株式会社 御中"); };
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printAll({a, b, c}));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.shown().size(), 2);
    }
    ASSERT_EQ(jobs_.size(), 1);
    EXPECT_EQ(heads(*jobs_[0]),
              (QStringList{"請求書 01/01 " + first("甲"), "請求書(控) 01/01 " + first("甲"),
                           "請求書 01/02 " + first(kOdd), "請求書 02/02 " + later(kOdd),
                           "請求書(控) 01/02 " + first(kOdd), "請求書(控) 02/02 " + later(kOdd),
                           "請求書 01/01 " + first("丙"), "請求書(控) 01/01 " + first("丙")}));

    jobs_.clear();
    const MotoKgroup mode{true, true};
    StatementBatchPrinter printer({mode, nullptr, {}});
    StatementPrintFlags flags;
    StatementPrintCommands commands(printer, mode, flags, {});
    {
        DialogScript dialogs;
        for (int i = 0; i < 2; ++i)
            dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), true);
        EXPECT_EQ(commands.printOne(c, 200907), StatementPrintCommands::End::Done);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_EQ(jobs_.size(), 2) << "the copy's dialog named the file again";
    EXPECT_EQ(heads(*jobs_[0]),
              (QStringList{"請求書 01/01 " + first("丙"), "請求書(控) 01/01 " + first("丙")}));
    EXPECT_TRUE(jobs_[1]->items().isEmpty());
    EXPECT_EQ(flags.session, nullptr);
}

// The same print-all as a real PDF file, read back page by page; the address labels of
// the same customers as another.
TEST_P(StatementPrint, BatchIntoOnePdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const auto [a, b, c] = threeCustomers();
    QTemporaryDir dir;
    QString path;
    int opened = 0;
    QUBRAprintJob::setTarget([&](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        ++opened;
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    path = dir.filePath(QStringLiteral("statements.pdf"));
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("SEI-A4"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printAll({a, b, c}));
    }
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+8\\n"))));
    const auto page = [&](int p) {
        const QString n = QString::number(p);
        return folded(poppler(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, QStringLiteral("-")}));
    };
    const struct {
        const char* title;
        const char* label;
        QString text;
    } pages[] = {{"請求書", "01/01", QStringLiteral("ボルト")},
                 {"請求書(控)", "01/01", QStringLiteral("ボルト")},
                 {"請求書", "01/02", kOdd + QStringLiteral("株式会社")},
                 {"請求書", "02/02", QStringLiteral("部品49")},
                 {"請求書(控)", "01/02", QStringLiteral("部品0")},
                 {"請求書(控)", "02/02", QStringLiteral("部品49")},
                 {"請求書", "01/01", kOdd},
                 {"請求書(控)", "01/01", kOdd}};
    for (int p = 1; p <= 8; ++p) {
        SCOPED_TRACE(p);
        const QString text = page(p);
        const auto& want = pages[p - 1];
        EXPECT_TRUE(text.contains(QStringLiteral("Page") + QString::fromUtf8(want.label)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(folded(want.text))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("請求書(控)")), QByteArray(want.title).contains("控"));
    }

    path = dir.filePath(QStringLiteral("labels.pdf"));
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("TEMP"), true).print(QStringLiteral("印刷"), true);
        printLabels({a, b, c});
    }
    const QString labels = folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    EXPECT_TRUE(labels.contains(folded(kOdd + QStringLiteral("株式会社様")))) << labels.toStdString();
}

// A 58-character address and a 38-character name of the counterpart, each of words of kanji and
// katakana with no space between them, the own company's long address and its fax line: on
// every page of every statement of both sides, the pre-printed form (on a printer that keeps
// 10 mm margins) and the address labels, the counterpart's words are drawn whole at a readable
// size, its lines broken between words and going on where their words start, and none comes
// within 2 points of a filled box, a frame, a rule or another block's text; the own company's
// lines and the bank text keep as clear of them, of their own frame and of the page's edge;
// a label's texts stay inside its inner rule; nothing is refused.
TEST_P(StatementPrint, ALongAddresseeStaysClearOnEveryStatement) {
    const QString han1 = QStringLiteral("甕甕甕甕甕"), kana1 = QStringLiteral("ヴヅヂヴー");
    const QString han2 = QStringLiteral("甑甑甑甑"), kana2 = QStringLiteral("ヂヅヴー");
    const QString han3 = QStringLiteral("鼈鼈鼈鼈鼈鼈"), kana3 = QStringLiteral("ヴヅヂヴヅー");
    const QString add1 = (han1 + kana1).repeated(3), add2 = (han2 + kana2).repeated(3) + han2;
    const QString add3(6, QChar(u'甃'));
    const QString name = (han3 + kana3).repeated(3) + QStringLiteral("鼈鼈");
    ASSERT_EQ(add1.size() + add2.size(), 58);
    ASSERT_EQ(name.size(), 38);
    // The labels print the address's katakana in half-width letters.
    const QStringList words{han1, kana1, han2, kana2, han3, kana3, add3, QStringLiteral("鼈鼈"),
                            QStringLiteral("御中"), QStringLiteral("様"), QStringLiteral("様分"), QUBRAzenToHan(kana1),
                            QUBRAzenToHan(kana2)};
    const int cust = addPartner({QStringLiteral("長"), QStringLiteral("ナガイ"), true, true, 20, 20, {}});
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLcust set name=?,addzip1=?,addzip2=?,add1=?,add2=?,add3=? where U_CODE=?"),
        {name, QStringLiteral("100"), QStringLiteral("0005"), add1, add2, add3, cust}));
    QVector<SlipLine> many;
    for (int i = 0; i < 50; ++i) many.append({QStringLiteral("部品%1").arg(i), 100});
    addStatementSlip(4, cust, "2009-07-05", "2009-07-20", many, "S1", 500);
    addStatementSlip(6, cust, "2009-07-06", "2009-07-20", many, "P1", 500);
    runPass();
    const QStringList own{
        QStringLiteral("株式会社タルベックス商事"),
        QStringLiteral("〒100-0005 東京都千代田区丸の内1-9-2 グラントウキョウサウスタワー 18階"),
        QStringLiteral("TEL 03-1234-5678 FAX 03-1234-5679")};
    const QStringList bank{QStringLiteral("三井銀行 本店 普通 1234567"),
                           QStringLiteral("口座名義 カ）タルベックスショウジ")};
    DMSTdefParm& settings = app_->MSTdefParam->dat[0];
    settings.printGadd = own.join(u'\r');
    settings.printGbank = bank.join(u'\r');
    const auto counterparts = [](const Item& t) {
        for (const QChar c : {u'甕', u'甑', u'鼈', u'甃', u'ヴ', u'ヅ', u'ヂ', u'\uFF9E'})
            if (t.text.contains(c)) return true;
        return false;
    };
    const struct {
        const char* sheet;
        const char* setup;
        std::function<bool()> print;
        bool printsOwn;
        double marginMm;
    } cases[] = {
        {"請求書", "SEI-A4", [&] { return printAll({cust}); }, true, 0},
        {"請求書 on the pre-printed form", "SEI-A4",
         [&] {
             settings.UDpaperType = 1;
             const bool done = printAll({cust});
             settings.UDpaperType = 0;
             return done;
         },
         true, 10},
        {"売上元帳", "SEI-A4", [&] { return printAll({cust}, true, false); }, false, 0},
        {"仕入台帳", "SHI_DMA4", [&] { return printAll({cust}, false, true); }, false, 0},
        {"仕入元帳", "SHI_DMA4", [&] { return printAll({cust}, false, false); }, false, 0},
        {"address labels", "TEMP",
         [&] {
             printLabels({cust});
             return true;
         },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        jobs_.clear();
        marginMm_ = c.marginMm;
        DialogScript dialogs;
        dialogs.print(QString::fromUtf8(c.setup), true)
            .print(QStringLiteral("印刷"), true)
            .acknowledgeNotices();
        EXPECT_TRUE(c.print());
        marginMm_ = 0;
        for (const QUBRAdialogRequest& r : dialogs.shown())
            EXPECT_FALSE(r.text.contains(QStringLiteral("収まらない"))) << r.text.toStdString();
        ASSERT_FALSE(jobs_.isEmpty());
        const bool labels = QByteArray(c.sheet) == "address labels";
        for (const auto& job : jobs_)
            for (int page = 1; page <= job->pageCount(); ++page) {
                SCOPED_TRACE(page);
                EXPECT_EQ(blockTooClose(*job, page, counterparts), QStringList());
                EXPECT_EQ(wordsBroken(*job, page, counterparts, words), QStringList());
                EXPECT_EQ(linesStartLeft(*job, page, counterparts), QStringList());
                if (labels) {
                    // Two across and six down, 10 points in from the printable area.
                    QVector<QRectF> areas;
                    const int w = int((job->Width() - 20) / 2), h = int((job->Height() - 20) / 6);
                    for (int i = 0; i < 12; ++i)
                        areas << AddressLabelLayout::textArea(QRectF(10 + i % 2 * w, 10 + i / 2 * h, w, h));
                    EXPECT_EQ(notInside(*job, page, counterparts, areas), QStringList());
                }
                QString drawn;
                QStringList lines;
                for (const Item& t : job->texts(page)) {
                    lines << t.text.trimmed();
                    if (!counterparts(t)) continue;
                    drawn += t.text;
                    EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize) << t.text.toStdString();
                }
                drawn.remove(u'　').remove(u' ');
                EXPECT_TRUE(drawn.contains(name)) << drawn.toStdString();
                if (page > 1 || QString::fromUtf8(c.sheet).contains(u'帳')) continue;
                EXPECT_TRUE(drawn.contains(add1 + add2 + add3)) << drawn.toStdString();
                if (!c.printsOwn) continue;
                for (const QString& l : own) EXPECT_TRUE(lines.contains(l)) << l.toStdString();
                // The own company and the bank text clear of everything else, inside the page.
                EXPECT_EQ(blockTooClose(*job, page, partOf(own)), QStringList());
                EXPECT_EQ(blockTooClose(*job, page, partOf(bank)), QStringList());
            }
    }
}

TALVEX_BOTH_ENGINES(StatementPrint);
