/*
 * Lists the repair jobs with a check box each and runs the ticked ones, one after another, on a
 * job runner. A tick decides whether the run button is enabled; the button gathers the ticked
 * rows, locks the controls and hands the job numbers to the runner. The running job posts its
 * caption back to the window's thread, while progress and the end arrive as the runner's signals.
 * The end, good or bad, unlocks the controls, and until then the window refuses to close.
 */
#include "maintenance/WrepairData.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistModel.h"
#include "lib/QUBRAseam.h"
#include "maintenance/DataRepair.h"

namespace {

// Turns null by itself when the closed window is deleted, so the next instance() builds a new one
// instead of raising a dead pointer.
QPointer<WrepairData> shared;

// Indexed by job number, as are the descriptions and the list's rows; all three must keep
// DataRepair's order, since a row's index is what gets run.
const char* const kCaptions[DataRepair::kJobs] = {"商品マスタ", "取引先マスタ", "明細データ", "見出データ",
                                                  "入出金データ"};
const char* const kDescriptions[DataRepair::kJobs] = {
    "名称前後の空白削除/型番の空白除去,ハイフォンを - "
    "に戻す,全角を半角に変換/読みかなの半角を全角に変換,空白の完"
    "全除去/正式番号(バーコード番号)および短縮形の再作成/省略名称の作成/検索文字列の再作成",
    "名称前後の空白削除,全角を半角に変換/"
    "読みかな,〒番号,住所1&2&3,電話&FAX番号の空白完全除去,全角を半角に変換/"
    "電話&FAX番号のハイフォンを - に戻す/正式番号(バーコード番号)の再作成/省略名称の作成/検索文字列の再作成",
    "（時間がかかります）【売上&仕入】商品名称の半角を全角に変換,前後の空白を除去/検索データの再作成/"
    "日付の再登録",
    "（時間がかかります）日付の再登録",
    "（時間がかかります）入出金種別の再登録",
};

}  // namespace

std::function<bool()> WrepairData::shiftHeld = [] {
    return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
};

WrepairData* WrepairData::instance() {
    if (!shared) {
        shared = new WrepairData;
        shared->show();
    }
    shared->raise();
    shared->activateWindow();
    return shared;
}

WrepairData::WrepairData()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("データ調整"));
    setFixedSize(623, 299);

    LBlist = new QUBRAlistBox(this);
    LBlist->setGeometry(20, 14, 583, 201);
    PBbar = new QProgressBar(this);
    PBbar->setGeometry(20, 227, 583, 20);
    PBbar->setTextVisible(false);
    STmsg = new QLabel(this);
    STmsg->setGeometry(20, 259, 359, 20);
    PBcancel = new QPushButton(QStringLiteral("キャンセル"), this);
    PBcancel->setGeometry(391, 259, 100, 20);
    PBexec = new QPushButton(QStringLiteral("調整実行"), this);
    PBexec->setGeometry(503, 259, 100, 20);
    for (QPushButton* b : {PBcancel, PBexec}) b->setAutoDefault(false);
    setTabOrder(LBlist, PBexec);
    setTabOrder(PBexec, PBcancel);

    runner_ = new QUBRAjobRunner(this);
    connect(runner_, &QUBRAjobRunner::progress, this, [this](int value, int maximum) {
        // The maximum goes first and the value is capped, because QProgressBar ignores a value
        // outside its range: 12 of 10 would leave the bar where it was, while qMin shows it full.
        PBbar->setMaximum(maximum);
        PBbar->setValue(qMin(value, maximum));
    });
    connect(runner_, &QUBRAjobRunner::finished, this, [this](bool ok, const QString& message) {
        if (!ok && !message.isEmpty()) QUBRAmsgBox(message);
        setIdle(true);
    });
    connect(PBcancel, &QPushButton::clicked, this, &QWidget::close);
    connect(PBexec, &QPushButton::clicked, this, &WrepairData::PBexec_Action);
    // Needs runner_ and PBexec to exist already, since filling the list below can fire this signal
    // and the slot uses both.
    connect(LBlist->listModel(), &QAbstractItemModel::dataChanged, this, &WrepairData::LBlist_CellAction);

    LBlist_Open();
    setIdle(true);
    PBexec->setFocus();
}

