#pragma once

#include <QString>

#include "controls/EFcodeSearch.h"

// The field in which the user names a business partner of TBLcust. Typing part of a
// name, reading or phone number and pressing Return or Enter opens the customer
// look-up on the field's side (custCat); the chosen partner's name then stands in the
// field on white and its code in custU_CODE, and changeCustU_CODE tells the window.
// Emptying the field arms the search again (light pink). The window's key handler
// (EFbase::setKeyDownHandler) receives the field's keyDown: Return or Enter once a
// partner is chosen, and after a pick unless FLGneedWait.
class EFcustBase : public EFcodeSearch {
    Q_OBJECT

public:
    explicit EFcustBase(QWidget* parent = nullptr);

    int custCat = 0;     // 1 customers, 2 suppliers, anything else both
    int custU_CODE = 0;  // the chosen partner; 0 none

    // Shows a partner known from elsewhere; code 0 means none chosen (search armed).
    void setCustData(int code, const QString& name);

signals:
    void changeCustU_CODE();
    void textChange();

protected:
    void Event_TextChange() override;
    int runSearch(const QString& searchStr) override;
    bool readShown(int code, QString* shown) override;
    void setCode(int code) override { custU_CODE = code; }
    void codeChanged() override { emit changeCustU_CODE(); }
};
