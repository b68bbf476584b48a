/*
 * Shows a list control that does its own reading, in a window that fills it once during
 * construction; load() just passes the run on to the list.
 */
#include "stats/WlistPostedAccount.h"

#include <QPushButton>

#include "lib/AppContext.h"
#include "stats/LBpostedAccount.h"

namespace {

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("経理未転記伝票一覧");
    c.size = {590, 360};
    c.resizableWidth = false;
    c.fillScreenHeight = false;
    c.listFillsHeight = false;
    return c;
}

}  // namespace

WlistPostedAccount::WlistPostedAccount(QWidget* parent) : ReportWindowFrame(config(), parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The list is all the window has: nothing to print.
    PBprint->hide();
    LBlist = new LBpostedAccount(this);
    LBlist->setGeometry(20, 59, 550, 281);
    LBlist->setColumnWidths(QStringLiteral("0,60,100,100,*,40"));
    setTabOrder(LBlist, PBreturn);
    setSlot(&App().WINpostedAccount);
    finishLayout();
    // Comes last because load() needs LBlist to exist. The call reaches this class's load(), as
    // the object already has this type in the constructor's body.
    run();
}

WlistPostedAccount* WlistPostedAccount::open() {
    return QUBRAopenSingle<WlistPostedAccount>(App().WINpostedAccount);
}

void WlistPostedAccount::load() {
    LBlist->loadData();
}
