#include <QApplication>

#include "lib/QUBRAlib.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    QApplication::setApplicationDisplayName(QStringLiteral("汎用販売管理システム TALVEX NX"));
    if (!QUBRA_SYS_checkFirstDefineFile()) return 0;
    QUBRA_SYS_NWopen();
    return 0;
}
