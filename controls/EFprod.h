#pragma once

#include <QString>

#include <functional>

#include "data/MSTprod.h"
#include "controls/EFcodeSearch.h"

// The product entry field. A search word and Return or Enter open the product look-up
// with custU_CODE's prices; the chosen product's name then stands in the field on
// white and its code in prodU_CODE, and changeProdU_CODE tells the window. Emptying
// the field arms the search again (light pink). The window's key handler
// (EFbase::setKeyDownHandler) receives keyDown for every other key, for Return or
// Enter once a product is chosen, and after a pick unless FLGneedWait.
class EFprod : public EFcodeSearch {
    Q_OBJECT

public:
    explicit EFprod(QWidget* parent = nullptr);

    int prodU_CODE = 0;
    int custU_CODE = 0;  // whose prices the look-up shows; the field never changes it

    void setProdData(int code, const QString& name);

    // The look-up a search word opens instead of the general one (an edition's own): the
    // chosen product's U_CODE, 0 nothing chosen, -1 cancelled. An empty hook puts the
    // general look-up back.
    using SearchHook = std::function<int(const QString& searchText, int custU_CODE)>;
    static void setSearchHook(SearchHook hook);
    static SearchHook searchHook();

signals:
    void changeProdU_CODE();

protected:
    int runSearch(const QString& searchStr) override;
    bool readShown(int code, QString* shown) override;
    void setCode(int code) override { prodU_CODE = code; }
    void codeChanged() override { emit changeProdU_CODE(); }

private:
    MSTprod MSTprod_;
};
