#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRApageSetupStore.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAtext.h"
#include "register/ReceiptLayout.h"
#include "register/RegisterCommand.h"
#include "register/RegisterReceiptPrinter.h"
#include "register/RegisterScanDetector.h"
#include "register/RegisterTenderRules.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ForeignWords.h"
#include "testsupport/PdfGraphics.h"
#include "testsupport/QtJapaneseScope.h"
#include "testsupport/TextsApart.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kReturn = QStringLiteral("\r");
const QString kEnter = QString(QChar(3));
const QString kEscape = QStringLiteral("\x1b");
const QString kBackspace = QStringLiteral("\b");

using K = RegisterCommand::Kind;

QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromUtf8(text));
}

struct CommandCase {
    const char* text;
    QString key;
    K kind;
    const char* number;  // quantity or rate
    const char* label;
};

void expectCommands(std::initializer_list<CommandCase> cases, RegisterCommand::Keys keys) {
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString() + " / " + QString::number(c.key.at(0).unicode()).toStdString());
        const RegisterCommand cmd = RegisterCommand::parse(text, c.key, keys);
        EXPECT_EQ(cmd.kind, c.kind);
        if (c.kind == K::SetQuantity) {
            EXPECT_EQ(cmd.quantity, cur(c.number));
        }
        if (c.kind == K::Discount) {
            EXPECT_EQ(cmd.rate, cur(c.number));
            EXPECT_EQ(cmd.label, QString::fromUtf8(c.label));
        }
        if (c.kind == K::Search) {
            EXPECT_EQ(cmd.searchText, text);
        }
    }
}

}  // namespace

// The product field's grammar, first match wins: tender, discard, typing, then the
// commands of a confirmed text.
TEST(RegisterCommand, ReadsTextAndKey) {
    expectCommands(
        {
            {"", kTab, K::ToTender, "0", ""},
            {"4901", kTab, K::ToTender, "0", ""},
            {"", kReturn, K::ToTender, "0", ""},
            {" 　", kEnter, K::ToTender, "0", ""},
            {"4901", kEscape, K::Discard, "0", ""},
            {"/", kBackspace, K::Discard, "0", ""},
            {" / ", kReturn, K::Discard, "0", ""},
            {"/", QStringLiteral("a"), K::Discard, "0", ""},
            {"/", kTab, K::ToTender, "0", ""},
            {"49", QStringLiteral("0"), K::Type, "0", ""},
            {"-", kReturn, K::DeleteLast, "0", ""},
            {"+", kReturn, K::Subtotal, "0", ""},
            {"+3", kReturn, K::SetQuantity, "3", ""},
            {"+0", kReturn, K::SetQuantity, "0", ""},
            {"+-2", kReturn, K::SetQuantity, "-2", ""},
            {"+abc", kReturn, K::SetQuantity, "0", ""},
            {"+３", kReturn, K::SetQuantity, "3", ""},
            {"+ 1,200", kReturn, K::SetQuantity, "1200", ""},
            {"-10", kReturn, K::Discount, "0.1", "値引き（10 %)"},
            {"-12.5", kEnter, K::Discount, "0.125", "値引き（12 %)"},
            {"-150", kReturn, K::Discount, "1.5", "値引き（150 %)"},
            {"-0", kReturn, K::Nothing, "0", ""},
            {"-x", kReturn, K::Nothing, "0", ""},
            {"O'Brien 'x \\", kReturn, K::Search, "0", ""},
        },
        RegisterCommand::Keys::General);
}

// The separate-tender register's set: "." on an empty field or confirmed alone is the
// tender, Tab and an empty Return are swallowed, "/" discards on any key but Tab,
// Escape is typed, full-width signs are searched.
TEST(RegisterCommand, ReadsTheSeparateTenderKeys) {
    expectCommands(
        {
            {"", QStringLiteral("."), K::ToTender, "0", ""},
            {"49", QStringLiteral("."), K::Type, "0", ""},
            {".", kReturn, K::ToTender, "0", ""},
            {"", kTab, K::Ignore, "0", ""},
            {"4901", kTab, K::Ignore, "0", ""},
            {"/", kTab, K::Ignore, "0", ""},
            {"", kReturn, K::Ignore, "0", ""},
            {" 　", kEnter, K::Ignore, "0", ""},
            {"/", kReturn, K::Discard, "0", ""},
            {"/", kBackspace, K::Discard, "0", ""},
            {" / ", QStringLiteral("a"), K::Discard, "0", ""},
            {"4901", kEscape, K::Type, "0", ""},
            {"／", kReturn, K::Search, "0", ""},
            {"＋", kReturn, K::Search, "0", ""},
            {"−5", kReturn, K::Search, "0", ""},
            {"-", kReturn, K::DeleteLast, "0", ""},
            {"+", kReturn, K::Subtotal, "0", ""},
            {"+3", kReturn, K::SetQuantity, "3", ""},
            {"-5", kReturn, K::Discount, "0.05", "値引き（5 %)"},
            {"-12.5", kReturn, K::Discount, "0.125", "値引き（12 %)"},
            {"-0", kReturn, K::Nothing, "0", ""},
        },
        RegisterCommand::Keys::SeparateTender);
}

