// The record service: keys and change numbers drawn by workstations saving at once.
#include "DataSet.h"
#include "records/RecordService.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Checks that SaveRecord gives each new brand its own key and change number when several
// connections save at once. The first workstation saves inside a transaction that stays open, and
// two threads then save on connections of their own. The main thread watches the server's lock
// table until both are seen waiting, commits, and joins them. Only then are the keys and errors
// left by the threads compared.
class RecordServiceTest : public testsupport::AccountSetTest {
protected:
    static Session sessionOn(const QSqlDatabase& db)
    {
        Session s;
        s.db = db;
        s.orgCode = QStringLiteral("1111");
        return s;
    }
    static RecordSave newBrand()
    {
        RecordSave how;
        how.table = QStringLiteral("JBBrand");
        how.keyField = QStringLiteral("BrandNo");
        how.isNew = true;
        return how;
    }
    // The condition 1=2 fetches the columns without any row. BrandNo is left unset, since the key
    // is what SaveRecord returns.
    static void typeBrand(DataSet& ds, const QSqlDatabase& db, const QString& code)
    {
        ds.open(db, QStringLiteral("select * from JBBrand where 1=2"));
        ds.setUpdateTable(QStringLiteral("JBBrand"));
        ds.setKeyFields({QStringLiteral("BrandNo")});
        ds.append();
        ds.setValue(QStringLiteral("BrandCode"), code);
        ds.setValue(QStringLiteral("BrandName"), QStringLiteral("Brand ") + code);
        ds.post();
    }
};

TEST_F(RecordServiceTest, WorkstationsAddingAtOnceDrawDifferentKeysAndChangeNumbers)
{
    // The seeded row fixes the starting point: the next key is 1111000002 and the next change
    // number is 8.
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName, DownLogNo) values ('1111000001', 'A01', 'Alpha', 7)");
    testsupport::OwnConnection a(accountDb);
    ASSERT_TRUE(a.ok());
    // Workstation A has drawn and written its row inside a transaction still open.
    DataSet rowA;
    typeBrand(rowA, a.db(), QStringLiteral("A02"));
    // The guard must be opened before SaveRecord, so that A's row and the locks taken for it last
    // until the commit below.
    auto outer = std::make_unique<TransactionGuard>(a.db());
    const QString keyA = SaveRecord(sessionOn(a.db()), rowA, newBrand());

    // Workstations B and C save the same way meanwhile, each on its own connection.
    struct Other {
        // pid and done are read while the thread still runs and so are atomic; key and error are
        // plain strings, read only after the join.
        std::atomic<int> pid{0};
        std::atomic<bool> done{false};
        QString key, error;
        std::thread thread;
    };
    Other others[2];
    const QString codes[2] = {QStringLiteral("A03"), QStringLiteral("A04")};
    for (int i = 0; i < 2; ++i) {
        Other& o = others[i];
        o.thread = std::thread([this, &o, code = codes[i]] {
            // A Qt database connection may be used only in the thread that created it, so it is
            // opened in here.
            testsupport::OwnConnection c(accountDb);
            if (!c.ok()) {
                o.error = QStringLiteral("no connection");
                o.done = true;
                return;
            }
            o.pid = ScalarQuery(c.db(), "select pg_backend_pid()").toInt();
            DataSet row;
            // An exception leaving a std::thread would end the whole program, so it is kept as
            // text for the check after the join.
            try {
                typeBrand(row, c.db(), code);
                o.key = SaveRecord(sessionOn(c.db()), row, newBrand());
            } catch (const std::exception& e) {
                o.error = QString::fromUtf8(e.what());
            }
            o.done = true;
        });
    }
    // Both wait for a lock before A commits (whichever lock the draw takes, or the
    // key's index when two rows carry the same key).
    auto waiting = [&](const Other& o) {
        // A pid of 0 means that the thread has no session yet; a lock row not granted means that
        // it is waiting.
        return o.pid != 0
               && ScalarQuery(db(), "select count(*) from pg_locks where pid = ? and not granted", {o.pid.load()}).toInt() > 0;
    };
    bool bothWaited = false;
    // The done flags end the loop when both saves get through without ever being seen to wait.
    while (!bothWaited && !(others[0].done && others[1].done)) {
        bothWaited = waiting(others[0]) && waiting(others[1]);
        QThread::yieldCurrentThread();
    }
    // The commit has to come before the joins, as the threads wait for locks that this transaction
    // holds.
    outer->commit();
    outer.reset();
    for (Other& o : others)
        o.thread.join();

    EXPECT_TRUE(bothWaited);
    for (const Other& o : others)
        EXPECT_TRUE(o.error.isEmpty()) << qPrintable(o.error);
    EXPECT_EQ(keyA, "1111000002");
    QStringList keys{keyA, others[0].key, others[1].key};
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"1111000002", "1111000003", "1111000004"}));
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(cast(DownLogNo as text), ',' order by DownLogNo) from JBBrand").toString(),
              "7,8,9,10");
}

} // namespace
