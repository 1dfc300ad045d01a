// A query window over purchase orders: the filter panel, the explanation and the grid
// with its footer, in Chinese and in English.
#include "Grid/BrimGrid.h"
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "Globals.h"
#include "QueryPeriods.h"
#include "RootReport.h"

namespace screens {

// Registers a query window made up for this picture, with its SQL and columns in the scratch
// account set, and opens it once in each language. The clock, the language flag and the
// registration are put back at the end.
bool queryWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    // The inner select is wrapped as x so that a condition put in place of %s can name the output
    // columns, such as SupplierName, without knowing which table they come from.
    set.exec("insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLScreenQryOrders', 'q', 'q', "
             "'Select * From (Select a.OrderNo, a.OrderDate, s.SupplierName, a.Amount, a.Memo From JHOrder a "
             "Left Join JBSupplier s On s.SupplierNo = a.SupplierNo) x Where %s')");
    // The field names must match the output columns of the select above.
    set.exec("insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, CClientName, "
             "ClientWidth, ClientVisibleFlag) values "
             "('SQLScreenQryOrders', 1, 'OrderNo', '单号', 140, 1, '单号', 140, 1),"
             "('SQLScreenQryOrders', 2, 'OrderDate', '开单日期', 150, 1, '开单日期', 150, 1),"
             "('SQLScreenQryOrders', 3, 'SupplierName', '供应商', 160, 1, '供应商', 160, 1),"
             "('SQLScreenQryOrders', 4, 'Amount', '金额', 100, 1, '金额', 100, 1),"
             "('SQLScreenQryOrders', 5, 'Memo', '备注', 160, 1, '备注', 160, 1)");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values "
             "('1111000001', 'GYS001', '东方纸业有限公司'), ('1111000002', 'GYS002', '南方文具批发部')");
    // All four dates lie in December 2026, the month of the fixed clock below. The amounts add up
    // to 1200.00 + 356.50 + 980.00 + 75.20 = 2611.70.
    set.exec("insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, Memo) values "
             "('CG20261201-0001', '2026-12-01 09:10', '1111000001', 1200.00, '月初备货'),"
             "('CG20261203-0001', '2026-12-03 14:20', '1111000002', 356.50, ''),"
             "('CG20261208-0001', '2026-12-08 10:05', '1111000001', 980.00, '急件'),"
             "('CG20261211-0001', '2026-12-11 16:45', '1111000002', 75.20, '')");
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmScreenQryOrders");
    d.caption = QStringLiteral("采购订单汇总表");
    d.moduleSql = QStringLiteral("SQLScreenQryOrders");
    d.dateField = QStringLiteral("OrderDate");
    d.defaultPeriod = QueryPeriod::ThisMonth;
    d.viewType = 1;
    d.footerFields = {QStringLiteral("OrderNo"), QStringLiteral("Amount")};
    d.keyField = QStringLiteral("OrderNo");
    // The first two filters share the field OrderDate, one for the start and one for the end of
    // the period.
    d.filters = {{QStringLiteral("开始日期"), QStringLiteral("OrderDate"), 31},
                 {QStringLiteral("结束日期"), QStringLiteral("OrderDate"), 32},
                 {QStringLiteral("供应商"), QStringLiteral("SupplierName"), 21, 1},
                 {QStringLiteral("单号"), QStringLiteral("OrderNo"), 23}};
    RegisterQueryWindow(d);
    // A copy, since the next line replaces the function itself.
    const auto savedTime = QueryServerTime();
    // The default period is this month and the sample rows have fixed dates, so the time is fixed
    // too; with the real date the rows could fall outside the period.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); };
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        // Created without a parent, so the unique_ptr is the sole owner and the window is gone
        // before the next language starts.
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(d.className, nullptr));
        w->resize(1000, 520);
        w->show();
        settle(200);
        // The footer sums come from the background; the picture shows them arrived.
        w->dbgReport->footerValue(QStringLiteral("Amount"));
        // Gives the grid time to repaint with the footer value asked for above.
        settle(50);
        ok = save(*w, folder, QStringLiteral("query-summary-") + (language == 0 ? QStringLiteral("zh") : QStringLiteral("en")))
             && ok;
    }
    GLanguageFlag = 0;
    QueryServerTime() = savedTime;
    // Done after the loop, when no window of this class is left open.
    UnregisterQueryWindow(d.className);
    return ok;
}

} // namespace screens
