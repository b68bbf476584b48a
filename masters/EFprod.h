#pragma once

#include <QString>

#include "data/MSTprod.h"
#include "lib/EFbase.h"

// The product entry field. A search word and Return or Enter open the product look-up
// with custU_CODE's prices; the chosen product's name then stands in the field on
// white and its code in prodU_CODE, and changeProdU_CODE tells the window. Emptying
// the field arms the search again (light pink). The window's key handler
// (EFbase::setKeyDownHandler) receives keyDown for every other key, for Return or
// Enter once a product is chosen, and after a pick unless FLGneedWait.
class EFprod : public EFbase {
    Q_OBJECT

public:
    explicit EFprod(QWidget* parent = nullptr);

    int prodU_CODE = 0;
    bool FLGneedWait = false;
    int custU_CODE = 0;  // whose prices the look-up shows; the field never changes it

    void setProdData(int code, const QString& name);
    bool searchEnabled() const { return FLGsearchEnable; }

signals:
    void changeProdU_CODE();
    void open();

protected:
    void Event_TextChange() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;

private:
    void paint(bool pink);

    bool FLGsearchEnable = false;
    MSTprod MSTprod_;
};
