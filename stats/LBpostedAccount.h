#pragma once

#include "stats/LBqueryList.h"

// The slips not yet posted to accounting, each with its tick. A tick the user changes is
// stored at once; a write that fails puts the tick back as stored. Loading writes
// nothing. Return or a double click opens the selected slip.
class LBpostedAccount : public LBqueryList {
    Q_OBJECT

public:
    explicit LBpostedAccount(QWidget* parent = nullptr);

    void loadData();
    // Opens the selected row's slip; nothing without a selection.
    void openSelected();

protected:
    bool KeyDown(const QString& key) override;

private:
    void Event_CellAction(int row, int column);

    bool restoring_ = false;
};