// A burst of keys cut at its Returns: a Return a person typed inside a code joins the parts
// about it, two codes scanned one straight after the other stay two.
TEST(RegisterScanDetector, TellsAReturnInsideACodeFromOneThatEndsIt) {
    const QStringList products = {QStringLiteral("HN01005"), QStringLiteral("FW01006"),
                                  QStringLiteral("GB01109"), QStringLiteral("SB010040")};
    const auto names = [&](const QString& text) {
        return std::any_of(products.begin(), products.end(), [&](const QString& p) { return p.contains(text); });
    };
    const struct {
        const char* name;
        QStringList parts;
        std::vector<bool> inside;
        RegisterScanDetector::Cuts cuts{};  // where the pace ended a code, its Return dropped
    } cases[] = {
        {"two codes", {"HN01005", "FW01006"}, {false}},
        {"a Return inside a code's last characters", {"HN0100", "5", "FW01006"}, {true, false}},
        {"a Return inside a code's first characters", {"HN01005", "FW", "01006"}, {false, true}},
        {"a Return in the middle of a code", {"GB01", "109"}, {true}},
        {"halves each as long as a code", {"GB01", "1091"}, {false}},
        {"halves each as long as a code that together name one", {"SB01", "0040"}, {true}},
        {"halves of four that together name one", {"GB01", "109", "HN01005"}, {true, false}},
        {"a person's Return between two codes", {"HN01005", "", "FW01006"}, {false, true}},
        {"one part", {"HN01005"}, {}},
        {"a Return after a code's first character, the next code scanned on with no Return",
         {"H", "N01005FW01006"},
         {true},
         {{}, {6}}},
        {"a Return between two codes, the next scanned on with no Return",
         {"HN01005", "FW01006GB01109"},
         {false},
         {{}, {7}}},
        {"a Return inside a code, the code before it scanned on with no Return",
         {"FW01006GB0", "1109"},
         {true},
         {{7}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegisterScanDetector::returnsInsideCodes(c.parts, names, c.cuts), c.inside);
    }
}

// The places in a burst where a code scanned straight after another began, that one's Return
// dropped: a gap several times the burst's usual one, and no less than a scanner's slowest.
TEST(RegisterScanDetector, TellsWhereTheNextCodeBeganByThePace) {
    const struct {
        const char* name;
        std::vector<std::vector<qint64>> times;
        RegisterScanDetector::Cuts cuts;
    } cases[] = {
        {"2 ms a key, then 38 ms before the next code", {{0, 2, 4, 6, 8, 46, 48, 50, 52}}, {{5}}},
        {"the same across a Return", {{0}, {3, 5, 7, 9, 47, 49, 51}}, {{}, {4}}},
        {"an even pace", {{0, 2, 4, 6, 8, 10, 12}}, {{}}},
        {"a pace of 8 ms, a gap of 20", {{0, 8, 16, 24, 44, 52}}, {{}}},
        {"a gap of 6 ms at 1 ms a key", {{0, 1, 2, 3, 9, 10, 11}}, {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegisterScanDetector::paceCuts(c.times), c.cuts);
    }
}

// A scan that names no product, cut into the codes that ran together in it with no Return
// between them: where the codes tell the cut, and where two cuts fit, where the pace does.
TEST(RegisterScanDetector, CutsCodesThatRanTogetherWhereCodesAndPaceTell) {
    const QStringList products = {QStringLiteral("YT01308"), QStringLiteral("SB01268"),
                                  QStringLiteral("ABCD"),    QStringLiteral("EFGHIJ"),
                                  QStringLiteral("ABCDEF"),  QStringLiteral("GHIJ")};
    const auto names = [&](const QString& text) { return products.contains(text); };
    // Times 2 ms apart, the gap before character `slow` (if any) `gap` ms.
    const auto paced = [](qsizetype n, qsizetype slow = -1, qint64 gap = 2) {
        std::vector<qint64> t;
        qint64 ms = 1000;
        for (qsizetype k = 0; k < n; ++k) t.push_back(ms += k == slow ? gap : 2);
        return t;
    };
    const struct {
        const char* name;
        QString text;
        std::vector<qint64> times;
        QStringList codes;
    } cases[] = {
        {"two codes at one pace", "YT01308SB01268", paced(14), {"YT01308", "SB01268"}},
        {"three codes", "SB01268YT01308SB01268", paced(21), {"SB01268", "YT01308", "SB01268"}},
        {"a code and what names nothing", "YT01308XX99999", paced(14), {}},
        {"two cuts, the slower gap before the fifth character",
         "ABCDEFGHIJ",
         paced(10, 4, 5),
         {"ABCD", "EFGHIJ"}},
        {"two cuts, the slower gap before the seventh character",
         "ABCDEFGHIJ",
         paced(10, 6, 5),
         {"ABCDEF", "GHIJ"}},
        {"two cuts at one pace", "ABCDEFGHIJ", paced(10), {}},
        {"two cuts, the pace not known", "ABCDEFGHIJ", {}, {}},
        {"shorter than two codes", "ABCDGHI", paced(7), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegisterScanDetector::joinedCodes(c.text, c.times, names), c.codes);
    }
    // A fragment of a code names its product as a search does: the fewest codes are the cut.
    const auto contains = [&](const QString& text) {
        return std::any_of(products.begin(), products.end(),
                           [&](const QString& p) { return p.contains(text); });
    };
    EXPECT_EQ(RegisterScanDetector::joinedCodes(QStringLiteral("YT01308SB01268"), paced(14), contains),
              (QStringList{"YT01308", "SB01268"}));
}

// A run as long as a code that no Return ended, straight before a scan: taken with that scan
// once; a run a slow key or another key ended, or one too short, is none.
TEST(RegisterScanDetector, KeepsARunWhoseReturnNeverCame) {
    const auto runOf = [](RegisterScanDetector& d, const QString& text, qint64& ms) {
        for (const QChar c : text) d.typed(QString(c), ms += 2);
    };
    RegisterScanDetector d;
    qint64 ms = 0;
    runOf(d, QStringLiteral("YT01308"), ms);
    ms += 300;
    runOf(d, QStringLiteral("SB01268"), ms);
    EXPECT_EQ(d.returned(ms += 2), QStringLiteral("SB01268"));
    const RegisterScanDetector::Run unended = d.takeUnended();
    EXPECT_EQ(unended.text, QStringLiteral("YT01308"));
    EXPECT_EQ(unended.times.size(), 7u);
    EXPECT_EQ(d.scanTimes().size(), 7u);
    EXPECT_TRUE(d.takeUnended().text.isEmpty());
    // Ended by another key, or too short: no code.
    runOf(d, QStringLiteral("YT01308"), ms);
    d.interrupted();
    runOf(d, QStringLiteral("SB01268"), ms += 300);
    EXPECT_TRUE(d.returned(ms += 2));
    EXPECT_TRUE(d.takeUnended().text.isEmpty());
    runOf(d, QStringLiteral("YT0"), ms);
    runOf(d, QStringLiteral("SB01268"), ms += 300);
    EXPECT_TRUE(d.returned(ms += 2));
    EXPECT_TRUE(d.takeUnended().text.isEmpty());
}

// Keys in a tender field, full-width forms alike; Return walks the visible fields.
// A scan is a run of at least four printable keys, each at most 40 ms after the one
// before, ended by Return as quickly; a slower key begins a new run, any other key ends it.
TEST(RegisterScanDetector, TellsAScanFromTyping) {
    struct Key {
        char what;  // a printable key, or 'R' Return, 'B' another key (Backspace)
        qint64 gap;
    };
    const struct {
        const char* name;
        QList<Key> keys;
        QString text;  // the run as typed
        std::optional<QString> scan;
    } cases[] = {
        {"a code at 5 ms", {{'4', 900}, {'9', 5}, {'0', 5}, {'1', 5}, {'R', 5}}, "4901", "4901"},
        {"the gap at its limit", {{'C', 0}, {'C', 40}, {'-', 40}, {'0', 40}, {'R', 40}}, "CC-0", "CC-0"},
        {"Return too late", {{'4', 0}, {'9', 5}, {'0', 5}, {'1', 5}, {'R', 41}}, "4901", std::nullopt},
        {"too short", {{'1', 0}, {'2', 5}, {'3', 5}, {'R', 5}}, "123", std::nullopt},
        {"a cashier's quantity", {{'1', 0}, {'2', 150}, {'R', 200}}, "2", std::nullopt},
        {"a cashier's long word",
         {{'A', 0}, {'P', 120}, {'P', 130}, {'L', 110}, {'E', 90}, {'R', 160}},
         "E",
         std::nullopt},
        {"typed, then a scan",
         {{'2', 0}, {'3', 300}, {'4', 300}, {'9', 5}, {'0', 5}, {'1', 5}, {'R', 5}},
         "4901",
         "4901"},
        {"a scan broken by another key",
         {{'4', 0}, {'9', 5}, {'B', 5}, {'0', 5}, {'1', 5}, {'R', 5}},
         "01",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterScanDetector d;
        qint64 ms = 1000;
        std::optional<QString> got;
        QString run;
        for (const Key& k : c.keys) {
            ms += k.gap;
            if (k.what == 'R') {
                run = d.run();
                got = d.returned(ms);
            } else if (k.what == 'B') {
                d.interrupted();
            } else {
                d.typed(QString(QLatin1Char(k.what)), ms);
            }
        }
        EXPECT_EQ(run, c.text);
        EXPECT_EQ(got, c.scan);
        EXPECT_TRUE(d.run().isEmpty());  // Return ends the run, a scan or not
    }
    // The clock serves keys that carry no time of their own; a test may set it.
    qint64 t = 7;
    RegisterScanDetector::setClock([&] { return t += 3; });
    EXPECT_EQ(RegisterScanDetector::now(), 10);
    EXPECT_EQ(RegisterScanDetector::now(), 13);
    RegisterScanDetector::setClock({});
    const qint64 a = RegisterScanDetector::now();
    EXPECT_GE(RegisterScanDetector::now(), a);
}

TEST(RegisterTenderRules, KeysAndNextField) {
    using A = RegisterTenderRules::KeyAction;
    const struct {
        QString key;
        A action;
    } keys[] = {
        {QStringLiteral(" "), A::Book},
        {QStringLiteral("+"), A::Book},
        {QStringLiteral("＋"), A::Book},
        {QString(QChar(0x3000)), A::Book},
        {kReturn, A::Next},
        {kEnter, A::Next},
        {kEscape, A::ToProduct},
        {kTab, A::ToProduct},
        {QStringLiteral("*"), A::PrintReceipt},
        {QStringLiteral("＊"), A::PrintReceipt},
        {QStringLiteral("5"), A::Type},
        {kBackspace, A::Type},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key.toStdString());
        EXPECT_EQ(RegisterTenderRules::action(k.key), k.action);
    }
    const struct {
        QString key;
        A action;
    } separate[] = {
        {QStringLiteral("＋"), A::Book},
        {QString(QChar(0x3000)), A::Book},
        {kReturn, A::Next},
        {kEscape, A::Leave},
        {QStringLiteral("."), A::Leave},
        {QStringLiteral("．"), A::Leave},
        {QStringLiteral("＊"), A::PrintReceipt},
        {kTab, A::Type},
        {QStringLiteral("5"), A::Type},
    };
    for (const auto& k : separate) {
        SCOPED_TRACE(k.key.toStdString());
        EXPECT_EQ(RegisterTenderRules::action(k.key, RegisterTenderRules::Keys::SeparateTender), k.action);
    }
    const std::array<bool, 4> oneAndFour{true, false, false, true};
    EXPECT_EQ(RegisterTenderRules::nextVisible(1, oneAndFour), 4);
    EXPECT_EQ(RegisterTenderRules::nextVisible(4, oneAndFour), 0);
    EXPECT_EQ(RegisterTenderRules::nextVisible(1, {true, false, false, false}), 0);
    EXPECT_EQ(RegisterTenderRules::nextVisible(0, {true, true, true, true}), 1);
}

// Total, received and change (or shortage) as the screen and the display show them.
TEST(RegisterTenderRules, Figures) {
    const struct {
        qint64 total;
        std::array<QString, 4> tenders;
        const char* received;
        const char* change;
    } cases[] = {
        {1000, {"800", "", "", ""}, "800", "不足 200"},
        {1000, {"1000", "", "", ""}, "1,000", "0"},
        {1000, {"1,200", "", "", ""}, "1,200", "200"},
        {1400, {"", "", "", ""}, "0", "不足 1,400"},
        {1400, {"1000", "", "500", ""}, "1,500", "100"},
        {1000, {"１ ０００", "", "", ""}, "1,000", "0"},
        {0, {"", "", "", ""}, "0", "0"},
        {-300, {"", "", "", ""}, "0", "300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const auto f = RegisterTenderRules::figures(QUBRAcurrency::fromWhole(c.total), c.tenders);
        EXPECT_EQ(f.receivedText, QString::fromUtf8(c.received));
        EXPECT_EQ(f.changeText, QString::fromUtf8(c.change));
    }
    EXPECT_EQ(RegisterTenderRules::amountText(QUBRAcurrency::fromWhole(-1234567)),
              QStringLiteral("-1,234,567"));
}

// The tender window's signed change and its limits of 0 and 10,000 yen; the register's
// previous-sale boxes and date line.
TEST(RegisterTenderRules, SignedChangeAndPreviousSale) {
    const struct {
        const char* received;
        const char* change;
        bool accepted;
    } cases[] = {
        {"1499", "-1", false},      {"1500", "0", true},   {"11500", "10,000", true},
        {"11501", "10,001", false}, {"", "-1,500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        const auto f = RegisterTenderRules::figures(QUBRAcurrency::fromWhole(1500),
                                                    {QString::fromUtf8(c.received), "", "", ""}, true);
        EXPECT_EQ(f.changeText, QString::fromUtf8(c.change));
        EXPECT_EQ(RegisterTenderRules::acceptsChange(f.change), c.accepted);
    }
    EXPECT_EQ(
        RegisterTenderRules::previousSaleText(QStringLiteral("前回売上"), QUBRAcurrency::fromWhole(1280)),
        QStringLiteral("前回売上\n￥1,280-"));
    EXPECT_EQ(
        RegisterTenderRules::previousSaleText(QStringLiteral("前回おつり"), QUBRAcurrency::fromWhole(-500)),
        QStringLiteral("前回おつり\n￥-500-"));
    EXPECT_EQ(RegisterTenderRules::dateLine(QDate(2024, 5, 7)), QStringLiteral("2024年5月7日（火）"));
    EXPECT_EQ(RegisterTenderRules::dateLine(QDate(2024, 5, 12)), QStringLiteral("2024年5月12日（日）"));
}

namespace {

class MemoryStore : public QUBRApageSetupStore {
public:
    QByteArray LIBgetSetupString(const QString& key) override { return kept.value(key); }
    QUBRAresult LIBsetSetupString(const QString& key, const QByteArray& setup) override {
        kept[key] = setup;
        return {};
    }
    QMap<QString, QByteArray> kept;
};

RegisterReceipt twoRowReceipt() {
    RegisterReceipt r;
    r.messageU = QStringLiteral("ありがとうございます");
    r.message = QStringLiteral("またお越しください");
    r.printed = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30));
    r.rows = {{QStringLiteral("牛乳"), QStringLiteral("2"), QStringLiteral("1,200"), QStringLiteral("2,400")},
              {QStringLiteral("値引き（10 %)"), QString(), QString(), QStringLiteral("-240")}};
    r.totalText = QStringLiteral("2,160");
    r.tenders = {{QStringLiteral("現金"), QUBRAcurrency::fromWhole(3000)}, {QStringLiteral("小切手"), {}}};
    r.changeText = QStringLiteral("840");
    r.leftOffset = 10;
    return r;
}

std::shared_ptr<QUBRArecorderGraphics> record(const RegisterReceipt& r, double width = 200) {
    auto g = std::make_shared<QUBRArecorderGraphics>(width, 400);
    ReceiptLayout layout(r);
    layout.print(*g);
    return g;
}

double yOf(const QUBRArecorderGraphics& g, const QString& part) {
    const auto* item = g.findText(1, part);
    return item ? item->y : -1;
}

}  // namespace

// The worked receipt: W 200, L 10, baselines 10 apart, rules at 38 and 80, amounts
// ending at W, the unit-price note on a quantity above 1, zero tenders left out.
TEST(ReceiptLayoutTest, PlacesEveryBlock) {
    const auto g = record(twoRowReceipt());
    EXPECT_EQ(yOf(*g, QStringLiteral("ありがとう")), 8);
    EXPECT_EQ(yOf(*g, QStringLiteral("2024年03月05日(火) 14:07")), 28);
    EXPECT_EQ(yOf(*g, QStringLiteral("牛乳（¥1,200×2）")), 48);
    EXPECT_EQ(yOf(*g, QStringLiteral("¥2,400")), 58);
    EXPECT_EQ(yOf(*g, QStringLiteral("値引き")), 68);
    EXPECT_EQ(yOf(*g, QStringLiteral("¥-240")), 78);
    EXPECT_EQ(yOf(*g, QStringLiteral("合計金額")), 90);
    EXPECT_EQ(yOf(*g, QStringLiteral("¥2,160")), 90);
    EXPECT_EQ(yOf(*g, QStringLiteral("(現金)")), 100);
    EXPECT_EQ(yOf(*g, QStringLiteral("¥3,000")), 100);
    EXPECT_EQ(g->findText(1, QStringLiteral("小切手")), nullptr);
    EXPECT_EQ(yOf(*g, QStringLiteral("おつり")), 110);
    EXPECT_EQ(yOf(*g, QStringLiteral("またお越し")), 130);
    QVector<double> rules;
    for (const auto& i : g->items())
        if (i.kind == QUBRArecorderGraphics::Item::Line) {
            rules << i.y;
            EXPECT_EQ(i.x, 10);
            EXPECT_EQ(i.w, 200);
        }
    EXPECT_EQ(rules, (QVector<double>{38, 80}));
    for (const auto& i : g->texts(1)) {
        EXPECT_GE(i.x, 10) << i.text.toStdString();
        if (i.text.startsWith(QChar(0xA5))) {
            EXPECT_LE(i.x + 1, 200);
        }
    }
    EXPECT_EQ(g->pageCount(), 1);
}

// A slip number stands 10 below the date and pushes the rest down by 10; the end mark
// is white at the paper's left edge, 30 below the last bottom line.
TEST(ReceiptLayoutTest, SlipNumberAndEndMark) {
    RegisterReceipt r = twoRowReceipt();
    r.slipNumber = QStringLiteral("【未登録】");
    r.endMark = true;
    const auto g = record(r);
    EXPECT_EQ(yOf(*g, QStringLiteral("2024年03月05日")), 28);
    EXPECT_EQ(yOf(*g, QStringLiteral("【未登録】")), 38);
    EXPECT_EQ(yOf(*g, QStringLiteral("牛乳")), 58);
    EXPECT_EQ(yOf(*g, QStringLiteral("またお越し")), 140);
    const auto* end = g->findText(1, QStringLiteral("終わり"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x, 0);
    EXPECT_EQ(end->y, 170);
    EXPECT_EQ(end->color, QColor(Qt::white));
    EXPECT_EQ(g->findText(1, QStringLiteral("またお越し"))->color, QColor(Qt::black));
    EXPECT_EQ(record(twoRowReceipt())->findText(1, QStringLiteral("終わり")), nullptr);
}

// A logo wider than W − L is scaled to W − L − 6; the message starts 20 below it.
// An empty basket still prints its total; a name too wide is fitted down to the
// smallest size.
TEST(ReceiptLayoutTest, LogoEmptyAndLongBaskets) {
    RegisterReceipt r = twoRowReceipt();
    r.logo = QImage(380, 200, QImage::Format_RGB32);
    r.logo.fill(Qt::black);
    auto g = record(r);
    const auto* pic = [&]() -> const QUBRArecorderGraphics::Item* {
        for (const auto& i : g->items())
            if (i.kind == QUBRArecorderGraphics::Item::Picture) return &i;
        return nullptr;
    }();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->w, 184);
    EXPECT_EQ(pic->h, 96);
    EXPECT_EQ(pic->y, 8);
    EXPECT_EQ(pic->x, 13);
    EXPECT_EQ(yOf(*g, QStringLiteral("ありがとう")), 8 + 20 + 96);

    r = twoRowReceipt();
    r.rows.clear();
    g = record(r);
    EXPECT_EQ(yOf(*g, QStringLiteral("合計金額")), 38 + 12);

    r = twoRowReceipt();
    r.rows = QVector<RegisterReceipt::Row>(2, {QString(200, QChar(0x5546)), "1", "100", "100"});
    g = record(r);
    // Each name on the lines its two steps hold, smaller, whole, its amount after them at 8.
    QString wide;
    for (const auto& t : g->texts(1))
        if (t.text.startsWith(QChar(0x5546))) {
            EXPECT_LT(t.size, QUBRAprintLayout::kReadableTextSize);
            wide += t.text;
        }
    EXPECT_EQ(wide, QString(400, QChar(0x5546)));
    EXPECT_EQ(g->findText(1, QStringLiteral("¥100"))->size, 8);
}

namespace {

// The printable size of the receipt's own paper, the 80 mm roll, in points.
QSizeF rollPage() {
    const ReceiptLayout layout{RegisterReceipt()};
    return layout.paper().pageLayout().paintRect(QPageLayout::Point).size();
}

// The shop's messages on the roll: a line too wide at 8 points is drawn smaller, not below
// the readable size, centred and whole; one too wide even so is told of before printing.
TEST(ReceiptLayoutTest, MessagesReadableOrTold) {
    const QString fits = QString(26, QChar(u'営'));
    const QString tooLong = QString(40, QChar(u'営'));
    const struct {
        const char* name;
        QString top, bottom;
        QStringList told;
    } cases[] = {
        {"top message", fits, QString(), {}},
        {"bottom message", QString(), QStringLiteral("またお越しください\r") + fits, {}},
        {"top message too long", tooLong, QString(), {QStringLiteral("レシートのメッセージ")}},
        {"bottom message too long", QString(), tooLong, {QStringLiteral("レシートのメッセージ")}},
    };
    const QSizeF roll = rollPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterReceipt r = twoRowReceipt();
        r.messageU = c.top;
        r.message = c.bottom;
        EXPECT_EQ(ReceiptLayout(r).unfitted(roll), c.told);
        if (!c.told.isEmpty()) continue;
        const auto g = record(r, roll.width());
        const auto* line = g->findText(1, fits);
        ASSERT_NE(line, nullptr);
        EXPECT_GE(line->size, QUBRAprintLayout::kReadableTextSize);
        EXPECT_GE(line->x, 0);
        EXPECT_LE(line->x + line->w, roll.width());
    }
}

// A sale of `n` rows, each its own name and amount, paid in cash, with a 3-line bottom
// message and the end mark; `order` gets every text it prints after its head, in order.
RegisterReceipt receiptOf(int n, QStringList* order) {
    RegisterReceipt r = twoRowReceipt();
    r.rows.clear();
    const auto yen = [](qint64 v) {
        return QStringLiteral("¥") + QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    qint64 total = 0;
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("品目%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString amount = QString::number(100 + i);
        r.rows.append({name, "1", amount, amount});
        *order << name << yen(100 + i);
        total += 100 + i;
    }
    // The change of 1,000 yen and more: no figure of the block is a row's.
    const qint64 paid = (total / 1000 + 2) * 1000;
    r.totalText = QString::number(total);
    r.tenders = {{QStringLiteral("現金"), QUBRAcurrency::fromWhole(paid)}};
    r.changeText = QString::number(paid - total);
    r.message = QStringLiteral("またお越しください\r営業時間 10時から\r定休日 水曜");
    r.endMark = true;
    *order << QStringLiteral("合計金額") << yen(total) << QStringLiteral("(現金)") << yen(paid)
           << QStringLiteral("　おつり") << yen(paid - total) << QStringLiteral("またお越しください")
           << QStringLiteral("営業時間 10時から") << QStringLiteral("定休日 水曜");
    return r;
}

}  // namespace

// A receipt longer than its page goes on over further pages with nothing lost: every
// row, the total, the tender, the change and the bottom message, in order, each line
// within its page, a row's two lines on one page, the block from the closing rule to the
// end mark together on the last page; as many pages as the layout counts, none blank.
// Page 1 alone holds a sale of 25 rows; with 37 the block goes over to page 2 alone.
TEST(ReceiptLayoutTest, ALongReceiptGoesOnOverFurtherPagesWithNothingLost) {
    const QSizeF page = rollPage();
    for (const int n : {25, 37, 50, 200}) {
        SCOPED_TRACE(n);
        QStringList order;
        const RegisterReceipt r = receiptOf(n, &order);
        QUBRArecorderGraphics g(page.width(), page.height());
        ReceiptLayout layout(r);
        ASSERT_TRUE(layout.fits(page));
        layout.print(g);
        EXPECT_EQ(g.pageCount(), layout.pageCount(page));
        if (n == 25) {
            EXPECT_EQ(g.pageCount(), 1);
        }
        QStringList printed;
        QMap<QString, int> pageOf;
        for (int p = 1; p <= g.pageCount(); ++p) {
            const QVector<QUBRArecorderGraphics::Item> texts = g.texts(p);
            EXPECT_FALSE(texts.isEmpty()) << p;
            for (const auto& t : texts) {
                EXPECT_GE(t.y - t.size, 0) << t.text.toStdString();
                EXPECT_LE(t.y + 3, page.height()) << t.text.toStdString();
                printed << t.text;
                pageOf[t.text] = p;
            }
        }
        // After the head's message, date and rule.
        ASSERT_GE(printed.size(), order.size() + 2);
        EXPECT_EQ(printed.mid(2, order.size()), order);
        EXPECT_EQ(printed.last(), QStringLiteral("終わり"));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(pageOf[order[2 * i]], pageOf[order[2 * i + 1]]) << order[2 * i].toStdString();
        QStringList block = order.mid(2 * n);
        block << QStringLiteral("終わり");
        for (const QString& t : block) EXPECT_EQ(pageOf[t], g.pageCount()) << t.toStdString();
        if (n == 37) {
            EXPECT_EQ(pageOf[QStringLiteral("合計金額")], 2);
            EXPECT_EQ(pageOf[order[2 * n - 1]], 1);
        }
        double rule = -1;
        for (const auto& i : g.items())
            if (i.kind == QUBRArecorderGraphics::Item::Line && i.page == g.pageCount()) rule = i.y;
        EXPECT_GE(rule, 0);
        EXPECT_LT(rule, g.findText(g.pageCount(), QStringLiteral("合計金額"))->y);
    }
}

// A bottom message longer than a page cannot be kept with its total: the user is told
// the paper is too short and nothing is drawn, rather than a receipt without its end.
TEST(ReceiptLayoutTest, ABlockTallerThanThePageIsToldNotCut) {
    QStringList order;
    RegisterReceipt r = receiptOf(3, &order);
    r.message = QStringList(100, QStringLiteral("またお越しください")).join(u'\r');
    const QSizeF page = rollPage();
    const ReceiptLayout layout(r);
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_FALSE(layout.fits(page));
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("用紙が小さすぎる")));
    QUBRArecorderGraphics g(page.width(), page.height());
    ReceiptLayout(r).print(g);
    EXPECT_TRUE(g.items().isEmpty());
}

