// The counter back office in Chinese and in English: the daily close dialog, a counter
// sale, the top-up editor and the cashier summary.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DataRoutines.h"
#include "CounterMasterEdits.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QTDaySaleTotal.h"
#include "QTSaleOrder.h"
#include "QueriesInstall.h"
#include "QueryPeriods.h"
#include "RootReport.h"
#include "SqlUtil.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace screens {

// Seeds a small shop with cashiers, a stored-value card and two sales, then pictures four counter
// windows in each language. The windows are created one after another in blocks of their own, so
// each is destroyed before the next opens. The top-up editor is filled by simulated typing, while
// the cashier summary is made by class name and so depends on the install calls at the start.
// Failures are gathered in ok without stopping the run, and the globals changed for the pictures
// are put back at the end.
bool counterWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    GOperatorName = QStringLiteral("系统管理员");   // the top-up shows who handles it
    InstallDocumentWindows();
    InstallQueryWindows();
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) values "
             "('1111000001', 'SP001', '矿泉水 550ml', '瓶', 0.8), ('1111000002', 'SP002', '绿茶 500ml', '瓶', 1.6)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'MD01', '中山路门店')");
    set.exec("insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('1111000001', 'DG01', '陈静')");
    set.exec("insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('1111000001', '01', '中山路店', '1111000001')");
    set.exec("insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
             "('1111000001', '01', '赵敏', 'x', '1111000001'), ('1111000002', '02', '孙丽', 'x', '1111000001')");
    set.exec("insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount) values "
             "('1111000001', 'CZ0001', '周杰', '储值卡', '会员价', 320)");
    // The dates are counted from the start of the current month, so both sales stay in it whenever
    // this runs: 10:00 on the 2nd and 15:00 on the 3rd. LS-0001 totals 28.30, of which 0.30 is
    // adjusted away and 28.00 is paid by card; LS-0002 is 12.00 in cash and has neither employee
    // nor card.
    set.exec("insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardNo, Operator, Amount, "
             "RealAmount, AdjustAmount, CashAmount, CardAmount, TotalFlag) values "
             "('LS-0001', date_trunc('month', localtimestamp) + interval '1 day 10 hour', '1111000001', '1111000001', "
             "'1111000001', '1111000001', '1111000001', '赵敏', 28.30, 28.00, 0.30, 0, 28.00, 0), "
             "('LS-0002', date_trunc('month', localtimestamp) + interval '2 day 15 hour', '1111000001', '1111000001', "
             "'1111000002', null, null, '孙丽', 12.00, 12.00, 0, 12.00, 0, 1)");
    // The lines have to add up to the sale heads: 10 x 1.35 = 13.50 and 5 x 2.96 = 14.80 make the
    // 28.30 of LS-0001, and 4 x 3.00 = 12.00 is LS-0002. Price is already discounted: 1.35 is 90
    // percent of 1.50.
    set.exec("insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount) values "
             "('LS-0001', 1, '1111000001', 10, 1.35, 90, 13.50), ('LS-0001', 2, '1111000002', 5, 2.96, 98.67, 14.80), "
             "('LS-0002', 1, '1111000002', 4, 3.00, 100, 12.00)");
    // Asked a second time, after the seeding, so that no window is opened on a set that is no
    // longer ok.
    if (!set.ok())
        return false;

    bool ok = true;
    const ModalRunner previous = BaseDataModalRunner();
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        {
            TfrmQTDaySale_Total w;
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("counter-dayclose") + suffix) && ok;
        }
        {
            TfrmQTSaleOrder w;
            // The order number is given before show, so the window opens on the seeded sale
            // LS-0001.
            w.strMTableIDValue = QStringLiteral("LS-0001");
            w.resize(1000, 560);
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("counter-sale") + suffix) && ok;
        }
        {
            TfrmAddCardAmountEdit e(nullptr);
            QString sql;
            // The statement comes back through sql, which is then narrowed for the editor below.
            GetModuleSQL(QStringLiteral("SQLQTAddCardAmount"), sql);
            e.strTableName = QStringLiteral("QTADDCardAmount");
            e.strTableKey = QStringLiteral("AddCardNo");
            // The condition 1=2 is true for no row, so the base query brings up no earlier top-up.
            // The table, key and query are set before show.
            e.strBaseSQL = FillCondition(sql, QStringLiteral("1=2"));
            e.intEdit = 1;
            e.show();
            // The code is typed key by key and ended with Return, as at the counter, so the
            // field's own key handling runs. CZ0001 must match the card seeded above. The amount
            // is typed after the card has been entered.
            QTest::keyClicks(e.edtCardsCode, "CZ0001");
            QTest::keyClick(e.edtCardsCode, Qt::Key_Return);
            QTest::keyClicks(e.edtAmount, "100");
            settle(200);
            ok = save(e, folder, QStringLiteral("counter-topup") + suffix) && ok;
            e.hide();
        }
        {
            std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmQryQTXSCashierTotal"), nullptr));
            // A window that could not be created counts as a failure, and the block below is
            // skipped instead of using a null pointer.
            ok = bool(w) && ok;
            if (w) {
                w->resize(1100, 480);   // every payment column in view
                w->show();
                settle(300);
                // The footer sums come from the background; the picture shows them arrived.
                w->dbgReport->footerValue(QStringLiteral("Amount"));
                // Gives the sum asked for just above time to arrive before the picture is taken.
                settle(50);
                ok = save(*w, folder, QStringLiteral("counter-cashier-total") + suffix) && ok;
            }
        }
    }
    BaseDataModalRunner() = previous;
    // The language and the operator name are globals that outlive this function, so they are
    // cleared for whatever runs next.
    GLanguageFlag = 0;
    GOperatorName.clear();
    return ok;
}

} // namespace screens
