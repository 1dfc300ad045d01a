// What the simple desktop reads: each routine against an account set, its values bound.
#include "DesktopData.h"
#include "DesktopTest.h"
#include "InjectionStrings.h"
#include "MainDock.h"
#include "ModuleMeta.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DesktopTest;

// Seeds a test account set with a few rows per test, calls one desktop loading routine on it and
// compares what comes back with results worked out by hand. The seeded rows mostly differ in one
// respect each, such as a flag, an owner or an hour at the edge of the period, so a wrong result
// points to the rule that broke. Dates are fixed and passed in, which keeps the results
// independent of the clock. The default period and the axis dates are plain calculations and are
// tested without any rows.
class DeskData : public DesktopTest {};

// Keeps the order of the entries, so comparing the result with a list checks the sorting as well
// as which rows were chosen.
QStringList deskDataKeys(const QList<DeskEntry>& entries)
{
    QStringList keys;
    for (const DeskEntry& e : entries)
        keys << e.key;
    return keys;
}

TEST_F(DeskData, TheDefaultPeriodIsTheFifteenDaysBeforeTheServersDateAndThatDate)
{
    struct DeskPeriodCase {
        QDate today;
        QDate begin;
    };
    // The cases cross a month end, the end of a February and a year end. 1 March 2027 less 15 days
    // is 14 February because that February has 28 days. Counting both ends, a period covers
    // sixteen dates.
    const DeskPeriodCase cases[] = {
        {QDate(2026, 12, 14), QDate(2026, 11, 29)},
        {QDate(2027, 3, 1), QDate(2027, 2, 14)},
        {QDate(2028, 1, 10), QDate(2027, 12, 26)},
    };
    for (const DeskPeriodCase& c : cases) {
        const DeskPeriod p = DefaultDeskPeriod(c.today);
        EXPECT_EQ(p.begin, c.begin) << s(c.today.toString());
        EXPECT_EQ(p.end, c.today);
    }
}

TEST_F(DeskData, MemosAreTheOperatorsOwnNotCarriedOutAndDatedInThePeriod)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName) values ('102', '102', '操作员101')");  // no-translation
    // The period applies to MemoryDate, not to ExcutDate: M1 is due on the 20th, outside the
    // period, and still belongs, while M4 is due inside it and does not. A null ExcuteFlag (M2)
    // counts as not carried out, just like 0. M6 checks that the last day runs to its end.
    ExecPlain(db(),
              "insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
              "('M1', '101', '2026-12-01 09:00', '2026-12-20', 0, 'call the bank'),"
              "('M2', '101', '2026-12-02', '2026-12-05', null, 'count the store'),"
              "('M3', '101', '2026-12-03', '2026-12-06', 1, 'done already'),"
              "('M4', '101', '2026-11-20', '2026-12-06', 0, 'before the period'),"
              "('M5', '102', '2026-12-03', '2026-12-06', 0, 'someone else''s'),"
              "('M6', '101', '2026-12-14 23:59', '2026-12-30', 0, 'last day')");
    const QList<DeskEntry> memos = LoadDeskMemos(db(), QStringLiteral("101"), {QDate(2026, 12, 1), QDate(2026, 12, 14)});
    // The order follows ExcutDate: the 5th, the 20th, then the 30th. Sorting by MemoryDate would
    // put M1 before M2.
    EXPECT_EQ(deskDataKeys(memos), (QStringList{"M2", "M1", "M6"}));
    // An assertion that stops the test is needed here, since reading at(0) from an empty list
    // would abort the whole run.
    ASSERT_EQ(memos.size(), 3);
    // The caption is the date the memo is due, not the 2026-12-02 on which it was written.
    EXPECT_EQ(memos.at(0).caption, "2026-12-05");
    EXPECT_EQ(memos.at(0).detail, "count the store");
    // The operator number is a value: a quote in it finds nothing and breaks nothing.
    for (const QString& bad : testsupport::InjectionStrings())
        EXPECT_TRUE(LoadDeskMemos(db(), bad, {QDate(2026, 12, 1), QDate(2026, 12, 14)}).isEmpty()) << s(bad);
    // All six rows must still be there after the quoted operator numbers have gone through the
    // query.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from FZMemory")).toInt(), 6);
}

