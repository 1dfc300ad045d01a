// The cash and bank account detail with its running balance and the customer-source
// chart, in Chinese and in English.
#include "Grid/BrimGrid.h"
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "QryAnalysis.h"
#include "QryClientLevel.h"
#include "QueryPeriods.h"
#include "RootReport.h"

namespace screens {

// Seeds two accounts with opening amounts, money documents that move them and clients with a
// recorded source, then pictures the account detail and the customer-source chart in each
// language. The account rows are cleared first, so the figures rest on the seeded rows alone. Both
// windows are made by class name in one loop, after the install calls, under a clock fixed in
// December 2026. The clock and the language are put back when the loop is done.
bool financeQueries(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    // Removes the accounts the set already holds, so the fixed numbers and codes below can't clash
    // with them.
    set.exec("delete from JBAccountDetail");
    set.exec("insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, BeginAmount) values "
             "('1111000001', '001', '现金', 1200), ('1111000002', '002', '工商银行', 56000)");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values ('1111000001', 'KH001', '华联超市')");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('1111000001', 'GYS001', '东方纸业有限公司')");
    // The bank account 1111000002 opens at 56000, takes in 8600 here, pays out 4300 and receives
    // the transfer of 1000, which leaves 61300.
    set.exec("insert into XSReceive (OrderNo, OrderDate, ClientNo, RePayType, Amount, CheckFlag) values "
             "('SK20261203-0001', '2026-12-03 09:30', '1111000001', '1111000002', 8600, 1)");
    set.exec("insert into JHPay (OrderNo, OrderDate, SupplierNo, RePayType, Amount, CheckFlag) values "
             "('FK20261205-0001', '2026-12-05 15:10', '1111000001', '1111000002', 4300, 1)");
    // Cash opens at 1200. With 350 in, 180.5 out and the transfer of 1000 out, it ends at 369.5.
    set.exec("insert into CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values "
             "('QS20261204-0001', '2026-12-04 10:00', '1111000001', 350, 1)");
    set.exec("insert into CWExpense (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values "
             "('QF20261206-0001', '2026-12-06 11:00', '1111000001', 180.5, 1)");
    set.exec("insert into CWBank (OrderNo, OrderDate, Amount, CheckFlag) values ('YH20261208-0001', '2026-12-08 16:00', 1000, 1)");
    // One line moves the money both ways: out of cash 1111000001 and into the bank 1111000002. Its
    // amount equals that of the head.
    set.exec("insert into CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) values "
             "('YH20261208-0001', 1, '1111000001', '1111000002', 1000)");
    // Leaves the client named by the receipt above and clears the others, so the chart counts just
    // the clients set up here.
    set.exec("delete from JBClient where ClientNo <> '1111000001'");
    set.exec("insert into KHBSourece (KHSoureceNo, KHSoureceName) values ('1', '老客户介绍'), ('2', '展会'), ('3', '网络')");
    // Has no condition, so it must run while one client is left. After the insert below it would
    // give all of them source 1.
    set.exec("update JBClient set KHSoureceNo = '1'");
    // With the client already there, source 1 has three clients, source 2 has two and source 3 has
    // one, which gives the chart parts of different size.
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, KHSoureceNo) values "
             "('1111000002', 'KH002', '百货大楼', '1'), ('1111000003', 'KH003', '便民商店', '2'), ('1111000004', 'KH004', '新新百货', '1'), "
             "('1111000005', 'KH005', '东方商厦', '3'), ('1111000006', 'KH006', '惠民粮油店', '2')");
    InstallDocumentWindows();
    InstallFinanceQueryWindows();
    InstallChartQueryWindows();
    // A copy of the hook, not a reference to it, so the original is still there to restore.
    const auto savedTime = QueryServerTime();
    // The documents run from 3 to 8 December 2026, so the clock is set to the 13th to have them in
    // the current month.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); };
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        // Each entry gives the class, the start of the picture name and the window size. The
        // detail is given 1400 in width, the chart a squarer 900 by 640.
        for (const auto& [cls, name, width, height] : {std::tuple{"TfrmQryAccountDetail", "finance-account-detail-", 1400, 440},
                                                       std::tuple{"TfrmQryClientSource", "qry-client-source-", 900, 640}}) {
            std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QLatin1String(cls), nullptr));
            w->resize(width, height);
            w->show();
            settle(300);
            // save comes first in the expression, so a failure in one window doesn't skip the
            // next.
            ok = save(*w, folder, QLatin1String(name) + suffix) && ok;
        }
    }
    GLanguageFlag = 0;
    QueryServerTime() = savedTime;
    return ok;
}

} // namespace screens
