/*
 * Fills the master lists and links each to its window's search field. A subclass must create sort_
 * before the first load, since showRows resets it each time. Return in the field runs the
 * subclass's loadData, and the row count left by that load decides where the keyboard goes.
 */
#include "masters/LBmasterList.h"

#include "lib/EFbase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "controls/LBheadingSort.h"

LBmasterList::LBmasterList(QWidget* parent) : QUBRAlistBox(parent) {}

void LBmasterList::countRows(const MSTtableBase& table) {
    totalDataCount = int(table.rowCount());
}

int LBmasterList::rowOf(int code) const {
    for (int r = 0; r < ListCount(); ++r)
        if (listModel()->values(r).value(0).toLongLong() == code) return r;
    return -1;
}

QString LBmasterList::countText() const {
    // With 12 rows shown of 1234 the text is "12/1,234".
    const auto grouped = [](qint64 n) { return QUBRAformat::number(QUBRAcurrency::fromWhole(n), u"#,##0"); };
    return grouped(ListCount()) + u'/' + grouped(totalDataCount);
}

void LBmasterList::showRows(const QUBRAresultTable& rows) {
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    showTable(rows);
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    if (child) show();
    setEnabled(true);
    // Sent last, when the list is filled and enabled again, so a receiver meets the finished
    // state.
    emit addRowComplete();
}

void LBmasterList::searchFrom(EFbase* field, std::function<void()> openSelected) {
    // Both handlers keep the bare field pointer, so the field must exist as long as the list can
    // receive keys.
    setKeyDownHandler([this, field, open = std::move(openSelected)](const QString& key) {
        if (key == QChar(27)) {
            setListIndex(-1);
            field->setFocus();
        } else if (QUBRAisReturnKey(key)) {
            open();
        }
        return false;
    });
    field->setKeyDownHandler([this, field](const QString& key) {
        if (!QUBRAisReturnKey(key)) return false;
        loadData(field->text());
        if (ListCount() == 0) {
            field->setFocus();
            field->selectAll();
        } else {
            setFocus();
        }
        return false;
    });
}
