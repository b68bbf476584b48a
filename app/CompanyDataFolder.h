#pragma once

#include <QString>

// The data folder of a company kept on this workstation, as the company editor takes
// it: whatever its ending, the location is a folder, and the database file goes
// inside it.
class CompanyDataFolder {
public:
    enum class State { Folder, Missing, NotAFolder };

    // The location as the company list keeps it: absolute (a relative one is taken from
    // the current folder), cleaned, and ending with "/".
    static QString listText(const QString& typed);
    // What stands at the location now.
    static State state(const QString& folder);
    // Creates the folder with the folders above it; false when it could not.
    [[nodiscard]] static bool create(const QString& folder);
};
