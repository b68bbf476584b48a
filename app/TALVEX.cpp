#include "app/TALVEX.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWindow>
#include <QtGlobal>

#include <array>

#include "editions/EditionMenu.h"
#include "lib/QUBRAwindow.h"
#include "lib/ScreenArea.h"
#include "lib/SlipWindow.h"
#include "app/WcompanyEdit.h"
#include "app/WcompanySelect.h"
#include "app/WmainMenu.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowWait.h"
#include "lib/QUBRAtext.h"
#include "lib/Wgage.h"
#include "lib/WqubraZIPload.h"
#include "slips/SlipWindowKinds.h"
#include "statements/StatementBatchPrinter.h"

namespace {

using SlotReader = QWidget* (*)(const TALVEX&);

// The single-instance windows whose being open holds the main window open, in the
// order in which they are looked at.
const SlotReader kWatchedSlots[] = {
    [](const TALVEX& a) -> QWidget* { return a.WINlistM; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistJ; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistH; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistU; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistS; },
    [](const TALVEX& a) -> QWidget* { return a.WINcustMaster; },
    [](const TALVEX& a) -> QWidget* { return a.WINprodMaster; },
    [](const TALVEX& a) -> QWidget* { return a.WINprodListEditable; },
    [](const TALVEX& a) -> QWidget* { return a.WINnormalMaster; },
    [](const TALVEX& a) -> QWidget* { return a.WINlegendMaster; },
    [](const TALVEX& a) -> QWidget* { return a.WINpriceU; },
    [](const TALVEX& a) -> QWidget* { return a.WINpriceS; },
    [](const TALVEX& a) -> QWidget* { return a.WINmotoKlistUD; },
    [](const TALVEX& a) -> QWidget* { return a.WINmotoKlistUM; },
    [](const TALVEX& a) -> QWidget* { return a.WINmotoKlistSD; },
    [](const TALVEX& a) -> QWidget* { return a.WINmotoKlistSM; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistI; },
    [](const TALVEX& a) -> QWidget* { return a.WINlistP; },
    [](const TALVEX& a) -> QWidget* { return a.WINdemand; },
    [](const TALVEX& a) -> QWidget* { return a.WINdemand2; },
    [](const TALVEX& a) -> QWidget* { return a.WINpayment; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcIP; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcCatProdU; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcCatProdS; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcDaily; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcCustU; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcCustS; },
    [](const TALVEX& a) -> QWidget* { return a.WINmotoPlist; },
    [](const TALVEX& a) -> QWidget* { return a.WINprodList; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcProdU; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcProdUdaily; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcStaff; },
    [](const TALVEX& a) -> QWidget* { return a.WINpostedAccount; },
    [](const TALVEX& a) -> QWidget* { return a.WINcalcJ; },
    // A register books into the open company: a switch or quit waits for it and its display.
    [](const TALVEX& a) -> QWidget* { return a.WINposMode; },
    [](const TALVEX& a) -> QWidget* { return a.WINsubDisplayPOS; },
    [](const TALVEX& a) -> QWidget* { return a.WINposModeTOVRIK; },
};

// Slip kinds in the order the open-window check walks them: purchase before receipt.
constexpr std::array<int, 7> kKindsInCheckOrder = {1, 2, 3, 4, 6, 5, 7};

}  // namespace

TALVEX& AppObject() {
    return static_cast<TALVEX&>(App());
}

TALVEX::TALVEX() : registry_(new SlipWindowRegistry(this)) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    // Only 終了 ends the program (quitInOrder): a window closed, the last one too, never does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The slip windows the program has; each kind's opener creates its window.
    registerSlipWindowKinds();
    // The statement windows print on paper.
    StatementBatchPrinter::install();
    QUBRAwindowWait::setCloseAsk(
        [this](QObject* receiver, QEvent* event) { return closeAskedInAWait(receiver, event); });
}

TALVEX::~TALVEX() {
    QUBRAwindowWait::setCloseAsk(nullptr);
}

// ---- Start-up road ----