// The same receipts as PDF files on the roll: every page 80 × 297 mm, and read back,
// every row, the total, the tender, the change and the bottom message in order.
TEST(ReceiptLayoutTest, ALongReceiptsPdfReadsBackWhole) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    QTemporaryDir dir;
    MemoryStore store;
    for (const int n : {25, 50, 200}) {
        SCOPED_TRACE(n);
        const QString path = dir.filePath(QStringLiteral("receipt-%1.pdf").arg(n));
        QUBRAprintJob::setTarget(
            [&](const PageSetup& setup) { return std::make_shared<PdfGraphics>(path, setup.pageLayout()); });
        QStringList order;
        const RegisterReceipt r = receiptOf(n, &order);
        RegisterReceiptPrinter printer;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printer.print(r, &store, false));
        QUBRAprintJob::setTarget({});
        const QString text = folded(
            poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
        qsizetype at = 0;
        for (const QString& t : order) {
            const qsizetype found = text.indexOf(folded(t), at);
            EXPECT_GE(found, 0) << t.toStdString() << " after " << text.mid(at - 40, 40).toStdString();
            if (found >= 0) at = found + folded(t).size();
        }
        const QString info = poppler(
            QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), path});
        const int pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        const ReceiptLayout layout(r);
        EXPECT_EQ(pages, layout.pageCount(rollPage()));
        EXPECT_EQ(info.count(QRegularExpression(QStringLiteral("Page +\\d+ size:\\s+227 x 842 pts"))), pages)
            << info.toStdString();
    }
}

