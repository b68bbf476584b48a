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
    // A tax-exempt product whose price and cost are 1, so that no tax or profit adds to a figure.
    int exemptProduct() {
        DMSTprod p;
        p.Name = QStringLiteral("大口");
        p.Uprice2 = p.Sprice = 1;
        p.UtaxRise = p.StaxRise = storedValue(TaxKind::Exempt);
        return insertedKey(app_->MSTprod->insertRecord(p));
    }
    // A new slip of the kind, its partner chosen; null when the window did not open.
    SlipWindowBase* openForPartner() {
        const int partner = addPartner(kind(), QStringLiteral("大口様"));
        SlipWindowBase* w = open(kind());
        if (w) choosePartner(w, partner, QStringLiteral("大口様"));
        return w;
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
    const int big = exemptProduct();
    SlipWindowBase* w = openForPartner();
    ASSERT_NE(w, nullptr);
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

// A line refused for its figures keeps its entry as typed, on the figure to correct, whether
// the memo was left by Return or Enter (Tab takes no line); a refused correction stays the
// correction of its line, which is kept as it was until the corrected entry is taken.
TEST_P(GoodsFigureWindow, ARefusedLineKeepsItsEntryOnTheFigureToCorrect) {
    const int big = exemptProduct();
    SlipWindowBase* w = openForPartner();
    ASSERT_NE(w, nullptr);
    ProductLineEditor* e = w->productLines();
    const auto entry = [e] {
        return QStringList{QString::number(e->EFm_prod()->prodU_CODE), e->EFm_prod()->text(),
                           QUBRAcurrency::fromText(e->EFm_tanka()->text()).toString(),
                           QUBRAcurrency::fromText(e->EFm_count()->text()).toString(), e->EFm_memo()->text()};
    };
    const struct {
        const char* what;
        int row;  // the line corrected, -1 a new one
        const char *price, *count, *memo;
        Qt::Key confirm;
        bool onPrice;  // the figure to correct: the price, else the quantity
        const char* corrected;
    } cases[] = {
        {"14 digits times ten", -1, "99999999999999", "10", "十個", Qt::Key_Return, false, "1"},
        {"one yen past the total", -1, "1", "1", "一円", Qt::Key_Enter, true, "-1"},
        {"a discount past the limit", -1, "-99999999999998", "2", "値引", Qt::Key_Return, false, "1"},
        {"a correction past the limit", 0, "99999999999999", "10", "訂正", Qt::Key_Enter, false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = w->LBmeisai()->ListCount();
        const DMSTmeisai kept = c.row >= 0 ? w->lineModel()->line(c.row) : DMSTmeisai{};
        if (c.row >= 0) {
            w->LBmeisai()->setListIndex(c.row);
            emit w->LBmeisai()->DoubleClick();
        }
        typeProductLine(w, big, QStringLiteral("大口"), QString::fromLatin1(c.price),
                        QString::fromLatin1(c.count), QString::fromUtf8(c.memo));
        const QStringList typed = entry();
        {
            DialogScript none;  // leaving the memo by Tab takes no line
            press(e->EFm_memo(), Qt::Key_Tab);
            EXPECT_EQ(w->LBmeisai()->ListCount(), before);
            e->EFm_memo()->setFocus();
        }
        DialogScript dialogs;
        dialogs.button(kLimit, 1);
        press(e->EFm_memo(), c.confirm);
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal was told";
        EXPECT_EQ(w->LBmeisai()->ListCount(), before);
        EXPECT_EQ(entry(), typed) << "the entry stays as typed";
        EXPECT_EQ(e->STdispMode()->text(),
                  c.row >= 0 ? QStringLiteral("編集中") : QStringLiteral("新規入力中"));
        if (c.row >= 0) {
            EXPECT_EQ(w->lineModel()->line(c.row).prodMemo, kept.prodMemo) << "the line as it was";
        }
        EFnumDBL* figure = c.onPrice ? e->EFm_tanka() : e->EFm_count();
        ASSERT_TRUE(figure->hasFocus());
        EXPECT_EQ(figure->selectedText(), figure->text()) << "selected to be typed over";
        // The one figure typed over, and the entry confirmed again.
        keys(figure, QString::fromLatin1(c.corrected));
        if (c.onPrice) press(figure, Qt::Key_Return);
        toMemo(w);
        press(e->EFm_memo(), c.confirm);
        EXPECT_EQ(w->LBmeisai()->ListCount(), before + (c.row >= 0 ? 0 : 1));
        EXPECT_EQ(e->EFm_prod()->prodU_CODE, 0) << "a taken line empties the entry";
    }
    EXPECT_EQ(stored(saveAndClose(w), QStringLiteral("prodTanka,prodCount,prodPrice,prodMemo")),
              (QStringList{QStringLiteral("0"), QStringLiteral("99999999999999|1|99999999999999|訂正"),
                           QStringLiteral("-1|1|-1|一円"),
                           QStringLiteral("-99999999999998|1|-99999999999998|値引")}));
}

// The same for a money line: the amount refused keeps the entry with the focus on the amount,
// and a refused correction of a line leaves that line as it was until it is taken.
TEST_P(MoneyFigureWindow, ARefusedLineKeepsItsEntryOnTheAmount) {
    const int cash = category(QStringLiteral("現金"));
    const int partner = addPartner(kind(), QStringLiteral("大口様"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("大口様"));
    MoneyLineEditor* e = w->moneyLines();
    enterMoneyLine(w, cash, QStringLiteral("99999999999999"), QStringLiteral("全額"));
    enterMoneyLine(w, cash, QStringLiteral("-1"), QStringLiteral("戻し"));
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);
    const struct {
        const char* what;
        int row;
        const char *amount, *memo;
        Qt::Key confirm;
        const char* corrected;
    } cases[] = {
        {"one yen past the total", -1, "2", "二円", Qt::Key_Return, "1"},
        {"a correction past the total", 1, "2", "訂正", Qt::Key_Enter, "-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = w->LBmeisai()->ListCount();
        if (c.row >= 0) {
            w->LBmeisai()->setListIndex(c.row);
            emit w->LBmeisai()->DoubleClick();
        }
        e->EFm_tanka()->setFocus();
        keys(e->EFm_tanka(), QString::fromLatin1(c.amount));
        press(e->EFm_tanka(), Qt::Key_Return);
        e->EFm_memo()->selectAll();
        keys(e->EFm_memo(), QString::fromUtf8(c.memo));
        const QStringList typed{e->EFm_tanka()->text(), e->EFm_memo()->text()};
        DialogScript dialogs;
        dialogs.button(kLimit, 1);
        press(e->EFm_memo(), c.confirm);
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal was told";
        EXPECT_EQ(w->LBmeisai()->ListCount(), before);
        EXPECT_EQ((QStringList{e->EFm_tanka()->text(), e->EFm_memo()->text()}), typed);
        EXPECT_EQ(e->STdispMode()->text(),
                  c.row >= 0 ? QStringLiteral("編集入力中") : QStringLiteral("新規入力中"));
        if (c.row >= 0) {
            EXPECT_EQ(w->lineModel()->line(c.row).prodMemo, QStringLiteral("戻し"));
        }
        ASSERT_TRUE(e->EFm_tanka()->hasFocus());
        EXPECT_EQ(e->EFm_tanka()->selectedText(), e->EFm_tanka()->text());
        keys(e->EFm_tanka(), QString::fromLatin1(c.corrected));
        press(e->EFm_tanka(), Qt::Key_Return);
        press(e->EFm_memo(), c.confirm);
        EXPECT_EQ(w->LBmeisai()->ListCount(), before + (c.row >= 0 ? 0 : 1));
    }
    EXPECT_EQ(stored(saveAndClose(w), QStringLiteral("prodPrice,prodMemo")),
              (QStringList{QStringLiteral("99999999999998"), QStringLiteral("99999999999999|全額"),
                           QStringLiteral("-2|訂正"), QStringLiteral("1|二円")}));
}

TALVEX_KINDS_ON_BOTH_ENGINES(GoodsFigureWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.lineEditor == SlipLineEditorKind::Product;
                             }));
TALVEX_KINDS_ON_BOTH_ENGINES(MoneyFigureWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.lineEditor == SlipLineEditorKind::Money;
                             }));

}  // namespace