void WrepairData::LBlist_Open() {
    LBlist->DeleteAllRows();
    LBlist->setColumnCount(3);
    LBlist->setHasHeading(true);
    LBlist->setHeading(0, QStringLiteral(" "));
    LBlist->setHeading(1, QStringLiteral("対象データ"));
    LBlist->setHeading(2, QStringLiteral("内容"));
    LBlist->setColumnWidths(QStringLiteral("20,120,800"));
    for (int job = 0; job < DataRepair::kJobs; ++job) {
        LBlist->AddRow(
            QStringList{QString(), QString::fromUtf8(kCaptions[job]), QString::fromUtf8(kDescriptions[job])});
        LBlist->setCellType(job, 0, QUBRAlistModel::TypeCheckbox);
        // Jobs 0 and 1 start ticked; 2 to 4, whose descriptions warn that they take long, have to
        // be chosen.
        LBlist->setCellCheck(job, 0, job < 2);
    }
    LBlist->setListIndex(-1);
}

void WrepairData::LBlist_CellAction() {
    // A change to the list during a run must not enable the run button again.
    if (running()) return;
    bool any = false;
    for (int job = 0; job < DataRepair::kJobs; ++job) any |= LBlist->CellCheck(job, 0);
    PBexec->setEnabled(any);
}

void WrepairData::setIdle(bool idle) {
    if (idle) {
        PBbar->setRange(0, 1);
        PBbar->setValue(0);
        STmsg->clear();
    }
    LBlist->setEnabled(idle);
    PBcancel->setEnabled(idle);
    PBexec->setEnabled(idle);
    // The button was just enabled regardless of the ticks; this takes it back when no row is
    // ticked.
    if (idle) LBlist_CellAction();
}

bool WrepairData::running() const {
    return runner_->running();
}

void WrepairData::waitForEnd() {
    runner_->waitForFinished();
}

void WrepairData::PBexec_Action() {
    repairData();
}

void WrepairData::repairData() {
    QVector<int> jobs;
    for (int job = 0; job < DataRepair::kJobs; ++job)
        if (LBlist->CellCheck(job, 0)) jobs.append(job);
    if (jobs.isEmpty() || running()) return;
    // Read once, before the job starts, so letting go of Shift later does not give the jobs of one
    // run different settings.
    const bool upperModel = shiftHeld();
    setIdle(false);
    runner_->start([this, jobs, upperModel](QUBRAjobContext& context) {
        for (int job : jobs) {
            // Widgets may be touched only on their own thread, so the caption and the emptied bar
            // are queued to it.
            QMetaObject::invokeMethod(
                this,
                [this, job] {
                    STmsg->setText(DataRepair::message(job));
                    PBbar->setRange(0, 1);
                    PBbar->setValue(0);
                },
                Qt::QueuedConnection);
            // The first failure ends the run: with 0, 2 and 3 ticked, a failure in 2 means 3 is
            // not started.
            if (const QUBRAresult r = DataRepair::run(job, upperModel, &context); r.failed()) return r;
        }
        return QUBRAresult();
    });
}

void WrepairData::keyPressEvent(QKeyEvent* event) {
    // Return runs, Escape cancels; neither while a run goes on or nothing is ticked.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PBexec->isEnabled()) {
        PBexec->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && PBcancel->isEnabled()) {
        PBcancel->click();
        return;
    }
    QUBRAwindow::keyPressEvent(event);
}

void WrepairData::closeEvent(QCloseEvent* event) {
    // A run is never cut off half-way: the window stays until it has ended.
    if (running()) {
        QUBRAseam::beep();
        event->ignore();
        return;
    }
    event->accept();
}