void TALVEX::Event_Open() {
    if (!QUBRA_SYS_checkFirstDefineFile()) {
        QUBRAmsgBox(QStringLiteral("プログラムが起動できませんでした。処理を終了します。"));
        QUBRAquit(QUBRAfatalExitCode);
    }
    QUBRA_SYS_NWopen();
    QUBRAruntimeDefSys.systemID = 0;
    mainLoop(true);
}

void TALVEX::mainLoop(bool autoSelect) {
    // "終了" in the selection is the program's normal end.
    const int chosen = WcompanySelect::shared().getCompanyNo(autoSelect);
    switching_ = false;
    if (chosen < 1) QUBRAquit(0);
    WINmainMenu = new WmainMenu;
    LedgerJobs* jobs = WINmainMenu;
    setLedgerJobs(jobs);
    connect(WINmainMenu, &QObject::destroyed, this, [this, jobs] {
        if (ledgerJobs_ == jobs) ledgerJobs_ = nullptr;
    });
    WINmainMenu->mainLoop();
}

void TALVEX::switchCompany() {
    // One switch at a time: asked again before its selection is answered (a press handed on
    // late), it would close the closed company again and end the program at the selection
    // already shown, as if its 終了 had been pressed.
    if (switching_) return;
    if (WindowChecks()) return;
    switching_ = true;
    if (WINmainMenu && !WINmainMenu->close()) {
        switching_ = false;
        return;
    }
    // Once the main window's close has run its course, from the event loop itself.
    QMetaObject::invokeMethod(
        this, [this] { mainLoop(false); }, Qt::QueuedConnection);
}

void TALVEX::quitInOrder() {
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != WINmainMenu.data()) others.append(w);
    for (const QPointer<QWidget>& w : others)
        if (w && w->isVisible() && !w->close()) return;
    if (WINmainMenu && WINmainMenu->isVisible() && !WINmainMenu->close()) return;
    quittingInOrder_ = true;
    QCoreApplication::quit();
    quittingInOrder_ = false;
}

bool TALVEX::closeAskedInAWait(QObject* receiver, QEvent* event) {
    WmainMenu* const main = WINmainMenu.data();
    if (!main || !main->isVisible()) return false;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const auto within = [widget](const QWidget* button) {
        return widget && button && (widget == button || button->isAncestorOf(widget));
    };
    const bool onMain = receiver == static_cast<QObject*>(main->windowHandle()) || within(main);
    enum class Asked { None, Switch, Quit } asked = Asked::None;
    // (Ctrl+W here is 終了.)
    const bool closeKey = event->type() == QEvent::KeyPress &&
                          static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Close);
    if (event->type() == QEvent::Close || closeKey)
        asked = onMain ? Asked::Quit : Asked::None;
    else if (within(main->PBquit))
        asked = Asked::Quit;
    else if (within(main->PBchangeCompany))
        asked = Asked::Switch;
    if (asked == Asked::None) return false;
    // Asked again while one is taken or under way: that one goes on, and its line says why.
    if (closeTaken_ || switching_ || main->closing()) return true;
    // 切替 goes only once every other window of the company has closed: refused now as it would
    // be then, the window that holds the wait shown.
    if (asked == Asked::Switch)
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && qobject_cast<const QUBRAwindow*>(w)) return false;
    closeTaken_ = true;
    // The close's one deadline runs from the press: the passes are asked to stop now.
    const bool passesWere = main->FLGnotInStartUp;
    main->askPassesToStop();
    QUBRAwindowWait::closeAfterWaits(main, [this, asked, passesWere, kept = QPointer<WmainMenu>(main)] {
        closeTaken_ = false;
        if (asked == Asked::Switch)
            switchCompany();
        else
            quitInOrder();
        QUBRAjobRunner::endHurryAll();
        // Refused after all (a window that would not close, a save not confirmed): the company
        // goes on, and so do its passes.
        if (kept && kept == WINmainMenu.data() && kept->isVisible() && !kept->closing())
            kept->FLGnotInStartUp = passesWere;
    });
    return true;
}

