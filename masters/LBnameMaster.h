#pragma once

#include <QString>

#include "masters/LBeditInPlace.h"

class MSTtableBase;

// The lists of named masters (units, money kinds): the hidden code and the name,
// edited in place; a changed name is written exactly as typed.
class LBnameMaster : public LBeditInPlace {
    Q_OBJECT

public:
    void loadData();

protected:
    LBnameMaster(const QString& heading, QWidget* parent);

    // The table the list reads and writes: the application's shared table object.
    virtual MSTtableBase& table() const = 0;

    void Event_CellLostFocus(int row, int column) override;
};
