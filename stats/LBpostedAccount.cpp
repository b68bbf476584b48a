/*
 * Lists slips with a tick and stores tick changes through PostedAccountList. A user's click
 * changes the model, whose dataChanged signal leads to Event_CellAction; when the write fails, the
 * stored value is read back into the cell.
 */
#include "stats/LBpostedAccount.h"

#include "lib/AppContext.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAseam.h"
#include "stats/PostedAccountList.h"

LBpostedAccount::LBpostedAccount(QWidget* parent) : LBqueryList(PostedAccountList::query(), parent) {
    // A load replaces the rows as a whole and so never passes through here.
    connect(listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // restoring_ keeps a tick that is being put back from being taken as a new change
                // and written again.
                if (restoring_ || !roles.contains(Qt::CheckStateRole)) return;
                // One signal may span several cells, so each Posted cell in the range is stored on
                // its own.
                for (int row = from.row(); row <= to.row(); ++row)
                    for (int column = from.column(); column <= to.column(); ++column)
                        if (column == PostedAccountList::Posted) Event_CellAction(row, column);
            });
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBpostedAccount::openSelected);
}

void LBpostedAccount::loadData() {
    showRows(PostedAccountList::run());
}

void LBpostedAccount::Event_CellAction(int row, int column) {
    const int code = Cell(row, PostedAccountList::Code).toInt();
    const QUBRAresult written = PostedAccountList::setPosted(code, CellCheck(row, column));
    if (written.ok()) return;
    // The tick shows what is stored, not what the user asked for.
    restoring_ = true;
    // Without a stored value to read, the tick falls back to off.
    setCellCheck(row, column, PostedAccountList::posted(code).value_or(false));
    restoring_ = false;
    // A failure that was already reported is not shown twice.
    if (!written.reported()) QUBRAmsgBox(written.message());
}

void LBpostedAccount::openSelected() {
    const int row = ListIndex();
    if (row < 0) return;
    App().WINdenpyoOpen(CellTag(row, PostedAccountList::Kind).toInt(),
                        Cell(row, PostedAccountList::Code).toInt());
}

bool LBpostedAccount::KeyDown(const QString& key) {
    if (QUBRAisReturnKey(key)) openSelected();
    return false;
}
