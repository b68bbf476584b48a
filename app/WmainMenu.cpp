#include "app/WmainMenu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/MmainMenuBar.h"
#include "app/TALVEX.h"
#include "data/DruntimeDefUniqueFile.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAjobRunner.h"

WmainMenu::WmainMenu() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("汎用販売管理システム TALVEX NX"));
    resize(420, 160);

    PBchangeCompany = new QPushButton(QStringLiteral("切替"), this);
    PBchangeCompany->setGeometry(20, 20, 100, 30);
    PBquit = new QPushButton(QStringLiteral("終了"), this);
    PBquit->setGeometry(300, 20, 100, 30);
    for (QPushButton* b : {PBchangeCompany, PBquit}) b->setAutoDefault(false);
    STversion = new QLabel(this);
    STversion->setGeometry(20, 120, 380, 20);

    connect(PBchangeCompany, &QPushButton::clicked, this, &WmainMenu::PBchangeCompany_Action);
    connect(PBquit, &QPushButton::clicked, this, &WmainMenu::PBquit_Action);
    // Ctrl+W here is the quit button.
    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        PBquit->click();
        return false;
    });
    show();
}

void WmainMenu::mainLoop() {
    TALVEX& app = App();
    FLGnotInStartUp = false;
    app.DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
    PCuniqueDataLoad();
    app.createTableObjects();
    app.resetWindowRegistry();

    QUBRAdbFLGmultiCompany = true;
    QUBRA_SYS_DBopen();
    app.MSTversion->checkTable(true);
    // The version check, the creation of the other tables and the migration of older
    // data come here, before the settings row is read.
    app.MSTdefParam->checkTable(true);
    app.MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));

    setWindowTitle(QUBRAruntimeDefSys.companyName);
    STversion->setText(
        QStringLiteral(TALVEX_VERSION) + u'D' +
        QStringLiteral("%1").arg(app.MSTversion->dat[0].versionSerial, 3, 10, QLatin1Char('0')));

    DMSTdefParm& settings = app.MSTdefParam->dat[0];
    const QString font = settings.printerFont;
    if (QUBRAcheckExistFont(font) == QLatin1String("NG")) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("警告"),
            QStringLiteral("設定されていた印刷用のフォント「") + font +
                QStringLiteral(
                    "」は，このパソコンではインストールされていません。標準フォントに切り替えられます。"),
            QStringLiteral("はい"), QString(), QString());
        settings.printerFont.clear();
    }
    FLGnotInStartUp = true;
}

void WmainMenu::PCuniqueDataLoad() {
    *App().DruntimeDefUnique = DruntimeDefUniqueFile::load(QUBRAruntimeDefSys.filePathSysUnique);
}

void WmainMenu::PCuniqueDataSave() {
    if (App().DruntimeDefUnique)
        DruntimeDefUniqueFile::save(QUBRAruntimeDefSys.filePathSysUnique, *App().DruntimeDefUnique);
}

void WmainMenu::PBchangeCompany_Action() {
    App().switchCompany();
}

void WmainMenu::PBquit_Action() {
    App().quitInOrder();
}

void WmainMenu::closeEvent(QCloseEvent* event) {
    if (App().WindowChecks()) {
        event->ignore();
        return;
    }
    PCuniqueDataSave();
    QUBRAjobRunner::stopAll();
    QUBRA_SYS_DBclose();
    QUBRAwindow::closeEvent(event);
}
