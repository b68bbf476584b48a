#pragma once

#include <QComboBox>
#include <QString>
#include <QVector>

// A popup of fixed choices whose rows each carry a stored value. setValue selects
// the row of the value (the last such row when several carry it), or the popup's
// fallback row when none does; getValue answers the selected row's value. The
// rows are made with the popup and never change; every change of the selection,
// by the user or by setValue, raises currentIndexChanged.
class PMfixedChoice : public QComboBox {
    Q_OBJECT

public:
    struct Row {
        QString caption;
        int value;
    };
    PMfixedChoice(const QVector<Row>& rows, int fallbackRow, QWidget* parent = nullptr);

    int getValue() const;
    void setValue(int value);

private:
    QVector<Row> rows_;
    int fallbackRow_;
};
