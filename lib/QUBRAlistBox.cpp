#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/QUBRAlistDelegate.h"

namespace {

// A width at which the widths text gives every column it shows some room.
constexpr int kRoomForAll = 1 << 20;
// The width of a shown column that the others leave no room, so that it is seen and its
// cells are drawn (a column of numbers then widens to show them whole).
constexpr int kLeastShown = 8;

// While a cell is edited every event of the program passes here first: a press in another
// window leaves the cell as a click elsewhere in the list's own window does; every event
// goes on its way untouched. A press in the editor's own menus (its context menu) is part
// of the edit, and so is one in a box that the cell's key handling has open.
class PressElsewhere : public QObject {
public:
    explicit PressElsewhere(QUBRAlistBox* list) : QObject(list), list_(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !list_->ActiveCell() || list_->handlingCellKey())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() == list_->window()) return false;
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w == list_->ActiveCell()) return false;
        list_->EndEdit();
        return false;
    }

private:
    QUBRAlistBox* list_;
};

}  // namespace

QUBRAlistBox::~QUBRAlistBox() {
    // An open editor still hides and loses its focus while the base classes are taken down:
    // the delegate must not ask this list about it then.
    delegate_->listGone();
}

QUBRAlistBox::QUBRAlistBox(QWidget* parent)
    : QTableView(parent), model_(new QUBRAlistModel(this)), delegate_(new QUBRAlistDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A key typed on an editable cell (one click makes it current) starts its edit with that key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);  // Tab leaves the list, as in the other controls
    setShowGrid(false);
    setWordWrap(false);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* columns = horizontalHeader();
    columns->hide();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    columns->viewport()->setMouseTracking(true);
    columns->viewport()->installEventFilter(this);
    connect(columns, &QHeaderView::sectionResized, this, &QUBRAlistBox::ownSectionResized);
    // A heading's text sets its column's least width.
    connect(model_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal) applyColumnWidthsOf(first, last);
            });

    viewport()->setMouseTracking(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &QUBRAlistBox::Change);
    // A list scrolled to its right end stays there while its sideways range changes: the
    // vertical scroll bar going and coming back (the rows read again, the list shown again)
    // would otherwise leave the last column partly behind it.
    QScrollBar* sideways = horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, this, [this, sideways](int value) {
        if (sideways->maximum() > 0) atRightEnd_ = value == sideways->maximum();
    });
    connect(sideways, &QScrollBar::rangeChanged, this, [this, sideways](int, int maximum) {
        if (atRightEnd_ && maximum > 0) sideways->setValue(maximum);
    });
    applyColumnWidths();
}

void QUBRAlistBox::showModel(QAbstractItemModel* shown) {
    if (!shown) shown = model_;
    if (shown == model()) return;
    QItemSelectionModel* before = selectionModel();
    setModel(shown);
    // The view made a selection model for the new rows; the old one is the list's to drop.
    if (before) before->deleteLater();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &QUBRAlistBox::Change);
    applyColumnWidths();
}

bool QUBRAlistBox::editable(int row, int column) const {
    if (showsOwnRows()) return model_->isEditable(row, column);
    return model()->flags(model()->index(row, column)).testFlag(Qt::ItemIsEditable);
}

// ---- Rows and cells ----

int QUBRAlistBox::AddRow(const QString& firstCell) {
    return AddRow(QStringList{firstCell});
}

int QUBRAlistBox::AddRow(const QStringList& cells) {
    return AddRows({cells});
}

int QUBRAlistBox::AddRows(const QVector<QStringList>& rows) {
    const int first = model_->appendRows(rows);
    if (!rows.isEmpty()) lastIndex_ = first + int(rows.size()) - 1;
    return first;
}

void QUBRAlistBox::InsertRow(int row, const QString& firstCell) {
    InsertRow(row, QStringList{firstCell});
}

void QUBRAlistBox::InsertRow(int row, const QStringList& cells) {
    lastIndex_ = model_->insertRowAt(row, cells);
}

void QUBRAlistBox::RemoveRow(int row) {
    model_->removeRowAt(row);
}

