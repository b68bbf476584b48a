#include "lib/QUBRAlistModel.h"

#include <algorithm>
#include <numeric>

Qt::Alignment QUBRAlistModel::qtAlignment(int alignment) {
    switch (alignment) {
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case 3:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int QUBRAlistModel::alignmentCode(Qt::Alignment alignment) {
    return alignment.testFlag(Qt::AlignRight) ? 3 : alignment.testFlag(Qt::AlignHCenter) ? 2 : 1;
}

QUBRAlistModel::QUBRAlistModel(QObject* parent) : QAbstractTableModel(parent) {}

int QUBRAlistModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int QUBRAlistModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

bool QUBRAlistModel::valid(int row, int column) const {
    return row >= 0 && row < int(rows_.size()) && column >= 0 && column < columns_;
}

const QUBRAlistModel::CellAttributes* QUBRAlistModel::attributes(int row, int column) const {
    if (!valid(row, column)) return nullptr;
    const std::vector<CellAttributes>& cells = rows_[size_t(row)].cells;
    return size_t(column) < cells.size() ? &cells[size_t(column)] : nullptr;
}

QUBRAlistModel::CellAttributes* QUBRAlistModel::attributesForWrite(int row, int column) {
    if (!valid(row, column)) return nullptr;
    std::vector<CellAttributes>& cells = rows_[size_t(row)].cells;
    if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1);
    return &cells[size_t(column)];
}

void QUBRAlistModel::cellChanged(int row, int column, const QList<int>& roles) {
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, roles);
}

QVariant QUBRAlistModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(row, column);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(qtAlignment(cellAlignment(row, column)));
        case TagRole:
            return cellTag(row, column);
        case BorderRole: {
            const CellAttributes* a = attributes(row, column);
            return a ? QVariant::fromValue(a->borders) : QVariant();
        }
        case Qt::CheckStateRole:
            if (cellType(row, column) != TypeCheckbox) return QVariant();
            return int(cellCheck(row, column));
        default:
            return QVariant();
    }
}

bool QUBRAlistModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    if (role == Qt::EditRole) {
        if (text(index.row(), index.column()) != value.toString())
            setText(index.row(), index.column(), value.toString());
        return true;
    }
    if (role == Qt::CheckStateRole && cellType(index.row(), index.column()) == TypeCheckbox) {
        setCellCheck(index.row(), index.column(), Qt::CheckState(value.toInt()));
        return true;
    }
    return false;
}

Qt::ItemFlags QUBRAlistModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int type = cellType(index.row(), index.column());
    if (type == TypeEditable || (editOverride_.isValid() && editOverride_ == index))
        result |= Qt::ItemIsEditable;
    if (type == TypeCheckbox) result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant QUBRAlistModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    if (role == Qt::DisplayRole) return heading(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(qtAlignment(columnAlignment(section)));
    return QVariant();
}

void QUBRAlistModel::setColumns(int count) {
    count = std::max(count, 1);
    if (count == columns_) return;
    if (count > columns_) {
        beginInsertColumns(QModelIndex(), columns_, count - 1);
        columns_ = count;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, columns_ - 1);
        columns_ = count;
        for (Row& r : rows_) {
            if (r.texts.size() > count) r.texts.resize(count);
            if (r.cells.size() > size_t(count)) r.cells.resize(size_t(count));
        }
        endRemoveColumns();
    }
}

int QUBRAlistModel::appendRows(const QVector<QStringList>& rows) {
    const int first = int(rows_.size());
    if (rows.isEmpty()) return first;
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    if (rows_.capacity() < rows_.size() + size_t(rows.size()))  // keep the growth geometric
        rows_.reserve(std::max(rows_.size() + size_t(rows.size()), rows_.capacity() * 2));
    for (const QStringList& cells : rows) rows_.push_back(Row{cells.mid(0, columns_), {}, {}, {}});
    endInsertRows();
    return first;
}

int QUBRAlistModel::insertRowAt(int row, const QStringList& cells) {
    row = std::clamp(row, 0, int(rows_.size()));
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, Row{cells.mid(0, columns_), {}, {}, {}});
    endInsertRows();
    return row;
}

