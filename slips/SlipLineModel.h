#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <span>

#include "slips/SlipDocument.h"
#include "data/SlipLineColumns.h"

// The lines of one slip document as a table for its line list: one row per line, the
// columns of the slip kind's column set (SlipLineColumns), each cell formatted from the
// line's values, the hidden values in QUBRAlistModel::TagRole. The document holds the
// lines; every change of their number or order goes through this model, so the list
// follows. Beside each line the model keeps how its row looks where that depends on
// how the line came in (Look), never a value of the line.
class SlipLineModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // How one row shows what is not a value of its line.
    struct Look {
        QString noText;        // the No cell as set or typed
        QString unitName;      // the unit's name as the line got it
        bool copied = false;   // a line copied from another slip: its code cell reads "0"
        QString supplierName;  // the name of the line's supplier, where the list shows it
    };

    SlipLineModel(SlipDocument* document, SlipKind kind, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The No cell takes any text; the line's number is what the text reads as.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    std::span<const SlipLineColumn> columns() const { return columns_; }
    // The list column that shows `field`, -1 when the kind's list has none.
    int columnOf(SlipLineField field) const;

    int count() const { return int(document_->lines.size()); }
    const DMSTmeisai& line(int row) const { return document_->lines[row]; }
    const Look& look(int row) const { return looks_[row]; }

    // Replaces every line (`looks` as many as the lines).
    void reset(const QVector<DMSTmeisai>& lines, const QVector<Look>& looks);
    // Appends a line at the end, with what an edition keeps beside it; its row.
    int append(const DMSTmeisai& line, const Look& look, SlipLineExtraPtr extra = nullptr);
    // Writes a line and its look over row `row`; the line keeps its extra, or takes `extra`.
    void replace(int row, const DMSTmeisai& line, const Look& look) {
        replace(row, line, look, document_->extraOf(row));
    }
    void replace(int row, const DMSTmeisai& line, const Look& look, SlipLineExtraPtr extra);
    void remove(int row);
    // The lines' values were changed in the document (totals, keys): the rows show them anew.
    void refresh();

    // The No cell of a number: the plain number right-justified in five characters.
    static QString noText(double number);
    // The number as plain text: whole without decimals, a fraction with its decimals.
    static QString plainNumber(double number);
    // The word of a tax kind: 0 内税, 2 非課税, any other 外税.
    static QString taxKindText(int taxKind);
    // The highest line number of the document, 0 when none is positive.
    double highestNumber() const;

private:
    QString text(const SlipLineColumn& column, int row) const;
    QVariant tag(const SlipLineColumn& column, int row) const;

    SlipDocument* document_;
    std::span<const SlipLineColumn> columns_;
    QVector<Look> looks_;
};
