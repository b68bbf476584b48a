/*
 * Keeps the slip list and its totals in step with the database. loadData() replaces all rows and
 * sets the kind that a later delete works with; after that single rows are refreshed, added or
 * removed without running the whole query again. Each of these paths recomputes the totals from
 * the rows before it emits dispComplete, so a receiver of the signal reads current figures.
 */
#include "slips/LBheadDENPYO.h"

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSThead.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdialogSheet.h"
#include "controls/LBheadingSort.h"
#include "slips/SlipListQuery.h"

LBheadDENPYO::LBheadDENPYO(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SlipListQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    sort_ = new LBheadingSort(this);
}

void LBheadDENPYO::takeTotals() {
    const SlipListQuery::Totals t = SlipListQuery::totals(listModel()->table());
    TOTALpriceWithoutTax = t.withoutTax;
    TOTALpriceTax = t.tax;
    TOTALpriceWithTax = t.withTax;
    TOTALpriceProfit = t.profit;
    TOTALpriceWithoutTaxYet = t.withoutTaxYet;
    TOTALpriceProfitYet = t.profitYet;
}

int LBheadDENPYO::rowOf(int U_CODE) const {
    for (int i = 0; i < ListCount(); ++i)
        if (listModel()->values(i).value(0).toLongLong() == U_CODE) return i;
    return -1;
}

void LBheadDENPYO::loadData(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                            const QString& searchText) {
    // deleteOneLine() uses this kind to look for an open slip window and to choose the ledger
    // marks, so it has to match the rows shown.
    denCat = kind;
    const QUBRAresultTable rows =
        SlipListQuery::run(kind, dateFrom, dateTo, custU_CODE, searchText, &RecordCount);

    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    if (!SlipKindTraits::of(SlipKind(kind)).countsPrints()) setHeading(2, QStringLiteral("伝票No"));
    if (SlipListQuery::datesByEntry(kind)) setColumnWidths(SlipListQuery::columnWidths(kind));
    showTable(rows);
    takeTotals();

    sort_->reset();
    setScrollPosition(0);
    setScrollPositionX(0);
    setListIndex(-1);
    setEnabled(true);
    if (child) show();
    emit dispComplete();
}

void LBheadDENPYO::dispOneLineForEditOrAdd(int U_CODE) {
    const QUBRAresultTable found = SlipListQuery::one(U_CODE);
    // A slip that can no longer be read leaves the list as it is, without a signal.
    if (found.rowCount() != 1) return;

    int row = rowOf(U_CODE);
    // A slip not yet listed gets an empty row first, which setValues() fills below.
    if (row < 0) row = AddRow(QString());
    const int first = ScrollPosition();
    const int shown = DefaultRowHeight() > 0 ? height() / DefaultRowHeight() : 0;
    // Scrolls only when the row is out of view: a list 200 high with rows of 20 counts 10, so from
    // first row 5 the rows 5 to 14 stay put and row 15 scrolls.
    if (row < first || row >= first + shown) setScrollPosition(row);
    setListIndex(row);
    listModel()->setValues(row, found.row(0));
    takeTotals();
    emit dispComplete();
}

void LBheadDENPYO::deleteOneLine() {
    const int row = ListIndex();
    if (row < 0) return;
    const int code = int(listModel()->values(row).value(0).toLongLong());
    if (App().WINdenpyoCheckOpened(denCat, code)) {
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"),
                                            QStringLiteral("指定された伝票は現在編集中のため削除できません"),
                                            QStringLiteral("はい"), QString(), QString());
        return;
    }
    // The first button is the refusal; only answer 2, the second button, goes on to delete.
    if (QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除の確認"), QStringLiteral("指定された伝票を削除しますか？"),
            QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()) != 2)
        return;

    // The slip goes together with the ledger marks of what it touched, read under
    // the same locks: a slip deleted without its marks would stay in the ledgers.
    bool gone = false;  // deleted elsewhere meanwhile: nothing to do, as before
    const QUBRAresult deleted =
        Tables().MSThead->LIBdeleteSlip(code, SlipKindTraits::of(SlipKind(denCat)).marksProducts, &gone);
    if (gone) return;
    if (deleted.failed()) {
        if (deleted.lostConnectionTold()) return;  // told in one box, with what became of it
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除エラー"),
            QStringLiteral("伝票を削除できませんでした。データベースは削除前のままです。"),
            QStringLiteral("はい"), QString(), QString());
        return;
    }

    // Reached only after the database has deleted the slip, so a refused or failed delete keeps
    // its row.
    RemoveRow(row);
    takeTotals();
    setListIndex(-1);
    emit dispComplete();
}
