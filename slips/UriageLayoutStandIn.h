#pragma once

#include <QString>

#include <functional>

// Stands in for the print routine of the continuous form where it is not offered
// (PMpaperTypeUS::continuousFormOffered: the customer editions print it). By default the routine shows
// nothing, prints nothing and answers false, and the print command says, before anything else, that this
// version cannot print that layout; a test can set what the routine answers and see it ran.
class UriageLayoutStandIn {
public:
    using Routine = std::function<bool(const QString& routine)>;
    // An empty function restores the default.
    static void set(Routine routine);
    static bool run(const QString& routine);

    // True for a layout code whose routine stands in here (10, the continuous form where it
    // is not offered) while no routine is set.
    static bool missing(int layoutCode);
    // Beeps and says that this version cannot print the layout yet.
    static void tellMissing(const QString& layoutName);
};
