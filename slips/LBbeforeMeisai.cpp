/*
 * Lists lines of other slips from the same side of the business, sales or purchase, as the slip
 * window that asks. A load passes the result of select() to showRows(), which reads the fields by
 * their position in the select list and keeps codes that no cell shows in cell tags. A
 * double-click or a Return key then acts on the selected row: with Shift the row's slip opens from
 * its tags, otherwise the DoubleClick signal leaves the choice to the list's owner.
 */
#include "slips/LBbeforeMeisai.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/TALVEX.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"
#include "slips/SlipCellText.h"

namespace {

// Window kinds 1, 2 and 4 draw on each other's lines; every other kind counts as purchase. The
// answer decides the line filter in select() and whether showRows() fills the cost column.
bool salesSide(int windowKind) {
    return windowKind == 1 || windowKind == 2 || windowKind == 4;
}

}  // namespace

LBbeforeMeisai::LBbeforeMeisai(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(13);
    setHasHeading(true);
    setDefaultRowHeight(20);
    QVector<bool> sortable(13, true);
    // The code column takes no sorting. The mask has one entry per column, so its size must follow
    // setColumnCount().
    sortable[0] = false;
    sort_ = new LBheadingSort(this, sortable);
    Event_Open();
}

void LBbeforeMeisai::Event_Open() {
    const QStringList headings = {
        QStringLiteral("U_CODE"),  QStringLiteral("日付"), QStringLiteral("伝票No"), QStringLiteral("型番"),
        QStringLiteral("区分"),    QStringLiteral("品名"), QStringLiteral("単価"),   QStringLiteral("(原価)"),
        QStringLiteral("数量"),    QStringLiteral("単位"), QStringLiteral("金額"),   QStringLiteral("備考"),
        QStringLiteral("(仕入先)")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

QString LBbeforeMeisai::kindText(int dcat, int windowKind) {
    // A line of the window's own kind stays blank, so only differing lines carry a label: in
    // window kind 4 an order line (2) reads 受注 and a sales line (4) reads nothing.
    if (dcat == windowKind) return QString();
    switch (dcat) {
        case 1:
            return QStringLiteral("見積");
        case 2:
            return QStringLiteral("受注");
        case 3:
            return QStringLiteral("発注");
        case 4:
            return QStringLiteral("売上");
        case 6:
            return QStringLiteral("仕入");
        default:
            return QStringLiteral("----");
    }
}

QUBRArecordSet LBbeforeMeisai::select(int custU_CODE, const QString& searchText, bool allCustomers,
                                      int windowKind, int excludeSlip) {
    // showRows() picks the fields by number, so a field added or moved here shifts its indexes: 0
    // is the line's code, 13 the slip's, 14 the slip's kind, 16 the product's code and 17 the
    // unit's.
    QString sql = QStringLiteral(
        "select TBLmeisai.U_CODE,TBLhead.date1,TBLhead.X_Dno,TBLmeisai.prodKataban,TBLmeisai.prodName,"
        "TBLmeisai.prodTanka,TBLmeisai.prodGenka,TBLmeisai.prodCount,TBLunit.name,TBLmeisai.prodPrice,"
        "TBLmeisai.prodMemo,TBLhead.cust1U_CODE,TBLhead.cust1Name,TBLhead.U_CODE,TBLhead.Dcat,TBLcust.name,"
        "TBLmeisai.prodU_CODE,TBLunit.U_CODE  from ");
    // Both branches make the same three left joins; the second nests them in parentheses.
    sql += QUBRAdbFLGrealSQL
               ? QStringLiteral(
                     "TBLmeisai left join TBLunit on TBLmeisai.prodUnit=TBLunit.U_CODE  left join TBLhead on "
                     "TBLmeisai.U_U_CODE=TBLhead.U_CODE  left join TBLcust on "
                     "TBLmeisai.custU_CODE2=TBLcust.U_CODE ")
               : QStringLiteral(
                     "((TBLmeisai left join TBLunit on TBLmeisai.prodUnit=TBLunit.U_CODE)  left join "
                     "TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE)  left join TBLcust on "
                     "TBLmeisai.custU_CODE2=TBLcust.U_CODE ");
    // Leaves out the slip the caller names. A line whose header is not found drops out as well,
    // since a comparison with NULL is not true even under "not".
    sql += QStringLiteral(" where (not(TBLhead.U_CODE=") + QUBRAsq(QString::number(excludeSlip)) +
           QStringLiteral(")) and ");
    sql += salesSide(windowKind)
               ? QStringLiteral(
                     "((TBLmeisai.X_Dcat='4') or (TBLmeisai.X_Dcat='2') or (TBLmeisai.X_Dcat='1')) and (")
               : QStringLiteral("((TBLmeisai.X_Dcat='3') or (TBLmeisai.X_Dcat='6')) and (");
    const QString like = QStringLiteral(" like ?");
    QVariantList values;
    // One customer's lines may be listed without a search text, while the search over all
    // customers always carries the like condition. Each "?" needs its value appended in the same
    // branch.
    if (!allCustomers) {
        sql += QStringLiteral("(TBLmeisai.custU_CODE=") + QUBRAsq(QString::number(custU_CODE)) +
               QStringLiteral(") ");
        if (!QUBRAtrimAll(searchText).isEmpty()) {
            sql += QStringLiteral("and (TBLmeisai.X_searchStr") + like + QStringLiteral(") ");
            values << u'%' + QUBRAmakeSearchStr(searchText) + u'%';
        }
    } else {
        sql += QStringLiteral("(TBLmeisai.X_searchStr") + like + QStringLiteral(") ");
        values << u'%' + QUBRAmakeSearchStr(searchText) + u'%';
    }
    // Closes the bracket opened with the kind filter. The limit cuts after sorting, newest date
    // first: of 620 matches the last 120 stay out until the search is narrowed.
    sql += QStringLiteral(
        ") order by TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLmeisai.no,TBLmeisai.U_CODE limit 0,500");
    return values.isEmpty() ? QUBRA_SYS_DBsqlSelect(sql) : QUBRA_SYS_DBsqlSelectP(sql, values);
}

void LBbeforeMeisai::loadData(int custU_CODE, const QString& searchText, bool allCustomers, int windowKind,
                              int excludeSlip) {
    showRows(select(custU_CODE, searchText, allCustomers, windowKind, excludeSlip), custU_CODE, windowKind);
}

void LBbeforeMeisai::showRows(const QUBRArecordSet& rs, int custU_CODE, int windowKind) {
    const bool sales = salesSide(windowKind);
    if (!sales) setHeading(6, QStringLiteral(" "));
    const bool local = rs.localFile();
    // Only a child is hidden while it fills; without a parent the list is a window of its own and
    // would vanish from the screen.
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    DeleteAllRows();
    const QString blanks(15, u' ');
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        auto f = [&](int c) { return QUBRAfield(r[c], local); };
        const int dcat = int(f(14).IntegerValue());
        // A slip of another customer is marked by its name: asked for customer 12, slip 103 of
        // customer 15 shows as that customer's name followed by （103）, a slip of customer 12 as
        // plain 103.
        const QString number =
            f(11).IntegerValue() == custU_CODE
                ? f(2).UTF8value()
                : f(12).UTF8value() + QStringLiteral("（") + f(2).UTF8value() + QStringLiteral("）");
        const int row = AddRow(QStringList{
            QString::number(f(0).IntegerValue()), f(1).DateXvalue().left(10), number, f(3).UTF8value(),
            kindText(dcat, windowKind), f(4).UTF8value(), SlipCellText::cell(f(5).DoubleValue()),
            sales ? SlipCellText::cell(f(6).DoubleValue()) : blanks, SlipCellText::cell(f(7).DoubleValue()),
            f(8).UTF8value(), SlipCellText::padded(SlipCellText::amount(f(9).DoubleValue()), 12),
            f(10).UTF8value(), f(15).UTF8value()});
        static const int kAlign[13] = {3, 1, 1, 1, 1, 1, 3, 3, 3, 2, 3, 1, 1};
        for (int c = 0; c < 13; ++c) setCellAlignment(row, c, kAlign[c]);
        // The kind needs a tag because its text is blank when it equals the window's kind.
        setCellTag(row, 0, QString::number(f(13).IntegerValue()));
        setCellTag(row, 4, QString::number(dcat));
        setCellTag(row, 5, QString::number(f(16).IntegerValue()));
        setCellTag(row, 9, QString::number(f(17).IntegerValue()));
    }
    setScrollPosition(0);
    setListIndex(-1);
    sort_->reset();
    setEnabled(true);
    if (child) show();
}

void LBbeforeMeisai::keyPressEvent(QKeyEvent* event) {
    // KeyDown() gets the key without its modifiers, so Shift is noted before the base class
    // handles the key.
    shiftOnKey_ = event->modifiers().testFlag(Qt::ShiftModifier);
    QUBRAlistBox::keyPressEvent(event);
}

bool LBbeforeMeisai::KeyDown(const QString& key) {
    if (key == QChar(13) || key == QChar(3)) Event_DoubleClick(shiftOnKey_);
    return false;
}

void LBbeforeMeisai::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base would raise DoubleClick for every double-click; here Shift opens the slip instead.
    QTableView::mouseDoubleClickEvent(event);
    Event_DoubleClick(event->modifiers().testFlag(Qt::ShiftModifier));
}

void LBbeforeMeisai::Event_DoubleClick(bool shift) {
    const int row = ListIndex();
    // A load leaves no row selected, so nothing happens here until one is chosen.
    if (row < 0) return;
    if (shift)
        App().WINdenpyoOpen(CellTag(row, 4).toString().toInt(), CellTag(row, 0).toString().toInt());
    else
        emit DoubleClick();
}
