#pragma once
// What the engine benchmarks share: a fresh account set on a connection of the
// benchmark's own, as another copy of the program would hold it.
#include "ScratchSets.h"

#include <QSqlDatabase>
#include <QString>
#include <cstdio>

namespace bench {

// A fresh account set and a connection of its own onto it; the connection ends, then the
// set is dropped, when this ends. ok() is false (said on stderr) without a server.
class OwnFreshSet {
public:
    OwnFreshSet() : database_(scratch_.freshAccountSet()), connection_(database_)
    {
        if (!connection_.ok())
            std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
    }
    bool ok() const { return connection_.ok(); }
    const QString& database() const { return database_; }
    QSqlDatabase& db() { return connection_.db(); }

private:
    scratchsets::ScratchDatabases scratch_;
    QString database_;
    scratchsets::OwnConnection connection_;
};

} // namespace bench
