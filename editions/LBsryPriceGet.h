#pragma once

#include <QVector>

#include "data/DMSTsryPriceMEISAIreal.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistBox.h"

// The grid of the price decision: one column per process of the product under the chosen
// conditions (after the label column) and six fixed rows: the tick, the list price at the
// looked-up blade diameter, the hand-work time, the NC time (minutes), a typed amount, and
// each ticked process's decided amount. The total of the ticked processes is `totalPrice`.
class LBsryPriceGet : public QUBRAlistBox {
    Q_OBJECT

public:
    enum Row { Tick, ListPrice, HandTime, NcTime, Amount, Decided, RowCount };

    explicit LBsryPriceGet(QWidget* parent = nullptr);

    // Rebuilds the columns and rows for the product, the three conditions and the diameter:
    // the list prices are those at the smallest stored diameter not below `hakei` among
    // the processes' prices (the smallest of all when none is), nothing ticked, total 0.
    void loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3, double hakei);
    // Costs every ticked process by its source row (the first entry of amount, NC time,
    // hand-work time, else the list price), empties the entries below it, totals them and
    // raises changePrice; only while the grid has its rows and is enabled and shown.
    void calcTotalPrice();
    // The ticked processes with their price type (0 list, 1 hand, 2 NC, 3 amount) and value.
    QVector<DMSTsryPriceMEISAIreal> processRows() const;
    // Ticks the processes of stored rows and puts their entries back; rows of processes
    // without a column are passed over.
    void setData(const QVector<DMSTsryPriceMEISAIreal>& rows);

    qint32 processColumns() const { return int(processNameU_CODE.size()); }

    QUBRAcurrency totalPrice;
    QUBRAcurrency tankaNC;
    QUBRAcurrency tankaHand;

signals:
    void changePrice();

protected:
    bool CellKeyDown(int row, int column, const QString& key) override;

private:
    void setFormat(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3);
    // The row of a ticked process its amount comes from.
    int sourceRow(int column) const;
    bool blank(int row, int column) const;

    QVector<qint32> processNameU_CODE;
    bool restoring_ = false;
};
