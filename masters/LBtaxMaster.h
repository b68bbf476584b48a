#pragma once

#include <QString>

#include "masters/LBeditInPlace.h"

// The tax-rate periods of TBLtax, oldest start date first: the start date as
// YYYY-MM-DD and the rate as "0.00", both edited in place. A start date that is
// blank or no date goes back to what it was, silently; a valid one is written
// normalised. A rate is written as the typed number with two decimals (0.00 for
// a text without a number).
class LBtaxMaster : public LBeditInPlace {
    Q_OBJECT

public:
    explicit LBtaxMaster(QWidget* parent = nullptr);

    void loadData();

    // A typed rate as the list writes and shows it.
    static QString rateText(const QString& typed);

protected:
    void Event_CellLostFocus(int row, int column) override;
};
