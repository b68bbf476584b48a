#pragma once

#include <QString>

#include "masters/LBeditInPlace.h"

class MSTtableBase;

// The lists of numbered masters (branches, staff, product categories): the hidden
// code, the number ("No"), the name and one flag as a check box. A changed number
// writes the typed number (0 when it holds none; one past what the 32-bit column holds is
// refused with numberRefusal(), kept as typed to be corrected), a changed name the text exactly
// as typed; a toggled flag writes either the new tick or, where the stored flag
// decides (invertStored), the negation of the flag as stored at that moment.
class LBnumberedMaster : public LBeditInPlace {
    Q_OBJECT

public:
    static QString numberRefusal();

protected:
    struct Columns {
        const char* number;
        const char* name;
        const char* flag;
        bool invertStored;
        bool sorted;  // a heading click sorts by number, name or flag
    };
    LBnumberedMaster(const QStringList& headings, Columns columns, QWidget* parent);

    // The table the list writes: the application's shared table object.
    virtual MSTtableBase& table() const = 0;

    void addNumberedRow(qint32 code, qint32 number, const QString& name, bool flag);

    void Event_CellLostFocus(int row, int column) override;
    void Event_CellAction(int row, int column) override;

private:
    Columns columns_;
};
