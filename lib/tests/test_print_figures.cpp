// A list print of 14-digit figures in narrow columns: every figure whole and drawn smaller
// where it must be, none running into the figure or text beside it, in the rows and in
// the totals, whatever padding the list's style keeps.
#include <gtest/gtest.h>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/DialogScript.h"
#include "testsupport/TextsApart.h"

namespace {

using C = QUBRAcolumn;

// The shape of the ledger list: a closing day, a name and six counted amounts, each 13% of
// the width, on the A4 list sheet.
class LedgerShapedList : public QUBRAlistPrintLayout {
public:
    static const QUBRAlistSheet kSheet;

    LedgerShapedList(QUBRAresultTable&& table, QUBRAtablePrinter::Style style)
        : QUBRAlistPrintLayout(kSheet, std::move(table),
                               lista4Month(QStringLiteral("売上台帳一覧"), 202512, QDate(2026, 1, 5), false)),
          style_(std::move(style)) {}

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int) const override {
        const double U = g.Width() - 20;
        const double shares[8] = {0.05, 0.17, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13};
        QVector<QUBRAtablePrinter::Placed> placed;
        double x = 10;
        for (int i = 0; i < 8; ++i) {
            const double w = int(U * shares[i]);
            placed.append({table().columns()[i].name, x, w});
            x += w;
        }
        return placed;
    }
    QUBRAtablePrinter::Style style() const override { return style_; }

private:
    QUBRAtablePrinter::Style style_;
};

QUBRAresultTable ledgerRows() {
    QVector<QUBRAcolumn> columns{C::shown(u"closing", u"締").aligned(3), C::shown(u"name", u"取引先")};
    for (const char16_t* n : {u"before", u"received", u"balance", u"sold", u"tax", u"final"})
        columns << C::shown(n, QString::fromUtf16(n)).amount(QUBRAformat::kWhole).counted();
    QUBRAresultTable t(columns);
    const QString figures[][6] = {
        {"-15187118862916", "11225332384652", "1122535218474", "111277000000", "-111277605593",
         "99999999999999"},
        {"-99999999999999", "-99999999999999", "-99999999999999", "-99999999999999", "-99999999999999",
         "-99999999999999"},
        {"5", "0", "-1", "12", "999", "1000"},
    };
    for (const auto& row : figures) {
        QUBRAresultRow r{QStringLiteral("末"), QStringLiteral("株式会社長い名前の取引先")};
        for (const QString& f : row) r << QVariant::fromValue(QUBRAcurrency::fromText(f));
        t.appendRow(r);
    }
    return t;
}

const QUBRAlistSheet LedgerShapedList::kSheet{
    QStringLiteral("売上台帳一覧"), [](const QUBRAlistSheet::Specimen&) {
        return std::make_unique<LedgerShapedList>(ledgerRows(), QUBRAlistPrintLayout::lista4Style());
    }};

}  // namespace

TEST(ListPrintFigures, FourteenDigitFiguresStandApartInRowsAndTotals) {
    QUBRAtablePrinter::Style padded;  // 2 points each side
    QUBRAtablePrinter::Style tight = QUBRAlistPrintLayout::lista4Style();
    tight.figureTail = 0.75;
    const struct {
        const char* name;
        QUBRAtablePrinter::Style style;
    } styles[] = {
        {"A4 list", QUBRAlistPrintLayout::lista4Style()}, {"padded", padded}, {"with a tail", tight}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.name);
        for (const double width : {595.0, 567.0, 575.0, 580.0, 560.0}) {
            SCOPED_TRACE(width);
            LedgerShapedList list(ledgerRows(), s.style);
            QUBRArecorderGraphics g(width, 842);
            ASSERT_TRUE(list.print(g));
            EXPECT_NE(g.findText(1, QStringLiteral("-15,187,118,862,916")), nullptr);
            EXPECT_NE(g.findText(1, QStringLiteral("-111,277,605,593")), nullptr);
            // The totals of the first column: −15,187,118,862,916 − 99,999,999,999,999 + 5.
            EXPECT_NE(g.findText(1, QStringLiteral("-115,187,118,862,910")), nullptr);
            EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
        }
    }
}

// A name cut at its column's edge is named before printing, on whatever page it stands, and
// the print is refused with it; a list whose names all fit prints without a word.
TEST(ListPrintCuts, ACutNameOnALaterPageIsNamedBeforePrinting) {
    const QSizeF page(595, 842);
    const QString longName = longProductName();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a long name on page 2" : "ordinary names");
        QUBRAresultTable rows = ledgerRows();
        const QUBRAresultRow first = rows.row(0);
        for (int r = rows.rowCount(); r < 70; ++r) {
            QUBRAresultRow row = first;
            if (cut && r == 65) row[1] = longName;
            rows.appendRow(row);
        }
        LedgerShapedList list(std::move(rows), QUBRAlistPrintLayout::lista4Style());
        ASSERT_EQ(list.pageCount(page), 2);
        EXPECT_EQ(list.unfitted(page),
                  cut ? QStringList{QStringLiteral("取引先「") + longName + u'」'} : QStringList());
        DialogScript dialogs;
        if (cut) dialogs.button(QStringLiteral("次の文字が長すぎて"), 1);
        EXPECT_EQ(list.fits(page), !cut);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.wasShown(longName), cut);
    }
}
