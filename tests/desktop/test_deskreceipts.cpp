// The desktop's cash and bank takings of the period: audited receipts, each counted on
// its day whatever its hour, into a bank account when the account's subject lies
// anywhere under "银行存款" (a sub-subject included), into cash otherwise.
#include "DesktopData.h"
#include "DesktopTest.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DesktopTest;

class DeskReceipts : public DesktopTest {
protected:
    QString figure(const QList<DeskFigure>& figures, const char* label)
    {
        for (const DeskFigure& f : figures)
            if (f.label == QString::fromUtf8(label))
                return f.value;
        ADD_FAILURE() << "no figure " << label;
        return {};
    }
};

TEST_F(DeskReceipts, TheLastDaysLateHoursAndBankSubSubjectsCount)
{
    // A sub-subject of 银行存款 with an account of its own.
    ExecPlain(db(), "insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values "
                    "('00000101', '101010201', 'branch bank', 5, '0000000100000002000000030000000500000101', 0);"
                    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) "
                    "values ('0000000101', '101', 'branch account', '00000101', 0, 0);"
                    "insert into XSReceive (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values "
                    "('R1', '2026-12-01 00:00', '0000000001', 10, 1),"      // cash, the first moment
                    "('R2', '2026-12-14 23:30', '0000000001', 20, 1),"      // cash, late on the last day
                    "('R3', '2026-12-14 22:00', '0000000002', 300, 1),"     // the bank under 银行存款
                    "('R4', '2026-12-10 12:00', '0000000101', 4000, 1),"    // a bank under a sub-subject
                    "('R5', '2026-12-10 12:00', '0000000001', 50000, 0),"   // not audited
                    "('R6', '2026-12-15 00:00', '0000000001', 600000, 1)"); // the day after
    const QList<DeskFigure> sales = LoadDeskShopFigures(db(), {QDate(2026, 12, 1), QDate(2026, 12, 14)}, false);
    EXPECT_EQ(figure(sales, "销售现金收款金额"), "30.00");    // no-translation
    EXPECT_EQ(figure(sales, "销售银行卡收款金额"), "4300.00");  // no-translation
}

} // namespace
