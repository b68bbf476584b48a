// The header blocks on a bare window, without the slip window base: an address block
// placed at a kind's origin puts its controls, captions and hints where that kind lays
// them out, keeps the header's columns by its text form and goes round its fields on
// Return; the billing dates follow the partner's terms handed to them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRApagePlacer.h"
#include "slips/SlipAddressBlock.h"
#include "slips/SlipBillingDates.h"
#include "slips/SlipControlPlacer.h"

namespace {

class SlipBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(750, 550);
        places = std::make_unique<SlipControlPlacer>(window.get(), new QUBRApagePlacer(window.get()));
    }
    void showWindow() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    SlipBlockHost host() {
        return {*places, [this] { ++changes; }};
    }
    // Every named control at its rectangle in window coordinates, captions with their text.
    void expectLaidOut(const std::vector<std::tuple<const char*, QRect, const char*>>& expected) {
        for (const auto& [name, rect, text] : expected) {
            SCOPED_TRACE(name);
            const QList<QWidget*> found = window->findChildren<QWidget*>(QString::fromLatin1(name));
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(QUBRApagePlacer::laidOut(found[0]), rect);
            if (text) {
                EXPECT_EQ(qobject_cast<QLabel*>(found[0])->text(), QString::fromUtf8(text));
            }
        }
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<SlipControlPlacer> places;
    int changes = 0;
};

// The sales slip's one-off address, placed with its own use box at its page's origin,
// tidied as it keeps it.
TEST_F(SlipBlocks, TheOneOffAddressLandsWhereTheSalesSlipHasItAndIsKeptTidied) {
    SlipAddressBlock* block = SlipAddressBlock::build(
        host(), SlipAddress::OneOff,
        {-1, 42, 148, {26, 29, 27, 33, 34}, "以下の住所で印刷する", nullptr, false, {}}, SlipTextForm::Tidied,
        [] { return false; }, window.get());
    expectLaidOut({
        {"CBflgUniqueAdd", {42, 148, 658, 20}, nullptr},
        {"EFaddZip1", {96, 180, 45, 22}, nullptr},
        {"EFaddZip2", {165, 180, 57, 22}, nullptr},
        {"CBcompany", {339, 180, 80, 20}, nullptr},
        {"EFadd1", {96, 214, 322, 22}, nullptr},
        {"EFadd2", {96, 248, 322, 22}, nullptr},
        {"EFadd3", {96, 282, 322, 22}, nullptr},
        {"EFtel", {96, 316, 140, 22}, nullptr},
        {"EFfax", {308, 316, 140, 22}, nullptr},
        {"StaticText26", {42, 183, 42, 20}, "〒"},
        {"StaticText27", {42, 217, 42, 20}, "住所"},
        {"StaticText29", {144, 183, 19, 20}, "-"},
        {"StaticText33", {42, 319, 42, 20}, "TEL"},
        {"StaticText34", {254, 319, 42, 20}, "FAX"},
        {"STcust11", {430, 216, 218, 20}, "市町村名まで"},
        {"STcust111", {430, 250, 218, 20}, "〜丁目〜番〜号"},
        {"STcust1111", {430, 284, 218, 20}, "ビル名など"},
    });
    EXPECT_EQ(window->findChildren<QLabel*>().size(), 8) << "no caption of the direct delivery";

    const SlipAddressFields& f = block->fields();
    f.use->click();
    f.zip1->setText(QStringLiteral(" １２３ "));
    f.add1->setText(QStringLiteral("　東京都 O'Brien "));
    f.tel->setText(QStringLiteral("03 1234 5678"));
    EXPECT_GE(changes, 4);
    DMSThead h;
    block->take(h);
    EXPECT_TRUE(h.printTmpFLGuseInfo);
    EXPECT_EQ(h.printTmpZip1, QStringLiteral("123"));
    EXPECT_EQ(h.printTmpAdd1, QStringLiteral("東京都 O'Brien"));
    EXPECT_EQ(h.printTmpTel, QStringLiteral("0312345678"));
    EXPECT_TRUE(h.printSendAdd1.isEmpty());

    h.printTmpAdd2 = QStringLiteral("１丁目");
    h.printTmpFLGcompany = true;
    block->show(h);
    EXPECT_EQ(f.add2->text(), QStringLiteral("１丁目"));
    EXPECT_TRUE(f.company->isChecked());
}

