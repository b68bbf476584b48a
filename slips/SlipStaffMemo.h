#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "data/DMSThead.h"
#include "slips/SlipBlockHost.h"

class QLabel;
class QPlainTextEdit;
class EFstring;
class PMstaff;

// What the taxed and the untaxed header share: the three staff members (the first decides
// the warehouse label where one is shown), the subject, and the memo, in which Return
// makes a new line and Shift+Return turns to the lines. Every change is told to the host.
class SlipStaffMemo : public QObject {
public:
    struct Fields {
        PMstaff* staff1;
        PMstaff* staff2;
        PMstaff* staff3;
        QLabel* warehouse;  // nullptr: none shown
        EFstring* kenmei;
        QPlainTextEdit* memo;
    };

    SlipStaffMemo(const SlipBlockHost& host, const Fields& fields, std::function<void()> toLines,
                  QObject* parent);

    // This workstation's staff member entering a new slip.
    void setNew();
    void showStaff(const DMSThead& head) const;
    void showTexts(const DMSThead& head) const;
    void take(DMSThead& head) const;

    // The warehouse label of staff member `staffU_CODE`: the branch whose stock the slip moves.
    static QString warehouseText(int staffU_CODE);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Fields fields_;
    std::function<void()> toLines_;
};
