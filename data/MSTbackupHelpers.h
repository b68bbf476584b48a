#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

#include "data/MSTbackupBlock.h"
#include "lib/QUBRAresult.h"

// Threads that read pieces of large backup blocks on connections of their own while
// the calling thread writes the blocks before them, each piece into a temporary file
// the caller copies into place. Their read views see exactly what the caller's sees:
// all of them are taken while another connection holds every table read-locked, so no
// write can commit in between (held for a moment only, and given up after a few
// seconds' wait, when there are no helpers).
//
// Server only: the local file reads faster than it could be copied. While it lives,
// the caller's view is the one it opened; a later MSTreadSnapshot on the same thread
// joins it.
class MSTbackupHelpers {
public:
    MSTbackupHelpers(const QStringList& tables, int helpers, std::function<bool()> stopRequested);
    ~MSTbackupHelpers();
    MSTbackupHelpers(const MSTbackupHelpers&) = delete;
    MSTbackupHelpers& operator=(const MSTbackupHelpers&) = delete;

    // The helpers run, each in its view of the same data.
    bool active() const;
    // A range of a block's rows (see MSTbackupBlock::writeRows) for a helper; its number.
    int queue(const QString& table, const MSTbackupBlock::Layout& layout, std::optional<qint64> after,
              std::optional<qint64> upTo, int total, int pageRows);
    // Waits for the piece and adds its text to `out`. `fileFailed` tells a failure of
    // the temporary file or of `out` from one of the read.
    [[nodiscard]] QUBRAresult take(int piece, QTextStream& out, bool& fileFailed);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
