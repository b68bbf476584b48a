#include "maintenance/BackupWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include "data/MSTbackupBlock.h"
#include "data/MSTreadSnapshot.h"
#include "data/MSTschema.h"
#include "data/MSTtableRegistry.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"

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
    QSaveFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly))
        return fail(path, QStringLiteral("バックアップファイルを作成できませんでした。"));
    // It holds every customer's data in clear text.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The errors of the reads are the run's own to tell, once, with what it means for the file.
    QUBRAsilenceErrors quiet;
    const auto stop = [context] { return context && context->stopRequested(); };
    const auto cancelled = [&] {
        file.cancelWriting();
        return fail(path, QStringLiteral("キャンセルされました。") + kKept);
    };
    const auto dbFailed = [&](const QUBRAresult& r) {
        file.cancelWriting();
        return fail(path, QStringLiteral("データベースを読めなかったため，バックアップを中止しました。") +
                              kKept + u'\n' + r.message());
    };

    QTextStream out(&file);
    {
        MSTreadSnapshot snapshot;
        if (!processPrices) {
            const QUBRArecordSet version =
                QUBRA_SYS_DBsqlSelect(QStringLiteral("select versionSerial from TBLversion where U_CODE=1"));
            if (!version.ok() || version.RecordCount() != 1)
                return dbFailed(QUBRAresult::failure(QString(), QUBRAlastErrorText()));
            out << "Version\t" << version.IdxField(1).IntegerValue() << '\n';
        }
        QVector<const MSTregisteredTable*> order = MSTtableRegistry::backupOrder();
        if (processPrices) {
            order.clear();
            for (const MSTregisteredTable& t : MSTtableRegistry::processPriceTables()) order.append(&t);
        }
        for (int i = 0; i < order.size(); ++i) {
            if (stop()) return cancelled();
            if (started) started(i);
            const MSTschema& schema = *order[i]->schema;
            const QUBRAresult r = MSTbackupBlock::write(
                out, schema.table(),
                processPrices ? MSTbackupBlock::processPriceLayout(schema)
                              : MSTbackupBlock::Layout{schema.backupColumns()},
                [context](int value, int maximum) {
                    if (context) context->setProgress(qMin(value, maximum), maximum);
                },
                stop, 5000);
            if (stop()) return cancelled();
            if (r.failed()) return dbFailed(r);
        }
    }
    out.flush();
    const qint64 written = file.pos();
    const auto writeFailed = [&] {
        return fail(path, QStringLiteral(
                              "バックアップファイルを書き込めませんでした（ディスクの空きを確かめてください"
                              "）。") +
                              kKept);
    };
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return writeFailed();
    }
    if (stop()) return cancelled();
    if (!file.commit()) return writeFailed();
    // The file as it now stands on disk must be the one just written.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.size() != written ||
        !check.readLine().startsWith(processPrices ? "TBLsry" : "Version\t"))
        return fail(path, QStringLiteral("書き込んだバックアップファイルを確認できませんでした。"));
    return {};
}
