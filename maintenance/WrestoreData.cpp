#include "maintenance/WrestoreData.h"

#include <QFileInfo>
#include <QPushButton>

#include "data/MSTtableRegistry.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/BackupWriter.h"

namespace {
const QString kClosing = QStringLiteral("キャンセルされました。「閉じる」ボタンを押してください。");
const QString kRefused = QStringLiteral(
    "ファイルを受け付けませんでした。データは元のままです。「閉じる」ボタンを押してください。");
const QString kFailed =
    QStringLiteral("データ復旧できませんでした。データは元のままです。「閉じる」ボタンを押してください。");
// The server stopped answering after it had been sent the replacement's COMMIT.
const QString kUnknown = QStringLiteral(
    "データベースサーバーが応答しなくなったため，データ復旧が行われたかどうか分かりません。"
    "「閉じる」ボタンを押して，データを確かめてください。");
}  // namespace

WrestoreData::WrestoreData()
    : WdataRunWindow(
          QStringLiteral("データ復旧"),
          QStringLiteral("データ復旧中です。ファイルをすべて確かめてから置き換えますので，中止しても"
                         "データは元のままです。")) {}

bool WrestoreData::start() {
    hide();
    // The backup is written on the Desktop; the chooser starts there.
    const QString desktop = QFileInfo(BackupWriter::desktopPath()).absolutePath();
    const QString path = QUBRAgetOpenFileName(QStringLiteral("データ復旧"),
                                              QStringLiteral("BKUP (*.dat *.DAT *.txt *.TXT)"), desktop);
    show();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showEnd(kClosing);
        return false;
    }
    // The process prices, where the company carries them, come from a file of their own;
    // none chosen leaves them.
    QString prices;
    if (!MSTtableRegistry::processPriceTables().isEmpty()) {
        hide();
        prices = QUBRAgetOpenFileName(QStringLiteral("データ復旧（単価テーブル）"),
                                      QStringLiteral("BKUPsry (*.dat *.DAT *.txt *.TXT)"), desktop);
        show();
        if (!QFileInfo(prices).isFile()) prices.clear();
    }
    runner()->start([this, path, prices](QUBRAjobContext& context) {
        const auto ended = [&](Ending how, const QUBRAresult& r) {
            if (r.failed())
                ending_ = r.outcomeUnknown()        ? Ending::Unknown
                          : context.stopRequested() ? Ending::Stopped
                                                    : how;
            return r;
        };
        showStep(QStringLiteral("バックアップファイルを確かめています"));
        // Both files are checked whole before anything is replaced.
        BackupRestore::Plan plan, pricePlan;
        pricePlan.processPrices = true;
        if (const QUBRAresult r = BackupRestore::check(path, plan, &context); r.failed())
            return ended(Ending::Refused, r);
        if (!prices.isEmpty())
            if (const QUBRAresult r = BackupRestore::check(prices, pricePlan, &context); r.failed())
                return ended(Ending::Refused, r);
        showStep(QStringLiteral("データを読み込んでいます"));
        if (const QUBRAresult r = BackupRestore::load(path, plan, &context); r.failed() || prices.isEmpty())
            return ended(Ending::Failed, r);
        return ended(Ending::Failed, BackupRestore::load(prices, pricePlan, &context));
    });
    return true;
}

void WrestoreData::finished(bool ok, const QString& message) {
    const Ending how = ending_;
    // Closed while it ran: the data are as they were, as the window's text said; only an
    // end not known is still told.
    if (!ok && closed() && how != Ending::Unknown) return;
    QUBRAseam::beep();
    if (!ok) {
        if (!message.isEmpty()) QUBRAmsgBox(message);
        // Only a stop that was asked for is a cancel.
        showEnd(how == Ending::Refused   ? kRefused
                : how == Ending::Failed  ? kFailed
                : how == Ending::Unknown ? kUnknown
                                         : kClosing);
        return;
    }
    showEnd(QStringLiteral("データ復旧が完了しました。"));
    PBreturn->setEnabled(false);
    QUBRAmsgBox(QStringLiteral("いったんシステムを終了します"), this);
    // The program ends for certain: its windows and table objects hold the data from before.
    QUBRAjobRunner::stopAll();
    QUBRA_SYS_DBclose();
    QUBRAquit(0);
}
