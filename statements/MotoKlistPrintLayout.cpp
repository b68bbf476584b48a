#include "statements/MotoKlistPrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAseam.h"
#include "statements/MotoKlistQuery.h"

const QString MotoKlistPrintLayout::kSetupKey = QStringLiteral("LISTA4");
const QString MotoKlistPrintLayout::kNothing = QStringLiteral("印刷する取引先がありません。");

namespace {

// The list's columns the sheet prints, in its column order; the list's code and marks are not printed.
const QString kPrinted[8] = {QStringLiteral("closing"), QStringLiteral("shortName"),
                             QStringLiteral("before"),  QStringLiteral("received"),
                             QStringLiteral("balance"), QStringLiteral("sold"),
                             QStringLiteral("tax"),     QStringLiteral("final")};

}  // namespace

QString MotoKlistPrintLayout::title(MotoKgroup g) {
    return (g.salesSide ? QStringLiteral("売上") : QStringLiteral("仕入")) +
           (g.closingDayBasis ? QStringLiteral("台帳") : QStringLiteral("元帳")) + QStringLiteral("一覧");
}

QUBRAresultTable MotoKlistPrintLayout::rows(MotoKgroup group, int targetYM, bool* ok) {
    // What the list of the month shows, every counterpart of the side with its figures.
    return MotoKlistQuery::run(group, targetYM, ok);
}

MotoKlistPrintLayout::MotoKlistPrintLayout(const QUBRAresultTable& rows, MotoKgroup group, int targetYM,
                                           QDate printDate)
    : QUBRAlistPrintLayout(rows, lista4Month(title(group), targetYM, printDate, false)) {}

QVector<QUBRAtablePrinter::Placed> MotoKlistPrintLayout::columns(QUBRAgraphics& g, int) const {
    // Column stops from the width: 5% for the closing day, 17% for the name, 13% for each amount.
    const double U = g.Width() - 20;
    const double shares[8] = {0.05, 0.17, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13};
    int x[9] = {10};
    for (int i = 0; i < 8; ++i) x[i + 1] = int(x[i] + U * shares[i]);
    QVector<QUBRAtablePrinter::Placed> placed;
    for (int i = 0; i < 8; ++i) {
        // The closing day ends 5 points before the name; the name is cut where the amounts begin.
        const double right = i == 0 ? x[1] - 5 : x[i + 1];
        placed.append({kPrinted[i], double(x[i]), right - x[i], {}, i == 0 ? 3 : 0});
    }
    return placed;
}

QUBRAtablePrinter::Style MotoKlistPrintLayout::style() const {
    return lista4Style();
}

bool MotoKlistPrintLayout::exec(MotoKgroup group, int targetYM) {
    bool ok = true;
    const QUBRAresultTable table = rows(group, targetYM, &ok);
    if (!ok) return false;
    if (table.rowCount() == 0) {
        QUBRAmsgBox(kNothing);
        return false;
    }
    MotoKlistPrintLayout layout(table, group, targetYM, QUBRAtoday());
    const QUBRAprintRun run{.setupKey = kSetupKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm = {},
                            .count = {}};
    return run.exec(layout);
}
