#include "lib/QUBRAkeys.h"
#include "lib/EFbase.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QMouseEvent>
#include <QShowEvent>

#include <utility>

#include "lib/QUBRAfitField.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

namespace {

// The modifier that makes a left click contextual (Qt calls the Mac's Control key Meta).
#ifdef Q_OS_MACOS
constexpr Qt::KeyboardModifier kContextClickModifier = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifier kContextClickModifier = Qt::ControlModifier;
#endif

bool isShortcut(const QKeyEvent* e) {
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isTab(const QKeyEvent* e) {
    return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
}

bool wholeSelected(const QLineEdit* field) {
    return field->hasSelectedText() && field->selectedText() == field->text();
}

// One change inside part of a text keeps what is left of it at one end or the other; a
// text that keeps neither end was replaced whole (an undo or redo that swaps it, say).
bool keepsNeitherEnd(const QString& before, const QString& after) {
    return before.front() != after.front() && before.back() != after.back();
}

}  // namespace

EFbase::EFbase(QWidget* parent) : QLineEdit(parent) {
    // The selection as the next edit finds it. Within an edit the text is already the new
    // one when the selection's change is told: that edit keeps the state it found.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (text() == lastText_) wholeSelected_ = wholeSelected(this);
    });
    // Only the user's edits; an emptied text is the field's TextChange to judge.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (lastText_.isEmpty() || text.isEmpty()) return;
        if (wholeSelected_ || keepsNeitherEnd(lastText_, text)) Event_TextReplaced();
    });
    // textChanged also reports text set by the program, as the field's TextChange must.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        lastText_ = text;
        wholeSelected_ = wholeSelected(this);
        SQLtext = QString(text).replace(QLatin1Char('\''), QLatin1String("''"));
        Event_TextChange();
    });
}

void EFbase::setKeyDownHandler(KeyDownHandler handler) {
    keyDownHandler_ = std::move(handler);
}

void EFbase::holdNumbers(QUBRAnumberValidator::Kind kind) {
    QUBRAnumberValidator::hold(this, kind);
    // A figure is shown whole, smaller where the field is too narrow for it.
    QUBRAfitField::hold(this);
}

bool EFbase::keyDown(const QString& key) {
    return keyDownHandler_ ? keyDownHandler_(key) : false;
}

QString EFbase::foldKey(const QString& key) {
    return QUBRAzenToHan(QUBRAhiraTokata(QUBRAzkataTohkata(key)));
}

void EFbase::Event_GotFocus() {
    emit GotFocus();
}

void EFbase::Event_TextChange() {
    emit TextChange();
}

void EFbase::Event_TextReplaced() {
    emit TextReplaced();
}

bool EFbase::Event_KeyDown(const QString& key) {
    return keyDown(key);
}

void EFbase::Event_Open() {
    emit Open();
}

