// The log viewer over a large operation log: the first screen, a filter on the operator
// code, and a clear of a tenth of the rows (one bound delete) with its own log line.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                QT_QPA_PLATFORM=offscreen build/bin/bench_systemlog [rows]
#include "DmBrim.h"
#include "Globals.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "SystemLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

namespace {

class SilentBoxes : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest&) override { return {}; }
};

// Reads the rows the operator sees first.
void readFirstScreen(TfrmSystemLog& w)
{
    QAbstractItemModel* m = w.dbgLog->model();
    QString last;
    for (int r = 0; r < 40 && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            last = m->index(r, c).data().toString();
    w.dbgLog->viewport()->grab();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 1000000;

    TDMFM dm;
    SilentBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    scratchsets::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    if (!scratchsets::Connect(DMFM->PADOConnetion1, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER\n");
        return 2;
    }
    GDBName = database;
    GOperatorNo = QStringLiteral("001");
    GOperatorCode = QStringLiteral("001");
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral("insert into JBUser (UserNo, UserCode, UserName, SystemFlag) "
                                 "select lpad(t::text, 3, '0'), 'op' || t, 'Operator ' || t, 0 "
                                 "from generate_series(2, 11) t"));
    ExecPlain(db, QStringLiteral("insert into XTUserLog (UserNo, ActionDate, Computer, ActionContent) "
                                 "select lpad((2 + t % 10)::text, 3, '0'), timestamp '2026-01-01' + t * interval '20 s', "
                                 "'PC-' || lpad((t % 10)::text, 2, '0'), '进入 [窗口 ' || (t % 97) || ']' "
                                 "from generate_series(1, %1) t; analyze XTUserLog").arg(rows));

    QElapsedTimer t;
    t.start();
    TfrmSystemLog w;
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    readFirstScreen(w);
    const qint64 firstScreen = t.elapsed();

    t.restart();
    w.edtUserCode->setText(QStringLiteral("op7"));
    w.btnQueryClick();
    readFirstScreen(w);
    const qint64 filtered = t.elapsed();

    w.edtUserCode->clear();
    w.edtComputer->setText(QStringLiteral("PC-07"));
    w.btnQueryClick();
    const int before = ScalarQuery(db, QStringLiteral("select count(*) from XTUserLog")).toInt();
    t.restart();
    w.btnClearClick();
    readFirstScreen(w);
    const qint64 cleared = t.elapsed();
    const int after = ScalarQuery(db, QStringLiteral("select count(*) from XTUserLog")).toInt();

    std::printf("log rows: %d\nfirst screen: %lld ms\nfilter on operator code: %lld ms\n"
                "clear of %d rows: %lld ms\n",
                rows, static_cast<long long>(firstScreen), static_cast<long long>(filtered), before - after + 1,
                static_cast<long long>(cleared));
    w.close();
    PagedQueryModel::closeReadConnections();
    return 0;
}
