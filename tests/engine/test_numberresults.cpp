// Numbering on a session: the mode, serial width and organisation code come from the
// session, and what cannot be numbered comes back as a failure, never as a message.
#include "DbError.h"
#include "Numbering.h"
#include "records/RecordService.h"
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
        {"organisation code past the key column",
         NextSerialCode(running(QStringLiteral("123456789012345"), 6), QStringLiteral("probe_keys"), QStringLiteral("KeyNo"), 6),
         NumberingFailure::KeyPastColumn, QStringLiteral("20")},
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
    // A record's key past its column is refused in the same words, before any is drawn.
    try {
        NextRecordKey(db(), QStringLiteral("probe_keys"), QStringLiteral("KeyNo"), QStringLiteral("123456789012345"), 6);
        ADD_FAILURE() << "a key past its column drawn";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("机构标志过长，内码不能超过20位！"));
    }
}

// A key that fills its column to the last character is drawn, both ways: a 14-character
// code and 6-digit serials make 20 characters, what the key column takes; one more
// character of code is refused.
TEST_F(NumberResults, AKeyFillingItsColumnExactlyIsDrawn)
{
    ExecPlain(db(), QStringLiteral("create table probe_full (KeyNo varchar(20) primary key)"));
    const QString org = QStringLiteral("12345678901234");
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "NextRecordKey" : "NextSerialCode");
        ExecPlain(db(), QStringLiteral("delete from probe_full"));
        const auto draw = [&](const QString& code) -> QString {
            if (way == 0)
                return NextRecordKey(db(), QStringLiteral("probe_full"), QStringLiteral("KeyNo"), code, 6);
            const NumberResult r = NextSerialCode(running(code, 6), QStringLiteral("probe_full"), QStringLiteral("KeyNo"), 6);
            EXPECT_TRUE(r.ok()) << int(r.failure) << " " << r.detail.toStdString();
            return r.number;
        };
        for (const char* expected : {"12345678901234000001", "12345678901234000002"}) {
            QString key;
            EXPECT_NO_THROW(key = draw(org));
            EXPECT_EQ(key, QString::fromLatin1(expected));
            if (!key.isEmpty())
                ExecQuery(db(), QStringLiteral("insert into probe_full values (?)"), {key});
        }
    }
    // One character more than the column leaves room for.
    const QString longer = org + QLatin1Char('5');
    EXPECT_THROW(NextRecordKey(db(), QStringLiteral("probe_full"), QStringLiteral("KeyNo"), longer, 6), DbError);
    EXPECT_EQ(NextSerialCode(running(longer, 6), QStringLiteral("probe_full"), QStringLiteral("KeyNo"), 6).failure,
              NumberingFailure::KeyPastColumn);
}

// Two keys drawn in a row, each stored before the next is drawn, whatever the
// organisation code: an empty code, a long one (its keys too long for a number), one
// with a leading zero and one of letters. Beside them, keys of another shape that
// must not count: another organisation's, a key typed by hand, a longer serial.
TEST_F(NumberResults, KeysAreDrawnOneAfterTheOtherWhateverTheOrganisationCode)
{
    struct Case {
        const char* name;
        const char* org;
        int width;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"empty code", "", 6, "000001", "000002"},
        {"long code", "123456789012345678", 6, "123456789012345678000001", "123456789012345678000002"},
        {"leading zero", "0111", 6, "0111000001", "0111000002"},
        {"letters", "AB", 4, "AB0001", "AB0002"},
        {"organisation code", "1111", 6, "1111000001", "1111000002"},
    };
    ExecPlain(db(), QStringLiteral("create table probe_draws (KeyNo varchar(40) primary key)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString org = QString::fromLatin1(c.org);
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "NextRecordKey" : "NextSerialCode");
            ExecPlain(db(), QStringLiteral("delete from probe_draws"));
            // Keys of other shapes: another organisation's near its end, one typed by
            // hand, a serial one digit longer.
            ExecPlain(db(), QStringLiteral("insert into probe_draws values ('9999999998'), ('X-77'), ('00000099')"));
            for (const char* expected : {c.first, c.second}) {
                const auto draw = [&]() -> QString {
                    if (way == 0)
                        return NextRecordKey(db(), QStringLiteral("probe_draws"), QStringLiteral("KeyNo"), org, c.width);
                    const NumberResult r =
                        NextSerialCode(running(org, 6), QStringLiteral("probe_draws"), QStringLiteral("KeyNo"), c.width);
                    EXPECT_TRUE(r.ok()) << int(r.failure) << " " << r.detail.toStdString();
                    return r.number;
                };
                const QString key = draw();
                EXPECT_EQ(key, QString::fromLatin1(expected));
                ExecQuery(db(), QStringLiteral("insert into probe_draws values (?)"), {key});
            }
        }
    }
}

} // namespace
