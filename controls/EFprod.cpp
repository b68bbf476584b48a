/*
 * Connects the shared search field to products: a search word goes to the installed hook or,
 * without one, to the general dialog, and the chosen code is then read back as a name.
 */
#include "controls/EFprod.h"

#include "controls/WsearchProd.h"

namespace {

// One hook serves every product field; as a function-local static it exists before its first use.
EFprod::SearchHook& installedSearch() {
    static EFprod::SearchHook hook;
    return hook;
}

}  // namespace

void EFprod::setSearchHook(SearchHook hook) {
    installedSearch() = std::move(hook);
}

EFprod::SearchHook EFprod::searchHook() {
    return installedSearch();
}

EFprod::EFprod(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xEE, 0xEE), true) {}

int EFprod::runSearch(const QString& searchStr) {
    if (const SearchHook& search = installedSearch()) return search(searchStr, custU_CODE);
    WsearchProd dialog;
    return dialog.mainLoop(searchStr, custU_CODE);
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
