#pragma once

#include <QComboBox>
#include <QVector>

// The conditions of one condition group of one product, to choose one by its U_CODE: one
// row per condition (its name), ordered by number and code, no blank row. Every change of
// the chosen row, a reload's included, is the combo box's currentIndexChanged.
class PMsryCondition : public QComboBox {
    Q_OBJECT

public:
    explicit PMsryCondition(QWidget* parent = nullptr);

    // Replaces the rows by the conditions of `prodU_CODE` in group `conditionNo`; none chosen.
    void loadData(qint32 prodU_CODE, qint32 conditionNo);
    // The chosen condition's U_CODE; 0 when there is no row (or none chosen).
    qint32 getValue() const;
    // Chooses the row of `U_CODE`, the first row when none has it.
    void setValue(qint32 U_CODE);

private:
    QVector<qint32> U_CODE;
};