TEST_F(DeskData, NoticesDatedInThePeriodNewestFirst)
{
    // A3 and A4 lie just outside the two ends: one hour before the first day begins, and at the
    // very midnight that follows the last day. The blanks around Wang are there for the caption
    // check below.
    ExecPlain(db(), "insert into FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent) values "
                    "('A1', '2026-12-01 08:00', ' Wang ', 'stock count', 'x'),"
                    "('A2', '2026-12-10 08:00', 'Li', 'price change', 'x'),"
                    "('A3', '2026-11-30 23:00', 'Li', 'too early', 'x'),"
                    "('A4', '2026-12-15 00:00', 'Li', 'too late', 'x')");
    const QList<DeskEntry> notices = LoadDeskNotices(db(), {QDate(2026, 12, 1), QDate(2026, 12, 14)});
    EXPECT_EQ(deskDataKeys(notices), (QStringList{"A2", "A1"}));
    ASSERT_EQ(notices.size(), 2);
    // The caption is the author with the surrounding blanks removed; the detail is the subject,
    // not the content.
    EXPECT_EQ(notices.at(1).caption, "Wang");
    EXPECT_EQ(notices.at(1).detail, "stock count");
}

TEST_F(DeskData, BirthdaysFromTodayToTheDaysAheadInTodaysYear)
{
    // The birth years are all different and far back, so a card can be found only by its month and
    // day. C6 has no birth date and must appear in no case.
    ExecPlain(db(), "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, BirhtDate) values "
                    "('C1', 'K-LEAP', 'Leap', 'A', 'A', '2000-02-29'),"
                    "('C2', 'K-TODAY', 'Today', 'A', 'A', '1985-02-20'),"
                    "('C3', 'K-MARCH', 'March', 'A', 'A', '1990-03-05'),"
                    "('C4', 'K-JAN', 'January', 'A', 'A', '1979-01-02'),"
                    "('C5', 'K-YESTERDAY', 'Yesterday', 'A', 'A', '1970-02-19'),"
                    "('C6', 'K-NONE', 'No date', 'A', 'A', null)");
    // The days are counted on from today, so 0 asks for today's birthdays alone.
    struct DeskBirthdayCase {
        const char* name;
        QDate today;
        int days;
        QStringList codes;
    };
    // From 20 February 2027, ten days reach 2 March and miss K-MARCH on the 5th; fifteen days
    // reach 7 March and take it in. Codes are listed in the order of the birthdays within the
    // year, not of the card numbers.
    const DeskBirthdayCase cases[] = {
        // 29 February shows on 28 February in a common year.
        {"common year", QDate(2027, 2, 20), 10, {"K-TODAY", "K-LEAP"}},
        {"common year, the 28th itself", QDate(2027, 2, 28), 0, {"K-LEAP"}},
        {"leap year", QDate(2028, 2, 20), 10, {"K-TODAY", "K-LEAP"}},
        {"leap year, the 28th is not the day", QDate(2028, 2, 28), 0, {}},
        {"long reach", QDate(2027, 2, 20), 15, {"K-TODAY", "K-LEAP", "K-MARCH"}},
        // The birthday is taken in the current year: early January is not late December's.
        {"year end", QDate(2026, 12, 28), 10, {}},
        {"year start", QDate(2027, 1, 1), 3, {"K-JAN"}},
    };
    for (const DeskBirthdayCase& c : cases) {
        QStringList codes;
        for (const DeskBirthday& b : LoadDeskBirthdays(db(), c.today, c.days))
            codes << b.cardsCode;
        EXPECT_EQ(codes, c.codes) << c.name;
    }
    const QList<DeskBirthday> leap = LoadDeskBirthdays(db(), QDate(2027, 2, 28), 0);
    ASSERT_EQ(leap.size(), 1);
    EXPECT_EQ(leap.at(0).holder, "Leap");
    // The stored birth date comes back unchanged, although the card was found on the 28th.
    EXPECT_EQ(leap.at(0).birthDate, QDate(2000, 2, 29));
}

