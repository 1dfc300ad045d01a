// The document queries: the overview of every document of the month, and a purchase
// order summary with the detail its row opens, in Chinese and in English.
#include "Grid/BrimGrid.h"
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "QryDocuments.h"
#include "QueryPeriods.h"
#include "RootReport.h"

namespace screens {

// Seeds one month of purchase, sale, stock and payment documents, fixes the query clock within
// that month, and pictures the document overview, the purchase order summary and the detail opened
// from it. The query windows are made by class name, so the install calls have to come first. The
// detail is reached as a user would reach it, by choosing a summary row and pressing its button,
// and is then detached to be pictured as a window of its own. The clock hook and the language are
// restored at the end.
bool documentQueries(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓')");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values "
             "('1111000001', 'GYS001', '东方纸业有限公司'), ('1111000002', 'GYS002', '南方文具批发部')");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values ('1111000001', 'KH001', '华联超市')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit) values "
             "('1111000001', 'SP001', '复印纸', 'A4 70g', '包'), ('1111000002', 'SP002', '订书机', '12号', '个')");
    set.exec("insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag, Operator) values "
             "('CG20261201-0001', '2026-12-01 09:10', '1111000001', '1111000001', 1200, 0, 1200, 1, '系统管理员'),"
             "('CG20261208-0001', '2026-12-08 10:05', '1111000002', '1111000001', 356.5, 0, 356.5, 0, '系统管理员')");
    // The lines add up to their orders: 40 x 25 = 1000 and 10 x 20 = 200 make 1200, and 14.26 x 25
    // = 356.5. The first line is fully received with 40 of 40, the other two not at all.
    set.exec("insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Unit, Quantity, InStoreQty, Price, BuyAmount, Amount) values "
             "('CG20261201-0001', 1, '1111000001', '包', 40, 40, 25, 1000, 1000),"
             "('CG20261201-0001', 2, '1111000002', '个', 10, 0, 20, 200, 200),"
             "('CG20261208-0001', 1, '1111000001', '包', 14.26, 0, 25, 356.5, 356.5)");
    set.exec("insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, Amount, CheckFlag, Operator) values "
             "('XS20261203-0001', '2026-12-03 14:20', '1111000001', '1111000001', 580, 1, '系统管理员')");
    // The receipt of 1000 matches the one received line of order CG20261201-0001, which is 40 at
    // 25.
    set.exec("insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, Operator) values "
             "('RK20261204-0001', '2026-12-04 11:00', '1111000001', '1111000001', 1, 1000, 1, '系统管理员')");
    set.exec("insert into JHPay (OrderNo, OrderDate, SupplierNo, Amount, Operator) values "
             "('FK20261209-0001', '2026-12-09 15:30', '1111000001', 1000, '系统管理员')");
    set.exec("insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, Amount, Operator) values "
             "('DB20261210-0001', '2026-12-10 08:45', '1111000001', '1111000001', 120, '系统管理员')");
    InstallDocumentWindows();
    InstallDocumentOverviewWindows();
    InstallBillQueryWindows();
    // auto makes a copy here. A reference would follow the assignment below, and the old clock
    // could not be put back.
    const auto savedTime = QueryServerTime();
    // The documents are dated 1 to 10 December 2026, so the clock is set to the 13th of that
    // month. With the real date, a query over the current month would miss them.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); };
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        {
            // The overview has its own block and is destroyed before the summary window is made.
            std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmQryAllOrderMsg"), nullptr));
            w->resize(1000, 480);
            w->show();
            settle(200);
            ok = save(*w, folder, QStringLiteral("docquery-overview-") + suffix) && ok;
        }
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmQryJHOrderTotal"), nullptr));
        w->resize(1000, 420);
        w->show();
        settle(200);
        // Asking for the sum starts it, and the short wait that follows lets it arrive before the
        // picture.
        w->dbgReport->footerValue(QStringLiteral("Amount"));
        settle(50);
        ok = save(*w, folder, QStringLiteral("docquery-summary-") + suffix) && ok;
        // The button works from the current row, so the row has to be chosen before the click.
        w->setCurrentRow(0);
        w->tbB->click();
        settle(100);
        // The click returns no window, so the detail is looked up by object name among the
        // children of the summary. The name must match the one the detail is given.
        if (auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryJHOrderDetail"))) {
            // Without a parent and with the Window flag it becomes a top-level window that can
            // have its own size. setParent hides a widget, which is why show is called again.
            detail->setParent(nullptr, Qt::Window);
            detail->resize(1100, 420);
            detail->show();
            settle(200);
            detail->dbgReport->footerValue(QStringLiteral("Amount"));
            settle(50);
            ok = save(*detail, folder, QStringLiteral("docquery-detail-") + suffix) && ok;
            // Detached from the summary, the detail is no longer deleted with it, so it has to be
            // deleted here.
            delete detail;
        } else {
            // No detail window means the button did not open one. That counts as a failure, and
            // the next language is still tried.
            ok = false;
        }
    }
    GLanguageFlag = 0;
    // The fixed clock would otherwise stay in force for later queries in this process.
    QueryServerTime() = savedTime;
    return ok;
}

} // namespace screens
