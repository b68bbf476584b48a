#include <QApplication>
#include <QTimer>

#include "lib/MmainMenuBar.h"
#include "app/TALVEX.h"
#include "editions/EditionHooks.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAkeyboardHandOver.h"
#include "lib/QUBRAqtJapanese.h"

int main(int argc, char** argv) {
    QUBRAfixLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    QApplication::setApplicationDisplayName(QStringLiteral("汎用販売管理システム TALVEX NX"));
    QUBRAinstallQtJapanese();
    QUBRAkeyboardHandOver::install();
    installEditionHooks(builtEditions());
    TALVEX talvex;
    MmainMenuBar::shared();
    QTimer::singleShot(0, &talvex, &TALVEX::Event_Open);
    return app.exec();
}