TEST_F(DeskData, UnauditedDocumentsPerTypeLargestFirst)
{
    // X2 shows that a null CheckFlag counts as unaudited, and X3 that a document late on the last
    // day is still inside. J2 and C3 are audited and X4 is dated before the period, so three sales
    // orders, two deliveries and one purchase order remain.
    ExecPlain(db(),
              "insert into JHOrder (OrderNo, OrderDate, CheckFlag) values "
              "('J1', '2026-12-02', 0), ('J2', '2026-12-03', 1);"
              "insert into XSOrder (OrderNo, OrderDate, CheckFlag) values "
              "('X1', '2026-12-02', 0), ('X2', '2026-12-03', null), ('X3', '2026-12-14 18:00', 0), "
              "('X4', '2026-11-01', 0);"
              "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo) values "
              "('C1', '2026-12-05', 0, 1), ('C2', '2026-12-06', 0, 1), ('C3', '2026-12-07', 1, 1)");
    const QList<DeskEntry> counts = LoadDeskUnaudited(db(), {QDate(2026, 12, 1), QDate(2026, 12, 14)});
    QStringList shown;
    // The detail already carries its brackets, so joining the two gives texts such as "销售订单(3)".
    for (const DeskEntry& e : counts)
        shown << e.caption + e.detail;
    EXPECT_EQ(shown, (QStringList{"销售订单(3)", "销售发货出库单(2)", "进货订单(1)"}));  // no-translation
}

TEST_F(DeskData, ShopFiguresTheCounterFiguresOnlyWithTheCounter)
{
    // C1 has pieces and C2 has none, so the piece count rests on C1 alone (2.5 + 3 = 5.5) while
    // the amount takes in both documents.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount) values "
                    "('C1', '2026-12-05', 1, 1, 120.5), ('C2', '2026-12-06', 0, 1, 99);"
                    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', '01', 'Tea');"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
                    "('C1', 1, 'G1', 2.5), ('C1', 2, 'G1', 3)");
    // What a daily close wrote stands for counter sales, counted with the counter's figures:
    // its delivery and its receipt (into the retail account, a cash account) count nowhere here.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount, QTCloseFlag) values "
                    "('QC1', '2026-12-05', 1, 1, 70, 1);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('QC1', 1, 'G1', 36);"
                    "insert into XSReceive (OrderNo, OrderDate, Amount, CheckFlag, QTCloseFlag) values "
                    "('QR1', '2026-12-05', 70, 1, 1)");
    const DeskPeriod period{QDate(2026, 12, 1), QDate(2026, 12, 14)};
    const QList<DeskFigure> sales = LoadDeskShopFigures(db(), period, false);
    QStringList labels;
    for (const DeskFigure& f : sales)
        labels << f.label;
    EXPECT_EQ(labels, (QStringList{"销售总件数", "销售退货件数", "销售总金额", "销售现金收款金额", "销售银行卡收款金额"}));  // no-translation
    ASSERT_EQ(sales.size(), 5);
    // Money at two places, pieces without trailing zeros.
    EXPECT_EQ(sales.at(0).value, "5.5");
    EXPECT_EQ(sales.at(1).value, "0");
    // 120.5 + 99 gives 219.50; the 70 of QC1 is left out because of its QTCloseFlag.
    EXPECT_EQ(sales.at(2).value, "219.50");   // audited or not, as the turnover chart
    // QR1 is audited and dated in the period, so only its QTCloseFlag keeps its 70 out of the cash
    // figure.
    EXPECT_EQ(sales.at(3).value, "0.00");
    const QList<DeskFigure> all = LoadDeskShopFigures(db(), period, true);
    // Nine counter figures come first, at 0 to 8, and the same five delivery figures follow from 9
    // on.
    ASSERT_EQ(all.size(), 14);
    EXPECT_EQ(all.first().label, "一共有零售店");  // no-translation
    // The counter's amount is net of the goods taken back: what it gave back stands beside it.
    EXPECT_EQ(all.at(4).label, "零售退货金额");  // no-translation
    EXPECT_EQ(all.at(4).value, "0.00");
    EXPECT_EQ(all.at(9).label, "销售总件数");  // no-translation
}