bool EFbase::event(QEvent* e) {
    // Tab moves the focus before keyPressEvent would see it: ask first, and keep the focus if refused.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isTab(k) && !isShortcut(k) && Event_KeyDown(QUBRAkeyText(*k))) {
            k->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void EFbase::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    // A field in Roman input reads what an input method commits all the same as typed keys:
    // each character asked in turn, the refused ones never reaching the field.
    if (!commit.isEmpty() && QUBRAimeIsOff(this)) {
        const QPointer<EFbase> alive(this);
        QString taken;
        for (qsizetype i = 0; i < commit.size();) {
            const qsizetype n = commit[i].isHighSurrogate() && i + 1 < commit.size() ? 2 : 1;
            const QString key = commit.mid(i, n);
            i += n;
            const bool refused = Event_KeyDown(key);
            if (!alive) return;
            if (!refused) taken += key;
        }
        e->accept();
        if (taken.isEmpty() && e->preeditString().isEmpty() && e->replacementLength() == 0) return;
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        rest.setCommitString(taken, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&rest);
        return;
    }
    // A committed character ("＋" typed through the input method) is a key like any other:
    // asked first, and not typed when refused.
    if (e->preeditString().isEmpty() && commit.size() == 1 && Event_KeyDown(commit)) {
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void EFbase::keyPressEvent(QKeyEvent* e) {
    // Typed as its window opened: what the keys wrote is the entry, kept when the focus comes;
    // a key that ends the entry (Return, Tab) ends that too.
    if (!hasFocus()) typedBeforeFocus_ = !e->text().isEmpty() && e->text().at(0).isPrint();
    const QString key = isShortcut(e) ? QString() : QUBRAkeyText(*e);
    // The key's handling may close the window (a box it opens lets the field go meanwhile).
    const QPointer<EFbase> alive(this);
    if (!key.isEmpty() && Event_KeyDown(key)) {
        e->accept();  // refused: the field does not take it, and nothing above it does either
        return;
    }
    if (!alive) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void EFbase::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Coming back from another window or a popup menu is no new entry into the field.
    const bool returning = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (returning && entered_) return;
    entered_ = true;
    QUBRAbkup = text();
    // Typed into as its window was opening, it keeps the keys' text as they left it.
    if (!std::exchange(typedBeforeFocus_, false) || e->reason() != Qt::ActiveWindowFocusReason) selectAll();
    selectAfterClick_ = e->reason() == Qt::MouseFocusReason;
    Event_GotFocus();
}

void EFbase::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    entered_ = false;
    selectAfterClick_ = false;
    typedBeforeFocus_ = false;
    setCursorPosition(0);
    deselect();
    emit LostFocus();
}

void EFbase::mousePressEvent(QMouseEvent* e) {
    const bool rightButton = e->button() == Qt::RightButton;
    const bool contextual =
        rightButton || (e->button() == Qt::LeftButton && (e->modifiers() & kContextClickModifier));
    if (contextual) QUBRAseam::beep();
    const QPoint at = e->position().toPoint();
    emit MouseDown(at.x(), at.y());

    QLineEdit::mousePressEvent(e);
    if (rightButton) {
        // QLineEdit leaves the caret alone on a right click; the click places it here.
        setCursorPosition(cursorPositionAt(at));
    } else if (selectAfterClick_ && !contextual && e->button() == Qt::LeftButton) {
        selectAll();
        keepClickSelection_ = true;
    }
    selectAfterClick_ = false;
}

void EFbase::mouseMoveEvent(QMouseEvent* e) {
    if (keepClickSelection_) return;
    QLineEdit::mouseMoveEvent(e);
}

void EFbase::mouseReleaseEvent(QMouseEvent* e) {
    keepClickSelection_ = false;
    QLineEdit::mouseReleaseEvent(e);
}

// A drop from elsewhere on a field not being edited, or on the whole of its text
// selected, takes the place of all of the text as a paste would, as entering the field
// selects it all; dropped inside a field being edited it goes in where it falls.
void EFbase::dragEnterEvent(QDragEnterEvent* e) {
    dropOverWhole_ = e->source() != this && !isReadOnly() && e->mimeData()->hasText() &&
                     (!hasFocus() || wholeSelected(this));
    if (!dropOverWhole_) {
        QLineEdit::dragEnterEvent(e);
        return;
    }
    e->acceptProposedAction();
}

void EFbase::dragMoveEvent(QDragMoveEvent* e) {
    if (!dropOverWhole_) {
        QLineEdit::dragMoveEvent(e);
        return;
    }
    e->acceptProposedAction();
}

void EFbase::dragLeaveEvent(QDragLeaveEvent* e) {
    dropOverWhole_ = false;
    QLineEdit::dragLeaveEvent(e);
}

void EFbase::dropEvent(QDropEvent* e) {
    if (!std::exchange(dropOverWhole_, false)) {
        QLineEdit::dropEvent(e);
        return;
    }
    e->acceptProposedAction();
    // Dropped on a field not being edited, it enters the field first, as a click would.
    const QPointer<EFbase> alive(this);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (!alive) return;
    selectAll();
    insert(e->mimeData()->text());
}

void EFbase::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    if (opened_) return;
    opened_ = true;
    Event_Open();
}
