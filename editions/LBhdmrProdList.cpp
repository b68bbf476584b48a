/*
 * Fills a list box with the variants of one model number and moves the cell edit around by key.
 * loadData replaces the rows and tags the price cells with their exact values; addNewRow appends a
 * row without such tags. Edits stay in the cells: nothing here writes them to the store, and code
 * and price turn a row back into numbers. price relies on the same format string that filled the
 * cells, so loading and reading back must keep using kPrice.
 */
#include "editions/LBhdmrProdList.h"

#include "editions/HDMRmodelStore.h"
#include "lib/AppContext.h"
#include "lib/QUBRAformat.h"
#include "masters/ProdPricing.h"

namespace {

constexpr QStringView kPrice = u"###,###,##0;-###,###,##0;0";
// The order matches the prices array in loadData: Uprice1 goes to column 2, Uprice2 to 3 and
// Sprice to 5. Column 4, the ratio, lies between them and is not a price.
constexpr int kPriceColumns[] = {2, 3, 5};

}  // namespace

LBhdmrProdList::LBhdmrProdList(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(6);
    setHasHeading(true);
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("色/サイズ"),
                                  QStringLiteral("定価"),   QStringLiteral("売価"),
                                  QStringLiteral("%"),      QStringLiteral("仕入値")};
    for (int c = 0; c < 6; ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
    setColumnWidths(QStringLiteral("0,*,80,80,50,80"));
    for (int c : {2, 3, 4, 5}) setColumnFitted(c, true);
    for (int c : kPriceColumns) setColumnNumbers(c, QUBRAnumberValidator::Kind::Decimal);
    setDefaultRowHeight(20);
}

void LBhdmrProdList::loadData(const QString& kataban) {
    hide();
    setEnabled(false);
    DeleteAllRows();
    for (const DMSTprod& p : HDMRmodelStore::variants(kataban)) {
        const double prices[] = {p.Uprice1, p.Uprice2, p.Sprice};
        const int r =
            AddRow(QStringList{QString::number(p.U_CODE), HDMRmodelStore::field(p.Name, 2),
                               QUBRAformat::number(prices[0], kPrice), QUBRAformat::number(prices[1], kPrice),
                               QString(), QUBRAformat::number(prices[2], kPrice)});
        setCellAlignment(r, 0, 3);
        setCellAlignment(r, 1, 1);
        setCellType(r, 1, QUBRAlistModel::TypeEditable);
        for (int i = 0; i < 3; ++i) {
            setCellAlignment(r, kPriceColumns[i], 3);
            setCellType(r, kPriceColumns[i], QUBRAlistModel::TypeEditable);
            // The text is rounded for display, so the exact value travels in the tag, where price
            // looks for it.
            setCellTag(r, kPriceColumns[i], prices[i]);
        }
        setCellAlignment(r, 4, 3);
    }
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    show();
}

// No price tags are set, so price reads the text of such a row until the list is loaded again.
int LBhdmrProdList::addNewRow(qint32 code) {
    const int r =
        AddRow(QStringList{QString::number(code), QString(), QString(), QString(), QString(), QString()});
    setCellAlignment(r, 0, 3);
    setCellAlignment(r, 1, 1);
    setCellType(r, 1, QUBRAlistModel::TypeEditable);
    for (int c : kPriceColumns) {
        setCellAlignment(r, c, 3);
        setCellType(r, c, QUBRAlistModel::TypeEditable);
    }
    setCellAlignment(r, 4, 3);
    return r;
}

qint32 LBhdmrProdList::code(int row) const {
    // The integer division drops the scale of the currency value: a cell "-3" holds -3 * kScale
    // units and gives -3.
    return qint32(ProdPricing::read(Cell(row, 0)).units() / QUBRAcurrency::kScale);
}

double LBhdmrProdList::price(int row, int column) const {
    const QVariant stored = CellTag(row, column);
    // The stored value counts only while the text is still exactly what it formats to. A stored
    // 1234.5 comes back as 1234.5 if the cell was not changed; once another number is typed, the
    // typed text decides.
    if (stored.isValid() && Cell(row, column) == QUBRAformat::number(stored.toDouble(), kPrice))
        return stored.toDouble();
    return ProdPricing::read(Cell(row, column)).toDouble();
}

bool LBhdmrProdList::CellKeyDown(int row, int column, const QString& key) {
    const bool shift = AppContext::eventModifiers() & Qt::ShiftModifier;
    const QChar k = key.size() == 1 ? key[0] : QChar();
    // Shift+Tab has to be tested before the branch below, which takes a Tab whatever the
    // modifiers. The direction numbers are 1 up, 2 right, 3 down and 4 left.
    if (k == QChar(9) && shift) {
        const int left = LIBgetNextEditableCell(row, column, 4);
        if (left >= 0)
            EditCell(row, left);
        else if (row > 0)
            EditCell(row - 1, 5);
        return true;
    }
    if (k == QChar(13) || k == QChar(3) || k == QChar(9)) {
        const int right = LIBgetNextEditableCell(row, column, 2);
        if (right >= 0)
            EditCell(row, right);
        else if (row < ListCount() - 1)
            EditCell(row + 1, 1);
        // The key counts as handled even in the last cell of the last row, where no other cell is
        // opened.
        return true;
    }
    if (k == QChar(30) || k == QChar(31)) {
        const int next = LIBgetNextEditableCell(row, column, k == QChar(30) ? 1 : 3);
        // With no editable cell further up or down, the arrow key is reported as not handled.
        if (next < 0) return false;
        EditCell(next, column);
        return true;
    }
    return false;
}
