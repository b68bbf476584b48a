#include "maintenance/WbackupData.h"

#include "data/MSTtableRegistry.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "maintenance/BackupWriter.h"

WbackupData::WbackupData()
    : WdataRunWindow(QStringLiteral("データ退避"),
                     QStringLiteral("デスクトップに「BKUP.DAT」ファイルとしてデータ退避中です。\n"
                                    "中止した場合，以前のバックアップファイルはそのまま残ります。")) {
    const QString path = BackupWriter::desktopPath();
    runner()->start([this, path](QUBRAjobContext& context) {
        const auto& order = MSTtableRegistry::backupOrder();
        // The process prices, where the company carries them, go to a file of their own,
        // once the first is complete.
        const auto& prices = MSTtableRegistry::processPriceTables();
        if (const QUBRAresult r =
                BackupWriter::write(path, &context,
                                    [this, &order](int i) {
                                        showStep(QStringLiteral("（%1／%2）").arg(i + 1).arg(order.size()) +
                                                 order[i]->statusName + QStringLiteral("データの退避中"));
                                    });
            r.failed() || prices.isEmpty())
            return r;
        return BackupWriter::writeProcessPrices(
            BackupWriter::desktopPath(QStringLiteral("BKUPsry.DAT")), &context, [this, &prices](int i) {
                showStep(QStringLiteral("（%1／%2）").arg(i + 1).arg(prices.size()) + prices[i].statusName +
                         QStringLiteral("データの退避中"));
            });
    });
}

void WbackupData::finished(bool ok, const QString& message) {
    // Closed while it ran: the window's own text said what a stop leaves, and the menu is
    // the person's again at once.
    if (closed()) return;
    if (ok) {
        showEnd(QStringLiteral("正常に処理が完了しました。「閉じる」ボタンを押してください。"));
        return;
    }
    QUBRAseam::beep();
    QUBRAmsgBox(message);
    showEnd(QStringLiteral("バックアップは作成されていません。「閉じる」ボタンを押してください。"));
}