// 14-digit amounts on a narrow roll: each whole, ending at W, drawn smaller rather than
// over its caption.
TEST(ReceiptLayoutTest, FourteenDigitAmountsStayClearOfTheirCaptions) {
    RegisterReceipt r = twoRowReceipt();
    r.rows = {{QStringLiteral("業務用冷蔵庫"), QStringLiteral("1"), QStringLiteral("99,999,999,999,999"),
               QStringLiteral("99,999,999,999,999")}};
    r.totalText = QStringLiteral("99,999,999,999,999");
    r.tenders = {
        {QStringLiteral("クレジットカード"), QUBRAcurrency::fromText(QStringLiteral("99999999999999"))}};
    r.changeText = QStringLiteral("-99,999,999,999,999");
    for (const double width : {200.0, 150.0}) {
        SCOPED_TRACE(width);
        const auto g = record(r, width);
        EXPECT_EQ(textsRunTogether(*g).join(u'\n').toStdString(), "");
        int amounts = 0;
        for (const auto& i : g->texts(1)) {
            if (!i.text.contains(QStringLiteral("99,999,999,999,999"))) continue;
            ++amounts;
            EXPECT_LE(i.x + i.w, width + 1) << i.text.toStdString();
        }
        EXPECT_EQ(amounts, 4);
    }
}

