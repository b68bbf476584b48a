#pragma once

#include <QColor>
#include <QString>

#include "lib/EFbase.h"

// What the code fields (partner, product, order) share: a search word and Return or
// Enter open the field's look-up; the chosen row then stands in the field on white
// with its code kept by the subclass, and the subclass tells the window. Emptying the
// field arms the search again (the field's own colour), and so does every edit that
// replaces the whole of its text (EFbase's TextReplaced: keys, a paste by key or menu,
// undo or redo, a drop, an input method's commit): the new text is a search word, never
// the row chosen before, so that no window shows or prints another row than the one its
// field names. Typing into part of the text keeps the row. The window's key handler
// (EFbase::setKeyDownHandler) receives keyDown for Return or Enter once a row is
// chosen, and after a pick unless FLGneedWait.
class EFcodeSearch : public EFbase {
    Q_OBJECT

public:
    bool FLGneedWait = false;

    bool searchEnabled() const { return FLGsearchEnable; }

signals:
    void open();

protected:
    EFcodeSearch(QWidget* parent, const QColor& searching, bool otherKeysToWindow);

    void Event_TextChange() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;
    void Event_TextReplaced() override;
    // Runs after the field was cleared on opening; the partner fields set their side first.
    virtual void Event_open();

    // Opens the look-up for the search word; a code below 1 means nothing was chosen.
    virtual int runSearch(const QString& searchStr) = 0;
    // Reads the text a code shows as; false when the code reads no row.
    virtual bool readShown(int code, QString* shown) = 0;
    virtual void setCode(int code) = 0;
    // Tells the window that the code changed (the field's own signal).
    virtual void codeChanged() = 0;

    // Shows a row known from elsewhere; code 0 means none chosen (search armed).
    void showCode(int code, const QString& shown);

private:
    void paint(const QColor& color);
    void armSearch();

    const QColor searching_;
    const bool otherKeysToWindow_;
    bool FLGsearchEnable = false;
};
