/*
 * Prints the receipts and payments per money category for one month. exec reads the sums, builds a
 * layout around them and passes it to a QUBRAprintRun; the overrides supply the column places, the
 * style and the page count. The layout itself works on finished sums and reads no slips.
 */
#include "stats/MoneySummaryPrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAprintRun.h"
#include "stats/MoneyCategorySums.h"

const QString MoneySummaryPrintLayout::kSetupKey = QStringLiteral("LISTA4");

namespace {

const QUBRAlistSheet kDeclared{QStringLiteral("入出金一覧表"), [](const QUBRAlistSheet::Specimen& s) {
                                   // The specimen borrows its columns from the live query, so its
                                   // cells must keep the order code, name, receipts, payments.
                                   QUBRAresultTable t = MoneyCategorySums::sums(202405).query().empty();
                                   for (int i = 0; i < s.lines; ++i)
                                       t.appendRow({qint64(i + 1), s.name, QVariant::fromValue(s.figureOf(i)),
                                                    QVariant::fromValue(s.figureOf(i + 1))});
                                   return std::make_unique<MoneySummaryPrintLayout>(std::move(t), 202405,
                                                                                    QDate(2024, 6, 1));
                               }};

QString titleOf() {
    return QStringLiteral("入出金一覧表");
}

}  // namespace

MoneySummaryPrintLayout::MoneySummaryPrintLayout(const QUBRAresultTable& sums, int monthKey, QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, sums, lista4Month(titleOf(), monthKey, printDate, true)) {}

MoneySummaryPrintLayout::MoneySummaryPrintLayout(QUBRAresultTable&& sums, int monthKey, QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, std::move(sums), lista4Month(titleOf(), monthKey, printDate, true)) {}

QVector<QUBRAtablePrinter::Placed> MoneySummaryPrintLayout::columns(QUBRAgraphics& g, int) const {
    // Each edge is cut to a whole number and the next one starts from it, so the columns meet
    // without gaps. A width of 547 gives U = 527, edges 10, 378, 457 and 536, and column widths
    // 363, 79 and 79.
    const double U = g.Width() - 20;
    const int x1 = 10;
    const int x2 = int(x1 + 0.7 * U);
    const int x3 = int(x2 + 0.15 * U);
    const int x4 = int(x3 + 0.15 * U);
    const QVector<QUBRAcolumn>& c = table().columns();
    return {{c[MoneyCategorySums::Name].name, double(x1 + 5), double(x2 - x1 - 5), QStringLiteral("名称")},
            {c[MoneyCategorySums::Receipts].name, double(x2), double(x3 - x2), QStringLiteral("入金")},
            {c[MoneyCategorySums::Payments].name, double(x3), double(x4 - x3), QStringLiteral("出金")}};
}

QUBRAtablePrinter::Style MoneySummaryPrintLayout::style() const {
    return lista4Style();
}

QUBRAprintLayout::Pages MoneySummaryPrintLayout::pagesFor(QSizeF page) const {
    const Geometry geo = geometry(page);
    // With firstY 100, pitch 20 and 30 rows the closing rule lies at 700: a page 699 high gets no
    // rows, one 700 high is paged as usual.
    const double closingRule = geo.firstY + geo.pitch * geo.rows;
    if (page.height() < closingRule) return paginate(rowCount(), 0, 0);
    return QUBRAlistPrintLayout::pagesFor(page);
}

bool MoneySummaryPrintLayout::exec(int monthKey) {
    const QUBRAresultTable sums = MoneyCategorySums::run(monthKey);
    if (sums.rowCount() == 0) return false;
    MoneySummaryPrintLayout layout(sums, monthKey, QUBRAtoday());
    const QUBRAprintRun run{.setupKey = kSetupKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm = {},
                            .count = {}};
    return run.exec(layout);
}
