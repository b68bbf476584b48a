#pragma once

#include <QString>

#include <optional>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAresult.h"

// Base of the small master lists edited in place (branches, staff, categories,
// units, money kinds, tax rates). Column 0 holds each row's U_CODE, hidden; an
// editable cell keeps as its tag the text last loaded into it or written from it.
// A single click on an editable cell starts editing it with its whole text
// selected; when the editing ends Event_CellLostFocus runs, and a toggled check
// box runs Event_CellAction. The lists write each change at once; nothing is
// reloaded or confirmed. A write the database refuses puts the cell back to what is
// stored and is told once.
class LBheadingSort;

class LBeditInPlace : public QUBRAlistBox {
    Q_OBJECT

public:
    // The number text of the No columns: right-aligned in five characters, of a
    // longer number its last five.
    static QString paddedNumber(qint64 number);
    // A typed number: its leading whole number, leading blanks skipped; 0 when none; nothing
    // when it lies past what a 32-bit column holds.
    static std::optional<qint32> typedNumber(const QString& text);

protected:
    // headings: one per column, the first "U_CODE"; widths as setColumnWidths; the
    // columns that a heading click sorts by (none: the rows keep the order they were read in).
    LBeditInPlace(const QStringList& headings, const QString& widths, QWidget* parent,
                  const QVector<bool>& sortable = {});

    virtual void Event_CellLostFocus(int row, int column) = 0;
    virtual void Event_CellAction(int /*row*/, int /*column*/) {}

    // Starts the filling of the list: every row removed and the headings set again.
    void beginLoad();
    // Adds a row: the code right-aligned in column 0, then each cell's text.
    int addCodeRow(qint32 code, const QStringList& cells);
    // An editable cell whose tag and text are the text.
    void setEditableCell(int row, int column, const QString& text, int alignment);
    void setCheckCell(int row, int column, bool checked);
    // Ends the filling: the first row at the top, no heading sorted.
    void endLoad();

    // The row's U_CODE, from column 0.
    qint32 rowCode(int row) const;
    // True for an editable cell whose text differs from its tag (letter case counts).
    bool cellChanged(int row, int column) const;
    // The end of a cell's write: true when it was written; a failure puts back the text
    // last loaded or written (its tag), or the check box's other state, and tells the
    // user once (the library's report, else a notice).
    bool cellWritten(const QUBRAresult& result, int row, int column);
    bool checkWritten(const QUBRAresult& result, int row, int column);

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QStringList headings_;
    LBheadingSort* sort_ = nullptr;
    bool loading_ = false;
    int editRow_ = -1;
    int editColumn_ = -1;
};
