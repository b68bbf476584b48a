/*
 * Serves the lines of a slip document as table cells without copying them: data() picks the
 * column, text() builds what is shown and tag() the value behind it, both reading the document at
 * each call. The document's lines and extras and the model's looks run in parallel by row, so
 * reset(), append(), replace() and remove() change them together and tell the views. Extras may be
 * shorter than the lines. From the list itself only the line number can be written, through
 * setData().
 */
#include "slips/SlipLineModel.h"

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistModel.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipNumberTexts.h"

namespace {

// Every number text of the cells comes from here, so that one formatter serves them all.
struct CellFormat {
    // Whole "###,###,##0", otherwise "###,###,##0.00".
    static QString number(QUBRAcurrency v) { return SlipNumberTexts::numberText(v); }
    // "###,###,##0" of the exact value, halves away from zero.
    static QString whole(QUBRAcurrency v) { return SlipNumberTexts::wholeText(v); }
    // Plain, `places` decimals.
    static QString plain(QUBRAcurrency v, int places) { return SlipNumberTexts::plainText(v, places); }
};

// Text longer than the width is kept whole, never cut; a width of 0 means no padding. "1,200" in a
// width of 12 gets seven spaces in front.
QString padded(const QString& text, int width) {
    return width > 0 ? text.rightJustified(width, u' ') : text;
}

// A price, quantity or cost, padded as its column pads a whole number or one with decimals.
QString countText(QUBRAcurrency v, const SlipLineColumn& column) {
    // The remainder of the scaled units is nonzero exactly when the value has decimals, for
    // negative values too.
    return padded(CellFormat::number(v), column.padFor(v.units() % QUBRAcurrency::kScale != 0));
}

}  // namespace

// The document is not owned and must outlive the model. The looks start out plain, so the No and
// unit cells of lines already there are blank until looks are given.
SlipLineModel::SlipLineModel(SlipDocument* document, SlipKind kind, QObject* parent)
    : QAbstractTableModel(parent),
      document_(document),
      columns_(SlipLineColumns::of(kind)),
      looks_(document->lines.size()) {}

int SlipLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int SlipLineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

int SlipLineModel::columnOf(SlipLineField field) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].field == field) return int(c);
    return -1;
}

// Whole numbers go through an integer so that large ones never turn into exponent form. Fifteen
// significant digits hide binary rounding: 0.1 + 0.2 reads "0.3".
QString SlipLineModel::plainNumber(double number) {
    return QUBRAnumFloor(number) == number ? QString::number(qint64(number))
                                           : QString::number(number, 'g', 15);
}

QString SlipLineModel::noText(double number) {
    return plainNumber(number).rightJustified(5, u' ');
}

QString SlipLineModel::taxKindText(int taxKind) {
    if (taxKind == storedValue(TaxKind::Included)) return QStringLiteral("内税");
    if (taxKind == storedValue(TaxKind::Exempt)) return QStringLiteral("非課税");
    return QStringLiteral("外税");
}

double SlipLineModel::highestNumber() const {
    double highest = 0;
    for (const DMSTmeisai& l : document_->lines) highest = qMax(highest, l.no);
    return highest;
}

QString SlipLineModel::text(const SlipLineColumn& column, int row) const {
    const DMSTmeisai& l = line(row);
    static const Look none;
    // The document's lines are changed through this model; a row without its look shows the plain one.
    const Look& k = row < looks_.size() ? looks_[row] : none;
    switch (column.field) {
        case SlipLineField::Code:
            // Three outcomes: a positive code as it is, "0" for a copied line without one, and
            // blank for other lines without one.
            return l.U_CODE > 0 ? QString::number(l.U_CODE) : k.copied ? QStringLiteral("0") : QString();
        case SlipLineField::No:
            // Comes from the look, not from the line's `no`: a number changed only in the document
            // does not show here, even after refresh().
            return k.noText;
        case SlipLineField::Kataban:
            return l.prodKataban;
        case SlipLineField::Name:
            return l.prodName;
        case SlipLineField::UnitPrice:
            return countText(l.prodTanka, column);
        case SlipLineField::Quantity:
            return countText(l.prodCount, column);
        case SlipLineField::UnitCost:
            return countText(l.prodGenka, column);
        case SlipLineField::Unit:
            return k.unitName;
        case SlipLineField::Amount:
            return padded(CellFormat::whole(l.prodPrice), column.padTo);
        case SlipLineField::Memo:
            return l.prodMemo;
        case SlipLineField::Tax:
            return padded(CellFormat::whole(l.prodTax), column.padTo);
        case SlipLineField::TaxKind:
            return taxKindText(l.prodTaxU);
        case SlipLineField::Supplier:
            return k.supplierName;
    }
    return QString();
}

