// The goods-delivered window (lines taken from a sales order, collected at once, with
// the customer's credit beside it) and the sales-expense window, in Chinese and in
// English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "sales/CKXSOrder.h"
#include "sales/XSExpense.h"

#include <QCheckBox>
#include <QComboBox>

namespace screens {

namespace {

// Enters a delivery against the sales order, collects the money at once, saves and audits it, and
// returns its number. An empty string means the order gave no lines; nothing is saved then.
QString DeliveryScreensDelivered()
{
    TfrmCKXSOrder w;
    w.show();
    w.bAdd->run();
    w.suiCmbInStoreType->setCurrentIndex(0);
    // The order has to be in XSOrder already, under this very number; salesDeliveryWindows inserts
    // it first.
    if (!w.TakeSourceLines(QStringLiteral("XD20261210-0001"), false))
        return {};
    w.chkCollateMoney->click();
    {
        // Held just for these two fields and released by the closing brace, before bSave and
        // bCheck run.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
        w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
    }
    w.bSave->run();
    // The audit follows the save, as it works on a document already entered.
    w.bCheck->run();
    return w.shownOrderNo();
}

// Enters an expense for the same customer, 150 + 50 = 200 over two lines, and returns its number.
// It is saved without an audit.
QString DeliveryScreensExpense()
{
    TfrmXSExpense w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        // Must be the ClientNo of the JBClient row, and the name below must agree with it, since
        // both are written by hand.
        w.dtsMain->setValue(QStringLiteral("ClientNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("ClientName"), QStringLiteral("华联超市"));
        w.dtsMain->setValue(QStringLiteral("ExpenseType"), QStringLiteral("我方垫付"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("十二月送货运费"));
    }
    const struct {
        const char* no;
        const char* code;
        const char* name;
        const char* amount;
    } lines[] = {{"E1", "F01", "运输费", "150"}, {"E2", "F02", "装卸费", "50"}};
    int row = 0;
    // Not in a block of its own, so this hold lasts through the save and until the function
    // returns.
    FieldSignalHold hold(*w.dtsDetail);
    for (const auto& l : lines) {
        // Record numbers start at 0; row moves on after each use.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("ExpenseNo"), QLatin1String(l.no));
        w.dtsDetail->setValue(QStringLiteral("ExpenseCode"), QLatin1String(l.code));
        // Chinese text needs the UTF-8 decoding; the ASCII columns around it do without.
        w.dtsDetail->setValue(QStringLiteral("ExpenseName"), QString::fromUtf8(l.name));
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(l.amount));
        w.dtsDetail->post();
    }
    w.bSave->run();
    return w.shownOrderNo();
}

// Takes the stored document once in each language. A new window is built each time, after the flag
// is set, so no text of the other language is carried over. The flag ends at 0, Chinese.
template <class Window>
bool DeliveryScreensShoot(const QString& number, const QString& folder, const char* stem)
{
    // A document that could not be entered makes the result false from the start, whatever the
    // pictures give.
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        Window w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        // && ok comes last so that the picture is taken even after an earlier failure.
        ok = save(w, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

// Fills the account set with what the two documents need, enters both through their windows, then
// pictures them by number. The order matters: the rows must be there before the windows read them.
bool salesDeliveryWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax) values "
             "('1111000001', 'KH001', '华联超市', 3250.5, 30, 50000)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20), ('1111000002', 'A002', '订书机', '12号', '个', 12)");
    // Stock of 100 and 50 covers the 30 and 10 that the order asks for.
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', '1111000001', 100), "
             "('1111000002', '1111000001', 50)");
    set.exec("insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
             "('E1', 'F01', '运输费', '00000003'), ('E2', 'F02', '装卸费', '00000003')");
    // This account number is the one the delivery writes as RePayType.
    set.exec("update JBAccountDetail set Amount = 5000 where AccSubjectNo = '0000000001'");
    set.exec("insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag, CheckMan, "
             "Operator) values ('XD20261210-0001', now(), '1111000001', '1111000001', 1140, 193.8, 1333.8, 1, '系统管理员', "
             "'系统管理员')");
    set.exec("insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Unit, Quantity, UnitRate, OrigPrice, Price, SaleAmount, "
             "TaxRate, TaxAmount, Amount, OutStoreQty) values "
             "('XD20261210-0001', 1, '1111000001', '包', 30, 1, 28, 28, 840, 17, 142.8, 982.8, 0), "
             "('XD20261210-0001', 2, '1111000002', '个', 10, 1, 30, 30, 300, 17, 51, 351, 0)");
    const QString delivered = DeliveryScreensDelivered();
    const QString expense = DeliveryScreensExpense();
    bool ok = DeliveryScreensShoot<TfrmCKXSOrder>(delivered, folder, "goods-delivered");
    // The expense is pictured even if the delivery failed, and both results count.
    ok = DeliveryScreensShoot<TfrmXSExpense>(expense, folder, "sales-expense") && ok;
    return ok;
}

} // namespace screens
