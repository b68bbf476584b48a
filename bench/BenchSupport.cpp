#include "bench/BenchSupport.h"

#include <QTemporaryDir>

#include <memory>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

namespace {
std::unique_ptr<QTemporaryDir> dir;
}

void benchOpenLocalCompany()
{
    benchCloseCompany();
    dir = std::make_unique<QTemporaryDir>();
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.filePathData = dir->path() + u'/';
    QUBRAseam::setScript([](const QUBRAdialogRequest&) { return QUBRAdialogAnswer{}; });
    QUBRA_SYS_DBopen();
}

void benchCloseCompany()
{
    QUBRA_SYS_DBclose();
    dir.reset();
}
