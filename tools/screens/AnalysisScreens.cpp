// The analysis queries: the stock movement summary with its two-level titles and the
// receivables detail with its running balance, in Chinese and in English.
#include "Grid/BrimGrid.h"
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "QryAnalysis.h"
#include "QueryPeriods.h"
#include "RootReport.h"

namespace screens {

// Seeds one small set of books that both queries read, then shows each window once in each
// language, which makes four pictures. The amounts below agree with each other, so a change to one
// document needs its detail lines and totals changed too.
bool analysisQueries(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓'), ('1111000002', 'CK02', '门店仓')");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('1111000001', 'GYS001', '东方纸业有限公司')");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, PreAmount) values "
             "('1111000001', 'KH001', '华联超市', 2000), ('1111000002', 'KH002', '百货大楼', 500)");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit) values "
             "('1111000001', 'SP001', '复印纸', 'A4 70g', '包'), ('1111000002', 'SP002', '订书机', '12号', '个'), "
             "('1111000003', 'SP003', '回形针', '中号', '盒')");
    // The opening stock is dated a month before the other documents.
    set.exec("insert into CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) values ('QC20261101-0001', '2026-11-01', '1111000001', 1)");
    // Goods 1 opens with 100 at a cost of 2500, so 25 each; goods 2 with 20 at 400, so 20 each.
    set.exec("insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKAmount) values "
             "('QC20261101-0001', 1, '1111000001', '1111000001', 100, 2500), ('QC20261101-0001', 2, '1111000002', '1111000001', 20, 400), "
             "('QC20261101-0001', 3, '1111000003', '1111000001', 50, 75)");
    set.exec("insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
             "('RK20261204-0001', '2026-12-04 11:00', '1111000001', '1111000001', 1, 1000, 1)");
    // 40 x 25 = 1000, the same unit cost as the opening stock, so the average cost of goods 1
    // stays at 25.
    set.exec("insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount, CKAmount) values "
             "('RK20261204-0001', 1, '1111000001', 40, 25, 1000, 1000, 1000)");
    set.exec("insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
             "('CH20261205-0001', '2026-12-05 14:20', '1111000001', '1111000001', 1, 1160, 1), "
             "('CH20261209-0001', '2026-12-09 10:00', '1111000002', '1111000001', 1, 348, 1)");
    // CKAmount is quantity times unit cost: 30 x 25 = 750 and 10 x 20 = 200. Amount is SaleAmount
    // plus 16 percent: 1000 gives 1160 and 300 gives 348, the totals in the headers above.
    set.exec("insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
             "('CH20261205-0001', 1, '1111000001', 30, 1000, 1160, 750), ('CH20261209-0001', 1, '1111000002', 10, 300, 348, 200)");
    set.exec("insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) values "
             "('DB20261210-0001', '2026-12-10 08:45', '1111000001', '1111000002', 1)");
    // 10 x 25 = 250 moves to the second store. Goods 1 then stands at 100 + 40 - 30 - 10 = 100 in
    // the first store and 10 in the second.
    set.exec("insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) values ('DB20261210-0001', 1, '1111000001', 10, 250)");
    // With the delivery of 1160, this receipt and the expense below, the first client has three
    // documents on different days for the running balance to pass through.
    set.exec("insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag) values "
             "('SK20261207-0001', '2026-12-07 09:30', '1111000001', 1, 1500, 1)");
    set.exec("insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) values "
             "('XF20261208-0001', '2026-12-08 16:00', '1111000001', '我方垫付', 60, 1)");
    InstallDocumentWindows();
    InstallStockMovementWindows();
    InstallPayablesReceivablesWindows();
    // A copy of the clock function, because the next line replaces the original through the
    // returned reference.
    const auto savedTime = QueryServerTime();
    // A fixed moment later than every document above, so the pictures do not depend on the day
    // they are taken.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); };
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        // The names end in a dash and the suffix has none: "analysis-movement-" and "zh" make
        // "analysis-movement-zh".
        for (const auto& [cls, name, width] : {std::tuple{"TfrmQryCKTotal", "analysis-movement-", 1550},
                                               std::tuple{"TfrmQryRecDetail", "analysis-receivables-", 1450}}) {
            // Made without a parent, so the pointer must own the window; it is destroyed before
            // the next one is made.
            std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QLatin1String(cls), nullptr));
            w->resize(width, 440);
            w->show();
            settle(200);
            w->dbgReport->footerValue(QStringLiteral("GoodsCode"));
            settle(50);
            // save runs first, so one failure does not stop the remaining pictures.
            ok = save(*w, folder, QLatin1String(name) + suffix) && ok;
        }
    }
    GLanguageFlag = 0;
    // Both globals go back, so later screens see the clock they had before.
    QueryServerTime() = savedTime;
    return ok;
}

} // namespace screens
