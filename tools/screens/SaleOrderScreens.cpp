// The sales order window on an audited order settled by "清货" with the customer's
// credit beside the header, its default print-out in the preview, and the sales
// return window on a return taken from that order, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "SqlUtil.h"
#include "sales/SaleOrder.h"
#include "sales/SaleReturnOrder.h"

#include <QMenu>

using namespace report;

namespace screens {

// Stores an order and its return directly in the tables, then takes three pictures for each
// language: the order, its print-out and the return. The print-out is caught by output hooks and
// never reaches a printer.
bool saleOrderWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    InstallReportHooks();
    // Any organisation already in the new set is removed first, so this company is the only one
    // left.
    set.exec("delete from JBOrgan; insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', '1111', '华东文具商贸公司')");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax) values "
             "('1111000001', 'KH001', '东方百货有限公司', 1170, 30, 50000)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values ('1111000001', 'CK01', '总仓', 0)");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 18), ('1111000002', 'A002', '订书机', '12号', '个', 9), "
             "('1111000003', 'A003', '中性笔', '0.5mm 黑', '支', 1.2)");
    // The totals are the sums of the two lines below: 854.70 + 145.30 = 1000.00 before tax, 145.30
    // + 24.70 = 170.00 tax, 1170.00 in all, and a cost of 720 + 120 = 840. Change a line and the
    // header has to follow.
    set.exec("insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, DeliveryDate, SettleTypeFlag, SaleAmount, TaxAmount, "
             "Amount, CKAmount, CheckFlag, CheckMan, CheckDate, FinishFlag, Operator, Memo) values "
             "('XD20261209-0002', current_date - 4, '1111000001', '1111000001', current_date + 3, 1, 1000.00, 170.00, "
             "1170.00, 840.00, 1, '系统管理员', current_date - 4, 1, '系统管理员', '年底备货')");
    set.exec("insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, OrigPrice, DisCount, Price, "
             "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, OutStoreQty, ReturnQty) values "
             "('XD20261209-0002', 1, '1111000001', '1111000001', 40, '包', 21.3675, 100, 21.3675, 854.70, 17, 145.30, 1000.00, "
             "18, 720, 40, 0), "
             "('XD20261209-0002', 2, '1111000003', '1111000001', 100, '支', 1.453, 100, 1.453, 145.30, 17, 24.70, 170.00, "
             "1.2, 120, 100, 0)");
    set.exec("insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, ReturnOrderNo, SettleTypeFlag, SaleAmount, TaxAmount, "
             "Amount, CKAmount, Operator, Memo) values "
             "('XT20261211-0001', current_date - 2, '1111000001', '1111000001', 'XD20261209-0002', 0, 106.84, 18.16, 125.00, 90, "
             "'系统管理员', '由销售订单《XD20261209-0002》生成')");
    set.exec("insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, OrigPrice, DisCount, Price, "
             "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, RelateOrderNo, OrderSerialNo) values "
             "('XT20261211-0001', 1, '1111000001', '1111000001', 5, '包', 21.3675, 100, 21.3675, 106.84, 17, 18.16, 125.00, "
             "18, 90, 'XD20261209-0002', 1)");
    // Both hooks add to the same list, so the report is caught whichever of them the window uses.
    // They hold a reference to this local list, which is why they are removed before the routine
    // returns.
    QList<PreparedReport> printed;
    SetReportOutputHooks({[&printed](const PreparedReport& r) { printed << r; }, [&printed](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    bool ok = true;
    // The language number also serves as the row offset in the report query: 0 takes the first
    // default report by number, 1 skips it and takes the second.
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        // The Chinese default print-out, then the English one beside it.
        const int reportNo = ScalarQuery(set.db(), "select ReportNo from XTReport where ModuleNo = 'frmSaleOrder' and IsDefault = 1 "
                                                   "order by ReportNo offset ? limit 1", {language}).toInt();
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        {
            // The inner braces destroy the order window before the return window is built.
            TfrmSaleOrder w;
            w.strMTableIDValue = QStringLiteral("XD20261209-0002");
            w.resize(1100, 620);
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("saleorder") + suffix) && ok;
            // Drops the report of the previous language, so that first() below is the one printed
            // in this pass.
            printed.clear();
            // Fills the menu that the loop below searches. Entries are matched by object name, not
            // by caption: report number 7 would be "Pm7".
            w.LoadPrintMenu();
            for (QAction* a : w.suiPrintMenu->actions())
                if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
                    w.PrintMenuClick(a);
            // Empty when no menu entry matched or the click produced no report. That fails the
            // group, but the remaining pictures are still taken.
            if (printed.isEmpty()) {
                ok = false;
            } else {
                ReportPreviewWindow preview(printed.first());
                preview.resize(900, 1000);
                preview.show();
                settle(200);
                ok = save(preview, folder, QStringLiteral("saleorder-print") + suffix) && ok;
            }
        }
        {
            TfrmSaleReturnOrder w;
            w.strMTableIDValue = QStringLiteral("XT20261211-0001");
            w.resize(1100, 620);
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("salereturn") + suffix) && ok;
        }
    }
    // Empty hooks replace the two lambdas while the list they refer to still exists.
    SetReportOutputHooks({});
    GPrintPreview = false;
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
