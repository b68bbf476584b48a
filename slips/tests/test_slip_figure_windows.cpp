// Figures past what a slip holds, typed into the real slip windows of every kind on both
// engines: a unit price times a quantity, an amount, or a line that takes the slip's total
// past the limit is refused with the word as it is entered and never stored; the largest
// that fit are taken and stored exactly.
#include "data/SlipFigures.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

const QString kLimit = QStringLiteral("整数 14 桁");

class SlipFigureWindow : public SlipKindWindowTest {
protected:
    // The slip as stored: the header's total, then the lines' `columns` in line order.
    static QStringList stored(int code, const QString& columns) {
        return rows({QStringLiteral("select price1 from TBLhead where U_CODE=%1").arg(code),
                     QStringLiteral("select %1 from TBLmeisai where U_U_CODE=%2 order by no")
                         .arg(columns)
                         .arg(code)});
    }
    // Saves, closes the window and gives the stored slip's code.
    int saveAndClose(SlipWindowBase* w) {
        EXPECT_EQ(save(w), 1);
        const int code = w->editU_CODE;
        w->FLGdataChanged = false;
        w->close();
        return code;
    }
};

class GoodsFigureWindow : public SlipFigureWindow {};
class MoneyFigureWindow : public SlipFigureWindow {};

TEST_P(GoodsFigureWindow, AProductPastTheLimitIsRefusedAsItIsTypedAndTheLargestIsStored) {
    DMSTprod p;
    p.Name = QStringLiteral("大口");
    p.Uprice2 = p.Sprice = 1;
    p.UtaxRise = p.StaxRise = storedValue(TaxKind::Exempt);
    const int big = insertedKey(app_->MSTprod->insertRecord(p));
    const int partner = addPartner(kind(), QStringLiteral("大口様"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("大口様"));
    const struct {
        const char *what, *price, *count, *amountShown;
        bool taken;
    } cases[] = {
        {"a 14-digit unit price times ten", "99999999999999", "10", "大きすぎます", false},
        {"fifty trillion times two", "50000000000000", "2", "大きすぎます", false},
        {"a scanned code as the quantity", "1200", "4901234567894", "大きすぎます", false},
        {"a quantity past the limit", "10", "10000000000000", "大きすぎます", false},
        {"the largest amount", "99999999999999", "1", "99,999,999,999,999", true},
        {"a line that takes the total one yen past", "1", "1", "1", false},
    };
    // The amount the entry shows once price and quantity are in: the product or the word,
    // never a figure it was cut to.
    QString shown;
    QObject::connect(w->productLines()->EFm_memo(), &EFbase::GotFocus, w,
                     [&] { shown = w->productLines()->EFm_totalPrice()->text(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript dialogs;
        if (!c.taken) dialogs.button(kLimit, 1);
        const int before = w->LBmeisai()->ListCount();
        enterProductLine(w, big, QStringLiteral("大口"), QString::fromLatin1(c.price),
                         QString::fromLatin1(c.count));
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal was told";
        EXPECT_EQ(w->LBmeisai()->ListCount(), before + (c.taken ? 1 : 0));
        EXPECT_EQ(shown, QString::fromUtf8(c.amountShown));
    }
    EXPECT_EQ(
        stored(saveAndClose(w), QStringLiteral("prodTanka,prodCount,prodPrice")),
        (QStringList{QStringLiteral("99999999999999"), QStringLiteral("99999999999999|1|99999999999999")}));
}

TEST_P(MoneyFigureWindow, AnAmountPastTheLimitIsRefusedAsItIsTypedAndTheLargestIsStored) {
    const int cash = category(QStringLiteral("現金"));
    const int partner = addPartner(kind(), QStringLiteral("大口様"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("大口様"));
    const struct {
        const char *what, *amount;
        bool taken;
    } cases[] = {
        {"the largest amount, the longest the field takes", "99999999999999", true},
        {"a line that takes the total one yen past", "1", false},
        {"a line that brings it back", "-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript dialogs;
        if (!c.taken) dialogs.button(kLimit, 1);
        const int before = w->LBmeisai()->ListCount();
        enterMoneyLine(w, cash, QString::fromLatin1(c.amount), QString());
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal was told";
        EXPECT_EQ(w->LBmeisai()->ListCount(), before + (c.taken ? 1 : 0));
        w->moneyLines()->clear();
    }
    EXPECT_EQ(stored(saveAndClose(w), QStringLiteral("prodTanka,prodPrice")),
              (QStringList{QStringLiteral("99999999999998"), QStringLiteral("99999999999999|99999999999999"),
                           QStringLiteral("-1|-1")}));
}

TALVEX_KINDS_ON_BOTH_ENGINES(GoodsFigureWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.lineEditor == SlipLineEditorKind::Product;
                             }));
TALVEX_KINDS_ON_BOTH_ENGINES(MoneyFigureWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.lineEditor == SlipLineEditorKind::Money;
                             }));

}  // namespace
