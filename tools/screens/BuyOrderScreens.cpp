// The purchase order window on an audited order settled by "清货", in Chinese and in
// English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "purchasing/BuyOrder.h"

namespace screens {

// Seeds one order with its supplier, store and goods, then opens a new window on it for each
// language. False means that the set did not open or that a picture was not saved.
bool buyOrderWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('1111000001', 'GYS001', '东方纸业有限公司')");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values ('1111000001', 'CK01', '总仓', 0)");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包'), ('1111000002', 'A002', '订书机', '12号', '个'), "
             "('1111000003', 'A003', '中性笔', '0.5mm 黑', '支')");
    // The totals are the sums of the two lines below: 854.70 + 170.94 = 1025.64, 145.30 + 29.06 =
    // 174.36, together 1200.00. The dates count from today, so delivery stays three days ahead.
    set.exec("insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DeliveryDate, SettleTypeFlag, BuyAmount, TaxAmount, "
             "Amount, CheckFlag, CheckMan, CheckDate, FinishFlag, Operator, Memo) values "
             "('CG20261209-0002', current_date - 4, '1111000001', '1111000001', current_date + 3, 1, 1025.64, 174.36, "
             "1200.00, 1, '系统管理员', current_date - 4, 1, '系统管理员', '年底备货')");
    set.exec("insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, OrigPrice, Discount, Price, "
             "BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) values "
             "('CG20261209-0002', 1, '1111000001', '1111000001', 40, '包', 21.3675, 100, 21.3675, 854.70, 17, 145.30, 1000.00, 40, 0), "
             "('CG20261209-0002', 2, '1111000003', '1111000001', 100, '支', 1.7094, 100, 1.7094, 170.94, 17, 29.06, 200.00, 100, 0)");
    bool ok = true;
    for (int language : {0, 1}) {
        // Set before the window is built, so each pass starts with its own language.
        GLanguageFlag = language;
        TfrmBuyOrder w;
        w.strMTableIDValue = QStringLiteral("CG20261209-0002");
        w.resize(1100, 620);
        w.show();
        settle(200);
        ok = save(w, folder, language == 0 ? QStringLiteral("buyorder-zh") : QStringLiteral("buyorder-en")) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
