// The own company's address, its bank text and the addressee at their longest on every
// sheet that prints them: each stays off the texts of the other blocks, none is drawn
// smaller than can be read, every word of them is drawn; what cannot fit even so is
// told before printing and nothing prints.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRArecorderGraphics.h"
#include "slips/EstimatePrintLayout.h"
#include "slips/HachuPrintLayout.h"
#include "slips/JyuchuPrintLayout.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriageThreePartLayout.h"
#include "slips/SlipPrintData.h"
#include "slips/UriageB5Layout.h"
#include "slips/UriageB5Sheet.h"
#include "slips/UriagePrintLayout.h"
#include "statements/AddressLabelLayout.h"
#include "statements/BillingFormLayout.h"
#include "statements/BillingStatementLayout.h"
#include "statements/StatementPrintData.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/DialogScript.h"
#include "testsupport/TextsApart.h"

namespace {

const QString kLongest =
    QStringLiteral("〒100-0005 東京都千代田区丸の内一丁目9番2号 グラントウキョウサウスタワー 18階");
const QString kOwn = QStringLiteral("株式会社タルベックス商事\r") + kLongest +
                     QStringLiteral("\rTEL 03-1234-5678 FAX 03-1234-5679\r営業部 販売管理課");
const QString kBank = QStringLiteral(
    "三菱UFJ銀行 丸の内支店 普通 1234567\rみずほ銀行 東京営業部 当座 7654321\r口座名義 "
    "カ）タルベックスショウジ");

// The addressee, as long as the window envelope's window is wide.
const QString kName = QStringLiteral("株式会社東邦運輸 八王営業所");
const QString kZip1 = QStringLiteral("192"), kZip2 = QStringLiteral("0046");
const QString kAdd1 = QStringLiteral("東京都八王子市明神町四丁目"), kAdd2 = QStringLiteral("7番14号");
const QString kAdd3 = QStringLiteral("八王子ONビル 5階 物流センター");

template <class Customer>
void address(Customer& c) {
    c.name = kName;
    c.FLGcompany = true;
    c.addzip1 = kZip1;
    c.addzip2 = kZip2;
    c.add1 = kAdd1;
    c.add2 = kAdd2;
    c.add3 = kAdd3;
}

struct Texts {
    QString own = kOwn, bank = kBank;
};

SlipPrintData slip(const Texts& t) {
    SlipPrintData s;
    s.head.date1 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    s.head.X_Dno = QStringLiteral("26-00001");
    s.head.price1 = QUBRAcurrency::fromWhole(3000);
    s.head.price2 = QUBRAcurrency::fromWhole(300);
    s.head.price3 = QUBRAcurrency::fromWhole(3300);
    address(s.cust);
    s.settings.printGadd = t.own;
    s.settings.printGbank = t.bank;
    DMSTmeisai l;
    l.no = 1;
    l.prodName = QStringLiteral("ボールペン 黒");
    l.prodTanka = QUBRAcurrency::fromWhole(100);
    l.prodCount = QUBRAcurrency::fromWhole(30);
    l.prodPrice = QUBRAcurrency::fromWhole(3000);
    s.lines.append(l);
    s.memos.append(QString());
    s.rows.append({0, false});
    s.sry.resize(1);
    return s;
}

UriageB5Sheet b5(const Texts& t) {
    UriageB5Sheet s;
    s.period = UriageB5Sheet::periodOf(QStringLiteral("2026-03-20"));
    address(s.cust);
    s.cust.URlimitDay = 20;
    s.cust.addTel = QStringLiteral("042-123-4567");
    s.cust.addFax = QStringLiteral("042-123-4568");
    s.ownAddress = t.own;
    s.bank = t.bank;
    UriageB5Sheet::Line l;
    l.date1 = QStringLiteral("2026-03-05 00:00:00");
    l.X_Dno = QStringLiteral("26-00001");
    l.prodName = QStringLiteral("ボールペン 黒");
    l.prodTanka = QUBRAcurrency::fromWhole(100);
    l.prodCount = QUBRAcurrency::fromWhole(30);
    l.prodPrice = QUBRAcurrency::fromWhole(3000);
    l.Dcat = 4;
    s.lines.append(l);
    return s;
}

StatementPrintData statement() {
    StatementPrintData d;
    d.custU_CODE = 7;
    d.targetYM = 202603;
    d.salesSide = true;
    d.closingDayBasis = true;
    d.found = true;
    d.name = kName;
    d.addZip1 = kZip1;
    d.addZip2 = kZip2;
    d.add1 = kAdd1;
    d.add2 = kAdd2;
    d.add3 = kAdd3;
    d.FLGcompany = true;
    d.limitDay = 20;
    d.figures.present = true;
    d.countRows();
    return d;
}

// Every sheet that prints the own company's texts beside the addressee, on each paper it
// is drawn for (printable sizes in points).
struct Sheet {
    const char* name;
    double W, H;
    std::function<std::unique_ptr<QUBRAprintLayout>(const Texts&)> layout;
};

// The data a layout reads lives as long as the layout.
template <class L, class D>
struct Holding : D, L {
    template <class... A>
    Holding(D d, A... a) : D(std::move(d)), L(static_cast<const D&>(*this), a...) {}
};

template <class L, class... A>
std::function<std::unique_ptr<QUBRAprintLayout>(const Texts&)> slipSheet(A... a) {
    return [=](const Texts& t) { return std::make_unique<Holding<L, SlipPrintData>>(slip(t), a...); };
}

const std::vector<Sheet>& sheets() {
    using Kind = UriageB5Layout::Sheet;
    static const std::vector<Sheet> all = {
        {"B5 invoice", 708, 495,
         [](const Texts& t) {
             return std::make_unique<Holding<UriageB5Layout, UriageB5Sheet>>(b5(t), Kind::Invoice);
         }},
        {"B5 acknowledgement", 730, 515,
         [](const Texts& t) {
             return std::make_unique<Holding<UriageB5Layout, UriageB5Sheet>>(b5(t), Kind::Acknowledgement);
         }},
        {"delivery slip A4", 575, 822,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(false, true, false))},
        {"delivery slip B5", 496, 709,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(false, true, false))},
        {"delivery slip A5", 575, 400,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(false, false, false))},
        {"delivery-invoice A4", 575, 822,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(true, true, false))},
        {"delivery-invoice B5", 496, 709,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(true, true, false))},
        {"slip as estimate", 575, 822,
         slipSheet<UriagePrintLayout>(UriagePrintLayout::onePiece(true, true, true))},
        {"two-part invoice", 575, 822, slipSheet<UriagePrintLayout>(UriagePrintLayout::twoPiece(1))},
        {"two-part delivery slip", 575, 822, slipSheet<UriagePrintLayout>(UriagePrintLayout::twoPiece(2))},
        {"estimate", 575, 822, slipSheet<EstimatePrintLayout>(EstimatePrintLayout::Options{})},
        {"purchase order", 575, 822, slipSheet<HachuPrintLayout>()},
        {"order received", 575, 822, slipSheet<JyuchuPrintLayout>()},
        {"three-part receipt", 575, 822,
         slipSheet<UriageThreePartLayout>(UriageThreePartLayout::Member::Receipt)},
        {"three-part invoice", 575, 822,
         slipSheet<UriageThreePartLayout>(UriageThreePartLayout::Member::Invoice)},
        {"continuous form", 680, 400, slipSheet<UriageGB480Layout>()},
        {"address labels", 560, 800,
         [](const Texts&) {
             AddressLabelLayout::Address a{kZip1, kZip2, kAdd1, kAdd2, kAdd3, kName, true};
             return std::make_unique<AddressLabelLayout>(QVector<AddressLabelLayout::Address>(13, a), 2, 6);
         }},
        {"statement form", 595, 842,
         [](const Texts& t) {
             return std::make_unique<Holding<BillingFormLayout, StatementPrintData>>(statement(), true, t.own,
                                                                                     t.bank);
         }},
        {"statement", 560, 800,
         [](const Texts& t) {
             return std::make_unique<Holding<BillingStatementLayout, StatementPrintData>>(statement(), true,
                                                                                          t.own, t.bank);
         }},
    };
    return all;
}