TEST_F(DeskData, TurnoverOnePointPerDayAuditedOrNot)
{
    // These rows name no InOutTypeNo and are still counted as sales deliveries. C4 is dated one
    // day before the period, and its large amount would stand out if it slipped in.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, Amount) values "
                    "('C1', '2026-12-05 09:00', 1, 100), ('C2', '2026-12-05 17:00', 0, 20.25), "
                    "('C3', '2026-12-02', 0, 7), ('C4', '2026-11-30', 1, 1000)");
    // Goods taken back are no turnover.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount) values "
                    "('C5', '2026-12-05', 1, 2, 40), ('C6', '2026-12-08', 0, 2, 9)");
    // Nor are the daily close's deliveries: they stand for counter sales.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount, QTCloseFlag) values "
                    "('C7', '2026-12-05', 1, 1, 500, 1), ('C8', '2026-12-09', 1, 1, 60, 1)");
    const QList<DeskTurnoverDay> days = LoadDeskTurnover(db(), {QDate(2026, 12, 1), QDate(2026, 12, 14)});
    // Days without turnover give no entry: the 8th has only a return and the 9th only a daily
    // close. The chart, which shows such days at 0, has to fill them in itself.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.at(0).day, QDate(2026, 12, 2));
    EXPECT_EQ(days.at(0).amount, D("7"));
    EXPECT_EQ(days.at(1).day, QDate(2026, 12, 5));
    // 100 + 20.25, audited and unaudited together; the 40 taken back is not subtracted and the
    // close's 500 is not added.
    EXPECT_EQ(days.at(1).amount, D("120.25"));
}

TEST_F(DeskData, StockAlarmTemplatesAreCountedInRows)
{
    // G1 (3 against a minimum of 10) and G3 (4 against 5) are short. G3 also has a MaxStorage of
    // 0, which must not make its 4 pieces count as too many.
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', 'Main');"
                    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, MinStorage, MaxStorage) values "
                    "('G1', '01', 'Short', 10, 100), ('G2', '02', 'Fine', 1, 100), ('G3', '03', 'Short too', 5, 0);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 3), ('G2', 'S1', 50), "
                    "('G3', 'S1', 4)");
    QString lack;
    // The template's SQL arrives through the last argument, so the test stops here if it could not
    // be read.
    ASSERT_EQ(GetModuleSQL(db(), QStringLiteral("SQLQryCKGoodsLack"), lack), MetaFailure::None);
    EXPECT_EQ(CountTemplateRows(db(), lack), 2);
    QString over;
    ASSERT_EQ(GetModuleSQL(db(), QStringLiteral("SQLQryCKGoodsAlarm"), over), MetaFailure::None);
    EXPECT_EQ(CountTemplateRows(db(), over), 0);
}

