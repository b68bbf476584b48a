#pragma once

// What the customer editions share. The pre-printed continuous form is a
// customer-edition form: a build with any customer edition offers it, the general
// edition does not.
#define TALVEX_CONTINUOUS_FORM (TALVEX_SRY || TALVEX_KTHM || TALVEX_HDMR || TALVEX_TOVRIK || TALVEX_SHIRASUNA)
