#pragma once

#include <QString>

#include <optional>

#include "data/DMSTcust.h"
#include "data/DMSTdefParm.h"
#include "lib/QUBRAresult.h"
#include "masters/CustEditForm.h"
#include "masters/MasterOutcome.h"

// The customer master's rules and writes, apart from any window: the editor's form
// to a TBLcust row and back, a new customer numbered within its branch, an edit with
// its ledger mark, and the delete of a customer no slip names.
class CustStore {
public:
    // A new customer's form from the company settings.
    static CustEditForm defaults(const DMSTdefParm& settings);
    // The form showing a stored row.
    static CustEditForm formOf(const DMSTcust& row);
    // The row's columns from the form (all but the key, numbering, branch and marks);
    // refused with balanceRefusal(), the row unfinished, when an opening balance does not fit.
    [[nodiscard]] static QUBRAresult fillRow(const CustEditForm& form, DMSTcust& row);

    // A stored ratio (1 = 100 %) as the whole percentage the user typed when saving it.
    static QString ratioPercent(double ratio);
    // The percentage typed as the stored ratio, to three decimals.
    static double ratioOf(const QString& percent);
    // An opening balance field as the whole yen it stands for ("1,250" = 1250); none when
    // the row's 32-bit column cannot hold it.
    static std::optional<qint32> amountOf(const QString& text);
    // The form's four opening balances, sales first, as their fields of the form.
    static QString CustEditForm::*const kBalances[4];
    // The first opening balance of the form that the row cannot hold; nullptr when all fit.
    static QString CustEditForm::*balancePastRange(const CustEditForm& form);
    // What a balance past what the row holds is refused with.
    static QString balanceRefusal();
    // The editor's search key: "/name/reading/tel/" of the texts as typed, in search form.
    // The number is not in it (the data repair writes the key with the number; the list
    // search finds a customer by either).
    static QString searchKey(const CustEditForm& form);

    enum class Found { One, None, Several };
    // The row with that code; `row` holds it only for One.
    static Found load(int U_CODE, DMSTcust& row);

    // Inserts the form as a new customer, numbered within the staff member's branch under
    // the table lock; the result's key is the new U_CODE. A failure, or a balance the row
    // cannot hold, writes nothing.
    static QUBRAresult saveNew(const CustEditForm& form);
    // A saveNew() whose outcome was unknown (its result kept the key): whether the customer
    // is stored after all; nullopt when that cannot be told yet.
    static std::optional<bool> settleNew(qint64 key);
    // saveNew() for an editor that keeps `unsettled`, the key of an earlier saveNew() of its
    // entry whose outcome was unknown (0: none): stored after all, the form goes over that
    // customer, so it is never stored twice; not known yet, nothing is written (told).
    static QUBRAresult saveNewOnce(const CustEditForm& form, qint64& unsettled);

    // Writes the form over the loaded row; marks the ledger from the first month when an
    // opening balance differs from the loaded one. The number stays as it was. A balance the
    // row cannot hold is refused, nothing written.
    static QUBRAoutcome<MasterWrite> saveEdit(const CustEditForm& form, const DMSTcust& loaded);

    // True when a slip names the customer as its customer or its second counterpart.
    static bool usedBySlip(int U_CODE);
    // Deletes the customer in one statement, only while no slip names it; Gone when
    // another workstation deleted it first.
    static QUBRAoutcome<MasterDelete> deleteUnused(int U_CODE);

private:
    // fillRow, and the row placed in the staff member's branch; hands back the branch's number.
    static QUBRAresult fillRowInBranch(const CustEditForm& form, DMSTcust& row, qint32& branchNo);
};
