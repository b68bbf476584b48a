#pragma once

#include "data/DMSTdefParm.h"
#include "lib/QUBRAlistBox.h"
#include "register/RegisterPeriodCalc.h"

// The register report's totals: a row per report category of the settings (its code the
// tag of cell 0), then "合計"; columns 区分, 売上, 値引, the three money categories and 現金.
class LBreportTOVRIK : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBreportTOVRIK(QWidget* parent = nullptr);

    // Headings and rows from the settings record and the category masters.
    void setUp(const DMSTdefParm& settings);
    // The category of each report row, in order.
    QVector<qint32> categories() const;
    // Empties the amount cells; names, tags and "合計" stay.
    void clearData();
    void showResult(const RegisterPeriodCalc::Result& result);
    // Every cell to the plain border, then the one cell (row, column) framed when column > 0.
    void frameCell(int row, int column);
};
