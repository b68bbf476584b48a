#pragma once

#include <QStringList>
#include <QVector>

#include <memory>

#include "data/DMSTsryPriceMEISAI.h"
#include "data/DMSTsryPriceMEISAIreal.h"
#include "lib/QUBRAoutcome.h"
#include "slips/SlipDocument.h"

// The SRY edition's price decision of one slip line as the line keeps it until the slip is
// saved: the chosen conditions, blade diameter, hourly rates, rate and decided price, and
// per ticked process its price type and value. The line codes in it are the store's to set.
struct SryDecision : SlipLineExtra {
    DMSTsryPriceMEISAI head;
    QVector<DMSTsryPriceMEISAIreal> processes;
    // The line is no longer priced by processes (its product changed): what its code held goes.
    bool none = false;

    // The decision stored under a line's code; none when the line has none stored.
    static std::shared_ptr<const SryDecision> stored(qint32 lineU_CODE);

    // The save step of the slips: the decisions of the saved lines replace what their
    // codes held, in both tables, and the rows of deleted lines go. Lines without a
    // decision of their own keep what is stored.
    static QStringList tables();
    static QUBRAresult writeLines(const SlipDocument& doc, const QVector<qint32>& lineCodes,
                                  const QVector<qint32>& deletedLines);
};