QString spaceless(QString s) {
    return s.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
}

// The drawn texts of page 1 in drawing order, without any space.
QString drawnText(const QUBRArecorderGraphics& g) {
    QString all;
    for (const auto& t : g.texts(1)) all += t.text;
    return spaceless(all);
}

// The sheets that print the own company's address: all but these two.
bool printsOwn(const QString& sheet) {
    return sheet != QStringLiteral("order received") && sheet != QStringLiteral("address labels");
}

// The sheets that print the bank text.
bool printsBank(const QString& sheet) {
    return (sheet.contains(QStringLiteral("invoice")) && !sheet.startsWith(QStringLiteral("three-part"))) ||
           sheet.startsWith(QStringLiteral("statement")) || sheet == QStringLiteral("slip as estimate");
}

}  // namespace

// The longest own address of four lines, or a line of it twice as long as the page holds
// at a readable size, or a short one, a bank text of three and the addressee with its long name: on every
// sheet and paper each text stays off the others, at a readable size, every word drawn,
// and the sheet prints without a word.
TEST(LongOwnTexts, StayApartReadableAndWhole) {
    const QString twice = QStringLiteral("株式会社タルベックス商事\r") + kLongest + u' ' + kLongest +
                          QStringLiteral("\rTEL 03-1234-5678");
    // And a short one, drawn at its full size, where its first line stands nearest its frame.
    const QString shortOwn = QStringLiteral("株式会社タルベックス商事\r東京都中央区1-2-3");
    for (const Texts& t : {Texts{}, Texts{twice, kBank}, Texts{shortOwn, kBank}})
        for (const Sheet& s : sheets()) {
            SCOPED_TRACE(std::string(s.name) + (t.own == kOwn      ? ""
                                                : t.own == twice ? ", a line twice as long"
                                                                 : ", a short own address"));
            const auto layout = s.layout(t);
            EXPECT_EQ(layout->unfitted({s.W, s.H}), QStringList());
            QUBRArecorderGraphics g(s.W, s.H);
            layout->print(g);
            EXPECT_EQ(textsOverOthers(g), QStringList());
            EXPECT_EQ(textsRunTogether(g), QStringList());
            for (const auto& item : g.texts(1)) {
                EXPECT_GE(item.size, QUBRAprintLayout::kReadableTextSize) << item.text.toStdString();
                EXPECT_LE(item.x + item.w, s.W + 0.5) << item.text.toStdString();
            }
            const QString drawn = drawnText(g);
            QStringList words{kName};
            if (printsOwn(s.name)) words += QUBRAgraphics::lines(t.own);
            if (printsBank(s.name)) words += QUBRAgraphics::lines(t.bank);
            for (const QString& w : words) EXPECT_TRUE(drawn.contains(spaceless(w))) << w.toStdString();
            // The own company's lines and the bank text clear of their frames, of every other
            // text and of the page's edge; the continuous form's own block stands under its page
            // line as close as its room allows.
            if (printsOwn(s.name) && s.name != std::string("continuous form")) {
                EXPECT_EQ(blockTooClose(g, 1, partOf(QUBRAgraphics::lines(t.own))), QStringList());
            }
            if (printsBank(s.name)) {
                EXPECT_EQ(blockTooClose(g, 1, partOf(QUBRAgraphics::lines(t.bank))), QStringList());
            }
        }
}

