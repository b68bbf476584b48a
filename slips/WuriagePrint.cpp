// The print routines of the sales slip window: the plain-paper runs, the A4
// three-part and continuous forms, and the dispatch of a delivery-slip layout code
// to its routines.

#include "slips/Wuriage.h"

#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRAprintSession.h"
#include "controls/EFcustU.h"
#include "controls/PMpaperTypeUS.h"
#include "slips/UriageLayoutStandIn.h"
#include "slips/UriageB5Layout.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriagePrintLayout.h"
#include "slips/UriageThreePartLayout.h"

bool Wuriage::execPrintOnePiece(bool invoiceFlag, bool originalFlag, bool estimateFlag) {
    // The terms are the fields' own, which the print command has just reloaded from the slip.
    const UriagePrintLayout::EstimateTerms terms{EFestKIGEN()->text(), EFestNOUKI()->text(),
                                                 EFestPLACE()->text(), EFestPAYMENT()->text()};
    return UriagePrintLayout::exec(
        editU_CODE, UriagePrintLayout::onePiece(invoiceFlag, originalFlag, estimateFlag, terms));
}

bool Wuriage::execPrintA4twoPiece(int layoutKind) {
    return UriagePrintLayout::exec(editU_CODE, UriagePrintLayout::twoPiece(layoutKind));
}

bool Wuriage::execPrintA4threePiece() {
    return UriageThreePartLayout::exec(editU_CODE, UriageThreePartLayout::Member::Receipt);
}

bool Wuriage::execPrintA4threePiece2() {
    return UriageThreePartLayout::exec(editU_CODE, UriageThreePartLayout::Member::Invoice);
}

// The B5 sheets print the bill-to customer's whole billing month, not this slip alone.
bool Wuriage::execPrintB5YOKO_NOUHINSEIKYU(QUBRAprintSession* session) {
    return UriageB5Layout::exec(EFcust1()->custU_CODE, EFdate2()->text(), UriageB5Layout::Sheet::Invoice,
                                session);
}

bool Wuriage::execPrintB5YOKO_JYURYOU(QUBRAprintSession* session) {
    return UriageB5Layout::exec(EFcust1()->custU_CODE, EFdate2()->text(),
                                UriageB5Layout::Sheet::Acknowledgement, session);
}

bool Wuriage::execPrintGB480() {
    if (PMpaperTypeUS::continuousFormOffered()) return UriageGB480Layout::exec(editU_CODE);
    return UriageLayoutStandIn::run(QStringLiteral("execPrintGB480"));
}

bool Wuriage::execPrintLayout(int code) {
    bool result = false;
    switch (code) {
        case 0:
            // The copy runs only when the original did not print (a cancelled dialog prints the copy alone).
            result = execPrintOnePiece(false, true, false);
            if (!result) result = execPrintOnePiece(false, false, false);
            break;
        case 1:
            result = execPrintOnePiece(true, true, false);
            if (!result) result = execPrintOnePiece(true, false, false);
            break;
        case 2:
            result = execPrintA4twoPiece(2);
            break;
        case 3:
            result = execPrintA4twoPiece(0);
            break;
        case 9:
            result = execPrintA4twoPiece(1);
            break;
        case 4:
            result = execPrintA4threePiece();
            break;
        case 5:
            result = execPrintA4threePiece2();
            break;
        case 6: {
            // The acknowledgement sheet always follows, its dialog starting from the first
            // one's choice; only the first sheet counts.
            QUBRAprintSession session;
            result = execPrintB5YOKO_NOUHINSEIKYU(&session);
            execPrintB5YOKO_JYURYOU(&session);
            // Written to a file, the sheets are out once the file is whole (a failure has been told of).
            if (!session.finish()) result = false;
            break;
        }
        case 7:
            result = execPrintB5YOKO_NOUHINSEIKYU();
            break;
        case 8:
            result = execPrintOnePiece(false, true, true);
            break;
        case 10:
            result = execPrintGB480();
            break;
        default:
            break;
    }
    return result;
}
