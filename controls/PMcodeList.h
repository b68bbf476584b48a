#pragma once

#include <QComboBox>
#include <QVector>

// Base of the master popups that keep, beside their rows, the U_CODE of the master
// row each shows (U_CODE[i] for row i, INTdataCount of them). Each fills itself in
// Event_Open, which runs once on first show unless the window ran it before.
class PMcodeList : public QComboBox {
    Q_OBJECT

public:
    explicit PMcodeList(QWidget* parent = nullptr);

    virtual void Event_Open() = 0;
    // The selected row's code; 0 while no code is kept (or no row is selected).
    virtual int getValue() const;
    // Selects the row carrying the code, row 0 when none does.
    virtual void setValue(int code);

protected:
    void showEvent(QShowEvent* event) override;
    void addCodeRow(int code, const QString& caption);

    QVector<int> U_CODE;
    int INTdataCount = 0;
    bool opened_ = false;
};
