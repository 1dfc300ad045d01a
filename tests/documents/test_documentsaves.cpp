// Many workstations saving new documents of one kind at once: each thread has its
// own connection. Decided by joins and results, never by waiting.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

class DocumentSaves : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one');"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one')");
    }
};

// Eight workstations save five new goods received each; one save of every
// workstation fails on a goods that does not exist. The numbers saved are all
// different; a number is drawn by the statement that saves, so a failed save gives
// its number back, and no number is ever given twice.
TEST_F(DocumentSaves, EightConnectionsNumberWithoutDuplicate)
{
    constexpr int sessions = 8, documentsEach = 5, failingDocument = 2;
    const DocumentKind kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    std::mutex lock;
    QStringList saved;
    QStringList failures;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            Session session = this->session();
            session.db = c.db();
            session.operatorName = QStringLiteral("desk %1").arg(s);
            session.options.getBillType = 0;
            DocumentStore store(session, kind);
            start.arrive_and_wait();
            for (int d = 0; d < documentsEach; ++d) {
                DataSet header, lines;
                store.open({}, header, lines);
                header.append();
                header.setValue("OrderDate", QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
                header.setValue("StoreNo", "S1");
                header.setValue("InOutTypeNo", 1);
                header.post();
                lines.append();
                lines.setValue("SerialNo", 1);
                lines.setValue("GoodsNo", d == failingDocument ? QStringLiteral("no such goods") : QStringLiteral("G1"));
                lines.setValue("Quantity", 1);
                lines.post();
                const StoreResult r = store.save(header, lines, true);
                std::lock_guard<std::mutex> g(lock);
                if (r.ok)
                    saved << r.orderNo;
                else
                    failures << r.text;
            }
        });
    for (auto& t : threads)
        t.join();

    ASSERT_EQ(failures.size(), sessions);
    for (const QString& f : failures)
        EXPECT_EQ(f, QStringLiteral("保存失败！出错原因：第1行商品【no such goods】不存在"));
    ASSERT_EQ(saved.size(), sessions * (documentsEach - 1));
    QList<int> serials;
    for (const QString& no : saved)
        serials << no.section(QLatin1Char('-'), -1).toInt();
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(std::adjacent_find(serials.begin(), serials.end()), serials.end())
        << "serials: " << testing::PrintToString(std::vector<int>(serials.begin(), serials.end()));
    // The failed saves gave their numbers back: 32 drawn, 32 kept, none left out.
    EXPECT_EQ(serials.first(), 1);
    EXPECT_EQ(serials.last(), saved.size());
    EXPECT_EQ(ScalarQuery(db(), "select BillLine from JBBill where BillName = 'CKJHCheck'").toInt(), saved.size());
    EXPECT_EQ(ScalarQuery(db(), "select count(distinct OrderNo) from CKJHCheck").toInt(), saved.size());
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheckDetail").toInt(), saved.size());
}

} // namespace
