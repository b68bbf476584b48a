#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <vector>

#include "lib/QUBRAresultTable.h"

// The rows of a list box: per cell its text, cell type, tag, alignment and check
// state, per row a tag, per column a heading and an alignment. Rows are plain
// values (no object per cell); a cell's attributes are stored only once one of
// them is set, so long lists of text cost little more than their texts.
//
// It is also the one model that shows a result table (QUBRAresultTable): with the
// table's columns declared, a row may carry the typed values of a result row, and
// what is not set on a cell comes from its declared column: the text is the value
// by the column's format, written when it is shown, the tag the texts of the tag
// columns, the alignment the column's, a flag column a check box of the value.
// Sorting compares such rows by value.
//
// Rows may also be written by the caller: their texts and alignments come from the
// caller's functions when a cell is shown or read, so a wide table of figures is listed
// without every text being written first.
//
// Cell types and alignments are the program's stored numbers: type 0 default,
// 1 normal, 2 check box, 3 editable; alignment 0 default, 1 left, 2 centre, 3 right.
// Reading a cell outside the list gives an empty value; writing one is ignored.
class QUBRAlistModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int TypeDefault = 0;
    static constexpr int TypeNormal = 1;
    static constexpr int TypeCheckbox = 2;
    static constexpr int TypeEditable = 3;
    // The role that carries a cell's tag, also for a model a list box shows instead of its own.
    static constexpr int TagRole = Qt::UserRole;
    // The role of a cell's four border styles (CellBorders), drawn by the list's delegate.
    static constexpr int BorderRole = Qt::UserRole + 1;
    // Border styles of a side: the program's stored numbers; 0 and 2 are the list's plain
    // grid, 5 a frame that marks the cell.
    static constexpr int BorderPlain = 2;
    static constexpr int BorderFrame = 5;
    enum BorderSide { Top, Bottom, Left, Right };
    using CellBorders = std::array<qint8, 4>;  // by BorderSide

    explicit QUBRAlistModel(QObject* parent = nullptr);

    // An alignment code (1 left, 2 centre, 3 right, 0 default: left) as Qt's, vertically
    // centred, and Qt's horizontal alignment back as a code.
    static Qt::Alignment qtAlignment(int alignment);
    static int alignmentCode(Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setColumns(int count);
    // Each returns the index of the first row added or inserted.
    int appendRows(const QVector<QStringList>& rows);
    int insertRowAt(int row, const QStringList& cells);
    void removeRowAt(int row);
    void removeAllRows();

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    int cellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, int alignment);
    Qt::CheckState cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, Qt::CheckState state);
    int cellBorder(int row, int column, BorderSide side) const;
    void setCellBorder(int row, int column, BorderSide side, int style);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    int columnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    // A column of numbers or dates: its values are shown whole, never elided (QUBRAlistBox).
    bool columnFitted(int column) const;
    void setColumnFitted(int column, bool fitted);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

    bool isEditable(int row, int column) const { return cellType(row, column) == TypeEditable; }

    // ---- Rows of a result table ----
    // The columns of the rows to come: the listed ones, in order, are the list's columns.
    void declareColumns(const QVector<QUBRAcolumn>& columns);
    const QVector<QUBRAcolumn>& declaredColumns() const { return declared_; }
    // Replaces every row by the table's rows; its columns become the declared ones.
    void setTable(const QUBRAresultTable& table);
    // The rows that carry values, in list order, as a table of the declared columns.
    QUBRAresultTable table() const;
    // A row's values (empty when it has none); setting them drops the texts set on its cells.
    const QUBRAresultRow& values(int row) const;
    void setValues(int row, QUBRAresultRow values);
    // Declared columns may be unsortable; columns without a declaration sort.
    bool columnSortable(int column) const;
    // Orders the rows by a column, ascending (or descending) and stable: equal rows keep
    // their order; selections stay with their rows.
    void sortRows(int column, bool descending = false);

    // ---- Rows written when shown ----
    // A cell's text, and its alignment code (0: the column's), by the row's place among
    // the rows written and the column.
    using CellText = std::function<QString(int row, int column)>;
    using CellAlignment = std::function<int(int row, int column)>;
    // Replaces every row by `rows` rows whose cells `text` and `alignment` write when a
    // view or a reader looks at them; a text or alignment set on a cell afterwards wins.
    // A row keeps its place for the functions when rows move, come or go.
    void setWrittenRows(int rows, CellText text, CellAlignment alignment);

    // Lets one cell be edited whatever its type, for an explicit EditCell.
    void setEditOverride(const QModelIndex& index) { editOverride_ = index; }

private:
    struct CellAttributes {
        QVariant tag;
        qint8 type = TypeDefault;
        qint8 alignment = 0;
        qint8 check = Qt::Unchecked;
        CellBorders borders{};
    };
    struct Row {
        QStringList texts;                  // may be shorter than the column count; null: the value's
        std::vector<CellAttributes> cells;  // empty until a cell attribute is set
        QVariant tag;
        QUBRAresultRow values;  // empty unless the row comes from a result table
        int written = -1;       // its place for the writing functions; -1 none
    };

    bool valid(int row, int column) const;
    const CellAttributes* attributes(int row, int column) const;
    CellAttributes* attributesForWrite(int row, int column);
    void cellChanged(int row, int column, const QList<int>& roles);

    std::vector<Row> rows_;
    int columns_ = 1;
    QStringList headings_;
    struct ColumnAttributes {
        qint8 alignment = 0;
        bool fitted = false;
    };
    const ColumnAttributes* column(int column) const;
    // The declared column behind a list column of a row with values, or nullptr.
    const QUBRAcolumn* declared(int row, int column, int* at = nullptr) const;
    ColumnAttributes* columnForWrite(int column);

    QVector<ColumnAttributes> columnAttributes_;
    QVector<QUBRAcolumn> declared_;
    QVector<int> listed_;  // per list column, its declared column
    QPersistentModelIndex editOverride_;
    CellText writtenText_;
    CellAlignment writtenAlignment_;
};
