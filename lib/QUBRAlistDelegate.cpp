#include "lib/QUBRAlistDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "lib/QUBRAfitField.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAnumberClicks.h"

namespace {
const char* const kOpened = "qubraEditorOpened";
}

QUBRAlistDelegate::QUBRAlistDelegate(QUBRAlistBox* list) : QStyledItemDelegate(list), list_(list) {}

QRect QUBRAlistDelegate::textArea(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The style keeps this margin inside the text rectangle on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
        .adjusted(margin, 0, -margin, 0);
}

void QUBRAlistDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!list_->listModel()->columnFitted(index.column())) return;
    // The blanks that cell texts were once padded with would push digits out of the column.
    option->text = option->text.trimmed();
    option->textElideMode = Qt::ElideNone;
    if (!option->rect.isEmpty()) fitFont(option, index.column());
}

void QUBRAlistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant borders = index.data(QUBRAlistModel::BorderRole);
    if (!borders.isValid()) return;
    const auto sides = borders.value<QUBRAlistModel::CellBorders>();
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1));
    // A frame is two thin solid lines, the inner one a pixel inside.
    for (int inset = 0; inset < 3; inset += 2) {
        const QRect f = r.adjusted(inset, inset, -inset, -inset);
        if (sides[QUBRAlistModel::Top] == QUBRAlistModel::BorderFrame)
            painter->drawLine(f.topLeft(), f.topRight());
        if (sides[QUBRAlistModel::Bottom] == QUBRAlistModel::BorderFrame)
            painter->drawLine(f.bottomLeft(), f.bottomRight());
        if (sides[QUBRAlistModel::Left] == QUBRAlistModel::BorderFrame)
            painter->drawLine(f.topLeft(), f.bottomLeft());
        if (sides[QUBRAlistModel::Right] == QUBRAlistModel::BorderFrame)
            painter->drawLine(f.topRight(), f.bottomRight());
    }
    painter->restore();
}

void QUBRAlistDelegate::fitFont(QStyleOptionViewItem* option, int column) const {
    const int room = textArea(*option).width();
    auto widthIn = [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(option->text); };
    if (widthIn(option->font) <= room) return;

    QFont font = option->font;
    const bool points = font.pointSizeF() > 0;
    double size = points ? font.pointSizeF() : font.pixelSize();
    const double smallest = points ? kSmallestPointSize : std::ceil(kSmallestPointSize * 4 / 3);
    auto setSize = [&](double s) {
        if (points)
            font.setPointSizeF(s);
        else
            font.setPixelSize(int(s));
    };
    // From the proportional size down in half steps, since glyphs do not scale exactly.
    size = std::max(smallest, std::floor(size * room / widthIn(option->font) * 2) / 2);
    for (setSize(size); widthIn(font) > room && size > smallest;) {
        size = std::max(smallest, size - (points ? 0.5 : 1));
        setSize(size);
    }
    option->font = font;
    option->fontMetrics = QFontMetrics(font);
    // From the column's width: a grid line leaves the cell a pixel narrower than its column.
    if (const int short_ = widthIn(font) - room; short_ > 0)
        list_->widenColumn(column, std::max(option->rect.width(), list_->columnWidth(column)) + short_);
}

QWidget* QUBRAlistDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    Q_UNUSED(option);
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const auto numbers = list_->cellNumbers(index.row(), index.column());
    const bool fitted = list_->listModel()->columnFitted(index.column());
    if (numbers)
        QUBRAnumberValidator::hold(editor, *numbers);
    else if (fitted)
        QUBRAnumberClicks::install(editor);  // a number or date its window checks when it is left
    if (numbers || fitted) {
        // A figure typed or kept in the cell shows whole, as the cell itself draws it.
        QUBRAfitField::hold(editor);
        // Figures and dates are typed as they are, as in the number and date fields.
        QUBRAimeOff(editor);
    }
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
    if (list_) list_->editorReleased(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool QUBRAlistDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const QString whole = cutText(shown);
    if (whole.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}

QString QUBRAlistDelegate::cutText(const QStyleOptionViewItem& option) {
    if (option.text.isEmpty() ||
        QFontMetrics(option.font).horizontalAdvance(option.text) <= textArea(option).width())
        return QString();
    return option.text;
}

bool QUBRAlistDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (!list_) return QStyledItemDelegate::eventFilter(watched, event);
    // The list's key event runs before the item editor's own Tab/Return/Escape handling.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const QPointer<QObject> editor = watched;
        if (list_->editorKey(static_cast<QKeyEvent*>(event))) return true;
        // An editor the key's handling ended takes no more of the key.
        if (!editor || list_->ActiveCell() != editor) return true;
    }
    // The focus that a box opened by the cell's key handling takes is no leaving of the cell.
    if ((event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) && list_->handlingCellKey())
        return false;
    return QStyledItemDelegate::eventFilter(watched, event);
}