// The purchase order's direct delivery with its note: the captions and hints of the
// block, named as the order names them, and Return round the fields.
TEST_F(SlipBlocks, TheDirectDeliveryWithItsNoteLandsWhereThePurchaseOrderHasItAndGoesRound) {
    SlipAddressBlock* block = SlipAddressBlock::build(
        host(), SlipAddress::DirectDelivery,
        {-1, 46, 101, {32, 34, 33, 36, 35, 37}, "印刷する", nullptr, true, {}}, SlipTextForm::AsTyped,
        [] { return false; }, window.get());
    block->chainReturns();
    expectLaidOut({
        {"CBflgPrintSendAdd", {46, 101, 658, 20}, nullptr},
        {"CBflgSendCompany", {343, 133, 80, 20}, nullptr},
        {"EFsendName", {100, 269, 322, 22}, nullptr},
        {"EFsendTel", {100, 303, 140, 22}, nullptr},
        {"EFsendMemo", {100, 337, 604, 22}, nullptr},
        {"StaticText32", {46, 136, 42, 20}, "〒"},
        {"StaticText33", {46, 170, 42, 20}, "住所"},
        {"StaticText34", {148, 136, 19, 20}, "-"},
        {"StaticText35", {46, 306, 42, 20}, "TEL"},
        {"StaticText36", {46, 271, 42, 20}, "会社名"},
        {"StaticText37", {30, 340, 58, 20}, "発注備考"},
        {"STcust1112", {434, 169, 218, 20}, "市町村名まで"},
        {"STcust111111", {434, 271, 218, 20}, "〜株式会社〜部〜さまなど"},
    });

    showWindow();
    const SlipAddressFields& f = block->fields();
    const QList<QPair<EFstring*, EFstring*>> ring = {{f.zip1, f.zip2}, {f.add1, f.add2}, {f.add2, f.add3},
                                                     {f.add3, f.name}, {f.name, f.tel},  {f.tel, f.memo},
                                                     {f.memo, f.zip1}};
    for (const auto& [from, to] : ring) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(to->hasFocus()) << from->objectName().toStdString();
    }
    f.memo->setText(QStringLiteral("午前着"));
    DMSThead h;
    block->take(h);
    EXPECT_EQ(h.printSendMemo, QStringLiteral("午前着"));
}

// Return in the slip date derives the billing date from the closing day the host hands
// over, and the collection date from the billing date; no partner, no derived date.
TEST_F(SlipBlocks, TheBillingDatesFollowTheTermsTheHostHandsOver) {
    auto* slip = places->make(new EFdate, {"EFdate1", -1, 10, 10, 109, 22});
    auto* billing = places->make(new EFdate, {"EFdate2", -1, 10, 40, 109, 22});
    auto* collection = places->make(new EFdate, {"EFdate3", -1, 10, 70, 109, 22});
    std::optional<SlipBillingDates::Terms> terms = SlipBillingDates::Terms{20, 1, 10};
    QLabel strip;
    SlipBillingDates dates(
        host(), {slip, billing, collection, nullptr}, [&terms] { return terms; }, [] {}, &strip,
        window.get());
    showWindow();
    slip->setFocus();
    slip->setText(QStringLiteral("2026-03-25"));
    QTest::keyClick(slip, Qt::Key_Return);
    EXPECT_EQ(billing->text(), QStringLiteral("2026-04-20"));
    EXPECT_TRUE(billing->hasFocus());
    QTest::keyClick(billing, Qt::Key_Return);
    EXPECT_EQ(collection->text(), QStringLiteral("2026-05-10"));
    EXPECT_GT(changes, 0);

    terms.reset();
    dates.rederive();
    EXPECT_TRUE(billing->text().isEmpty());
    EXPECT_TRUE(collection->text().isEmpty());
}

}  // namespace
