/*
 * Turns the rows of the marketplace list into one category text per item and stores it in TBLprod.
 * `items` does the work without the database, on rows that must already stand together by item
 * number; `run` passes it the present time and writes what it returns. The texts it makes, each
 * path ended by a CR, are what the upload later splits again.
 */
#include "editions/HDMRrepairDataRKTN.h"

#include <QLabel>
#include <QProgressBar>
#include <QStringList>

#include "data/HDMRhontenData.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/Wgage.h"

namespace {

// Separates the levels of a path.
const QChar kYen(0x00A5);
constexpr qint64 kNewFor = 2678400;  // 31 days, in seconds
constexpr int kMostPaths = 5;

bool holds(const QStringList& paths, const QString& path) {
    for (const QString& p : paths)
        if (p.compare(path, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString HDMRrepairDataRKTN::newArrivalPath(const QDate& date, const QString& brand) {
    return QStringLiteral("新着商品") + kYen +
           QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day()) + kYen + brand;
}

QVector<HDMRrepairDataRKTN::Item> HDMRrepairDataRKTN::items(const QVector<Row>& rows, const QDateTime& now) {
    QVector<Item> out;
    const QDateTime cutOff = now.addSecs(-kNewFor);
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        // Only neighbouring rows are joined, so an item number that turns up again further down
        // starts a second item.
        while (last + 1 < rows.size() &&
               rows[last + 1].itemNumber.compare(rows[first].itemNumber, Qt::CaseInsensitive) == 0)
            ++last;
        const Row& head = rows[first];
        QStringList paths;
        const bool neverSent = !head.firstSend.isValid() || head.firstSend.date().year() < 1901;
        // An item never sent is dated today; otherwise the path keeps the day of its first upload.
        if (neverSent || head.firstSend > cutOff)
            paths << newArrivalPath(neverSent ? now.date() : head.firstSend.date(), head.brand);
        for (qsizetype i = first; i <= last; ++i)
            if (!rows[i].path.isEmpty() && !holds(paths, rows[i].path)) paths << rows[i].path;
        if (paths.size() > kMostPaths) {
            // Reached with six paths or more: the first four stay, and the fifth place goes to a
            // collective path made from the sixth. If that is "A¥B¥C", the fifth becomes
            // "A¥B¥その他".
            const QString sixth = paths[kMostPaths];
            paths = paths.mid(0, kMostPaths - 1);
            paths << HDMRhontenData::part(sixth, kYen, 1) + kYen + HDMRhontenData::part(sixth, kYen, 2) +
                         kYen + QStringLiteral("その他");
        }
        QString value;
        for (const QString& p : paths) value += p + QChar(13);
        out.append({head.U_CODE, value});
        first = last + 1;
    }
    return out;
}

QUBRAresult HDMRrepairDataRKTN::run(const QVector<Row>& rows) {
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("楽天データを整備しています"));
    const QVector<Item> built = items(rows, QUBRAnow());
    gage.PB01->setRange(0, int(built.size()));
    gage.PB01->setValue(0);
    gage.refresh();
    const QUBRAresult done = QUBRAasOneUnit([&] {
        QUBRApreparedStatement write(
            QStringLiteral("update TBLprod set RKTNitemCat=?,DATEmodify=? where U_CODE=?"));
        const QString stamp = MSTtableBase::nowText();
        // Repaints about a hundred times at most for even counts: 300 items give a step of 3, and
        // fewer than 200 a step of 1.
        const int step = qMax(1, int(built.size() / 100));
        for (int i = 0; i < built.size(); ++i) {
            if (QUBRAresult r = write.exec({built[i].RKTNitemCat, stamp, built[i].U_CODE}); r.failed())
                return r;
            if ((i + 1) % step == 0) {
                Wgage::shared().PB01->setValue(i + 1);
                Wgage::shared().refresh();
            }
        }
        return QUBRAresult();
    });
    Wgage::closeIfOpen();
    return done;
}
