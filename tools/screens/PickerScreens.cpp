// The purchase-order picker over a few documents, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "SelectOrders.h"

#include <QScrollBar>

namespace screens {

// Seeds the orders once and shows the same rows in both languages. Each pass makes a new picker,
// so the second one does not inherit the scroll position left by the first.
bool documentPickers(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values "
             "('1111000001', 'GYS001', '东方纸业有限公司'), ('1111000002', 'GYS002', '南方文具批发部')");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values ('1111000001', 'CK01', '总仓', 0)");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包'), ('1111000002', 'A002', '订书机', '12号', '个'), "
             "('1111000003', 'A003', '中性笔', '0.5mm 黑', '支')");
    // Order dates count back from the current date (12, 8 and 4 days), so the orders stay recent
    // whenever this runs, although their numbers are fixed. In each, BuyAmount plus TaxAmount
    // gives Amount, as in 1025.64 + 174.36 = 1200.00. The second one alone has FinishFlag 1.
    set.exec("insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DeliveryDate, BuyAmount, TaxAmount, Amount, "
             "RePayType, CheckFlag, FinishFlag, Operator, Memo) values "
             "('CG20261201-0001', current_date - 12, '1111000001', '1111000001', current_date - 5, 1025.64, 174.36, "
             "1200.00, '0000000001', 0, 0, '系统管理员', '年底备货'), "
             "('CG20261205-0001', current_date - 8, '1111000002', '1111000001', current_date - 1, 85.47, 14.53, 100.00, "
             "'0000000002', 0, 1, '系统管理员', ''), "
             "('CG20261209-0002', current_date - 4, '1111000001', '1111000001', current_date + 3, 3418.80, 581.20, "
             "4000.00, '0000000001', 0, 0, '系统管理员', '加急')");
    // Only the first order has lines, and they must add up to its header: 854.70 + 170.94 =
    // 1025.64 before tax, 145.30 + 29.06 = 174.36 tax, 1200.00 in all. The second line has 20 of
    // its 100 already in store.
    set.exec("insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, Price, BuyAmount, TaxRate, "
             "TaxAmount, Amount, InStoreQty) values "
             "('CG20261201-0001', 1, '1111000001', '1111000001', 40, '包', 21.3675, 854.70, 17, 145.30, 1000.00, 0), "
             "('CG20261201-0001', 2, '1111000003', '1111000001', 100, '支', 1.7094, 170.94, 17, 29.06, 200.00, 20)");
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        TfrmSelectBOrder w;
        w.resize(1000, 560);
        w.show();
        // Called directly, before the first settle, so that the lines are requested ahead of the
        // picture.
        w.loadDetail();
        settle(200);
        ok = save(w, folder, language == 0 ? QStringLiteral("pickers-zh") : QStringLiteral("pickers-en")) && ok;
        // The right part: ticks, the audit status, the settlement account and the operator.
        w.dbgMain->horizontalScrollBar()->setValue(w.dbgMain->horizontalScrollBar()->maximum());
        // Scrolling changes what is painted, so the window gets a second settle before the second
        // picture.
        settle(100);
        ok = save(w, folder, language == 0 ? QStringLiteral("pickers-zh-right") : QStringLiteral("pickers-en-right")) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
