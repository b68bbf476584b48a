/*
 * Holds a sales slip's lines as text cells, with codes and further amounts in the cells' tags.
 * loadData reads the lines with one joined select and writes them row by row, formatting through
 * the static text helpers, which need no list. nextNumber works from the cells and not from the
 * database, so it counts lines that were added or edited since loading. Mouse presses go to the
 * window's handler first and reach the list's own handling only when that declines.
 */
#include "slips/LBmeisaiU.h"

#include <QMouseEvent>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/UriageRules.h"

LBmeisaiU::LBmeisaiU(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(12);
    setHasHeading(true);
    const QStringList headings = {
        QStringLiteral("U_CODE"), QStringLiteral("No"),   QStringLiteral("型番"),   QStringLiteral("品名"),
        QStringLiteral("単価"),   QStringLiteral("数量"), QStringLiteral("(原価)"), QStringLiteral("単位"),
        QStringLiteral("金額"),   QStringLiteral("備考"), QStringLiteral("消費税"), QStringLiteral("(情報)")};
    for (int c = 0; c < headings.size(); ++c) setHeading(c, headings[c]);
    // No and the figures are right-aligned here for the whole column; loadData sets the alignment
    // again cell by cell.
    for (int c : {1, 4, 5, 6, 8, 10}) setColumnAlignment(c, 3);
    setDefaultRowHeight(20);
    // The narrow No column shows the number's right end rather than an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setColumnWidths(QStringLiteral("0,30,10,200,90,90,90,60,90,200,90,60"));
}

QString LBmeisaiU::numberCell(double value, int width) {
    return QUBRAformat::wholeOrTwoDecimals(value).rightJustified(width, u' ');
}

// The format has a part each for positive, negative and zero: at most four decimals are kept, and
// zero is written as "0".
QString LBmeisaiU::plainNumber(double number) {
    return QUBRAformat::number(number, u"########0.####;-########0.####;0");
}

QString LBmeisaiU::noCell(double number) {
    return plainNumber(number).rightJustified(5, u' ');
}

QString LBmeisaiU::taxKindText(int taxKind) {
    if (taxKind == 0) return QStringLiteral("内税");
    if (taxKind == 2) return QStringLiteral("非課税");
    return QStringLiteral("外税");
}

// Starting from 0 means an empty list gives 1. Numbers need not be whole: with 1 and 2.5 in the
// list the answer is 3.5.
double LBmeisaiU::nextNumber() const {
    double highest = 0;
    for (int r = 0; r < ListCount(); ++r) highest = qMax(highest, QUBRAval(Cell(r, colNo)));
    return highest + 1;
}

void LBmeisaiU::loadData(int slipU_CODE) {
    // The left join keeps a line whose unit is not in TBLunit. Lines with the same number fall
    // back to the order of their codes. qAbs lets a negative code name the slip to copy from: -120
    // reads the lines of slip 120.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select TBLmeisai.U_CODE,TBLmeisai.no,TBLmeisai.prodKataban,TBLmeisai.prodName,"
            "TBLmeisai.prodTanka,TBLmeisai.prodCount,TBLmeisai.prodGenka,TBLunit.name,"
            "TBLmeisai.prodPrice,TBLmeisai.prodMemo,TBLmeisai.prodTax,TBLmeisai.prodTaxU,"
            "TBLmeisai.X_prodPriceForTax,TBLmeisai.prodUnit,TBLmeisai.X_profit,TBLmeisai.prodU_CODE,"
            "TBLmeisai.PreStageU_CODE  from TBLmeisai left join TBLunit on "
            "TBLmeisai.prodUnit=TBLunit.U_CODE  where TBLmeisai.U_U_CODE=?  order by "
            "TBLmeisai.no,TBLmeisai.U_CODE"),
        {qAbs(slipU_CODE)});
    // Hidden and disabled while the rows are replaced; both are undone at the end, so a return
    // added in between would leave the list unusable.
    setVisible(false);
    setEnabled(false);
    DeleteAllRows();
    for (int k = 0; k < rs.RecordCount(); ++k) {
        const QVector<QVariant>& rec = rs.row(k);
        // Counts the select's columns from 1, so f(1) is the line code and f(17) PreStageU_CODE.
        // Adding or moving a column in the select shifts every number used below.
        const auto f = [&](int column) { return QUBRAfield(rec[column - 1], rs.localFile()); };
        const int r = AddRow(QString());
        // A copied line gets code "0" whatever its stored code, while the tags below, the order's
        // code among them, are taken over from the source line.
        setCell(r, colU_CODE, slipU_CODE < 1 ? QStringLiteral("0") : QString::number(f(1).IntegerValue()));
        setCellTag(r, colU_CODE, QString::number(f(17).IntegerValue()));
        setCellAlignment(r, colU_CODE, 3);
        setCell(r, colNo, noCell(f(2).DoubleValue()));
        setCellAlignment(r, colNo, 3);
        setCellType(r, colNo, QUBRAlistModel::TypeEditable);
        setCell(r, colKataban, f(3).UTF8value());
        setCellAlignment(r, colKataban, 1);
        setCell(r, colName, f(4).UTF8value());
        setCellTag(r, colName, QString::number(f(16).IntegerValue()));
        setCellAlignment(r, colName, 1);
        setCell(r, colTanka, numberCell(f(5).DoubleValue(), 12));
        setCellAlignment(r, colTanka, 3);
        setCell(r, colCount, numberCell(f(6).DoubleValue(), 15));
        setCellAlignment(r, colCount, 3);
        setCell(r, colGenka, numberCell(f(7).DoubleValue(), 15));
        // The profit is kept as text with two decimals, the taxable amount in the tax cell further
        // down with none.
        setCellTag(r, colGenka, UriageRules::plainText(QUBRAcurrency::fromDouble(f(15).DoubleValue()), 2));
        setCellAlignment(r, colGenka, 3);
        setCell(r, colUnit, f(8).UTF8value());
        setCellTag(r, colUnit, QString::number(f(14).IntegerValue()));
        setCellAlignment(r, colUnit, 2);
        setCell(r, colPrice, UriageRules::wholeText(f(9).DoubleValue()).rightJustified(12, u' '));
        setCellAlignment(r, colPrice, 3);
        setCell(r, colMemo, f(10).UTF8value());
        setCellAlignment(r, colMemo, 1);
        setCell(r, colTax, UriageRules::wholeText(f(11).DoubleValue()).rightJustified(12, u' '));
        setCellTag(r, colTax, UriageRules::plainText(QUBRAcurrency::fromDouble(f(13).DoubleValue()), 0));
        setCellAlignment(r, colTax, 3);
        const int taxKind = int(f(12).IntegerValue());
        setCell(r, colTaxKind, taxKindText(taxKind));
        // The kind itself goes into the tag because the word does not give it back: every kind
        // other than 0 and 2 reads 外税.
        setCellTag(r, colTaxKind, taxKind);
        setCellAlignment(r, colTaxKind, 2);
    }
    // No row is selected and the view returns to the top left, so nothing carries over from the
    // slip shown before.
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    setVisible(true);
}

void LBmeisaiU::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press outside the cells, or with no handler set, goes straight to the list. A handler that
    // answers true ends the press here, so the base class neither selects the row nor starts an
    // edit from it.
    if (index.isValid() && cellClick_ &&
        cellClick_(index.row(), index.column(), int(event->position().x()), int(event->position().y()))) {
        event->accept();
        return;
    }
    QUBRAlistBox::mousePressEvent(event);
}
