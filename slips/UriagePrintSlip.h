#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "data/DMSTcust.h"
#include "data/DMSTdefParm.h"
#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"

// A stored sales slip as its plain-paper prints read it, loaded once per print:
// the header, the delivery customer, the lines, the settings row as this
// workstation holds it, the unit names and the rows to print (a line, then its memo
// when it has a printable one). The print draws from these copies only.
class UriagePrintSlip {
public:
    // A printed row: the line's product row, or the memo row that follows it.
    struct Row {
        int line = 0;
        bool memo = false;
    };

    // Loads the slip: the header (a dialog when not exactly one), the delivery
    // customer (likewise) and the lines (false without a message when there are none).
    bool load(int headU_CODE);

    int rowCount() const { return int(rows.size()); }

    DMSThead head;
    DMSTcust cust;
    DMSTdefParm settings;
    QVector<DMSTmeisai> lines;
    QVector<QString> memos;  // printable memo of each line, empty when none
    QVector<Row> rows;
    QHash<qint32, QString> unitNames;
#if TALVEX_SRY
    // What the edition prints of a line's price decision and process prices.
    struct SryLine {
        bool decided = false;  // the line has exactly one price decision
        QString conditions;    // " name" of each condition of the decision found
        double hakei = 0;
        bool hasProcesses = false;  // the line has process prices: a process row follows it
        QString processes;          // " name" of each process found, in process order
    };
    QVector<SryLine> sry;  // one per line
#endif

private:
#if TALVEX_SRY
    void loadSryDecisions();
#endif
};
