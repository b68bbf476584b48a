#pragma once

#include <QComboBox>
#include <QString>
#include <QVector>

// A fixed-choice popup of the sales slip window (tax posting unit, rounding, product
// tax kind, delivery-slip layout): rows with a stored value each. setValue selects the
// row of the value, or the popup's fallback row when no row has it; getValue answers
// the selected row's value. Every change of the selection raises currentIndexChanged.
class PMuriageChoice : public QComboBox {
    Q_OBJECT

public:
    struct Row {
        QString caption;
        int value;
        QString explanation{};
    };
    PMuriageChoice(const QVector<Row>& rows, int fallbackRow, QWidget* parent = nullptr);

    int getValue() const;
    void setValue(int value);
    QString explanation() const;

    static QVector<Row> taxRaisingRows();      // 明細単位 .. 内/非課税, fallback row 1
    static QVector<Row> taxCalcRows();         // 四捨五入, 切り捨て, 切り上げ, fallback row 0
    static QVector<Row> prodTaxRaisingRows();  // 内税, 外税, 非課税, fallback row 1
    static QVector<Row> paperTypeRows();       // delivery-slip layouts by layout code, separators -1

private:
    QVector<Row> rows_;
    int fallbackRow_;
};
