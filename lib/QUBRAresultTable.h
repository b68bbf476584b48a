#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <functional>

#include "lib/QUBRAcurrency.h"

// What a column of a list or report holds; each kind has one value type.
enum class QUBRAvalueKind {
    Text,    // QString
    Whole,   // qint64: codes and counts
    Amount,  // QUBRAcurrency: money, quantities, rates
    Date,    // QDate
    Flag,    // bool, shown as a check box
};

using QUBRAresultRow = QVector<QVariant>;

// A column of a list or report, declared once: where its value comes from, how it is
// shown and whether it counts.
struct QUBRAcolumn {
    QString name = {};  // the key the query, layouts and totals use
    QString heading = {};
    QString width = {};  // a field of the list's widths text: pixels, "*", "0" for hidden
    int align = 1;       // 1 left, 2 centre, 3 right
    QUBRAvalueKind kind = QUBRAvalueKind::Text;
    QString pattern = {};  // number or date pattern (QUBRAformat); a whole number with none is plain
    // For an amount: the pattern of a value that is not whole; `pattern` then writes the whole ones.
    QString decimalsPattern = {};
    bool sortable = true;
    bool total = false;
    bool listed = true;     // false: carried for tags, totals and layouts but no list column
    bool editable = false;  // its cells are edited in place
    bool figures = false;   // a text of figures (a count beside its rate): printed whole, as numbers are
    QString source = {};    // the select's expression read into the column; empty: computed
    // The cell tag a list shows with the column: the texts of these columns, TAB between them.
    QStringList tag = {};
    QString none = {};  // the text of a missing value
    // A value worked out from the row's other values when it is shown, sorted or tagged
    // (names, marks, joined texts): a load does not pay for what is never looked at.
    std::function<QVariant(const QUBRAresultRow&)> compute = {};

    bool isNumber() const { return kind == QUBRAvalueKind::Amount || kind == QUBRAvalueKind::Whole; }

    // Declaring a column in one line: QUBRAcolumn::shown(u"price1", u"金額").from(u"TBLhead.price1")
    // .amount(pattern).counted(). A list column of text, left-aligned, sortable, "*" wide.
    static QUBRAcolumn shown(QStringView name, QStringView heading);
    // A column that only tags, totals and layouts read.
    static QUBRAcolumn carried(QStringView name);
    QUBRAcolumn& from(QStringView select) {
        source = select.toString();
        return *this;
    }
    QUBRAcolumn& wide(QStringView field) {
        width = field.toString();
        return *this;
    }
    QUBRAcolumn& aligned(int a) {
        align = a;
        return *this;
    }
    // Numbers are right-aligned; a whole number without a pattern is written plain.
    QUBRAcolumn& whole(QStringView wholePattern = {});
    QUBRAcolumn& amount(QStringView wholePattern, QStringView otherPattern = {});
    QUBRAcolumn& date(QStringView datePattern = {});
    QUBRAcolumn& flag() {
        kind = QUBRAvalueKind::Flag;
        return *this;
    }
    QUBRAcolumn& unsorted() {
        sortable = false;
        return *this;
    }
    QUBRAcolumn& editing() {
        editable = true;
        return *this;
    }
    QUBRAcolumn& ofFigures() {
        figures = true;
        return *this;
    }
    QUBRAcolumn& counted() {
        total = true;
        return *this;
    }
    QUBRAcolumn& missing(QStringView text) {
        none = text.toString();
        return *this;
    }
    QUBRAcolumn& computed(std::function<QVariant(const QUBRAresultRow&)> f) {
        compute = std::move(f);
        return *this;
    }
    QUBRAcolumn& tagged(const QStringList& columns) {
        tag = columns;
        return *this;
    }
};

// The widths of `columns` columns from a widths text (one field per column: pixels or
// points, "n%" of `available`, "*" or "n*" for shares of what is left, "0" hidden;
// missing fields are "*"), as lists and printed tables lay them out.
QVector<int> QUBRAcolumnWidths(const QString& widths, int columns, int available);

// The rows of a list or report as typed values, in the order of its declared columns.
// Texts come from the columns' formats; totals are exact.
class QUBRAresultTable {
public:
    QUBRAresultTable() = default;
    explicit QUBRAresultTable(QVector<QUBRAcolumn> columns) : columns_(std::move(columns)) {}

    const QVector<QUBRAcolumn>& columns() const { return columns_; }
    // A query may fit a column's format to its result (decimals only when a value has them).
    QUBRAcolumn& column(int c) { return columns_[c]; }
    // Index of the named column, -1 when there is none.
    int columnIndex(QStringView name) const;

    int rowCount() const { return int(rows_.size()); }
    const QUBRAresultRow& row(int r) const { return rows_[r]; }
    const QVector<QUBRAresultRow>& rows() const { return rows_; }
    void reserve(int rows) { rows_.reserve(rows); }
    void appendRow(QUBRAresultRow row) { rows_.append(std::move(row)); }
    QVariant value(int r, int c) const { return valueOf(columns_[c], rows_[r], c); }
    QString text(int r, int c) const { return text(columns_[c], value(r, c)); }

    // The value of an amount or whole column of a row as exact money; none is zero.
    QUBRAcurrency amount(const QUBRAresultRow& row, int c) const;
    // The sum of an amount or whole column over the rows `where` accepts (every row without it).
    QUBRAcurrency sum(int c, const std::function<bool(const QUBRAresultRow&)>& where = {}) const;
    // The sum of every row as the column shows a value.
    QString totalText(int c) const { return sumText(c, sum(c)); }
    // A sum of column `c` as the column shows a value.
    QString sumText(int c, QUBRAcurrency total) const;

    // Appends `column` holding every row's share of the rows' total of column
    // `of`, in percent, rounded half away from zero at `decimals` on the exact value
    // (none when the total is 0; past the range, 桁あふれ, when the total is).
    void addShare(QStringView of, QUBRAcolumn column, int decimals = 1);
    // Appends `column` holding each row's rank by column `of`, the largest first;
    // equal values share a rank and the next rank counts them (1, 2, 2, 4).
    void addRank(QStringView of, QUBRAcolumn column);

    // The value of column `c` of a row: the stored one, or the computed one.
    static QVariant valueOf(const QUBRAcolumn& column, const QUBRAresultRow& row, int c) {
        return column.compute ? column.compute(row) : row.value(c);
    }
    // A value as its column shows it: a number or date by the column's pattern, a flag as
    // nothing; a null value (a missing row of a join) is the column's text for none.
    static QString text(const QUBRAcolumn& column, const QVariant& value);
    // Below zero when a comes before b in the column's order (numbers and dates by value).
    static int compare(const QUBRAcolumn& column, const QVariant& a, const QVariant& b);

private:
    // The value of a sum as column `c` holds it.
    QVariant sumValue(int c, QUBRAcurrency total) const;

    QVector<QUBRAcolumn> columns_;
    QVector<QUBRAresultRow> rows_;
};
