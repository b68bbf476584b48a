#pragma once

#include <QString>

#include <functional>

// Stands in for the print routines of the sales slip layouts printed elsewhere
// (A4 three-part, B5 landscape, continuous form) until those are built. By default
// a routine shows nothing, prints nothing and answers false, and the print command
// says, before anything else, that this version cannot print such a layout; a test
// can set what the routines answer and see which ran.
class UriageLayoutStandIn {
public:
    using Routine = std::function<bool(const QString& routine)>;
    // An empty function restores the default.
    static void set(Routine routine);
    static bool run(const QString& routine);

    // True for a layout code whose routines stand in here (4 and 5 A4 three-part, 6 and 7
    // B5 landscape, 10 continuous form) while no routine is set.
    static bool missing(int layoutCode);
    // Beeps and says that this version cannot print the layout yet.
    static void tellMissing(const QString& layoutName);
};
