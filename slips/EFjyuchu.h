#pragma once

#include <QString>

#include "data/MSThead.h"
#include "lib/EFbase.h"

// The order number field of the sales and purchase line editors. A search word and
// Return or Enter open the order-received look-up; the chosen order then shows as
// "(customer)subject memo" on white with its code in jyuchuU_CODE, and
// changeJyuchuU_CODE tells the window. Emptying the field arms the search again (light
// yellow). The window's key handler (EFbase::setKeyDownHandler) receives keyDown for
// every other key, for Return or Enter once an order is set, and after a pick unless
// FLGneedWait.
class EFjyuchu : public EFbase {
    Q_OBJECT

public:
    explicit EFjyuchu(QWidget* parent = nullptr);

    int jyuchuU_CODE = 0;
    bool FLGneedWait = false;

    // Shows the order (TBLhead row) of the code; a code that reads no row clears the field.
    virtual void setJyuchuData(int code);
    bool searchEnabled() const { return FLGsearchEnable; }

    // How an order shows in the field.
    static QString shownText(const QString& cust1Name, const QString& kenmei, const QString& memo);

signals:
    void changeJyuchuU_CODE();
    void open();

protected:
    void Event_TextChange() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;

private:
    void paint(const QColor& color);

    bool FLGsearchEnable = false;
    MSThead MSThead_;
};
