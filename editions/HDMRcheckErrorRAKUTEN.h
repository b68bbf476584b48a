#pragma once

#include <QString>
#include <QVector>

// The check of the product data before the marketplace data are prepared: among the
// products that go to the marketplace (not retired, in a main category not kept from
// it) it lists, once per fault, the model numbers with "<" or ">" in their name or
// model number, with a description whose "<" and ">" do not pair up, and without a
// directory category. It reads only.
class HDMRcheckErrorRAKUTEN {
public:
    // A product found by one of the fault reads, in model number and U_CODE order.
    struct Row {
        QString kataban;
        QString memo;
    };
    // The report of the three reads' rows: per fault found its heading, the model
    // numbers (each once, letter case ignored) and an empty line, CR after every line.
    static QString report(const QVector<Row>& names, const QVector<Row>& descriptions,
                          const QVector<Row>& directories);
    // The report over the open company; empty when nothing is at fault.
    static QString report();
    // Shows the report when there is one (a beep, the warning, "はい") and answers
    // whether it did.
    static bool run();
};