bool TALVEX::eventFilter(QObject* watched, QEvent* event) {
    // Any other request to quit goes the orderly way instead of closing windows in no order.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !quittingInOrder_) {
        quitInOrder();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TALVEX::resetWindowRegistry() {
    WINcounter = 0;
    registry_->clear();
    // A display still open from before keeps running on its own; the slot lets it go.
    WINsubDisplayPOS = nullptr;
}

void TALVEX::registerSlipWindow(int kind, SlipWindowRegistry::Factory factory) {
    registry_->setFactory(kind, std::move(factory));
}

// ---- Open-window check ----

bool TALVEX::WindowChecks() {
    for (SlotReader read : kWatchedSlots) {
        QWidget* w = read(*this);
        if (w && w->isVisible()) {
            QUBRAbringForward(w);
            return true;
        }
    }
    // A window whose own work runs holds the company open: its work would otherwise
    // go on in the next company's database.
    if (WqubraZIPload::exists() && WqubraZIPload::instance()->isWorking()) {
        QUBRAbringForward(WqubraZIPload::instance());
        return true;
    }
    bool shown = false;
    for (int index = 0; index < SlipWindowRegistry::kLimit; ++index) {
        for (int kind : kKindsInCheckOrder) {
            if (SlipWindow* w = registry_->window(kind, index)) {
                w->bringToFront();
                shown = true;
            }
        }
    }
    if (shown) return true;
    if (WINcounter > 0) {
        QUBRAseam::beep();
        return true;
    }
    for (const auto& editionWindowOpen : editionMenu().openWindowChecks)
        if (editionWindowOpen()) return true;
    // Any other window of the company that is open (one kept in no slot, or in a slot not
    // looked at above) would read it once it is closed, or another company's in its place.
    if (QWidget* open = openCompanyWindow()) {
        QUBRAbringForward(open);
        return true;
    }
    return false;
}

QWidget* TALVEX::openCompanyWindow() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* window = qobject_cast<QUBRAwindow*>(w);
        if (!window || !window->isVisible() || w == WINmainMenu.data()) continue;
        // The company's choice and its editor come before a company; a gauge and the dictionary's
        // loader go with what they show (a loader at work is looked at above); a modal window
        // takes the person's input until it is answered.
        if (qobject_cast<const WcompanySelect*>(window) || qobject_cast<const WcompanyEdit*>(window) ||
            qobject_cast<const Wgage*>(window) || qobject_cast<const WqubraZIPload*>(window) ||
            window->isInModalWait() || window->windowModality() != Qt::NonModal)
            continue;
        return w;
    }
    return nullptr;
}

// ---- Slip windows ----

void TALVEX::WINdenpyoOpen(int kind, int slipCode) {
    registry_->open(kind, slipCode);
}

void TALVEX::WINdenpyoClose(int kind, int registryIndex) {
    registry_->close(kind, registryIndex);
}

bool TALVEX::WINdenpyoCheckOpened(int kind, int slipCode) {
    return registry_->checkOpened(kind, slipCode);
}

void TALVEX::windowClosed(AppButton opener) {
    if (!WINmainMenu) return;
    QPushButton* button = nullptr;
    switch (opener) {
        case AppButton::custMaster:
            button = WINmainMenu->PBcustMaster;
            break;
        case AppButton::prodMaster:
            button = WINmainMenu->PBprodMaster;
            break;
        case AppButton::normalMasters:
            button = WINmainMenu->PBnormalMasters;
            break;
        case AppButton::legendMasters:
            button = WINmainMenu->PBlegendMasters;
            break;
    }
    if (button) button->setEnabled(true);
}

// ---- Memo print text ----

QString TALVEX::makeMemoString(const QString& memo) {
    return MSTdefParam ? MSTdefParam->makeMemoString(memo) : ::MSTdefParam::makeMemoString(memo, false);
}

QString TALVEX::makeMemoString(const QString& memo, bool FLGmemoPrint) {
    return ::MSTdefParam::makeMemoString(memo, FLGmemoPrint);
}