void QUBRAlistBox::DeleteAllRows() {
    model_->removeAllRows();
    lastIndex_ = -1;
}

int QUBRAlistBox::ListCount() const {
    return model()->rowCount();
}

int QUBRAlistBox::ColumnCount() const {
    return model()->columnCount();
}

void QUBRAlistBox::setColumnCount(int count) {
    if (std::max(count, 1) == model_->columnCount()) return;
    model_->setColumns(count);
    applyColumnWidths();
}

QString QUBRAlistBox::Cell(int row, int column) const {
    if (showsOwnRows()) return model_->text(row, column);
    return model()->index(row, column).data(Qt::DisplayRole).toString();
}

void QUBRAlistBox::setCell(int row, int column, const QString& text) {
    if (showsOwnRows())
        model_->setText(row, column, text);
    else
        model()->setData(model()->index(row, column), text, Qt::EditRole);
}

int QUBRAlistBox::CellType(int row, int column) const {
    if (showsOwnRows()) return model_->cellType(row, column);
    return editable(row, column) ? QUBRAlistModel::TypeEditable : QUBRAlistModel::TypeNormal;
}

void QUBRAlistBox::setCellType(int row, int column, int type) {
    model_->setCellType(row, column, type);
}

QVariant QUBRAlistBox::CellTag(int row, int column) const {
    if (showsOwnRows()) return model_->cellTag(row, column);
    return model()->index(row, column).data(QUBRAlistModel::TagRole);
}

void QUBRAlistBox::setCellTag(int row, int column, const QVariant& tag) {
    model_->setCellTag(row, column, tag);
}

int QUBRAlistBox::CellAlignment(int row, int column) const {
    if (showsOwnRows()) return model_->cellAlignment(row, column);
    return QUBRAlistModel::alignmentCode(
        Qt::Alignment(model()->index(row, column).data(Qt::TextAlignmentRole).toInt()));
}

void QUBRAlistBox::setCellAlignment(int row, int column, int alignment) {
    model_->setCellAlignment(row, column, alignment);
}

int QUBRAlistBox::CellBorder(int row, int column, QUBRAlistModel::BorderSide side) const {
    return model_->cellBorder(row, column, side);
}

void QUBRAlistBox::setCellBorder(int row, int column, QUBRAlistModel::BorderSide side, int style) {
    model_->setCellBorder(row, column, side, style);
}

void QUBRAlistBox::setCellBorders(int row, int column, int style) {
    for (auto side :
         {QUBRAlistModel::Top, QUBRAlistModel::Bottom, QUBRAlistModel::Left, QUBRAlistModel::Right})
        model_->setCellBorder(row, column, side, style);
}

int QUBRAlistBox::ColumnAlignment(int column) const {
    return model_->columnAlignment(column);
}

void QUBRAlistBox::setColumnAlignment(int column, int alignment) {
    model_->setColumnAlignment(column, alignment);
}

bool QUBRAlistBox::CellCheck(int row, int column) const {
    return model_->cellCheck(row, column) == Qt::Checked;
}

void QUBRAlistBox::setCellCheck(int row, int column, bool checked) {
    model_->setCellCheck(row, column, checked ? Qt::Checked : Qt::Unchecked);
}

QVariant QUBRAlistBox::RowTag(int row) const {
    return model_->rowTag(row);
}

void QUBRAlistBox::setRowTag(int row, const QVariant& tag) {
    model_->setRowTag(row, tag);
}

// ---- Result tables ----

void QUBRAlistBox::declareColumns(const QVector<QUBRAcolumn>& columns) {
    model_->declareColumns(columns);
    QStringList widths;
    int c = 0;
    for (const QUBRAcolumn& d : columns) {
        if (!d.listed) continue;
        model_->setHeading(c, d.heading);
        model_->setColumnAlignment(c, 2);
        model_->setColumnFitted(c, d.isNumber() || d.kind == QUBRAvalueKind::Date);
        widths << d.width;
        ++c;
    }
    setColumnWidths(widths.join(u','));
}

void QUBRAlistBox::showTable(const QUBRAresultTable& table) {
    model_->setTable(table);
    lastIndex_ = ListCount() - 1;
}

