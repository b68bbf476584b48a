/*
 * Lists the tax periods and writes an edited start date or rate when its cell loses focus.
 * Event_CellLostFocus checks and normalises the text, writes it, and then shows the normalised
 * form. The cell's tag holds the stored text, which a refused date is put back from.
 */
#include "masters/LBtaxMaster.h"

#include "data/TableObjects.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

LBtaxMaster::LBtaxMaster(QWidget* parent)
    : LBeditInPlace({QStringLiteral("U_CODE"), QStringLiteral("開始年月日"), QStringLiteral("税率")},
                    QStringLiteral("0,120,*"), parent, {false, true, true}) {
    setColumnNumbers(2, QUBRAnumberValidator::Kind::Decimal);
}

// Used for what is shown and for what is written, so the two agree: "8" becomes "8.00".
QString LBtaxMaster::rateText(const QString& typed) {
    return QUBRAformat::number(QUBRAcurrency::fromText(typed), u"0.00");
}

void LBtaxMaster::loadData() {
    beginLoad();
    // Rows of its own search: a rate look-up elsewhere cannot change them while the list fills.
    ::MSTtax& t = *Tables().MSTtax;
    t.searchInOrder("startDate");
    // The entries are copied, cut to the number the search found.
    const QVector<DMSTtax> rows = t.dat.mid(0, t.recordCount);
    for (const DMSTtax& r : rows) {
        const int row = addCodeRow(r.U_CODE, {});
        setEditableCell(row, 1, r.startDate.date().toString(Qt::ISODate), 2);
        setEditableCell(row, 2, QUBRAformat::number(r.rate, u"0.00"), 2);
    }
    endLoad();
}

void LBtaxMaster::Event_CellLostFocus(int row, int column) {
    // An unchanged cell is left before any check or write.
    if (!cellChanged(row, column)) return;
    const QString typed = Cell(row, column);
    QString shown;
    QString field;
    QVariant value;
    if (column == 1) {
        if (QUBRAtrimAll(typed).isEmpty() || !QUBRAcheckDateFormat(typed)) {
            // No day, or one the calendar lacks: refused, and the stored date comes back.
            QUBRAseam::beep();
            setCell(row, column, CellTag(row, column).toString());
            return;
        }
        shown = QUBRAmakeDateFormat(typed);
        field = QStringLiteral("startDate");
        // The column takes a date with a time, so midnight is added; the cell shows the day alone.
        value = shown + QStringLiteral(" 00:00:00");
    } else {
        shown = rateText(typed);
        field = QStringLiteral("rate");
        value = shown.toDouble();
    }
    // A failed write ends here, so the tag keeps the text stored before.
    if (!cellWritten(Tables().MSTtax->updateColumn(rowCode(row), field, value), row, column)) return;
    setCell(row, column, shown);
    // The new text becomes the one a later refused date returns to.
    setCellTag(row, column, shown);
}
