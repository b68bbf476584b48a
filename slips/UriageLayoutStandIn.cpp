#include "slips/UriageLayoutStandIn.h"

namespace {
UriageLayoutStandIn::Routine& installed() {
    static UriageLayoutStandIn::Routine r;
    return r;
}
}  // namespace

void UriageLayoutStandIn::set(Routine routine) {
    installed() = std::move(routine);
}

bool UriageLayoutStandIn::run(const QString& routine) {
    return installed() ? installed()(routine) : false;
}