void QUBRAlistModel::removeRowAt(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void QUBRAlistModel::removeAllRows() {
    beginResetModel();
    rows_.clear();
    writtenText_ = {};
    writtenAlignment_ = {};
    endResetModel();
}

const QUBRAcolumn* QUBRAlistModel::declared(int row, int column, int* at) const {
    if (!valid(row, column) || column >= listed_.size()) return nullptr;
    const Row& r = rows_[size_t(row)];
    if (r.values.isEmpty()) return nullptr;
    if (at) *at = listed_[column];
    return &declared_[listed_[column]];
}

QString QUBRAlistModel::text(int row, int column) const {
    if (!valid(row, column)) return QString();
    const QString& set = rows_[size_t(row)].texts.value(column);
    int at = 0;
    if (!set.isNull()) return set;
    if (const QUBRAcolumn* c = declared(row, column, &at))
        return QUBRAresultTable::text(*c, QUBRAresultTable::valueOf(*c, rows_[size_t(row)].values, at));
    if (const int place = rows_[size_t(row)].written; place >= 0 && writtenText_)
        return writtenText_(place, column);
    return set;
}

void QUBRAlistModel::setText(int row, int column, const QString& text) {
    if (!valid(row, column)) return;
    QStringList& texts = rows_[size_t(row)].texts;
    while (texts.size() <= column) texts.append(QString());
    texts[column] = text;
    cellChanged(row, column, {Qt::DisplayRole, Qt::EditRole});
}

int QUBRAlistModel::cellType(int row, int column) const {
    const CellAttributes* a = attributes(row, column);
    if (a && a->type != TypeDefault) return a->type;
    const QUBRAcolumn* c = declared(row, column);
    if (!c) return TypeDefault;
    if (c->kind == QUBRAvalueKind::Flag) return TypeCheckbox;
    return c->editable ? TypeEditable : TypeDefault;
}

void QUBRAlistModel::setCellType(int row, int column, int type) {
    if (CellAttributes* a = attributesForWrite(row, column)) {
        a->type = qint8(type);
        cellChanged(row, column, {});
    }
}

QVariant QUBRAlistModel::cellTag(int row, int column) const {
    const CellAttributes* a = attributes(row, column);
    if (a && a->tag.isValid()) return a->tag;
    const QUBRAcolumn* c = declared(row, column);
    if (!c || c->tag.isEmpty()) return QVariant();
    const QUBRAresultRow& values = rows_[size_t(row)].values;
    QStringList texts;
    for (const QString& name : c->tag) {
        const qsizetype k = std::find_if(declared_.begin(), declared_.end(),
                                         [&](const QUBRAcolumn& d) { return d.name == name; }) -
                            declared_.begin();
        if (k == declared_.size()) return QVariant();
        const QVariant v = QUBRAresultTable::valueOf(declared_[k], values, int(k));
        if (v.isNull()) return QVariant();
        texts << QUBRAresultTable::text(declared_[k], v);
    }
    return texts.join(u'\t');
}

void QUBRAlistModel::setCellTag(int row, int column, const QVariant& tag) {
    if (CellAttributes* a = attributesForWrite(row, column)) a->tag = tag;
}

int QUBRAlistModel::cellAlignment(int row, int column) const {
    const CellAttributes* a = attributes(row, column);
    if (a && a->alignment != 0) return a->alignment;
    if (const QUBRAcolumn* c = declared(row, column)) return c->align;
    if (!valid(row, column)) return columnAlignment(column);
    if (const int place = rows_[size_t(row)].written; place >= 0 && writtenAlignment_)
        if (const int written = writtenAlignment_(place, column)) return written;
    return columnAlignment(column);
}

void QUBRAlistModel::setCellAlignment(int row, int column, int alignment) {
    if (CellAttributes* a = attributesForWrite(row, column)) {
        a->alignment = qint8(alignment);
        cellChanged(row, column, {Qt::TextAlignmentRole});
    }
}

Qt::CheckState QUBRAlistModel::cellCheck(int row, int column) const {
    if (const CellAttributes* a = attributes(row, column)) return Qt::CheckState(a->check);
    int at = 0;
    const QUBRAcolumn* c = declared(row, column, &at);
    return c && c->kind == QUBRAvalueKind::Flag && rows_[size_t(row)].values[at].toBool() ? Qt::Checked
                                                                                          : Qt::Unchecked;
}

void QUBRAlistModel::setCellCheck(int row, int column, Qt::CheckState state) {
    if (CellAttributes* a = attributesForWrite(row, column)) {
        a->check = qint8(state);
        cellChanged(row, column, {Qt::CheckStateRole});
    }
}

int QUBRAlistModel::cellBorder(int row, int column, BorderSide side) const {
    const CellAttributes* a = attributes(row, column);
    return a ? a->borders[side] : 0;
}

void QUBRAlistModel::setCellBorder(int row, int column, BorderSide side, int style) {
    if (cellBorder(row, column, side) == style) return;
    if (CellAttributes* a = attributesForWrite(row, column)) {
        a->borders[side] = qint8(style);
        cellChanged(row, column, {BorderRole});
    }
}

QVariant QUBRAlistModel::rowTag(int row) const {
    if (row < 0 || row >= int(rows_.size())) return QVariant();
    return rows_[size_t(row)].tag;
}

void QUBRAlistModel::setRowTag(int row, const QVariant& tag) {
    if (row < 0 || row >= int(rows_.size())) return;
    rows_[size_t(row)].tag = tag;
}

const QUBRAlistModel::ColumnAttributes* QUBRAlistModel::column(int column) const {
    return column >= 0 && column < columnAttributes_.size() ? &columnAttributes_[column] : nullptr;
}

QUBRAlistModel::ColumnAttributes* QUBRAlistModel::columnForWrite(int column) {
    if (column < 0 || column >= columns_) return nullptr;
    if (columnAttributes_.size() <= column) columnAttributes_.resize(column + 1);
    return &columnAttributes_[column];
}

int QUBRAlistModel::columnAlignment(int c) const {
    const ColumnAttributes* a = column(c);
    return a ? a->alignment : 0;
}

bool QUBRAlistModel::columnFitted(int c) const {
    const ColumnAttributes* a = column(c);
    return a && a->fitted;
}

void QUBRAlistModel::setColumnFitted(int c, bool fitted) {
    if (ColumnAttributes* a = columnForWrite(c)) {
        a->fitted = fitted;
        if (!rows_.empty()) emit dataChanged(index(0, c), index(rowCount() - 1, c));
    }
}

void QUBRAlistModel::setColumnAlignment(int column, int alignment) {
    ColumnAttributes* a = columnForWrite(column);
    if (!a || a->alignment == qint8(alignment)) return;
    a->alignment = qint8(alignment);
    if (!rows_.empty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString QUBRAlistModel::heading(int column) const {
    return headings_.value(column);
}

void QUBRAlistModel::setHeading(int column, const QString& text) {
    if (column < 0 || column >= columns_) return;
    while (headings_.size() <= column) headings_.append(QString());
    if (headings_[column] == text) return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// ---- Rows of a result table ----

void QUBRAlistModel::declareColumns(const QVector<QUBRAcolumn>& columns) {
    declared_ = columns;
    listed_.clear();
    for (qsizetype k = 0; k < declared_.size(); ++k)
        if (declared_[k].listed) listed_.append(int(k));
    setColumns(int(listed_.size()));
}

void QUBRAlistModel::setTable(const QUBRAresultTable& table) {
    QVector<int> listed;
    for (qsizetype k = 0; k < table.columns().size(); ++k)
        if (table.columns()[k].listed) listed.append(int(k));
    // The same columns: the rows go and come without a reset, which would have the
    // heading measure its texts again.
    const bool sameColumns = std::max(1, int(listed.size())) == columns_;
    if (!sameColumns) beginResetModel();
    if (sameColumns && !rows_.empty()) {
        beginRemoveRows(QModelIndex(), 0, int(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    declared_ = table.columns();
    listed_ = listed;
    columns_ = std::max(1, int(listed_.size()));
    if (sameColumns && table.rowCount() > 0) beginInsertRows(QModelIndex(), 0, table.rowCount() - 1);
    rows_.clear();
    rows_.reserve(size_t(table.rowCount()));
    for (const QUBRAresultRow& values : table.rows()) rows_.push_back(Row{{}, {}, {}, values});
    if (sameColumns && table.rowCount() > 0) endInsertRows();
    if (!sameColumns) endResetModel();
    writtenText_ = {};
    writtenAlignment_ = {};
}

void QUBRAlistModel::setWrittenRows(int rows, CellText text, CellAlignment alignment) {
    // The rows go and come without a reset, as a table's do.
    if (!rows_.empty()) {
        beginRemoveRows(QModelIndex(), 0, int(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    writtenText_ = std::move(text);
    writtenAlignment_ = std::move(alignment);
    if (rows <= 0) return;
    beginInsertRows(QModelIndex(), 0, rows - 1);
    rows_.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) rows_[size_t(r)].written = r;
    endInsertRows();
}

QUBRAresultTable QUBRAlistModel::table() const {
    QUBRAresultTable out(declared_);
    out.reserve(int(rows_.size()));
    for (const Row& r : rows_)
        if (!r.values.isEmpty()) out.appendRow(r.values);
    return out;
}

const QUBRAresultRow& QUBRAlistModel::values(int row) const {
    static const QUBRAresultRow none;
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].values : none;
}

void QUBRAlistModel::setValues(int row, QUBRAresultRow values) {
    if (row < 0 || row >= int(rows_.size())) return;
    Row& r = rows_[size_t(row)];
    r.values = std::move(values);
    r.texts.clear();
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

bool QUBRAlistModel::columnSortable(int column) const {
    return column < 0 || column >= listed_.size() || declared_[listed_[column]].sortable;
}

void QUBRAlistModel::sortRows(int column, bool descending) {
    if (column < 0 || column >= columns_ || rows_.empty()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    const QUBRAcolumn* byValue = column < listed_.size() ? &declared_[listed_[column]] : nullptr;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (descending) std::swap(a, b);
        const Row& x = rows_[size_t(a)];
        const Row& y = rows_[size_t(b)];
        const bool typed = byValue && !x.values.isEmpty() && !y.values.isEmpty() &&
                           x.texts.value(column).isNull() && y.texts.value(column).isNull();
        if (typed) {
            const int at = listed_[column];
            return QUBRAresultTable::compare(*byValue, QUBRAresultTable::valueOf(*byValue, x.values, at),
                                             QUBRAresultTable::valueOf(*byValue, y.values, at)) < 0;
        }
        return text(a, column) < text(b, column);
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> movedTo(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[size_t(order[i])]));
        movedTo[size_t(order[i])] = int(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before) after << index(movedTo[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
