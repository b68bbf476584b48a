/*
 * Shares one replaceable routine, kept in a function-local static, between set, run and missing,
 * so setting it changes what both others answer from then on.
 */
#include "slips/UriageLayoutStandIn.h"

#include "controls/PMpaperTypeUS.h"
#include "lib/QUBRAseam.h"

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
    // Calling an empty std::function would throw std::bad_function_call, so without a routine the
    // answer is false.
    return installed() ? installed()(routine) : false;
}

bool UriageLayoutStandIn::missing(int layoutCode) {
    if (installed()) return false;
    switch (layoutCode) {
        case 10:
            return !PMpaperTypeUS::continuousFormOffered();
        default:
            return false;
    }
}

void UriageLayoutStandIn::tellMissing(const QString& layoutName) {
    QUBRAseam::beep();
    QUBRAmsgBox(QStringLiteral("この版では用紙タイプ「%1」の印刷はまだできません。\n"
                               "別の用紙タイプを選んでください。")
                    .arg(layoutName));
}
