// The supplier payment window with two settled documents, and its payables picker, in
// Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "purchasing/JHPay.h"
#include "purchasing/SelectPayDetail.h"

#include <QDialog>

namespace screens {

// Returns false at once without an account set, before the language or the modal runner has been
// touched. After that a failed picture only clears ok, and the remaining ones are still taken.
bool paymentDocuments(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values "
             "('1111000001', 'GYS001', '东方纸业有限公司', 150)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values ('1111000001', 'CK01', '总仓', 0)");
    // The first receipt has 1200 - 200 = 1000 still to pay, the second 350.50.
    set.exec("insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, PayAmount, CheckFlag, "
             "CheckMan, CheckDate, Operator, BillOrderNo) values "
             "('RK20261201-0001', current_date - 6, '1111000001', '1111000001', 1, 1200.00, 200.00, 1, '系统管理员', "
             "current_date - 6, '系统管理员', 'CG20261201-0001'), "
             "('RK20261205-0001', current_date - 2, '1111000001', '1111000001', 1, 350.50, 0, 1, '系统管理员', "
             "current_date - 2, '系统管理员', '')");
    set.exec("insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag, CheckMan, Operator) "
             "values ('FY20261206-0001', current_date - 1, '1111000001', '我方垫付', 80.00, 1, '系统管理员', '系统管理员')");
    set.exec("insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, RePayType, Amount, TAdjustAmount, Operator, Memo) "
             "values ('FK20261207-0001', current_date, '1111000001', 1, '0000000001', 1300.00, 0, '系统管理员', '月结')");
    // The lines add up to the payment's 1300: 1000 settles the rest of the first receipt, and 300
    // leaves 50.50 of the second open.
    set.exec("insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) values "
             "('FK20261207-0001', 1, 'RK20261201-0001', 1, 1000.00, 0, 1000.00), "
             "('FK20261207-0001', 2, 'RK20261205-0001', 1, 300.00, 0, 300.00)");
    bool ok = true;
    // A copy of the runner, because the global one is replaced in each pass and has to be put
    // back.
    const ModalRunner saved = BaseDataModalRunner();
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        TfrmJHPay w;
        w.strMTableIDValue = QStringLiteral("FK20261207-0001");
        w.resize(1100, 640);
        w.show();
        settle(200);
        ok = save(w, folder, QStringLiteral("jhpay-") + suffix) && ok;
        // The picker as "选 单" opens it for a payment being entered.
        BaseDataModalRunner() = [&](QDialog* d) {
            // Takes the place of running the dialog modally: it is shown, pictured and hidden, and
            // Rejected is returned so that the caller sees a cancelled choice.
            d->show();
            settle(200);
            ok = save(*d, folder, QStringLiteral("selectpaydetail-") + suffix) && ok;
            d->hide();
            return int(QDialog::Rejected);
        };
        // The payment's own picture is already taken, so it shows the document before editing
        // starts. The picker is opened from within the edit.
        w.bEdit->run();
        w.bOtherB->run();
        // The lambda holds references to this pass's suffix, so the saved runner must be back
        // before the pass ends.
        BaseDataModalRunner() = saved;
        // Leaves the edit without a save, ready for the next pass to open the same payment.
        w.bCancel->run();
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
