#pragma once

#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

#include "lib/QUBRAlistModel.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRAresultTable.h"

class QUBRAlistDelegate;

// The library's list box, base of every list of the program. Over a table view of
// its own model it offers the list operations every list of the program uses (rows, cells with
// type, tag, alignment and check box, row tags, selection, column widths text,
// headings, scroll positions, in-cell editing) and adds change tracking, in-cell
// editing comfort (the whole text selected on entry, Escape puts the text back),
// navigation for lists edited in place and a headerWidthChanged signal.
//
// Events reach the window as signals; the key events answer whether the key is
// consumed, through a virtual that a subclass overrides or a handler a window sets.
// Keys come as one-character texts; control keys by code: 3 Enter, 8 Backspace,
// 9 Tab, 13 Return, 27 Escape, 28 left, 29 right, 30 up, 31 down, 127 Delete.
class QUBRAlistBox : public QTableView {
    Q_OBJECT

public:
    explicit QUBRAlistBox(QWidget* parent = nullptr);
    ~QUBRAlistBox() override;

    QUBRAlistModel* listModel() const { return model_; }

    // Shows a table model of the caller's (who keeps it alive) in place of the list's
    // own rows; nullptr shows the own rows again. The cell readers then read the shown
    // model through its roles (text DisplayRole, tag QUBRAlistModel::TagRole, alignment
    // TextAlignmentRole, type editable by its flags), and setCell writes through EditRole;
    // the row operations and the other cell writes act on the own rows only.
    void showModel(QAbstractItemModel* shown);

