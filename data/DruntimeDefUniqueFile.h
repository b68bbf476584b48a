#pragma once

#include <QString>

#include "data/DruntimeDefUnique.h"

// The company settings file ("_defNN.dat"): five decimal lines, in this order the
// working branch, the default staff member, the working year, month and day.
class DruntimeDefUniqueFile {
public:
    // Reads the file (lines may end in CR, LF or CRLF; a missing file or line, or a
    // line that is no number, reads 0) and puts every value in range: branch and
    // staff below 1 become 1, a year before 1995 the current year, a month outside
    // 1..12 the current month, a day outside 1..28 the 1st.
    static DruntimeDefUnique load(const QString& path);
    // Writes the file anew, replacing it whole; false (and the old file kept) when it cannot be written.
    [[nodiscard]] static bool save(const QString& path, const DruntimeDefUnique& defaults);
};
