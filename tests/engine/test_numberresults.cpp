// Numbering on a session: the mode, serial width and organisation code come from the
// session, and what cannot be numbered comes back as a failure, never as a message.
#include "Numbering.h"
#include "SqlUtil.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

class NumberResults : public testsupport::EngineAccountSetTest {
protected:
    Session running(const QString& org, int width)
    {
        Session s = session();
        s.orgCode = org;
        s.options.getBillType = kBillNoRunning;
        s.options.orderNoLength = width;
        return s;
    }

    void setCounter(const QString& billName, const QString& prefix, int orderNo)
    {
        ExecQuery(db(), QStringLiteral("delete from JBBill where BillName = ?"), {billName});
        ExecQuery(db(), QStringLiteral("insert into JBBill(BillName, PreNo, OrderNo) values (?, ?, ?)"),
                  {billName, prefix, orderNo});
    }
};

TEST_F(NumberResults, RunningNumbersTakeTheSessionsOrganisationAndWidth)
{
    setCounter(QStringLiteral("probe bill"), QStringLiteral("CG"), 41);
    const NumberResult proposed = NewBillNo(running(QStringLiteral("2222"), 4), QStringLiteral("probe bill"), 0);
    EXPECT_TRUE(proposed.ok());
    EXPECT_EQ(proposed.number, QStringLiteral("2222CG0042"));
    const NumberResult drawn = NewBillNo(running(QStringLiteral("33"), 6), QStringLiteral("probe bill"), 1);
    EXPECT_EQ(drawn.number, QStringLiteral("33CG000042"));
    EXPECT_EQ(NewBillNo(running(QStringLiteral("33"), 6), QStringLiteral("probe bill"), 1).number,
              QStringLiteral("33CG000043"));
}

TEST_F(NumberResults, WhatCannotBeNumberedComesBackAsAFailure)
{
    ExecPlain(db(), QStringLiteral("create table probe_keys (KeyNo varchar(20))"));
    ExecQuery(db(), QStringLiteral("insert into probe_keys values (?)"), {QStringLiteral("55999")});
    Session daily = session();
    daily.options.getBillType = kBillNoDaily;
    struct Case {
        const char* name;
        NumberResult result;
        NumberingFailure failure;
        QString detail;
    };
    const Case cases[] = {
        {"running, no counter row", NewBillNo(running(QStringLiteral("1111"), 6), QStringLiteral("no such bill"), 1),
         NumberingFailure::NoBillKind, QStringLiteral("no such bill")},
        {"daily, no counter row", NewBillNo(daily, QStringLiteral("no such bill"), 0), NumberingFailure::NoBillKind,
         QStringLiteral("no such bill")},
        {"key wider than six digits",
         NextSerialCode(running(QStringLiteral("55"), 6), QStringLiteral("probe_keys"), QStringLiteral("KeyNo"), 7),
         NumberingFailure::WidthTooLarge, QStringLiteral("7")},
        {"every serial used",
         NextSerialCode(running(QStringLiteral("55"), 6), QStringLiteral("probe_keys"), QStringLiteral("KeyNo"), 3),
         NumberingFailure::SerialsUsedUp, QStringLiteral("55999")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.name;
        EXPECT_EQ(c.result.failure, c.failure) << c.name;
        EXPECT_TRUE(c.result.number.isEmpty()) << c.name;
        EXPECT_EQ(c.result.detail, c.detail) << c.name;
    }
    const NumberResult next =
        NextSerialCode(running(QStringLiteral("5"), 6), QStringLiteral("probe_keys"), QStringLiteral("KeyNo"), 4);
    EXPECT_TRUE(next.ok());
    EXPECT_EQ(next.number, QStringLiteral("56000"));
}

} // namespace
