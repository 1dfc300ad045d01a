#pragma once
// What the benchmarks of the program's windows share: the program on a fresh account set
// with the administrator logged in, every box answered at once, and the reading of a
// window's first screen as painting it would.
#include "DmBrim.h"
#include "Globals.h"
#include "MessageBox.h"
#include "ScratchSets.h"

#include <QAbstractItemModel>
#include <QString>
#include <cstdio>

namespace bench {

// Answers every box at once: a benchmark has no one to read it.
class SilentBoxes : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest&) override { return {}; }
};

// The program's data module on a fresh account set, its main connection open and the
// administrator logged in, as a window finds the program after its login; the set is
// dropped when this ends. ok() is false (said on stderr) without a server.
class LoggedInFreshSet {
public:
    LoggedInFreshSet()
    {
        SetMessageBoxPresenter(&boxes_);
        database_ = scratch_.freshAccountSet();
        ok_ = scratchsets::Connect(DMFM->PADOConnetion1, database_);
        if (!ok_) {
            std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
            return;
        }
        GDBName = database_;
        GOrgDptNo = QStringLiteral("1111");
        GOperatorNo = QStringLiteral("001");
        GOperatorCode = QStringLiteral("001");
    }
    LoggedInFreshSet(const LoggedInFreshSet&) = delete;
    LoggedInFreshSet& operator=(const LoggedInFreshSet&) = delete;
    bool ok() const { return ok_; }

private:
    TDMFM dm_;
    SilentBoxes boxes_;
    scratchsets::ScratchDatabases scratch_;
    QString database_;
    bool ok_ = false;
};

// Reads what the first screen shows, as painting it would.
inline void ReadFirstScreen(QAbstractItemModel* m)
{
    QString last;
    for (int r = 0; r < 40 && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            last = m->index(r, c).data().toString();
}

} // namespace bench
