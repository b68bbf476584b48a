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
class SlipControlPlacer;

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

    // Where a kind lays the fields out on page `tab`: the staff members from `staffTop`
    // one under the other, the subject at `textTop` with the memo, `memoHeight` high,
    // under it; each caption left of its field.
    struct Placement {
        int tab;
        int staffTop;
        int textTop;
        int memoHeight;
    };
    // Makes the fields and their captions (the warehouse label is the kind's).
    static Fields build(SlipControlPlacer& places, const Placement& at);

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

// Declares the accessors of a slip window's staff, subject and memo, named as its
// controls, over the fields `staffMemo_` SlipStaffMemo::build made.
#define SLIP_STAFF_MEMO()            \
public:                              \
    PMstaff* PMstaff1() const {      \
        return staffMemo_.staff1;    \
    }                                \
    PMstaff* PMstaff2() const {      \
        return staffMemo_.staff2;    \
    }                                \
    PMstaff* PMstaff3() const {      \
        return staffMemo_.staff3;    \
    }                                \
    EFstring* EFkenmei() const {     \
        return staffMemo_.kenmei;    \
    }                                \
    QPlainTextEdit* EFmemo() const { \
        return staffMemo_.memo;      \
    }                                \
                                     \
private:                             \
    SlipStaffMemo::Fields staffMemo_{};
