#pragma once

#include <QStyledItemDelegate>

class QUBRAlistBox;

// In-cell editing of a QUBRAlistBox: a line editor per edited cell whose typing
// goes straight into the cell, and whose keys reach the list's CellKeyDown before
// the usual Tab, Return and Escape handling of an item editor.
class QUBRAlistDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit QUBRAlistDelegate(QUBRAlistBox* list);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QUBRAlistBox* list_;
};
