// The log viewer over a large operation log: the first screen, a filter on the operator
// code, and a clear of a tenth of the rows (one bound delete) with its own log line.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                QT_QPA_PLATFORM=offscreen build/bin/bench_systemlog [rows]
#include "DmBrim.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "SystemLog.h"
#include "WindowBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

namespace {

// Reads the rows the operator sees first.
void readFirstScreen(TfrmSystemLog& w)
{
    bench::ReadFirstScreen(w.dbgLog->model());
    w.dbgLog->viewport()->grab();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 1000000;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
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
