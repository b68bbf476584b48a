#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "data/DMSTmeisai.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAoutcome.h"

// Takes picked lines of stored slips of one kind into the document of another (an
// order into a sale or a purchase order, an estimate into an order, a purchase order
// into a purchase), all or nothing: the target's partner, every picked line and each
// line's product are checked before any line is taken, so a failed check takes nothing
// and says why. What a taken line keeps of its source is declared per pair of kinds.
// Nothing is written: the lines reach the database with the target's own save.
class SlipTransfer {
public:
    // How the lines of one kind become lines of another.
    struct Mapping {
        SlipKind from;
        SlipKind to;
        // The source line whole (its own link to the stage before included); otherwise
        // its goods fields, linked to the source slip through preStageU_CODE.
        bool wholeLine;
        // The unit price is the source's cost and the amount cost × quantity.
        bool atCost;
        // Numbered 99 + the place in the pick; otherwise on from the target's highest
        // whole number.
        bool numberedByPick;
        // The line keeps its own tax kinds; otherwise it takes its product's of today on
        // the target's side.
        bool keepsTaxKind = false;
        // The target's partner is not looked at: lines may be taken before it is chosen.
        bool anyPartner = false;
    };

    struct Result {
        QVector<DMSTmeisai> lines;
        // The unit's name beside each line, empty where the unit is gone, as a stored line shows it.
        QStringList unitNames;
        QUBRAresult checked;  // a refusal saying why nothing was taken; ok when the lines were
    };

    // The mapping from `from` to `to`; none for a pair that takes no lines.
    static std::optional<Mapping> mapping(SlipKind from, SlipKind to);

    // Takes the lines `picked` ("12,15": the pickers' line codes; a field that names no
    // line code is passed over but keeps its place in the numbering) into a document
    // of kind `to` whose partner is `partnerU_CODE` and whose highest line number is
    // `highestNo`. A line taken is a new line of the target kind, with the tax kind its
    // product has today on the target's side unless the pair keeps the line's own.
    static Result take(SlipKind from, SlipKind to, int partnerU_CODE, const QString& picked,
                       double highestNo);
};