// Past what a readable size and further lines can hold: the own address of sixteen lines, a
// bank text of nine. Each sheet names the block that does not fit; a print of it shows that
// before any page and draws nothing.
TEST(LongOwnTexts, WhatCannotFitIsToldAndNothingPrints) {
    QString sixteen = kOwn;
    for (int i = 5; i <= 16; ++i) sixteen += QStringLiteral("\r%1行目").arg(i);
    const QString nineBank =
        kBank + QStringLiteral("\r予備口座1\r予備口座2\r予備口座3\r予備口座4\r予備口座5\r予備口座6");
    const struct {
        const char* name;
        Texts texts;
        QString told;
        bool banksOnly;
    } cases[] = {
        {"own address of sixteen lines", {sixteen, kBank}, QStringLiteral("自社の住所つきの会社名"), false},
        {"bank text of nine lines", {kOwn, nineBank}, QStringLiteral("銀行名"), true},
    };
    for (const auto& c : cases)
        for (const Sheet& s : sheets()) {
            if (c.banksOnly ? !printsBank(s.name) : !printsOwn(s.name)) continue;
            SCOPED_TRACE(std::string(c.name) + " on " + s.name);
            const auto layout = s.layout(c.texts);
            EXPECT_TRUE(layout->unfitted({s.W, s.H}).contains(c.told))
                << layout->unfitted({s.W, s.H}).join(u',').toStdString();
        }

    // A print of the B5 invoice as a user starts it: told, and not a page drawn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<QUBRArecorderGraphics> output;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            output = std::make_shared<QUBRArecorderGraphics>(708, 495);
            return output;
        });
        const auto layout = sheets().front().layout(c.texts);
        int counted = 0;
        const QUBRAprintRun run{.setupKey = QStringLiteral("NOU-B5YOKO"),
                                .store = nullptr,
                                .load = [] { return true; },
                                .count =
                                    [&] {
                                        ++counted;
                                        return QUBRAresult();
                                    }};
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true);
        dialogs.print(QStringLiteral("印刷"), true);
        dialogs.whenShown([&](const QUBRAdialogRequest& r) {
            if (r.text.contains(QStringLiteral("収まらない"))) {
                EXPECT_TRUE(r.text.contains(c.told)) << r.text.toStdString();
            }
        });
        dialogs.button(QStringLiteral("収まらない"), 1);
        EXPECT_FALSE(run.exec(*layout));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_TRUE(!output || output->items().isEmpty());
        EXPECT_EQ(counted, 0);
        QUBRAprintJob::setTarget({});
    }
}
