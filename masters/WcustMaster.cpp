/*
 * Lists the customers and suppliers with a search field and a count, and leads from a row to the
 * editor, a delete or the address file. Event_Open() sizes and shows the window before it loads
 * the list; after that the signals of LBlist drive the rest: a changed selection switches the
 * delete button, a completed row load rewrites the count, a double click opens the editor. Editors
 * are windows of their own and are not waited for. A delete is checked against the slips before
 * the question and again by the store.
 */
#include "masters/WcustMaster.h"
#include "data/MSTcust.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "lib/MmainMenuBar.h"
#include "lib/AppContext.h"
#include "lib/Wgage.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowLook.h"
#include "masters/CustAddressExport.h"
#include "masters/CustStore.h"
#include "masters/LBcustMaster.h"
#include "masters/WcustMasterEdit.h"

WcustMaster::WcustMaster(QWidget* parent) : QUBRAwindow(parent) {
    // Qt deletes the window once it has closed, so it has to be created with new and not used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WcustMaster"));
    layOut(QStringLiteral("取引先マスタ"), {770, 500}, QColor(0xE6, 0xFF, 0xE6));

    titleText = QUBRAaddTitleFrame(this, QStringLiteral("取 引 先 マ ス タ"));
    PBadd = QUBRAaddCommandButton(this, QStringLiteral("新規"), 230);
    PBdelete = QUBRAaddCommandButton(this, QStringLiteral("削除"), 312, false);
    PBexport = QUBRAaddCommandButton(this, QStringLiteral("D出力"), 598);
    PBreturn = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 680);
    EFsearchWord = new EFstring(this);
    EFsearchWord->setGeometry(20, 59, 280, 22);
    QUBRAsetScreenFont(EFsearchWord, 12);
    // The counts are drawn smaller where they are wider than their place, never cut.
    STrecordCount = new QUBRAfitLabel(QStringLiteral("?/?"), this);
    STrecordCount->setGeometry(628, 65, 122, 16);
    STrecordCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(STrecordCount, 12);
    LBlist = new LBcustMaster(this);
    LBlist->setGeometry(20, 93, 730, 387);
    LBlist->setSelectionMode(QAbstractItemView::SingleSelection);

    setTabOrder(LBlist, EFsearchWord);
    setTabOrder(EFsearchWord, PBreturn);
    setTabOrder(PBreturn, PBadd);
    setTabOrder(PBadd, PBdelete);
    setTabOrder(PBdelete, PBexport);

    connect(this, &QUBRAwindow::Activate, this, &WcustMaster::Event_Activate);
    connect(PBreturn, &QPushButton::clicked, this, &WcustMaster::PBreturn_Action);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
    connect(PBadd, &QPushButton::clicked, this, &WcustMaster::PBadd_Action);
    connect(PBdelete, &QPushButton::clicked, this, &WcustMaster::PBdelete_Action);
    connect(PBexport, &QPushButton::clicked, this, &WcustMaster::PBexport_Action);
    connect(LBlist, &QUBRAlistBox::Change, this, &WcustMaster::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WcustMaster::openEditor);
    connect(LBlist, &LBcustMaster::addRowComplete, this, &WcustMaster::LBlist_addRowComplete);
    LBlist->searchFrom(EFsearchWord, [this] { openEditor(); });
}

void WcustMaster::Event_Open() {
    QUBRAfillScreenHeight(this, {770, 500}, false);
    show();
    LBlist->loadData(QString());
    EFsearchWord->setFocus();
}

void WcustMaster::Event_Activate() {
    // Counted again at each activation, so the button follows customers added or deleted since,
    // here or on another computer.
    PBexport->setEnabled(MSTcust().rowCount() > 0);
}

void WcustMaster::LBlist_addRowComplete() {
    STrecordCount->setText(LBlist->countText());
}

void WcustMaster::LBlist_Change() {
    // ListIndex() is below 0 without a selection; the delete button is usable only with a chosen
    // row.
    PBdelete->setEnabled(LBlist->ListIndex() >= 0);
}

void WcustMaster::openEditor() {
    // Nothing to open without a selected row.
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    auto* editor = new WcustMasterEdit;
    editor->show();
    // Column 0 holds the customer's code. start() comes after show() because it may put up a
    // message and close the editor itself when the row cannot be loaded.
    editor->start(LBlist->Cell(row, 0).toInt());
}

void WcustMaster::PBadd_Action() {
    auto* editor = new WcustMasterEdit;
    editor->show();
    // Code 0 makes the editor start a new entry from the default values.
    editor->start(0);
}

void WcustMaster::PBdelete_Action() {
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    const int code = LBlist->Cell(row, 0).toInt();
    // Shared by the check before the question and by the InUse outcome of the delete, so both
    // refusals read the same.
    auto refuse = [] {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("無理です"),
            QStringLiteral("指定された取引先は既に伝票で使用されているため削除できません"),
            QStringLiteral("はい"), QString(), QString());
    };
    if (CustStore::usedBySlip(code)) {
        refuse();
        return;
    }
    QUBRAseam::beep();
    if (QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除の確認"), QStringLiteral("指定された取引先を本当に削除しますか？"),
            QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()) != 2)
        return;
    // The delete itself checks again: a slip saved meanwhile elsewhere keeps its customer.
    const QUBRAoutcome<MasterDelete> done = CustStore::deleteUnused(code);
    if (done.failed()) return;  // told by the library
    switch (done.outcome()) {
        case MasterDelete::Deleted:
            LBlist->RemoveRow(row);
            // No neighbour takes over the selection: the next delete starts from a chosen row.
            LBlist->setListIndex(-1);
            EFsearchWord->setFocus();
            break;
        case MasterDelete::Gone:
            QUBRAdialogSheet::shared().mainLoop(
                QString(), QStringLiteral("指定された取引先は別のコンピュータによって削除されていました"),
                QStringLiteral("はい"), QString(), QString());
            break;
        case MasterDelete::InUse:
            refuse();
            break;
    }
}

void WcustMaster::PBexport_Action() {
    // Counted first, so that an empty table makes no file and the bar knows its length;
    // the rows themselves go to the file as the select reads them.
    const int rows = int(MSTcust().rowCount());
    if (rows < 1) return;
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("データ出力中"));
    gage.PB01->setMaximum(rows);
    gage.PB01->setValue(0);
    gage.refresh();
    const QUBRAresult written =
        CustAddressExport::write(QUBRAexportWriter::desktopPath(QStringLiteral("CUSTADD.CSV")));
    // The bar is filled whether or not the file was written; the gage is closed before a failure
    // is told.
    gage.PB01->setValue(rows);
    gage.refresh();
    Wgage::closeIfOpen();
    if (written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイルを作成できませんでした。"), written);
}

void WcustMaster::PBreturn_Action() {
    close();
}

void WcustMaster::closeEvent(QCloseEvent* event) {
    App().windowClosed(AppButton::custMaster);
    QUBRAwindow::closeEvent(event);
}

void WcustMaster::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WcustMaster::resizeWindow() {
    // 113 is the 93 above the list and a margin of 20 below it: a height of 500 gives 387, the
    // height set in the constructor.
    LBlist->resize(LBlist->width(), height() - 113);
}
