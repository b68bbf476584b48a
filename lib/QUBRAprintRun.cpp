/*
 * Prints one layout by handing the run's settings and callbacks to QUBRAprintBatch as a batch of
 * one document.
 */
#include "lib/QUBRAprintRun.h"

#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintLayout.h"

bool QUBRAprintRun::exec(QUBRAprintLayout& layout) const {
    // A batch of one document; the layout stays the caller's.
    const std::shared_ptr<QUBRAprintLayout> only(&layout, [](QUBRAprintLayout*) {});
    // An unset `count` is passed on unset, since a lambda wrapped around it would always look
    // callable.
    const QUBRAprintBatch batch{
        .setupKey = setupKey,
        .store = store,
        .documents = 1,
        .layout = [&](int) { return only; },
        .load = load,
        .confirm = confirm,
        .goOn = {},
        .count = count ? std::function<QUBRAresult(int)>([this](int) { return count(); })
                       : std::function<QUBRAresult(int)>(),
        .session = session};
    return batch.exec() == 1;
}
