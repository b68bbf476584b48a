/*
 * Streams a list of tables as text blocks into one file, either the full backup or the smaller
 * process price file, through one shared routine. Inside a single read snapshot it first counts
 * every block and, on the server, queues the large ones with helper connections as key ranges. It
 * then writes the blocks in order, reading the small ones itself and taking the queued pieces in
 * sequence. The flush, the last stop check and the commit come after the reads have ended, and the
 * committed file is then opened again to check how it begins.
 */
#include "maintenance/BackupWriter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

#include "data/MSTbackupBlock.h"
#include "data/MSTbackupHelpers.h"
#include "data/MSTreadSnapshot.h"
#include "data/MSTschema.h"
#include "data/MSTtableRegistry.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAwholeFile.h"

namespace {

const QString kKept = QStringLiteral("以前のバックアップファイルはそのまま残っています。");

QUBRAresult fail(const QString& path, const QString& message) {
    return QUBRAresult::failure(path, message);
}

}  // namespace

QString BackupWriter::desktopPath(const QString& name) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    return QDir(desktop).filePath(name);
}

QUBRAresult BackupWriter::write(const QString& path, QUBRAjobContext* context,
                                const SectionStarted& started) {
    return writeFile(path, context, started, false);
}

QUBRAresult BackupWriter::writeProcessPrices(const QString& path, QUBRAjobContext* context,
                                             const SectionStarted& started) {
    return writeFile(path, context, started, true);
}

