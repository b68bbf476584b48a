/*
 * Runs the resizable product look-up, either in a shared dialog or, through lookUp(), in one made
 * for a single call. resizeWindow() derives the layout from the window's size.
 */
#include "controls/WsearchProdHDMR.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "controls/LBprodSearchHDMR.h"

WsearchProdHDMR::WsearchProdHDMR()
    : WsearchDialog(QStringLiteral("商品検索"), new LBprodSearchHDMR,
                    QStringLiteral("※決定は「ENTER」またはダブルクリック，中止は「ESC」"), false) {
    setMinimumSize(590, 360);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The lower bounds keep the maximum from falling below the minimum: an area 640 wide gives
        // 590, not 560.
        setMaximumSize(std::max(590, area.width() - 80), std::max(360, area.height() - 80));
    }
    resize(590, 360);
    LBlist_->move(20, 14);
    help_->setGeometry(20, 324, 324, 20);  // STmessage
    STselectedInfo_->setGeometry(20, 292, 544, 20);
    // Qt holds back the resize event of a hidden window until it is shown, so the first layout is
    // made here.
    resizeWindow();
}

WsearchProdHDMR& WsearchProdHDMR::shared() {
    static QPointer<WsearchProdHDMR> instance;
    if (!instance) instance = new WsearchProdHDMR;
    return *instance;
}

void WsearchProdHDMR::resizeEvent(QResizeEvent* event) {
    WsearchDialog::resizeEvent(event);
    resizeWindow();
}

void WsearchProdHDMR::resizeWindow() {
    // At 590 x 360 this gives a list of 550 x 266 and lines at 292 and 324, as the constructor
    // places them.
    LBlist_->resize(width() - 40, height() - 94);
    STselectedInfo_->move(STselectedInfo_->x(), height() - 68);
    help_->move(help_->x(), height() - 36);
}

int WsearchProdHDMR::mainLoop(const QString& searchText) {
    return finishLookUp(list()->loadData(searchText));
}

int WsearchProdHDMR::lookUp(const QString& searchText, int) {
    WsearchProdHDMR dialog;
    return dialog.mainLoop(searchText);
}

LBprodSearchHDMR* WsearchProdHDMR::list() const {
    return static_cast<LBprodSearchHDMR*>(LBlist_);
}
