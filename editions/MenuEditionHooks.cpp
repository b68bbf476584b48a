/*
 * Puts together what the menu offers for the editions switched on: the buttons, the product master
 * and register openers, and the checks for windows still open. installMenuEditionHooks fills one
 * EditionMenu shared through menu(), and editionMenu() hands it out read-only. The entries are
 * plain callables, so nothing is opened or exported until one of them is called.
 */
#include "data/HDMRhontenData.h"
#include "editions/EditionHooks.h"
#include "editions/EditionMenu.h"
#include "editions/WhdmrProdMasterEdit.h"
#include "editions/WprodMasterRKTN.h"
#include "editions/WsryPrice.h"
#include "lib/AppContext.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAwindow.h"
#include "lib/Wgage.h"
#include "register/WposModeTOVRIK.h"

#include <QProgressBar>
#include <QLabel>

namespace {

EditionMenu& menu() {
    static EditionMenu held;
    return held;
}

// 本店データ: the head office's category files, with the progress window up meanwhile.
void headOfficeFiles() {
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("本店データ作成中"));
    gage.PB01->setRange(0, 2);
    gage.PB01->setValue(0);
    // A range of 0 to 0 makes the Qt progress bar show a busy state until the first callback
    // brings a real maximum.
    gage.PB02->setRange(0, 0);
    gage.PB02->setValue(0);
    const QUBRAresult done = HDMRhontenData::HDMRputDataHONTEN([&gage](int files, int value, int maximum) {
        gage.PB01->setValue(files);
        gage.PB02->setRange(0, maximum);
        gage.PB02->setValue(value);
        gage.refresh();
    });
    // The progress window is closed before a failure is told, whether or not the export succeeded.
    Wgage::closeIfOpen();
    if (done.failed()) QUBRAexportWriter::tell(QStringLiteral("エラーです"), done);
}

// An edition's window holds a company switch while it is open.
bool holdsSwitch(QWidget* window) {
    // A window not yet created or already hidden holds nothing back; a visible one is brought
    // forward, so the user sees what must be closed.
    if (!window || !window->isVisible()) return false;
    QUBRAbringForward(window);
    return true;
}

bool WindowChecksSRY() {
    return holdsSwitch(App().WINsryPrice);
}

bool WindowChecksHDMR() {
    return holdsSwitch(App().WINprodMasterRKTN);
}

bool WindowChecksHDMRmodel() {
    return holdsSwitch(App().WINhdmrProdMasterEdit);
}

}  // namespace

const EditionMenu& editionMenu() {
    return menu();
}

void installMenuEditionHooks(const EditionSet& on) {
    EditionMenu& m = menu();
    // Starting from an empty menu keeps a second call from adding the same buttons and checks
    // again.
    m = EditionMenu();
    // Only the first match names the user, while the blocks below are independent: with sry and
    // hdmr both on, the sry text stands over the buttons of both.
    if (on.sry)
        m.targetUser = QStringLiteral("有限会社青嶺精工さま向けバージョン");
    else if (on.kthm)
        m.targetUser = QStringLiteral("株式会社北浜木工館さま向けバージョン");
    else if (on.hdmr)
        m.targetUser = QStringLiteral("ひだまり堂さま向けバージョン");
    else if (on.shirasuna)
        m.targetUser = QStringLiteral("白砂山荘さま向けバージョン");
    if (on.sry) {
        m.buttons.append({EditionButton::SryPriceMaster, [] { WsryPrice::open(); }});
        m.openWindowChecks.append(WindowChecksSRY);
    }
    if (on.hdmr) {
        m.buttons.append({EditionButton::HdmrHeadOffice, headOfficeFiles});
        m.buttons.append({EditionButton::HdmrMarketplace, [] { WprodMasterRKTN::open(); }});
        m.openWindowChecks.append(WindowChecksHDMR);
        m.productMaster = [] { WhdmrProdMasterEdit::open(); };
        m.openWindowChecks.append(WindowChecksHDMRmodel);
    }
    if (on.tovrik) m.openRegister = [] { WposModeTOVRIK::open(); };
}
