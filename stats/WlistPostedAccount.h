#pragma once

#include "controls/ReportWindowFrame.h"

class LBpostedAccount;

// 経理未転記伝票一覧: the sales, receipt, purchase and payment slips not yet posted to
// accounting, ticked off one by one. The list loads once, as the window opens.
class WlistPostedAccount : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WlistPostedAccount(QWidget* parent = nullptr);

    // Opens the window in the application object's slot, or brings the open one forward
    // unchanged.
    static WlistPostedAccount* open();

    LBpostedAccount* LBlist = nullptr;

protected:
    void load() override;
};
