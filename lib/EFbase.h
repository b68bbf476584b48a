#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

#include "lib/QUBRAnumberValidator.h"

// The base of the program's edit fields (and a field of its own where a window needs
// nothing more). It keeps the text the field held when it got the focus (QUBRAbkup)
// and its text ready to stand inside a quoted SQL literal (SQLtext), selects the whole
// text on entry, puts the caret at the start with nothing selected on exit, and beeps
// at a contextual click.
//
// Events reach the window as signals. The key event is keyDown: code fields override it,
// otherwise it asks the handler the window set and answers false without one; true refuses
// the key. Keys arrive as one-character texts, control keys by code: 3 Enter, 8 Backspace,
// 9 Tab, 13 Return, 27 Escape, 28 left, 29 right, 30 up, 31 down, 127 forward Delete.
// Shortcuts (keys with Control, Alt or Meta) go to the field unasked. A field in Roman
// input (QUBRAimeOff) reads what an input method commits as keys, one character at a time.
//
// TextReplaced tells that the user put another text in place of the whole of a non-empty
// one, however it came (keys or an input method's commit over a selection of all of it,
// a paste by key or menu, a drop on it, undo or redo); an edit inside part of the text
// does not raise it, nor does a text the program sets. A field that holds a row chosen
// through its text drops the row on it, as on its text emptied. A drop on a field not
// being edited, or on the whole of its text selected, takes the place of all of it, as a
// paste over the selection that entering the field makes would.
class EFbase : public QLineEdit {
    Q_OBJECT

public:
    explicit EFbase(QWidget* parent = nullptr);

    QString QUBRAbkup;  // the text as it stood when the field last got the focus
    QString SQLtext;    // the text as of its last change, every "'" doubled

    using KeyDownHandler = std::function<bool(const QString& key)>;
    void setKeyDownHandler(KeyDownHandler handler);
    virtual bool keyDown(const QString& key);

    // A typed key as the date and number fields judge it: kana and full-width forms folded to ASCII.
    static QString foldKey(const QString& key);

signals:
    void LostFocus();
    void GotFocus();
    void MouseDown(int x, int y);
    void TextChange();
    void TextReplaced();
    void Open();

protected:
    // Makes the field a number field of the kind: the text is folded and judged after every
    // change, and a change that would leave no number of the kind is undone with a beep.
    void holdNumbers(QUBRAnumberValidator::Kind kind);

    // The handlers of the events this class passes on. By default each raises its event for the
    // window; the typed fields take them over and raise their own.
    virtual void Event_GotFocus();                   // after QUBRAbkup was taken and the text selected
    virtual void Event_TextChange();                 // after SQLtext was refreshed
    virtual void Event_TextReplaced();               // before the TextChange of that edit
    virtual bool Event_KeyDown(const QString& key);  // true refuses the key
    virtual void Event_Open();                       // the first time the field is shown

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    KeyDownHandler keyDownHandler_;
    bool entered_ = false;             // between GotFocus and LostFocus; a window switch does not leave
    bool selectAfterClick_ = false;    // the click that brought the focus must not undo the select-all
    bool typedBeforeFocus_ = false;    // keys reached it before its window had the keyboard
    bool keepClickSelection_ = false;  // ...nor a mouse move before its release
    bool opened_ = false;
    QString lastText_;            // the text before the edit under way
    bool wholeSelected_ = false;  // all of lastText_ selected, as the edit under way found it
    bool dropOverWhole_ = false;  // the drag under way would take the place of the whole text
};
