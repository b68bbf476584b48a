/*
 * Keeps one constant table of layouts, built on first use, and finds a code in it by linear
 * search, so the pointers handed out stay valid while the program runs.
 */
#include "slips/UriageLayoutKinds.h"

const QVector<UriageLayoutKind>& UriageLayoutKind::all() {
    using F = Form;
    using M = UriageThreePartLayout::Member;
    // Rows fill the members by position: {8, F::OnePiece, false, true} sets estimate, not invoice.
    static const QVector<UriageLayoutKind> kinds = {
        {0, F::OnePiece},
        {1, F::OnePiece, true},
        {2, F::TwoPiece, false, false, 2},
        {3, F::TwoPiece, false, false, 0},
        {9, F::TwoPiece, false, false, 1},
        {4, F::ThreePart, false, false, 0, M::Receipt},
        {5, F::ThreePart, false, false, 0, M::Invoice},
        {6, F::B5, false, false, 0, M::Receipt, true},
        {7, F::B5},
        {8, F::OnePiece, false, true},
        {10, F::ContinuousForm},
    };
    return kinds;
}

const UriageLayoutKind* UriageLayoutKind::of(int code) {
    for (const UriageLayoutKind& k : all())
        if (k.code == code) return &k;
    return nullptr;
}
