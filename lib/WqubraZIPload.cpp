/*
 * Runs a dictionary load from the choice of file to the closing of its window. start() gives the
 * job runner a function that reads the file and then replaces the table; the runner's progress
 * signal moves the bar, and its finished signal leads to the report, loadFinished and close(). The
 * window deletes itself on closing, so callers should fetch it through instance() rather than keep
 * the pointer.
 */
#include "lib/WqubraZIPload.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAzipDictionary.h"

namespace {
// Becomes null once the closed window is deleted, after which instance() builds another.
QPointer<WqubraZIPload> loader;
// Must stay the same text as replaceTable() returns for a stop, because the comparison with it is
// what keeps a stopped load from raising a message box.
const QString kStopped = QStringLiteral("中止しました。");
}  // namespace

WqubraZIPload* WqubraZIPload::instance() {
    if (!loader) {
        loader = new WqubraZIPload;
        loader->show();
    }
    return loader;
}

bool WqubraZIPload::exists() {
    return !loader.isNull();
}

WqubraZIPload::WqubraZIPload()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("郵便番号辞書の読み込み"));
    setFixedSize(500, 166);

    StaticText1_ = new QLabel(this);
    StaticText1_->setGeometry(20, 14, 460, 100);
    StaticText1_->setWordWrap(true);
    StaticText1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Six lines at 12 are taller than the label; at 11 they all show.
    QUBRAsetScreenFont(StaticText1_, 11);
    StaticText1_->setText(
        QStringLiteral("郵便番号辞書の読み込み中です。\n\n"
                       "時間がかかりますので，このウィンドウを（邪魔にならないように）画面の端の方に移動し，"
                       "他の処理をすすめてください。\n\n"
                       "途中でやめることもできますが，その場合，最初からやり直しになります。"));

    PB01_ = new QProgressBar(this);
    PB01_->setGeometry(20, 126, 460, 20);
    PB01_->setRange(0, 100);
    PB01_->setValue(0);
    PB01_->setTextVisible(false);

    ThreadLoadData_ = new QUBRAjobRunner(this);
    // The maximum goes first: QProgressBar ignores a value above its maximum, so 1001 would be
    // lost against the initial 100. Having `this` as context runs the lambda on the window's
    // thread.
    connect(ThreadLoadData_, &QUBRAjobRunner::progress, this, [this](int value, int maximum) {
        PB01_->setMaximum(maximum);
        PB01_->setValue(value);
    });
    connect(ThreadLoadData_, &QUBRAjobRunner::finished, this, &WqubraZIPload::ThreadLoadData_Finished);
}

bool WqubraZIPload::isWorking() const {
    return ThreadLoadData_->running();
}

void WqubraZIPload::start() {
    if (isWorking()) return;
    const QString path =
        QUBRAgetOpenFileName(QStringLiteral("郵便番号辞書"), QStringLiteral("ZIPDATA (*.txt *.dat)"));
    // A cancelled file choice closes the window, and with it ends this object's life.
    if (path.isEmpty()) {
        close();
        return;
    }
    // The path is captured by value because start() returns while the job runs. The function
    // touches no widget, and a failed read returns before the table is touched. read() gets no
    // context, so a stop asked for during it is noticed only when replaceTable() reaches its first
    // row.
    ThreadLoadData_->start([path](QUBRAjobContext& context) {
        QVector<QUBRAzipDictionary::Record> records;
        QString error;
        if (!QUBRAzipDictionary::read(path, records, error)) return QUBRAresult::failure(path, error);
        return QUBRAzipDictionary::replaceTable(records, &context);
    });
}

// Listeners hear of the end after the person has answered the message box, and before close() sets
// off the deletion of the window.
void WqubraZIPload::ThreadLoadData_Finished(bool ok, const QString& message) {
    if (!ok && !message.isEmpty() && message != kStopped) QUBRAmsgBox(message);
    emit loadFinished(ok, message);
    close();
}

void WqubraZIPload::closeEvent(QCloseEvent* event) {
    // Stopping rolls the load back: the old dictionary stays whole.
    if (isWorking()) {
        // The stop is requested before waiting, or the wait would last for the whole load. The
        // wait is needed because the runner is a child of this window and is deleted with it; it
        // blocks this thread until the job ends.
        ThreadLoadData_->requestStop();
        ThreadLoadData_->wait();
    }
    event->accept();
}
