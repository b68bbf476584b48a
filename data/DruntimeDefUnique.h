#pragma once

// This workstation's own defaults for the open company, kept in the company's
// settings file: working branch, default staff member of new slips, working date.
struct DruntimeDefUnique {
    int shitenU_CODE = 0;
    int useYear = 0;
    int useMonth = 0;
    int useDay = 0;
    int staffU_CODE = 0;
};
