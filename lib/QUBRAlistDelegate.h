#pragma once

#include <QStyledItemDelegate>

class QUBRAlistBox;

// The cells of a QUBRAlistBox. A cell whose text does not fit its column shows the
// whole text as its tooltip. A cell of a fitted column (numbers, dates) is drawn
// whole: without the blanks around its text, never elided, in a smaller font when the
// column is too narrow, down to kSmallestPointSize; a value that does not fit even
// then widens its column. A double-click in a number cell or a fitted column's cell takes
// its whole text (QUBRAnumberClicks). In-cell editing: a line editor per edited cell whose typing
// goes straight into the cell, and whose keys reach the list's CellKeyDown before
// the usual Tab, Return and Escape handling of an item editor.
class QUBRAlistDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr double kSmallestPointSize = 6;

    explicit QUBRAlistDelegate(QUBRAlistBox* list);

    // The part of a cell's rectangle the style draws its text in.
    static QRect textArea(const QStyleOptionViewItem& option);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // The cell, then the sides of it that carry a frame (QUBRAlistModel::BorderRole).
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // The whole text of a cell (its option as initStyleOption gives it) whose column cuts
    // it, empty where the text fits.
    static QString cutText(const QStyleOptionViewItem& option);
    // A cell whose text its column cuts shows the whole text as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The list is being destroyed: nothing of it is asked any more.
    void listGone() { list_ = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitFont(QStyleOptionViewItem* option, int column) const;

    QUBRAlistBox* list_;
};