void QUBRAlistBox::showWrittenRows(int rows, QUBRAlistModel::CellText text,
                                   QUBRAlistModel::CellAlignment alignment) {
    model_->setWrittenRows(rows, std::move(text), std::move(alignment));
    lastIndex_ = model_->rowCount() - 1;
}

// ---- Selection ----

int QUBRAlistBox::ListIndex() const {
    int first = -1;
    for (const QModelIndex& selected : selectionModel()->selectedRows())
        if (first < 0 || selected.row() < first) first = selected.row();
    return first;
}

void QUBRAlistBox::setListIndex(int row) {
    if (row < 0) {
        selectionModel()->clearSelection();
        return;
    }
    if (row >= ListCount()) return;
    // Selecting does not scroll: the windows scroll a found row into view themselves.
    const bool scrolling = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(scrolling);
}

bool QUBRAlistBox::Selected(int row) const {
    return row >= 0 && row < ListCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void QUBRAlistBox::setSelected(int row, bool selected) {
    if (row < 0 || row >= ListCount()) return;
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Rows;
    if (!selected)
        how |= QItemSelectionModel::Deselect;
    else if (selectionMode() == QAbstractItemView::SingleSelection)
        how |= QItemSelectionModel::ClearAndSelect;
    else
        how |= QItemSelectionModel::Select;
    selectionModel()->select(model()->index(row, 0), how);
}

// ---- Columns, heading, scrolling ----

QVector<int> QUBRAlistBox::columnWidthsFor(const QString& widths, int columns, int available) {
    return QUBRAcolumnWidths(widths, columns, available);
}

QString QUBRAlistBox::ColumnWidths() const {
    QStringList fields;
    const QHeaderView* columns = horizontalHeader();
    for (int c = 0; c < ColumnCount(); ++c)
        fields.append(QString::number(columns->isSectionHidden(c) ? 0 : columns->sectionSize(c)));
    return fields.join(u',');
}

void QUBRAlistBox::setColumnWidths(const QString& widths) {
    widthsSpec_ = widths;
    applyColumnWidths();
}

void QUBRAlistBox::setColumnFitted(int column, bool fitted) {
    model_->setColumnFitted(column, fitted);
}

void QUBRAlistBox::setColumnNumbers(int column, QUBRAnumberValidator::Kind kind) {
    numberColumns_.insert(column, kind);
}

void QUBRAlistBox::setRowNumbers(int row, QUBRAnumberValidator::Kind kind) {
    numberRows_.insert(row, kind);
}

std::optional<QUBRAnumberValidator::Kind> QUBRAlistBox::cellNumbers(int row, int column) const {
    if (const auto named = numberRows_.find(row); named != numberRows_.end()) return *named;
    return columnNumbers(column);
}

std::optional<QUBRAnumberValidator::Kind> QUBRAlistBox::columnNumbers(int column) const {
    if (const auto named = numberColumns_.find(column); named != numberColumns_.end()) return *named;
    const QVector<QUBRAcolumn>& declared = model_->declaredColumns();
    if (!showsOwnRows() || column < 0 || column >= declared.size()) return std::nullopt;
    switch (declared[column].kind) {
        case QUBRAvalueKind::Whole:
            return QUBRAnumberValidator::Kind::Integer;
        case QUBRAvalueKind::Amount:
            return QUBRAnumberValidator::Kind::Decimal;
        default:
            return std::nullopt;
    }
}

int QUBRAlistBox::widthForTexts(int column) const {
    return std::max(columnWidth(column), wholeTextWidth(column));
}

int QUBRAlistBox::wholeTextWidth(int column) const {
    int widest = 0;
    for (int r = 0; r < ListCount(); ++r) {
        QStyleOptionViewItem option = cellOption(r, column);
        // The style's margins are the same at any width; a cell not laid out yet is measured
        // in a room of its own.
        if (option.rect.width() <= 0) option.rect = QRect(0, 0, 100, std::max(rowHeight(r), 20));
        widest = std::max(widest, wholeTextAdvance(option) + option.rect.width() -
                                      QUBRAlistDelegate::textArea(option).width());
    }
    return widest;
}

void QUBRAlistBox::setColumnLeasts(const QVector<int>& leasts) {
    if (leasts == leasts_) return;
    leasts_ = leasts;
    applyColumnWidths();
}

int QUBRAlistBox::widthForText(int row, int column) const {
    const QStyleOptionViewItem option = cellOption(row, column);
    return columnWidth(column) +
           std::max(0, wholeTextAdvance(option) - QUBRAlistDelegate::textArea(option).width());
}

int QUBRAlistBox::wholeTextAdvance(const QStyleOptionViewItem& option) const {
    // Measured at the list's size, not at the smaller one a cut cell is drawn at.
    QFont whole = option.font;
    if (font().pointSizeF() > 0)
        whole.setPointSizeF(font().pointSizeF());
    else
        whole.setPixelSize(font().pixelSize());
    // The style lays a text out at fractions of a pixel and cuts what exceeds its room.
    return int(std::ceil(QFontMetricsF(whole).horizontalAdvance(option.text))) + 1;
}

int QUBRAlistBox::widthForColumns() const {
    int columns = 0;
    for (int c = 0; c < ColumnCount(); ++c) columns += columnWidth(c);
    return columns + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QStyleOptionViewItem QUBRAlistBox::cellOption(int row, int column) const {
    // The rows shown, a caller's model too.
    const QModelIndex index = model()->index(row, column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    delegate_->initStyleOption(&option, index);
    return option;
}

void QUBRAlistBox::applyColumnWidths() {
    applyColumnWidthsOf(0, ColumnCount() - 1);
}

void QUBRAlistBox::applyColumnWidthsOf(int first, int last) {
    const int available = viewport()->width();
    QVector<int> widths = columnWidthsFor(widthsSpec_, ColumnCount(), available);
    // Only the widths text hides a column ("0"); a column of shares that the others leave
    // no room is still shown, and the list scrolls sideways to it.
    const QVector<int> unsqueezed = columnWidthsFor(widthsSpec_, ColumnCount(), kRoomForAll);
    // A column below its least is held at it, and what the widths text shares out is
    // shared again beside it: the columns of shares give the room up first. A column held
    // gives the others less, which may hold another: each is held once at most.
    QStringList given = leasts_.isEmpty() ? QStringList() : widthsSpec_.split(u',');
    while (!given.isEmpty() && given.size() < widths.size()) given.append(QStringLiteral("*"));
    for (bool held = !given.isEmpty(); held;) {
        held = false;
        for (int c = 0; c < widths.size() && c < leasts_.size(); ++c)
            if (unsqueezed[c] > 0 && leasts_[c] > widths[c]) {
                given[c] = QString::number(leasts_[c]);
                held = true;
            }
        if (held) widths = columnWidthsFor(given.join(u','), ColumnCount(), available);
    }
    applyingWidths_ = true;
    for (int c = std::max(first, 0); c <= last && c < widths.size(); ++c) {
        setColumnHidden(c, unsqueezed[c] == 0);
        if (unsqueezed[c] > 0)
            setColumnWidth(c, std::max({widths[c] > 0 ? widths[c] : kLeastShown, fittedWidths_.value(c),
                                        headingWidth(c)}));
    }
    applyingWidths_ = false;
}

int QUBRAlistBox::headingWidth(int column) const {
    const QHeaderView* heading = horizontalHeader();
    if (heading->isHidden()) return 0;
    const QString text = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) return 0;
    const int margin = heading->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
    // Measuring is the costly part of laying out many columns again: each text once per font.
    if (heading->font() != headingFont_) {
        headingFont_ = heading->font();
        headingAdvances_.clear();
    }
    auto known = headingAdvances_.constFind(text);
    if (known == headingAdvances_.constEnd())
        known = headingAdvances_.insert(text, heading->fontMetrics().horizontalAdvance(text));
    return *known + 2 * margin;
}

void QUBRAlistBox::widenColumn(int column, int pixels) {
    if (column < 0 || column >= ColumnCount() || pixels <= fittedWidths_.value(column)) return;
    if (fittedWidths_.size() <= column) fittedWidths_.resize(column + 1);
    fittedWidths_[column] = pixels;
    QMetaObject::invokeMethod(this, &QUBRAlistBox::applyColumnWidths, Qt::QueuedConnection);
}

void QUBRAlistBox::ownSectionResized() {
    // Once the user has dragged a border, the list keeps the widths as they now are.
    if (!applyingWidths_) widthsSpec_ = ColumnWidths();
}

bool QUBRAlistBox::HasHeading() const {
    return !horizontalHeader()->isHidden();
}

void QUBRAlistBox::setHasHeading(bool on) {
    horizontalHeader()->setVisible(on);
    applyColumnWidths();
}

QString QUBRAlistBox::Heading(int column) const {
    return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void QUBRAlistBox::setHeading(int column, const QString& text) {
    model_->setHeading(column, text);
}

int QUBRAlistBox::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void QUBRAlistBox::setDefaultRowHeight(int pixels) {
    verticalHeader()->setDefaultSectionSize(std::max(1, pixels));
}

int QUBRAlistBox::ScrollPosition() const {
    return verticalScrollBar()->value();
}

void QUBRAlistBox::setScrollPosition(int row) {
    updateGeometries();  // the scroll range follows rows added since the last layout
    verticalScrollBar()->setValue(row);
}

int QUBRAlistBox::ScrollPositionX() const {
    return horizontalScrollBar()->value();
}

void QUBRAlistBox::setScrollPositionX(int pixels) {
    updateGeometries();
    horizontalScrollBar()->setValue(pixels);
}

// ---- In-cell editing ----

void QUBRAlistBox::EditCell(int row, int column) {
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount()) return;
    const QModelIndex cell = model()->index(row, column);
    setCurrentIndex(cell);  // closes an editor still open elsewhere first
    // Another model's cells open only where it lets them be edited.
    if (showsOwnRows() && !model_->isEditable(row, column)) model_->setEditOverride(cell);
    edit(cell);
}

void QUBRAlistBox::reopenEdit(int row, int column, const QString& kept) {
    const QPersistentModelIndex cell(model()->index(row, column));
    QTimer::singleShot(0, this, [this, cell, kept] {
        // Rows loaded again meanwhile: the cell is gone, and so is its entry.
        if (!cell.isValid()) return;
        EditCell(cell.row(), cell.column());
        if (activeIndex_ == cell) stringBkup = kept;
    });
}

void QUBRAlistBox::EndEdit() {
    if (QLineEdit* editor = activeEditor_) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void QUBRAlistBox::whenNotEditing(std::function<void()> read) {
    if (!activeEditor_) {
        readAfterEdit_ = nullptr;
        read();
        return;
    }
    readAfterEdit_ = std::move(read);
}

QString QUBRAlistBox::rowKey(int row) const {
    return rowKey_ ? rowKey_(row) : Cell(row, 0);
}

void QUBRAlistBox::setHeadingSort(HeadingSort sort) {
    headingSort_ = sort;
    horizontalHeader()->setSortIndicatorShown(sort.column >= 0);
    if (sort.column >= 0)
        horizontalHeader()->setSortIndicator(sort.column, sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void QUBRAlistBox::keepChoices(std::function<void()> reread) {
    if (activeEditor_) {
        whenNotEditing([this, reread = std::move(reread)]() mutable { keepChoices(std::move(reread)); });
        return;
    }
    if (!showsOwnRows()) {
        reread();
        return;
    }
    // Keys made unique by their count, for lists where one key stands on several rows.
    const auto keys = [this] {
        QVector<QString> out;
        out.reserve(ListCount());
        QHash<QString, int> seen;
        for (int r = 0; r < ListCount(); ++r) {
            const QString key = rowKey(r);
            out << key + QChar(0x1F) + QString::number(seen[key]++);
        }
        return out;
    };
    struct Ticks {
        int column;
        bool on;
    };
    const QVector<QString> before = keys();
    QHash<QString, QVector<Ticks>> ticks;
    QSet<QString> selected;
    for (int r = 0; r < before.size(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c)
            if (model_->cellType(r, c) == QUBRAlistModel::TypeCheckbox)
                ticks[before[r]].append({c, model_->cellCheck(r, c) == Qt::Checked});
        if (Selected(r)) selected.insert(before[r]);
    }
    const QModelIndex current = currentIndex();
    const QString currentKey = current.isValid() ? before.value(current.row()) : QString();
    const int top = ScrollPosition(), left = ScrollPositionX();
    const QString topKey = before.value(top);
    const HeadingSort sort = headingSort_;

    const bool updating = updatesEnabled();
    setUpdatesEnabled(false);
    reread();
    if (sort.column >= 0) {
        setHeadingSort(sort);
        model_->sortRows(sort.column, sort.descending);
    }
    const QVector<QString> after = keys();
    QHash<QString, int> rowOf;
    for (int r = 0; r < after.size(); ++r) rowOf.insert(after[r], r);
    for (auto t = ticks.constBegin(); t != ticks.constEnd(); ++t) {
        const auto at = rowOf.constFind(t.key());
        if (at == rowOf.constEnd()) continue;
        for (const Ticks& tick : *t)
            if (model_->cellType(*at, tick.column) == QUBRAlistModel::TypeCheckbox &&
                (model_->cellCheck(*at, tick.column) == Qt::Checked) != tick.on)
                model_->setCellCheck(*at, tick.column, tick.on ? Qt::Checked : Qt::Unchecked);
    }
    const bool scrolling = hasAutoScroll();
    setAutoScroll(false);
    QItemSelection keep;
    for (const QString& key : selected)
        if (const auto at = rowOf.constFind(key); at != rowOf.constEnd())
            keep.select(model_->index(*at, 0), model_->index(*at, std::max(0, ColumnCount() - 1)));
    if (const auto at = rowOf.constFind(currentKey); at != rowOf.constEnd())
        selectionModel()->setCurrentIndex(model_->index(*at, current.column()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    setAutoScroll(scrolling);
    const auto topAt = rowOf.constFind(topKey);
    setScrollPosition(topAt != rowOf.constEnd() ? *topAt : std::min(top, std::max(0, ListCount() - 1)));
    setScrollPositionX(left);
    setUpdatesEnabled(updating);
}

void QUBRAlistBox::editorOpened(QLineEdit* editor, const QModelIndex& index) {
    activeEditor_ = editor;
    activeIndex_ = index;
    // A click in a window that takes no focus (the customer display) moves no focus away.
    if (!pressWatch_) {
        pressWatch_ = new PressElsewhere(this);
        qApp->installEventFilter(pressWatch_);
    }
    Event_CellGotFocus(index.row(), index.column());
}

void QUBRAlistBox::editorTyped(const QString& text) {
    if (!activeIndex_.isValid() || sender() != activeEditor_) return;
    const int row = activeIndex_.row();
    const int column = activeIndex_.column();
    model()->setData(activeIndex_, text, Qt::EditRole);
    Event_CellTextChange(row, column);
}

bool QUBRAlistBox::editorKey(QKeyEvent* event) {
    if (!activeIndex_.isValid()) return false;
    const int row = activeIndex_.row(), column = activeIndex_.column();
    const bool back = event->key() == Qt::Key_Backtab ||
                      (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    const QString key = back ? QString(QChar(9)) : QUBRAkeyText(*event);
    if (key.isEmpty()) return false;
    const QPointer<QLineEdit> editor = activeEditor_;
    const QPersistentModelIndex cell = activeIndex_;
    ++cellKeyDepth_;
    const bool consumed = Event_CellKeyDown(row, column, key);
    --cellKeyDepth_;
    // A handler that put the focus on another control of the window has left the cell.
    if (editor && editor == activeEditor_)
        if (const QWidget* focus = QApplication::focusWidget();
            focus && focus != editor && focus->window() == editor->window())
            EndEdit();
    if (consumed) {
        // Return confirms the cell: where the handler moved the edit nowhere, it ends here,
        // keeping what was typed.
        if (QUBRAisReturnKey(key) && editor && editor == activeEditor_ && cell == activeIndex_) EndEdit();
        return true;
    }
    if (key != QChar(9)) return false;
    tabFromCell(row, column, !back);
    return true;
}

void QUBRAlistBox::tabFromCell(int row, int column, bool forward) {
    const int step = forward ? 1 : -1;
    for (int r = row, c = column + step; r >= 0 && r < ListCount();
         r += step, c = forward ? 0 : ColumnCount() - 1)
        for (; c >= 0 && c < ColumnCount(); c += step)
            if (!isColumnHidden(c) && editable(r, c)) {
                LIBeditCell(r, c);
                return;
            }
    EndEdit();
    if (forward)
        focusNextChild();
    else
        focusPreviousChild();
}

void QUBRAlistBox::editorReleased(QWidget* editor) {
    if (editor != activeEditor_) return;
    const int row = activeIndex_.row(), column = activeIndex_.column();
    const bool valid = activeIndex_.isValid();
    activeEditor_.clear();
    activeIndex_ = QPersistentModelIndex();
    if (pressWatch_) {
        // Later: this may run inside the watch's own filter call.
        qApp->removeEventFilter(pressWatch_);
        pressWatch_->deleteLater();
        pressWatch_ = nullptr;
    }
    model_->setEditOverride(QModelIndex());  // a non-editable cell was editable for that once only
    if (valid) emit CellLostFocus(row, column);
    if (readAfterEdit_)
        // Posted after what the closing edit posted (an entry refused opens its cell again):
        // an edit open by then keeps the read waiting for its own end.
        QTimer::singleShot(0, this, [this] {
            if (activeEditor_ || !readAfterEdit_) return;
            std::exchange(readAfterEdit_, nullptr)();
        });
}

// ---- Library operations ----

void QUBRAlistBox::LIBresetDataChanged() {
    FLGdataChange = false;
}

bool QUBRAlistBox::LIBCheckDataChanged() const {
    return FLGdataChange;
}

int QUBRAlistBox::LIBgetNextEditableCell(int row, int column, int direction) const {
    switch (direction) {
        case 1:
            for (int r = row - 1; r >= 0; --r)
                if (editable(r, column)) return r;
            return -1;
        case 2:
            if (row > ListCount() - 1) return -1;
            for (int c = column + 1; c < ColumnCount(); ++c)
                if (editable(row, c)) return c;
            return -1;
        case 3:
            for (int r = row + 1; r < ListCount(); ++r)
                if (editable(r, column)) return r;
            return -1;
        case 4:
            for (int c = column - 1; c >= 0; --c)
                if (editable(row, c)) return c;
            return -1;
        default:
            return -1;
    }
}

void QUBRAlistBox::LIBscrollTo(int row) {
    if (row < 0 || row > ListCount() - 1) return;
    // Rows wholly inside the rows area count as shown, so a row scrolled to is really seen.
    const int visible = std::max(1, viewport()->height() / DefaultRowHeight());
    const int top = ScrollPosition();
    if (top <= row && row <= top + visible - 1) return;
    if (row < top)
        setScrollPosition(row);
    else
        setScrollPosition(std::max(0, row - visible + 1));
}

void QUBRAlistBox::LIBscrollToX(int column) {
    if (column < 0 || column > ColumnCount() - 1) return;
    const int width = viewport()->width();
    const int sx = ScrollPositionX();
    const QStringList fields = ColumnWidths().split(u',');
    auto field = [&](int c) {
        bool ok = false;
        const int value = fields.value(c).trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    const int own = field(column);
    int left = 0;
    for (int c = 0; c < column; ++c) left += field(c);
    const int right = left + own - 1;
    if (left >= sx && right < sx + width - 1) return;
    // Scrolling right puts the column's right edge on the last pixel that counts as shown.
    int target = left < sx ? left - 1 : right - width + 2;
    if (target < 0) target = 0;
    setScrollPositionX(target);
}

void QUBRAlistBox::LIBeditCell(int row, int column) {
    LIBscrollTo(row);
    LIBscrollToX(column);
    EditCell(row, column);
}

bool QUBRAlistBox::LIBeditPressedCell(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || CellType(index.row(), index.column()) != QUBRAlistModel::TypeEditable)
        return false;
    setListIndex(index.row());
    EditCell(index.row(), index.column());
    if (activeEditor_) activeEditor_->selectAll();
    event->accept();
    return true;
}

// ---- Events ----

void QUBRAlistBox::Event_Open() {
    opened_ = true;
    LIBresetDataChanged();
    beforeWidth = ColumnWidths();
    emit Open();
}

void QUBRAlistBox::Event_CellTextChange(int row, int column) {
    FLGdataChange = true;
    emit CellTextChange(row, column);
}

bool QUBRAlistBox::Event_CellKeyDown(int row, int column, const QString& key) {
    // Escape puts back the text the cell had when the edit began; those who follow the
    // cell's text (a write as typed, a ratio beside it) hear of it as of any change.
    if (key == QString(QChar(27)) && Cell(row, column) != stringBkup) {
        setCell(row, column, stringBkup);
        Event_CellTextChange(row, column);
    }
    return CellKeyDown(row, column, key);
}

void QUBRAlistBox::Event_CellGotFocus(int row, int column) {
    stringBkup = Cell(row, column);
    if (activeEditor_) activeEditor_->selectAll();
    emit CellGotFocus(row, column);
}

void QUBRAlistBox::Event_MouseMove(int x, int y) {
    const QString widths = ColumnWidths();
    if (widths != beforeWidth) {
        emit headerWidthChanged();
        beforeWidth = widths;
    }
    emit MouseMove(x, y);
}

bool QUBRAlistBox::CellKeyDown(int row, int column, const QString& key) {
    return cellKeyDownHandler_ ? cellKeyDownHandler_(row, column, key) : false;
}

bool QUBRAlistBox::KeyDown(const QString& key) {
    return keyDownHandler_ ? keyDownHandler_(key) : false;
}

void QUBRAlistBox::setCellKeyDownHandler(std::function<bool(int, int, const QString&)> handler) {
    cellKeyDownHandler_ = std::move(handler);
}

void QUBRAlistBox::setKeyDownHandler(std::function<bool(const QString&)> handler) {
    keyDownHandler_ = std::move(handler);
}

bool QUBRAlistBox::event(QEvent* event) {
    // Tab never reaches keyPressEvent: it would move the focus first.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && KeyDown(QUBRAkeyText(*key))) {
            key->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void QUBRAlistBox::keyPressEvent(QKeyEvent* event) {
    // Keys an open cell editor passes on have had their CellKeyDown already.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (state() != QAbstractItemView::EditingState && !tab) {
        const QString key = QUBRAkeyText(*event);
        // The key's handling may close the window (a box it opens lets the list go meanwhile).
        const QPointer<QUBRAlistBox> alive(this);
        if (!key.isEmpty() && KeyDown(key)) {
            event->accept();
            return;
        }
        if (!alive) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool QUBRAlistBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton) {
            const QPoint at = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
            Event_MouseMove(at.x(), at.y());
        }
    }
    return QTableView::eventFilter(watched, event);
}

void QUBRAlistBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && LIBeditPressedCell(event)) return;
    QTableView::mousePressEvent(event);
}

void QUBRAlistBox::mouseMoveEvent(QMouseEvent* event) {
    // A move with a button held is a drag, not a mouse movement over the list.
    if (event->buttons() == Qt::NoButton) {
        const QPoint at = viewport()->mapTo(this, event->position().toPoint());
        Event_MouseMove(at.x(), at.y());
    }
    QTableView::mouseMoveEvent(event);
}

void QUBRAlistBox::keyboardSearch(const QString& search) {
    // A typed key selects no row by its text: the Return or double-click that follows
    // would act on a row the user never chose.
    Q_UNUSED(search);
}

void QUBRAlistBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit DoubleClick();
}

void QUBRAlistBox::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    applyColumnWidths();
    if (!opened_) Event_Open();
}

void QUBRAlistBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyColumnWidths();
}