    // ---- Rows and cells ----
    int AddRow(const QString& firstCell);
    int AddRow(const QStringList& cells);
    // Many rows at once, announced to the view as one insertion.
    int AddRows(const QVector<QStringList>& rows);
    void InsertRow(int row, const QString& firstCell);
    void InsertRow(int row, const QStringList& cells);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    int LastIndex() const { return lastIndex_; }
    int ColumnCount() const;
    void setColumnCount(int count);

    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    int CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, int alignment);
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    // A side's border style of a cell (QUBRAlistModel::BorderPlain, BorderFrame).
    int CellBorder(int row, int column, QUBRAlistModel::BorderSide side) const;
    void setCellBorder(int row, int column, QUBRAlistModel::BorderSide side, int style);
    // The same style on all four sides.
    void setCellBorders(int row, int column, int style);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    // ---- Result tables ----
    // The list's columns from a declaration: the listed columns in order, with their
    // headings (centred), widths, cell alignments, number and date columns fitted.
    void declareColumns(const QVector<QUBRAcolumn>& columns);
    // Replaces every row by a result table's rows (see QUBRAlistModel).
    void showTable(const QUBRAresultTable& table);
    // Replaces every row by `rows` rows whose texts and alignments are written when shown
    // (QUBRAlistModel::setWrittenRows).
    void showWrittenRows(int rows, QUBRAlistModel::CellText text, QUBRAlistModel::CellAlignment alignment);

    // ---- Selection ----
    int ListIndex() const;       // the selected row, -1 when none
    void setListIndex(int row);  // selects the row (-1: none) without scrolling
    bool Selected(int row) const;
    void setSelected(int row, bool selected);

    // ---- Columns, heading, scrolling ----
    // Widths text: one field per column, pixels, "n%" of the list's width, "*" or
    // "n*" for shares of what is left, "0" for a hidden column; missing fields are "*".
    // Read back, it gives every column's width in pixels. Only a "0" hides a column: one
    // that the others leave no room is still shown, and the list scrolls sideways to it.
    // Under a shown heading a column is never narrower than its heading's text; a cell
    // whose text the column cuts shows the whole text as its tooltip (QUBRAlistDelegate).
    QString ColumnWidths() const;
    void setColumnWidths(const QString& widths);
    static QVector<int> columnWidthsFor(const QString& widths, int columns, int available);
    // A column of numbers or dates shows each value whole, right-aligned where its
    // alignment says so, never elided (QUBRAlistDelegate); it is not padded with blanks.
    void setColumnFitted(int column, bool fitted);
    // A column whose cells hold numbers of the kind: its cell editor takes only such a
    // number, typed, pasted or committed by the input method, and beeps at the rest, so a
    // cell never shows a text that is stored as another number. Declared columns of
    // codes, counts and amounts are number columns without being named here.
    void setColumnNumbers(int column, QUBRAnumberValidator::Kind kind);
    std::optional<QUBRAnumberValidator::Kind> columnNumbers(int column) const;
    // The same for a row whose cells hold numbers (a grid with a row per entry); it goes
    // before the column's kind.
    void setRowNumbers(int row, QUBRAnumberValidator::Kind kind);
    std::optional<QUBRAnumberValidator::Kind> cellNumbers(int row, int column) const;
    // What the delegate draws a cell with: its text, font, alignment and rectangle.
    QStyleOptionViewItem cellOption(int row, int column) const;
    // The width of a cell's text drawn whole at the list's own size.
    int wholeTextAdvance(const QStyleOptionViewItem& option) const;
    // The width at which the column shows its longest text whole (its own width when
    // that already does).
    int widthForTexts(int column) const;
    // The same for the text of one cell.
    int widthForText(int row, int column) const;
    // The least width at which the column shows its longest text whole, however wide it
    // is now (0 without rows).
    int wholeTextWidth(int column) const;
    // Least widths of columns (pixels, by column; 0 or missing: none) that the widths text
    // gives way to: a column narrower than its least is made as wide, and the columns of
    // shares share out what is then left.
    void setColumnLeasts(const QVector<int>& leasts);
    // The list's width that shows all its columns as they are, beside a vertical scroll bar.
    int widthForColumns() const;
    bool HasHeading() const;
    void setHasHeading(bool on);
    QString Heading(int column) const;
    void setHeading(int column, const QString& text);
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int pixels);
    int ScrollPosition() const;  // index of the first row shown
    void setScrollPosition(int row);
    int ScrollPositionX() const;  // pixels
    void setScrollPositionX(int pixels);

    // ---- In-cell editing ----
    void EditCell(int row, int column);
    // Opens the cell's edit again on the text it holds, once the edit now closing has gone:
    // for an entry refused as it was left, to be corrected. Escape there puts back `kept`
    // (what is stored) instead of the refused text.
    void reopenEdit(int row, int column, const QString& kept);
    QLineEdit* ActiveCell() const { return activeEditor_; }
    // Ends an open cell edit now, keeping what was typed, as leaving the cell does
    // (CellLostFocus follows); for an action that must not run on a half-made edit.
    void EndEdit();
    // True while the open edit's own key handling runs: a box it opens (a question, a
    // look-up) neither ends the edit nor is ended by it, and the key goes on to the edit
    // after the answer.
    bool handlingCellKey() const { return cellKeyDepth_ > 0; }
    // Runs `read` (a read that loads the rows again) now, or, while a cell is edited, once no
    // editor is open any more: after the closing edit's CellLostFocus (its write done or
    // refused), so that a reload never takes what is being typed. A later read waiting
    // replaces an earlier one.
    void whenNotEditing(std::function<void()> read);

    // ---- Re-reads the person did not ask for ----
    // A row's key: the same counterpart, product or month gives the same key in every read.
    // By default the text of the first column (the code most lists hide there).
    using RowKey = std::function<QString(int row)>;
    void setRowKey(RowKey key) { rowKey_ = std::move(key); }
    QString rowKey(int row) const;
    // Runs `reread`, which loads the rows again (another workstation's change, a rebuild
    // done, a timer), and keeps what the person made of the list, each with its row by key
    // however rows came, went or moved: the check boxes, the selected rows and the current
    // cell, the first row shown (where it is gone, the place) and the sideways scroll, and a
    // heading sort, which orders the new rows too. Only the figures change; a new row comes
    // as read. While a cell is edited it waits (whenNotEditing), so `reread` is kept.
    void keepChoices(std::function<void()> reread);
    // The heading sort the rows were put in (LBheadingSort sets it, a re-read keeps it),
    // shown by the heading's indicator; column -1: none. Setting it sorts nothing.
    struct HeadingSort {
        int column = -1;
        bool descending = false;
    };
    HeadingSort headingSort() const { return headingSort_; }
    void setHeadingSort(HeadingSort sort);

    // ---- Library operations ----
    void LIBscrollTo(int row);
    void LIBscrollToX(int column);
    // Raised on first show; a window or test may raise it earlier itself.
    void Event_Open();

    // ---- Key events (true: the key is consumed) ----
    virtual bool CellKeyDown(int row, int column, const QString& key);
    virtual bool KeyDown(const QString& key);
    void setCellKeyDownHandler(std::function<bool(int, int, const QString&)> handler);
    void setKeyDownHandler(std::function<bool(const QString&)> handler);

