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
#include "slips/UriageLayoutKinds.h"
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
    const UriageLayoutKind* kind = UriageLayoutKind::of(code);
    if (!kind) return false;
    using Form = UriageLayoutKind::Form;
    bool result = false;
    switch (kind->form) {
        case Form::OnePiece:
            result = execPrintOnePiece(kind->invoice, true, kind->estimate);
            // The copy runs only when the original did not print (a cancelled dialog prints the copy alone).
            if (!result && !kind->estimate) result = execPrintOnePiece(kind->invoice, false, false);
            break;
        case Form::TwoPiece:
            result = execPrintA4twoPiece(kind->twoPieceKind);
            break;
        case Form::ThreePart:
            result = UriageThreePartLayout::exec(editU_CODE, kind->member);
            break;
        case Form::B5: {
            if (!kind->acknowledgement) {
                result = execPrintB5YOKO_NOUHINSEIKYU();
                break;
            }
            // The acknowledgement sheet always follows, its dialog starting from the first
            // one's choice; only the first sheet counts.
            QUBRAprintSession session;
            result = execPrintB5YOKO_NOUHINSEIKYU(&session);
            execPrintB5YOKO_JYURYOU(&session);
            // Written to a file, the sheets are out once the file is whole (a failure has been told of).
            if (!session.finish()) result = false;
            break;
        }
        case Form::ContinuousForm:
            result = execPrintGB480();
            break;
    }
    return result;
}
