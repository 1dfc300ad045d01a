#pragma once
// What the tests share that hold a posting against the way it went before: the same
// documents run on two fresh account sets with the same rows, once each way.
#include "DataSet.h"
#include "Session.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentStore.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>

namespace clerkset {

// A fresh account set on a connection of the test's own holding goods A (cost 5), B (no
// cost) and C (cost 2), stores S1 and S2, supplier P owed nothing and the rows `more`
// adds; clerk() is the program's session on it, as the clerk "clerk".
class ClerkSet {
public:
    ClerkSet(testsupport::ScratchDatabases& scratch, const Session& program, const char* more)
        : connection_(scratch.freshAccountSet())
    {
        EXPECT_TRUE(connection_.ok());
        ExecPlain(db(), QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                                       "('A', 'a', 'goods A', 5), ('B', 'b', 'goods B', null), ('C', 'c', 'goods C', 2);"
                                       "insert into JBStore (StoreNo, StoreCode, StoreName) values "
                                       "('S1', 's1', 'one'), ('S2', 's2', 'two');"
                                       "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) "
                                       "values ('P', 'p', 'supplier', 0);")
                            + QString::fromUtf8(more));
        clerk_ = program;
        clerk_.db = db();
        clerk_.operatorName = QStringLiteral("clerk");
    }
    ClerkSet(const ClerkSet&) = delete;
    ClerkSet& operator=(const ClerkSet&) = delete;
    QSqlDatabase& db() { return connection_.db(); }
    Session& clerk() { return clerk_; }

private:
    testsupport::OwnConnection connection_;
    Session clerk_;   // ends before the connection it holds
};

// A new document on the store's set: its header, dated `date`, from supplier P (a goods
// received) or to customer K, out of store S1, appended and posted; its lines are the
// caller's to add.
inline void NewDocument(DocumentStore& store, DataSet& header, DataSet& lines, bool received, const QDateTime& date)
{
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", date);
    header.setValue(received ? "SupplierNo" : "ClientNo", received ? "P" : "K");
    header.setValue("StoreNo", "S1");
    header.setValue("InOutTypeNo", 1);
    header.post();
}

} // namespace clerkset