signals:
    void CellTextChange(int row, int column);
    void Open();
    void CellGotFocus(int row, int column);
    // A cell editor closed (the user moved on, the list lost the focus, Escape).
    void CellLostFocus(int row, int column);
    void MouseMove(int x, int y);
    void headerWidthChanged();
    void DoubleClick();
    void Change();

protected:
    void LIBresetDataChanged();
    bool LIBCheckDataChanged() const;
    int LIBgetNextEditableCell(int row, int column, int direction) const;
    void LIBeditCell(int row, int column);
    // A press on an editable cell starts editing it at once, its whole text selected and
    // its row selected; true when it did (the press is then the list's own). Every list
    // does so on a press of the left button, so the keys typed next, however quickly,
    // edit the cell the click made current.
    bool LIBeditPressedCell(QMouseEvent* event);

    void Event_CellTextChange(int row, int column);
    bool Event_CellKeyDown(int row, int column, const QString& key);
    void Event_CellGotFocus(int row, int column);
    void Event_MouseMove(int x, int y);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString stringBkup;

private:
    friend class QUBRAlistDelegate;
    // Called by the delegate around the life of a cell editor.
    void editorOpened(QLineEdit* editor, const QModelIndex& index);
    void editorTyped(const QString& text);
    bool editorKey(QKeyEvent* event);
    // Tab in a cell editor that its handler left alone: the edit moves to the next editable
    // cell along the row and then row by row (Shift+Tab back); past the last the focus
    // leaves the list, as from the other controls.
    void tabFromCell(int row, int column, bool forward);
    void editorReleased(QWidget* editor);

    void applyColumnWidths();
    // The same for the columns first to last only: a heading sets no other column's width.
    void applyColumnWidthsOf(int first, int last);
    // The width that shows the column's heading whole, 0 where no heading is shown.
    int headingWidth(int column) const;
    // A fitted column that even the smallest font leaves too narrow grows, once painting is done.
    void widenColumn(int column, int pixels);
    void ownSectionResized();
    bool showsOwnRows() const { return model() == model_; }
    bool editable(int row, int column) const;

    QUBRAlistModel* model_;
    QUBRAlistDelegate* delegate_;
    QPointer<QLineEdit> activeEditor_;
    QObject* pressWatch_ = nullptr;  // the program's presses, while a cell is edited
    QPersistentModelIndex activeIndex_;
    std::function<bool(int, int, const QString&)> cellKeyDownHandler_;
    std::function<bool(const QString&)> keyDownHandler_;
    QString widthsSpec_;
    QVector<int> fittedWidths_;  // the least width of each fitted column that needed more
    QVector<int> leasts_;        // setColumnLeasts
    // The heading texts' advances in the heading font they were measured in.
    mutable QFont headingFont_;
    mutable QHash<QString, int> headingAdvances_;
    QHash<int, QUBRAnumberValidator::Kind> numberColumns_;
    QHash<int, QUBRAnumberValidator::Kind> numberRows_;
    bool applyingWidths_ = false;
    bool atRightEnd_ = false;  // scrolled sideways as far as it goes
    int cellKeyDepth_ = 0;
    std::function<void()> readAfterEdit_;  // whenNotEditing
    RowKey rowKey_;
    HeadingSort headingSort_;
    bool opened_ = false;
    int lastIndex_ = -1;

    bool FLGdataChange = false;
    QString beforeWidth;
};