QUBRAresult BackupWriter::writeFile(const QString& path, QUBRAjobContext* context,
                                    const SectionStarted& started, bool processPrices) {
    // It holds every customer's data in clear text: only its owner may read it.
    QUBRAwholeFile file(path);
    if (!file.create(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(path, QStringLiteral("バックアップファイルを作成できませんでした。") + file.reason());

    // The errors of the reads are the run's own to tell, once, with what it means for the file.
    QUBRAsilenceErrors quiet;
    // Without a context there is nobody to ask, so the run goes through to its end.
    const auto stop = [context] { return context && context->stopRequested(); };
    // This exit and the next two drop the unfinished file before they build their message, which
    // is why they can promise that the previous backup is still there.
    const auto cancelled = [&] {
        file.cancel();
        return fail(path, QStringLiteral("キャンセルされました。") + kKept);
    };
    const auto dbFailed = [&](const QUBRAresult& r) {
        file.cancel();
        return fail(path, QStringLiteral("データベースを読めなかったため，バックアップを中止しました。") +
                              kKept + u'\n' + r.message());
    };
    const auto writeFailed = [&] {
        file.cancel();
        return fail(path,
                    QStringLiteral("バックアップファイルを書き込めませんでした。") + file.reason() + kKept);
    };
    // Makes no promise about the previous backup and cancels nothing: by the time this is used the
    // new file may already stand in its place.
    const auto notConfirmed = [&] {
        return fail(path, QStringLiteral("書き込んだバックアップファイルを確認できませんでした。"));
    };

    // The inner block ends the snapshot and the helpers before the stream is flushed and the file
    // committed, so no read is open while the file is put in place.
    QTextStream out(&file);
    {
        QVector<const MSTregisteredTable*> order = MSTtableRegistry::backupOrder();
        if (processPrices) {
            order.clear();
            for (const MSTregisteredTable& t : MSTtableRegistry::processPriceTables()) order.append(&t);
        }
        // On the server the large blocks are read in pieces by helpers on connections of
        // their own, with the same view, while this thread writes the blocks before them.
        std::optional<MSTbackupHelpers> helpers;
        // The process price file and the local file are read on this thread alone; helpers then
        // stays empty, and so do all the piece lists below.
        if (!processPrices && !QUBRAdbFLGrealSQL) {
            QStringList tables{QStringLiteral("TBLversion")};
            // A table that stands in the order more than once is named to the helpers once.
            for (const MSTregisteredTable* t : order)
                if (!tables.contains(t->schema->table())) tables << t->schema->table();
            helpers.emplace(tables, 4, stop);
        }
        MSTreadSnapshot snapshot;
        if (!processPrices) {
            // Exactly one version row is required, because a full backup must open with this line.
            // IdxField counts columns from 1, whereas row(k)[0] further down counts from 0.
            const QUBRArecordSet version =
                QUBRA_SYS_DBsqlSelect(QStringLiteral("select versionSerial from TBLversion where U_CODE=1"));
            if (!version.ok() || version.RecordCount() != 1)
                return dbFailed(QUBRAresult::failure(QString(), QUBRAlastErrorText()));
            out << "Version\t" << version.IdxField(1).IntegerValue() << '\n';
        }
        // The header, the direct reads and the helpers all take their layout from here, so the
        // columns announced for a block are the ones its rows carry.
        const auto layoutOf = [&](const MSTschema& schema) {
            return processPrices ? MSTbackupBlock::processPriceLayout(schema)
                                 : MSTbackupBlock::Layout{schema.backupColumns()};
        };
        const auto progress = [context](int value, int maximum) {
            if (context) context->setProgress(qMin(value, maximum), maximum);
        };
        constexpr int kPageRows = 5000;
        // Every block's row count and, for a large one on the server, its pieces handed out at once.
        QVector<int> totals(order.size());
        QVector<QVector<std::pair<int, int>>> pieces(order.size());  // piece number, rows
        // All blocks are counted and split before the first is written, so the helpers can already
        // read late, large tables while this thread writes the early ones. A count goes into the
        // header ahead of its rows and stays true because both come from the same view.
        for (int i = 0; i < order.size(); ++i) {
            const QString table = order[i]->schema->table();
            const QUBRArecordSet count =
                QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + table);
            if (!count.ok() || count.RecordCount() != 1)
                return dbFailed(QUBRAresult::failure(QString(), QUBRAlastErrorText()));
            totals[i] = int(count.IdxField(1).IntegerValue());
            if (helpers && helpers->active() && totals[i] >= 2 * pieceRows) {
                // The key of each piece's last row, all in one pass over the keys (an offset
                // for each would skip ever more rows): pieces of `pieceRows` rows, the last
                // one the rest.
                const QUBRArecordSet ends = QUBRA_SYS_DBsqlSelectP(
                    QStringLiteral(
                        "select U_CODE from (select U_CODE,row_number() over (order by U_CODE) as n "
                        "from ") +
                        table + QStringLiteral(") k where n mod ?=0 and n<? order by U_CODE"),
                    {pieceRows, totals[i]});
                // The condition n<? leaves out a boundary on the very last row. With 100000 rows
                // and pieces of 50000 only row 50000 is returned, giving two full pieces and no
                // empty third.
                if (!ends.ok()) return dbFailed(QUBRAresult::failure(QString(), QUBRAlastErrorText()));
                // A piece runs from just after the key `after` up to and including `upTo`. An
                // empty `after` means from the first row and an empty `upTo` to the last, so gaps
                // in the keys do no harm.
                std::optional<qint64> after;
                for (int k = 0; k <= ends.RecordCount(); ++k) {
                    const bool last = k == ends.RecordCount();
                    const std::optional<qint64> upTo =
                        last ? std::nullopt
                             : std::optional<qint64>(
                                   QUBRAfield(ends.row(k)[0], ends.localFile()).IntegerValue());
                    // With 120000 rows and pieces of 50000 there are two boundaries, so k runs
                    // from 0 to 2 and the pieces hold 50000, 50000 and 120000 - 2 * 50000 = 20000
                    // rows.
                    const int rows = last ? totals[i] - k * pieceRows : pieceRows;
                    pieces[i].append(
                        {helpers->queue(table, layoutOf(*order[i]->schema), after, upTo, rows, kPageRows),
                         rows});
                    after = upTo;
                }
            }
        }
        for (int i = 0; i < order.size(); ++i) {
            if (stop()) return cancelled();
            if (started) started(i);
            const MSTschema& schema = *order[i]->schema;
            QUBRAresult r;
            MSTbackupBlock::writeHeader(out, schema.table(), layoutOf(schema), totals[i]);
            progress(0, totals[i]);
            if (pieces[i].isEmpty()) {
                r = MSTbackupBlock::writeRows(out, schema.table(), layoutOf(schema), {}, {}, totals[i],
                                              progress, stop, kPageRows);
            } else {
                int done = 0;
                // Pieces are taken in the order they were queued, which is key order, whichever
                // helper finishes first. Taking them otherwise would break the order of rows in
                // the block.
                for (const auto& [piece, rows] : pieces[i]) {
                    progress(done, totals[i]);
                    bool fileFailed = false;
                    r = helpers->take(piece, out, fileFailed);
                    // A failed write and a failed read need different messages, so the helper
                    // reports the file's failure apart from its result.
                    if (fileFailed) return writeFailed();
                    if (r.failed()) break;
                    done += rows;
                }
                progress(done, totals[i]);
            }
            // Asked before the result is looked at, so that a read which failed while a stop was
            // wanted is told as a cancellation and not as a database error.
            if (stop()) return cancelled();
            if (r.failed()) return dbFailed(r);
        }
    }
    // The stream buffers its text, so an error in the last writes shows in its status only after
    // the flush.
    out.flush();
    if (out.status() != QTextStream::Ok) return writeFailed();
    // The last point at which a stop still counts; the commit after it replaces the previous
    // backup.
    if (stop()) return cancelled();
    if (!file.commit()) {
        if (file.fault() == QUBRAwholeFile::Fault::NotConfirmed) return notConfirmed();
        return writeFailed();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file as it now stands on disk must begin as the one just written.
    QFile check(path);
    // The price file has no version line, so its first line is already the header of a table whose
    // name begins with TBLsry.
    if (!check.open(QIODevice::ReadOnly) ||
        !check.readLine().startsWith(processPrices ? "TBLsry" : "Version\t"))
        return notConfirmed();
    return {};
}