TEST_F(DeskData, TheNoticeAuthorIsKnownByTheStoredOperatorNumber)
{
    // Puts the system user 900 into the set before the cases run; the sessions below are given
    // only a connection, a number and a code.
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
    // All three notices bear the same author name, so a check by name could not tell them apart;
    // only UserNo differs.
    ExecPlain(db(), "insert into FZAffiche (AfficheNo, AfficheMan, AfficheSubject, AfficheContent, UserNo) values "
                    "('A1', '操作员101', 's', 'c', '101'), ('A2', '操作员101', 's', 'c', '102'), "  // no-translation
                    "('A3', '操作员101', 's', 'c', null)");  // no-translation
    struct DeskGuardCase {
        const char* operatorNo;
        const char* operatorCode;
        const char* notice;
        bool may;
    };
    // The case with no operator number guards against two missing values being taken for a match:
    // A3 has no author number either, and still may not be changed.
    const DeskGuardCase cases[] = {
        {"101", "101", "A1", true},
        {"101", "101", "A2", false},   // a namesake's notice
        {"101", "101", "A3", false},   // no author number stored
        {"102", "102", "A1", false},
        {"", "", "A3", false},
        {"900", "admin9", "A2", true}, // a system user changes any
        {"900", "admin9", "A3", true},
    };
    for (const DeskGuardCase& c : cases) {
        // Each case gets a session of its own, apart from the operator logged in above.
        Session session;
        session.db = db();
        session.operatorNo = QString::fromLatin1(c.operatorNo);
        session.operatorCode = QString::fromLatin1(c.operatorCode);
        EXPECT_EQ(MayChangeNotice(session, QString::fromLatin1(c.notice)), c.may) << c.operatorNo << " " << c.notice;
    }
}

// The days the turnover chart dates on its axis: the first and the last always, between
// them the densest pattern whose dates keep their room, a date too near the last giving way.
TEST_F(DeskData, TheTurnoverAxisDatesTheDensestPatternThatKeepsItsRoom)
{
    // Turns day offsets, where 0 is the first day, into dates that can be read in the table below.
    auto dates = [](const QDate& begin, const QList<int>& days) {
        QStringList out;
        for (int d : days)
            out << begin.addDays(d).toString(QStringLiteral("MM-dd"));
        return out.join(QLatin1Char(' '));
    };
    struct DeskAxisDaysCase {
        const char* name;
        QDate begin;
        int days;
        double dayWidth;
        double room;
        const char* expected;
    };
    // A pattern fits when its dates stand at least the room apart. With 10 per day and a room of
    // 19, neighbours are too close but every other day gives 20. Over 8 days that means offsets 0,
    // 2, 4 and 6, and 6 gives way because it stands only 10 from the last day, 7. At 3 per day a
    // week gives 21, so weeks are the first to fit.
    const DeskAxisDaysCase cases[] = {
        {"a week, room for all", QDate(2026, 3, 1), 7, 40, 19, "03-01 03-02 03-03 03-04 03-05 03-06 03-07"},
        {"every other day, the last kept", QDate(2026, 3, 1), 8, 10, 19, "03-01 03-03 03-05 03-08"},
        {"every other day, ending on one", QDate(2026, 3, 1), 9, 10, 19, "03-01 03-03 03-05 03-07 03-09"},
        {"weeks", QDate(2026, 3, 1), 31, 3, 19, "03-01 03-08 03-15 03-22 03-31"},
        {"half months", QDate(2026, 1, 1), 59, 2, 19, "01-01 01-16 02-01 02-16 02-28"},
        // 16 January and 1 March lie too near the first and the last day.
        {"half months, dates near the ends giving way", QDate(2026, 1, 10), 60, 2, 19, "01-10 02-01 02-16 03-10"},
        {"months", QDate(2026, 1, 1), 365, 1, 19, "01-01 02-01 03-01 04-01 05-01 06-01 07-01 08-01 09-01 10-01 11-01 12-01 12-31"},
        {"quarters", QDate(2026, 1, 1), 365, 0.25, 19, "01-01 04-01 07-01 10-01 12-31"},
        {"one day", QDate(2026, 3, 1), 1, 10, 19, "03-01"},
        {"no day", QDate(2026, 3, 1), 0, 10, 19, ""},
    };
    // AxisLabelDays is called without a window, so the widths are plain numbers and no font or
    // screen affects the result.
    for (const DeskAxisDaysCase& c : cases)
        EXPECT_EQ(dates(c.begin, TfrmMainDock::AxisLabelDays(c.begin, c.days, c.dayWidth, c.room)), c.expected) << c.name;
}

} // namespace
