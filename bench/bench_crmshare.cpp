// Customer sharing at size: over 10^5 customers, the wizard's search with a name
// filter (P_MoveShareClient) for an operator who sees a third of them, and a share of
// 1,000 customers with 3 receivers through the share service (one transaction:
// 1,000 locks, 3,000 marks and 3,000 log rows). Prints the medians.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_crmshare [customers] [runs]
// (cmake --build build --target bench_crmshare; scripts/bench.sh --crmshare does both.)
#include "Rights.h"
#include "OwnFreshSet.h"
#include "SqlUtil.h"
#include "clients/ClientShareService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

double BenchCrmMedian(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : double(v.at(v.size() / 2)) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int customers = argc > 1 ? std::max(2000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    ExecPlain(db, "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values "
                  "('002', 'u002', 'Zhang', 0), ('003', 'u003', 'Li', 0), ('004', 'u004', 'Zhao', 0), "
                  "('005', 'u005', 'Wang', 0)");
    ExecQuery(db,
              "insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) "
              "select 'K' || lpad(g::text, 7, '0'), 'C' || lpad(g::text, 7, '0'), 'customer ' || g || "
              "case when g % 7 = 0 then ' market' else '' end, "
              "case g % 3 when 0 then 'P002P' when 1 then 'P005P' else null end from generate_series(1, ?::int) g",
              {customers});
    ExecPlain(db, "vacuum analyze JBClient");
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(db);
    session.orgCode = QStringLiteral("1111");

    QList<qint64> search;
    int found = 0;
    for (int r = 0; r <= runs; ++r) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = ExecQuery(db, "select * from P_MoveShareClient('', 'MARKET', '', '', '', '', '002')");
        found = 0;
        while (q.next())
            ++found;
        if (r > 0)   // the first run warms caches and plans
            search << t.nsecsElapsed() / 1000;
    }

    const QList<ShareReceiver> receivers{{"003", "Li"}, {"004", "Zhao"}, {"005", "Wang"}};
    QList<qint64> share;
    for (int r = 0; r < runs; ++r) {
        QStringList clients;
        for (int i = 1; i <= 1000; ++i)
            clients << QStringLiteral("K%1").arg(r * 1000 + i, 7, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        ClientShareService(session).share(clients, receivers, QStringLiteral("Zhang"), QStringLiteral("bench"));
        share << t.nsecsElapsed() / 1000;
    }
    std::printf("customers %d, runs %d\n", customers, runs);
    std::printf("search by name for operator 002 (%d rows): %.1f ms\n", found, BenchCrmMedian(search));
    std::printf("share of 1,000 customers x 3 receivers:   %.1f ms\n", BenchCrmMedian(share));
    return 0;
}
