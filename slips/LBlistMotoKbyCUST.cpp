/*
 * Shows a ledger's months as rows of a fixed eight-column list. A load sets the headings of the
 * chosen side, empties the list and hands its months to showMonths, which builds the rows and adds
 * them in one call. The two loads bring different row types, so showMonths is a template and takes
 * the text of the carried balance from a function passed in. Whichever way the list is filled,
 * newest_ is set along with it, so newestBalance() agrees with the rows on show.
 */
#include "slips/LBlistMotoKbyCUST.h"

#include <algorithm>

#include "controls/LedgerWindowFrame.h"
#include "ledger/MotoKmonthList.h"
#include "lib/QUBRAformat.h"

namespace {

QString amount(QUBRAcurrency value) {
    return QUBRAformat::number(value, QUBRAformat::kWhole);
}

}  // namespace

LBlistMotoKbyCUST::LBlistMotoKbyCUST(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(8);
    setHasHeading(true);
    setDefaultRowHeight(20);
    // Width 0 keeps the code column out of sight while its value stays in the row.
    setColumnWidths(QStringLiteral("0,80"));
    setColumnAlignment(1, 1);
    // Balances run to fourteen digits: drawn whole, smaller where a column is too narrow.
    for (int c = 2; c < 8; ++c) {
        setColumnAlignment(c, 3);
        setColumnFitted(c, true);
    }
}

void LBlistMotoKbyCUST::setHeadings(bool salesSide) {
    const QStringList headings = {
        QStringLiteral("U_CODE"), QStringLiteral("年月"),
        QStringLiteral("前月残"), salesSide ? QStringLiteral("入金") : QStringLiteral("支払"),
        QStringLiteral("残高"),   salesSide ? QStringLiteral("売上") : QStringLiteral("仕入"),
        QStringLiteral("消費税"), QStringLiteral("当月請求")};
    for (int c = 0; c < 8; ++c) setHeading(c, headings[c]);
}

template <class Month, class Before>
void LBlistMotoKbyCUST::showMonths(const QVector<Month>& months, Before before) {
    // Takes the first element as the newest month, so callers must pass the months newest first;
    // the order is not checked here.
    newest_ = months.isEmpty() ? QUBRAcurrency() : months.first().finalBalance;
    QVector<QStringList> rows;
    rows.reserve(months.size());
    // targetYM holds year and month in one number: 202403 gives 202403 / 100 = 2024 and 202403 %
    // 100 = 3, padded to "2024/03".
    for (const Month& m : months)
        rows.append(
            {QString::number(m.U_CODE),
             QStringLiteral("%1/%2").arg(m.targetYM / 100).arg(m.targetYM % 100, 2, 10, QLatin1Char('0')),
             before(m), amount(m.received), amount(m.balance), amount(m.sold), amount(m.tax),
             amount(m.finalBalance)});
    AddRows(rows);
    setListIndex(-1);
    setScrollPosition(0);
}

void LBlistMotoKbyCUST::loadData(qint32 custU_CODE, bool salesSide, bool closingDayBasis) {
    setHeadings(salesSide);
    DeleteAllRows();
    const QVector<MotoKmonthList::Row> months =
        MotoKmonthList::load(custU_CODE, {salesSide, closingDayBasis});
    if (months.isEmpty()) {
        // This path returns before showMonths, so the balance of the counterpart shown before has
        // to be cleared here.
        newest_ = QUBRAcurrency();
        AddRow(QStringList{QString(), QStringLiteral("取引なし")});
        setCellAlignment(0, 1, 2);
        return;
    }
    showMonths(months, [](const MotoKmonthList::Row& m) {
        return m.FLGbeforeRepair ? amount(m.beforeRepair) + QStringLiteral("（訂）") : amount(m.before);
    });
}

void LBlistMotoKbyCUST::showHeld(bool salesSide, const QString& text) {
    setHeadings(salesSide);
    newest_ = QUBRAcurrency();
    LedgerWindowFrame::showHeldRow(this, text);
}

void LBlistMotoKbyCUST::loadDataBKUP(qint32 custU_CODE, bool salesSide, bool closingDayBasis) {
    setHeadings(salesSide);
    DeleteAllRows();
    // The vector is a copy of its own because it is sorted in place; showMonths relies on that
    // order for newest_ as well as for the rows.
    QVector<MotoKmonthList::Stored> months = MotoKmonthList::stored(custU_CODE, {salesSide, closingDayBasis});
    // Newest month first; rows of one month stay in the order of their codes.
    std::stable_sort(months.begin(), months.end(),
                     [](const auto& a, const auto& b) { return a.targetYM > b.targetYM; });
    showMonths(months, [](const MotoKmonthList::Stored& m) {
        return amount(m.FLGbeforeRepair ? m.beforeRepair : m.before);
    });
}
