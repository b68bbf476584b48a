#include "controls/EFprod.h"

#if TALVEX_HDMR
#include "controls/WsearchProdHDMR.h"
#else
#include "controls/WsearchProd.h"
#endif

EFprod::EFprod(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xEE, 0xEE), true) {}

int EFprod::runSearch(const QString& searchStr) {
#if TALVEX_HDMR
    WsearchProdHDMR dialog;
    return dialog.mainLoop(searchStr);
#else
    WsearchProd dialog;
    return dialog.mainLoop(searchStr, custU_CODE);
#endif
}

bool EFprod::readShown(int code, QString* shown) {
    const std::optional<DMSTprod> prod = MSTprod_.recordOf(code);
    if (!prod) return false;
    *shown = prod->Name;
    return true;
}

void EFprod::setProdData(int code, const QString& name) {
    showCode(code, name);
}