// A product name of 60 characters bought twice at a 14-digit price: on the further lines it
// needs at the readable size where the roll is wide enough, smaller on a narrower one, whole,
// apart from the amount under it and the next row, the rows after it lower.
TEST(ReceiptLayoutTest, ALongNameTakesASecondLineAboveItsAmount) {
    RegisterReceipt r = twoRowReceipt();
    r.rows.prepend({longProductName(), QStringLiteral("2"), QStringLiteral("9,999,999,999,999"),
                    QStringLiteral("19,999,999,999,998")});
    const auto of = [&](const RegisterReceipt::Row& row) {
        return QUBRAzenToHan(row.name) + QStringLiteral("（¥9,999,999,999,999×2）");
    };
    const QString name = of(r.rows[0]);
    for (const auto& [width, atLeast] : {std::pair{200.0, 7.0}, std::pair{150.0, 5.0}}) {
        SCOPED_TRACE(width);
        const auto g = record(r, width);
        EXPECT_EQ(cellTooClose(*g, 1, partOf({name})).join(u'\n').toStdString(), "");
        QString drawn;
        double last = 0;
        for (const auto& t : cellLines(*g, 1, partOf({name}))) {
            EXPECT_GE(t.size, atLeast) << t.text.toStdString();
            drawn += t.text;
            last = t.y;
        }
        EXPECT_EQ(drawn.remove(u' '), QString(name).remove(u' '));
        // Its amount on the step after its last line, the next row on the step after that.
        const double amount = yOf(*g, QStringLiteral("¥19,999,999,999,998"));
        EXPECT_GE(amount, last + 8);
        EXPECT_EQ(yOf(*g, QStringLiteral("牛乳")), amount + 10);
    }
}

