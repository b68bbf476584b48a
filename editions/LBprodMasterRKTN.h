#pragma once

#include <QHash>
#include <QVector>

#include "editions/HDMRrepairDataRKTN.h"
#include "lib/QUBRAlistBox.h"

// The marketplace list: one row per product with an item number (RKTNlistRows), whose
// 修正 cell, the only one edited, keeps the product's category override. Every change
// of it is stored at once and shown in the 分類 cell; a write that fails puts the stored
// text back and is told. Return walks down the 修正 column.
class LBprodMasterRKTN : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBprodMasterRKTN(QWidget* parent = nullptr);

    // Fills the list from the database; false when the select failed.
    bool loadData();
    // What the display-category rebuild reads of every row.
    QVector<HDMRrepairDataRKTN::Row> rebuildRows() const;

    bool CellKeyDown(int row, int column, const QString& key) override;
    bool KeyDown(const QString& key) override;

private:
    void Event_Open();
    void Event_CellTextChange(int row, int column);
    // Writes the override the cell shows when it differs from the one stored.
    void store(int row);

    QHash<int, QString> stored_;  // by row: the override as the database holds it
};
