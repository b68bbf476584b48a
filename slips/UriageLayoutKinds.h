#pragma once

#include <QVector>

#include "slips/UriageThreePartLayout.h"

// Every layout the sales slip prints, by the layout code its popup row carries: the form that
// prints it and that form's choices. The slip window's print command runs a code through this
// list, and the checks over every layout read it, so no layout is printed without them.
struct UriageLayoutKind {
    enum class Form { OnePiece, TwoPiece, ThreePart, B5, ContinuousForm };
    int code;
    Form form;
    // One sheet: the delivery-invoice rather than the delivery slip, or the sheet as an estimate.
    bool invoice = false;
    bool estimate = false;
    // The two halves' kind, as UriagePrintLayout::twoPiece takes it.
    int twoPieceKind = 0;
    UriageThreePartLayout::Member member = UriageThreePartLayout::Member::Receipt;
    // The B5 invoice followed by its acknowledgement sheet.
    bool acknowledgement = false;

    static const QVector<UriageLayoutKind>& all();
    // The layout of a code; none for a code without one (the popup's separator).
    static const UriageLayoutKind* of(int code);
};
