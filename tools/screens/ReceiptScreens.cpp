// The receipt from customers with two written-off documents, and its receivables
// picker, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "sales/SelectReciveDetail.h"
#include "sales/XSPay.h"

#include <QDialog>

namespace screens {

// Stores a finished receipt straight in the tables, then for each language takes the receipt
// window and, from within its edit mode, the picker dialog.
bool receiptDocuments(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values "
             "('1111000001', 'KH001', '杭州华联商厦', 1630.50)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values ('1111000001', 'CK01', '总仓', 0)");
    // The first delivery has 200.00 of 1200.00 paid, which leaves 1000.00 open; the second has all
    // of its 350.50 open. Dates count back from current_date, so the documents stay recent
    // whenever this runs.
    set.exec("insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, PayAmount, CheckFlag, "
             "CheckMan, CheckDate, Operator, BillOrderNo) values "
             "('XS20261201-0001', current_date - 6, '1111000001', '1111000001', 1, 1200.00, 200.00, 1, '系统管理员', "
             "current_date - 6, '系统管理员', 'XD20261201-0001'), "
             "('XS20261205-0001', current_date - 2, '1111000001', '1111000001', 1, 350.50, 0, 1, '系统管理员', "
             "current_date - 2, '系统管理员', '')");
    set.exec("insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag, CheckMan, Operator) "
             "values ('XF20261206-0001', current_date - 1, '1111000001', '我方垫付', 80.00, 1, '系统管理员', '系统管理员')");
    set.exec("insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, RePayType, Amount, TAdjustAmount, Operator, Memo) "
             "values ('SK20261207-0001', current_date, '1111000001', 1, '0000000001', 1300.00, 0.50, '系统管理员', '月结')");
    set.exec("insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) values "
             "('SK20261207-0001', 1, 'XS20261201-0001', 1, 1000.00, 0, 1000.00), "
             "('SK20261207-0001', 2, 'XS20261205-0001', 1, 299.50, 0.50, 300.00)");
    bool ok = true;
    // Kept as a copy, because each pass puts its own runner in place.
    const ModalRunner saved = BaseDataModalRunner();
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        TfrmXSPay w;
        w.strMTableIDValue = QStringLiteral("SK20261207-0001");
        w.resize(1100, 640);
        w.show();
        settle(200);
        ok = save(w, folder, QStringLiteral("xspay-") + suffix) && ok;
        // The picker as "选  单" opens it for a receipt being entered.
        BaseDataModalRunner() = [&](QDialog* d) {
            // The dialog is shown and grabbed without entering its own modal loop, so no one has
            // to close it.
            d->show();
            settle(200);
            ok = save(*d, folder, QStringLiteral("selectrecivedetail-") + suffix) && ok;
            d->hide();
            // Reports the picker as cancelled, so no document counts as chosen.
            return int(QDialog::Rejected);
        };
        // The picker is wanted for a receipt being entered, so editing has to start before bOtherB
        // runs.
        w.bEdit->run();
        w.bOtherB->run();
        // The runner captures suffix by reference, which ends with this pass, so it must not stay
        // installed beyond it.
        BaseDataModalRunner() = saved;
        // Ends the edit begun by bEdit before the window is destroyed.
        w.bCancel->run();
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
