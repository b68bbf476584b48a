#include "lib/QUBRAlistDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "lib/QUBRAlistBox.h"

namespace {
const char* const kOpened = "qubraEditorOpened";
}

QUBRAlistDelegate::QUBRAlistDelegate(QUBRAlistBox* list) : QStyledItemDelegate(list), list_(list) {}

QWidget* QUBRAlistDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    Q_UNUSED(option);
    Q_UNUSED(index);
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    connect(editor, &QLineEdit::textEdited, list_, &QUBRAlistBox::editorTyped);
    return editor;
}

void QUBRAlistDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    // Typing already is the cell's text; only a change made elsewhere (Escape, the
    // program) is carried into the editor, so the caret stays where the user is.
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() != text) line->setText(text);
    line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask);
    if (!line->property(kOpened).toBool()) {
        line->setProperty(kOpened, true);
        list_->editorOpened(line, index);
    }
}

void QUBRAlistDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    list_->editorReleased(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool QUBRAlistDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The list's key event runs before the item editor's own Tab/Return/Escape handling.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        list_->editorKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(watched, event);
}
