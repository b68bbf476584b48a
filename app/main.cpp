#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "lib/MmainMenuBar.h"
#include "app/TALVEX.h"
#include "editions/EditionHooks.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAkeyboardHandOver.h"
#include "lib/QUBRAqtJapanese.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"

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
    const int code = app.exec();
    // The run's own threads end before the database layer goes at exit; one left waiting on a
    // server that does not answer would meet that layer torn down.
    if (!QUBRAserverSession::endRun()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
