#pragma once

#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"

// The sales, receipt, purchase and payment slips not yet posted to accounting (their
// posting flag false or never set), by kind and newest first within a kind, and the
// writing of one slip's flag. Loading writes nothing.
class PostedAccountList {
public:
    enum Column { Code, Kind, Date1, Number, Partner, Posted, KindCode };

    static QUBRAquery query();
    static QUBRAstatement statement();
    static QUBRAresultTable run(bool* ok = nullptr);
    // The kind's word in the list; "×異常×" for a kind the list never holds.
    static QString kindText(int dcat);
    // Marks the slip posted or not, with its modification stamp.
    [[nodiscard]] static QUBRAresult setPosted(int slipCode, bool posted);
    // The stored flag; none when no such slip, false when never set.
    static std::optional<bool> posted(int slipCode);
};