// The tag is often another value than the cell shows: the cost cell carries the profit, the tax
// cell the price for tax. A code tag of 0 is an empty string, while columns without a tag give a
// null variant.
QVariant SlipLineModel::tag(const SlipLineColumn& column, int row) const {
    const DMSTmeisai& l = line(row);
    switch (column.field) {
        case SlipLineField::Code:
            return l.preStageU_CODE != 0 ? QString::number(l.preStageU_CODE) : QString();
        case SlipLineField::Name:
            return QString::number(l.prodU_CODE);
        case SlipLineField::UnitCost:
            return CellFormat::plain(l.X_profit, 2);
        case SlipLineField::Unit:
            return QString::number(l.prodUnit);
        case SlipLineField::Tax:
            return CellFormat::plain(l.X_prodPriceForTax, 0);
        case SlipLineField::TaxKind:
            return QString::number(l.prodTaxU);
        default:
            return QVariant();
    }
}

QVariant SlipLineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || index.column() >= columnCount()) return QVariant();
    const SlipLineColumn& column = columns_[size_t(index.column())];
    switch (role) {
        // Editing starts from the shown text, padding included.
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(column, index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(QUBRAlistModel::qtAlignment(column.alignment));
        case QUBRAlistModel::TagRole:
            return tag(column, index.row());
        default:
            return QVariant();
    }
}

bool SlipLineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= count()) return false;
    if (columns_[size_t(index.column())].field != SlipLineField::No) return false;
    const QString typed = value.toString();
    if (looks_.size() < count()) looks_.resize(count());
    // Unchanged text counts as accepted, but the line's number is not read from it again and no
    // view is told.
    if (looks_[index.row()].noText == typed) return true;
    looks_[index.row()].noText = typed;
    document_->lines[index.row()].no = QUBRAval(typed);
    // One cell is enough, since no other column shows the line's number.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SlipLineModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // setData() takes the No field alone, so a further column marked editable would open for
    // typing but have its text refused until setData() handles it as well.
    if (columns_[size_t(index.column())].editable) result |= Qt::ItemIsEditable;
    return result;
}

QVariant SlipLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return QVariant();
    if (role == Qt::DisplayRole) return QString::fromUtf8(columns_[size_t(section)].heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(QUBRAlistModel::qtAlignment(2));
    return QVariant();
}

void SlipLineModel::reset(const QVector<DMSTmeisai>& lines, const QVector<Look>& looks) {
    beginResetModel();
    document_->lines = lines;
    // No extra survives a reset; a caller that needs them has to put them back afterwards.
    document_->extras.clear();
    looks_ = looks;
    // Makes up one look per line: missing ones become plain, surplus ones are dropped.
    looks_.resize(lines.size());
    endResetModel();
}

int SlipLineModel::append(const DMSTmeisai& line, const Look& look, SlipLineExtraPtr extra) {
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    document_->lines.append(line);
    // Fills up with null extras so that the new one lands at its own row: with three lines and no
    // extras yet, the list grows to three and the fourth goes to index 3.
    document_->extras.resize(row);
    document_->extras.append(std::move(extra));
    looks_.append(look);
    endInsertRows();
    return row;
}

void SlipLineModel::replace(int row, const DMSTmeisai& line, const Look& look, SlipLineExtraPtr extra) {
    if (row < 0 || row >= count()) return;
    document_->lines[row] = line;
    document_->extras.resize(count());
    document_->extras[row] = std::move(extra);
    looks_[row] = look;
    // No roles are named, so the views read the tags anew as well as the texts.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void SlipLineModel::remove(int row) {
    if (row < 0 || row >= count()) return;
    beginRemoveRows(QModelIndex(), row, row);
    document_->lines.remove(row);
    // Extras grow only when a line is appended or replaced, so the row may have none. Where it has
    // one, it must go too, or the extras below would belong to the wrong lines.
    if (row < document_->extras.size()) document_->extras.remove(row);
    looks_.remove(row);
    endRemoveRows();
}

void SlipLineModel::refresh() {
    // An empty document has no valid index to report. This covers changed values only; a changed
    // number of lines needs the insert, remove or reset signals.
    if (count() > 0) emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1));
}