// The receipt's page setup names its roll in Japanese, as every other paper it lists.
TEST(ReceiptLayoutTest, ThePageSetupNamesEveryPaperInJapanese) {
    const QtJapaneseScope japanese;
    ASSERT_TRUE(japanese.installed()) << QtJapaneseScope::kMissing;
    const ReceiptLayout layout{RegisterReceipt()};
    QUBRAprintJob job(ReceiptLayout::kSetupKey, nullptr, layout.paper());
    job.setPapers(layout.papers());
    EXPECT_EQ(foreignWordsOfPageSetup(job), QStringList{QStringLiteral("ページ設定")});
}

// The dialogs of a register window's receipts: both on the first, none on the next,
// both with Shift and after a cancel. The receipt also comes out as a PDF with an
// awkward name exact.
TEST(ReceiptLayoutTest, DialogStatesAndPdf) {
    QTemporaryDir dir;
    std::shared_ptr<QUBRArecorderGraphics> last;
    int opened = 0;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        ++opened;
        last = std::make_shared<QUBRArecorderGraphics>(200, 400);
        return last;
    });
    MemoryStore store;
    RegisterReceiptPrinter printer;
    const RegisterReceipt r = twoRowReceipt();
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printer.print(r, &store, false));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_TRUE(store.kept.contains(ReceiptLayout::kSetupKey));
    }
    EXPECT_TRUE(printer.print(r, &store, false));  // no dialog: the default script fails any
    EXPECT_EQ(opened, 2);
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), false);
        EXPECT_FALSE(printer.print(r, &store, true));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(printer.kept());
    }
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(printer.print(r, &store, false));
        EXPECT_EQ(dialogs.pending(), 0);
    }

    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    QUBRAprintJob::setTarget(
        [&](const PageSetup& setup) { return std::make_shared<PdfGraphics>(path, setup.pageLayout()); });
    RegisterReceipt odd = r;
    odd.rows[0].name = QStringLiteral("O'Brien 'x \\ 𠮷");
    odd.rows[0].quantity = QStringLiteral("1");
    printer.clear();
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
    EXPECT_TRUE(printer.print(odd, &store, false));
    QUBRAprintJob::setTarget({});
    const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.isNull()) {
        EXPECT_TRUE(folded(text).contains(folded(QStringLiteral("O'Brien 'x \\ 𠮷")))) << text.toStdString();
    }
}
