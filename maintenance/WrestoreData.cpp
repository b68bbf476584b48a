#include "maintenance/WrestoreData.h"

#include <QFileInfo>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "maintenance/BackupRestore.h"

namespace {
const QString kClosing = QStringLiteral("キャンセルされました。「閉じる」ボタンを押してください。");
}

WrestoreData::WrestoreData()
    : WdataRunWindow(
          QStringLiteral("データ復旧中です。ファイルをすべて確かめてから置き換えますので，中止しても"
                         "データは元のままです。")) {}

bool WrestoreData::start() {
    hide();
    const QString path =
        QUBRAgetOpenFileName(QStringLiteral("データ復旧"), QStringLiteral("BKUP (*.dat *.DAT *.txt *.TXT)"));
    show();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showEnd(kClosing);
        return false;
    }
    runner()->start([this, path](QUBRAjobContext& context) {
        showStep(QStringLiteral("バックアップファイルを確かめています"));
        BackupRestore::Plan plan;
        if (const QUBRAresult r = BackupRestore::check(path, plan, &context); r.failed()) return r;
        showStep(QStringLiteral("データを読み込んでいます"));
        return BackupRestore::load(path, plan, &context);
    });
    return true;
}

void WrestoreData::finished(bool ok, const QString& message) {
    QUBRAseam::beep();
    if (!ok) {
        if (!message.isEmpty()) QUBRAmsgBox(message);
        showEnd(kClosing);
        return;
    }
    QUBRAmsgBox(QStringLiteral("いったんシステムを終了します"));
    // The program ends for certain: its windows and table objects hold the data from before.
    QUBRAjobRunner::stopAll();
    QUBRA_SYS_DBclose();
    QUBRAquit(0);
}
