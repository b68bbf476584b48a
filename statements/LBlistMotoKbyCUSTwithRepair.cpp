/*
 * Shows one counterpart's months and lets the carried-over balance of each be corrected in its
 * cell. loadData keeps the months in months_, and a list row maps to them through firstMonth_,
 * which is 1 when a held line stands on top. When an edit ends, the handler parses the entry,
 * checks it against the loaded months, writes it and then updates months_ to match. refreshData
 * repeats loadData with the last counterpart and group.
 */
#include "statements/LBlistMotoKbyCUSTwithRepair.h"

#include "controls/LedgerWindowFrame.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"
#include "statements/MotoKcorrection.h"

namespace {

// Right-aligned in at least 12 places, never cut.
QString amountCell(QUBRAcurrency value) {
    return QUBRAformat::number(value, QUBRAformat::kWhole).rightJustified(12, u' ');
}

}  // namespace

LBlistMotoKbyCUSTwithRepair::LBlistMotoKbyCUSTwithRepair(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(9);
    for (int c = 0; c < 9; ++c) {
        setColumnAlignment(c, c == 1 ? 1 : 3);
        if (c >= 2) setColumnFitted(c, true);
    }
    setColumnWidths(QStringLiteral("0,70"));
    setHasHeading(true);
    setToolTip(
        QStringLiteral("もし何らかの理由で繰越金額を訂正しなければならない場合は「訂正」欄に記入できます。"));
    connect(this, &QUBRAlistBox::CellLostFocus, this, &LBlistMotoKbyCUSTwithRepair::Event_CellLostFocus);
    LedgerWindowFrame::editOnClick(this);
    // A month keeps its text when newer months push it down, so a refresh can find the user's row
    // again.
    setRowKey([this](int r) { return Cell(r, 1); });  // the month
}

void LBlistMotoKbyCUSTwithRepair::loadData(qint32 custU_CODE, bool salesSide, bool closingDayBasis) {
    custU_CODEG = custU_CODE;
    group_ = {salesSide, closingDayBasis};
    const QStringList headings = {QStringLiteral("U_CODE"),
                                  QStringLiteral("年月"),
                                  QStringLiteral("前月残"),
                                  QStringLiteral("(訂正)"),
                                  salesSide ? QStringLiteral("入金") : QStringLiteral("支払"),
                                  QStringLiteral("残高"),
                                  salesSide ? QStringLiteral("売上") : QStringLiteral("仕入"),
                                  QStringLiteral("消費税"),
                                  QStringLiteral("当月請求")};
    for (int c = 0; c < 9; ++c) setHeading(c, headings[c]);
    firstMonth_ = 0;
    // With months_ empty, the handler's range test turns away any edit on the held line.
    if (!held_.isEmpty() && !heldWithMonths_) {
        months_.clear();
        LedgerWindowFrame::showHeldRow(this, held_);
        return;
    }
    months_ = MotoKmonthList::load(custU_CODE, group_);
    QVector<QStringList> rows;
    QVector<bool> stored;
    rows.reserve(months_.size());
    for (const MotoKmonthList::Row& m : months_) {
        rows << QStringList{
            QString::number(m.U_CODE), LedgerWindowFrame::monthText(m.year, m.month),
            amountCell(m.before),      m.FLGbeforeRepair ? amountCell(m.beforeRepair) : QStringLiteral(" "),
            amountCell(m.received),    amountCell(m.balance),
            amountCell(m.sold),        amountCell(m.tax),
            amountCell(m.finalBalance)};
        // A month with U_CODE 0 has no ledger row of its own, so a correction would have nowhere
        // to be written.
        stored << (m.U_CODE != 0);
    }
    LedgerWindowFrame::showMonthRows(this, rows, stored, kCorrection, held_);
    if (!held_.isEmpty()) firstMonth_ = 1;
}

void LBlistMotoKbyCUSTwithRepair::refreshData() {
    keepChoices([this] { loadData(custU_CODEG, group_.salesSide, group_.closingDayBasis); });
}

void LBlistMotoKbyCUSTwithRepair::Event_CellLostFocus(int row, int column) {
    // With a held line in row 0, list row 1 is months_[0], and row 0 gives -1 and is ignored.
    const int at = row - firstMonth_;
    if (column != kCorrection || at < 0 || at >= months_.size() || months_[at].U_CODE == 0) return;
    // Left as it was (Escape, 戻る, another cell, the close box): nothing to write, nor to
    // refuse, also where a figure stored before such figures were refused stands there.
    if (Cell(row, column) == stringBkup) return;
    const std::optional<QUBRAwholeEntry> entry =
        LedgerWindowFrame::correctionEntry(this, row, column, stringBkup, MotoKcorrection::notWholeWord());
    if (!entry) return;
    MotoKmonthList::Row& m = months_[at];
    // A failure has been reported by the library; the cell stays as typed.
    QUBRAresult written = MotoKcorrection::check(months_, at, custU_CODEG, entry->value);
    if (written.ok())
        written = MotoKcorrection::write(m.U_CODE, custU_CODEG, m.key(), group_, entry->value, m.before);
    if (written.refused()) QUBRAcellRefused(*this, written, row, column, stringBkup);
    if (written.failed()) return;
    // The same test that write() uses. Without this update the next check would roll the months on
    // with the old correction. With 1000 carried over, an entry of 1000 clears the flag and an
    // entry of 800 sets it with 800.
    m.FLGbeforeRepair = !MotoKcorrection::withdraws(entry->value, m.before);
    m.beforeRepair = m.FLGbeforeRepair ? QUBRAcurrency::fromWhole(*entry->value) : QUBRAcurrency();
}
