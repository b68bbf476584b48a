/*
 * Shows one product's months at one branch and writes a changed opening figure back as soon as its
 * cell loses focus. loadData keeps the product and branch codes and fills months_, and
 * Event_CellLostFocus uses all three to find the ledger row behind a list row. The list rows must
 * therefore stay in the order of months_, shifted by firstMonth_: 0 normally, 1 when a held line
 * stands above the months.
 */
#include "stock/LBlistMotoPbyPRODwithRepair.h"

#include "controls/LedgerWindowFrame.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

// The correction's place both in the constructor's headings and in the cells loadData builds;
// moving the column means changing all three together.
constexpr int kCorrection = 3;
constexpr QStringView kPattern = u"###,###,##0;-###,###,##0";

}  // namespace

LBlistMotoPbyPRODwithRepair::LBlistMotoPbyPRODwithRepair(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(8);
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("年月"), QStringLiteral("前月残"),
                                  QStringLiteral("(訂正)"), QStringLiteral("入数"), QStringLiteral("出数"),
                                  QStringLiteral("当月残"), QStringLiteral("金額")};
    for (int c = 0; c < 8; ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, c == 1 ? 1 : 3);
        if (c >= 2) setColumnFitted(c, true);
    }
    setColumnWidths(QStringLiteral("0,70"));
    setHasHeading(true);
    connect(this, &QUBRAlistBox::CellLostFocus, this, &LBlistMotoPbyPRODwithRepair::Event_CellLostFocus);
    LedgerWindowFrame::editOnClick(this);
    setRowKey([this](int r) { return Cell(r, 1); });  // the month
}

QString LBlistMotoPbyPRODwithRepair::numberCell(qint64 value) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(value), kPattern).rightJustified(12, u' ');
}

QString LBlistMotoPbyPRODwithRepair::numberCell(QUBRAcurrency value) {
    return QUBRAformat::number(value, kPattern).rightJustified(12, u' ');
}

void LBlistMotoPbyPRODwithRepair::loadData(qint32 prodU_CODE, qint32 shitenU_CODE) {
    prodU_CODEG = prodU_CODE;
    shitenU_CODEG = shitenU_CODE;
    firstMonth_ = 0;
    if (!held_.isEmpty() && !heldWithMonths_) {
        // With no months left, the range test in Event_CellLostFocus turns every row away, so the
        // held line is never taken for a month.
        months_.clear();
        LedgerWindowFrame::showHeldRow(this, held_);
        return;
    }
    months_ = StockMonthList::load(prodU_CODE, shitenU_CODE);
    QVector<QStringList> rows;
    QVector<bool> stored;
    rows.reserve(months_.size());
    for (const StockMonthList::Row& m : months_) {
        rows << QStringList{
            QString::number(m.U_CODE), LedgerWindowFrame::monthText(m.year, m.month),
            numberCell(m.before),      m.repaired ? numberCell(m.repair) : QStringLiteral(" "),
            numberCell(m.inNo),        numberCell(m.outNo),
            numberCell(m.total),       numberCell(m.value)};
        // Code 0 means there is no stored row to correct; Event_CellLostFocus tests for the same
        // 0.
        stored << (m.U_CODE != 0);
    }
    LedgerWindowFrame::showMonthRows(this, rows, stored, kCorrection, held_);
    if (!held_.isEmpty()) firstMonth_ = 1;
}

void LBlistMotoPbyPRODwithRepair::Event_CellLostFocus(int row, int column) {
    // With a held line on top, list row 1 gives 0, the newest month, and the held line gives -1,
    // which the test below rejects.
    const int at = row - firstMonth_;
    if (column != kCorrection || at < 0 || at >= months_.size() || months_[at].U_CODE == 0) return;
    // Left as it was: nothing to write.
    if (Cell(row, column) == stringBkup) return;
    const std::optional<QUBRAwholeEntry> typed =
        LedgerWindowFrame::correctionEntry(this, row, column, stringBkup, StockCorrection::notWholeWord());
    if (!typed) return;
    const QUBRAwholeEntry entry = *typed;
    StockMonthList::Row& m = months_[at];
    QUBRAresult written = StockCorrection::check(months_, at, prodU_CODEG, shitenU_CODEG, entry.value);
    // A failure has been reported by the library; the list stays as typed.
    if (written.ok()) written = StockCorrection::write(m.U_CODE, prodU_CODEG, entry.value, m.before);
    if (written.refused()) QUBRAcellRefused(*this, written, row, column, stringBkup);
    if (written.failed()) return;
    // Keeps months_ in step with what was written: with an opening of 10, typing 12 gives a repair
    // of 12, while typing 10 or clearing the cell gives no repair.
    m.repaired = entry.value && *entry.value != m.before;
    m.repair = m.repaired ? *entry.value : 0;
    if (firstMonth_ > 0) emit correctedNotFinal();
}
