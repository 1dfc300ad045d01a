// The goods-received window (lines taken from a purchase order, audited, settled at
// once) and the purchase-expense window, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHExpense.h"

#include <QCheckBox>
#include <QComboBox>

namespace screens {

namespace {

// Enters a receipt the way a clerk would: add, take the lines of the purchase order, tick
// settlement, save, then audit. The number is read from the window before it is destroyed and is
// all the caller needs to open the document again. If the order gives no lines the result is an
// empty string, which ReceiptScreensShoot counts as a failure.
QString ReceiptScreensGoodsReceived()
{
    TfrmCKJHOrder w;
    w.show();
    w.bAdd->run();
    w.suiCmbInStoreType->setCurrentIndex(0);
    // This number must match the JHOrder row that purchasingReceiptWindows inserts beforehand.
    if (!w.TakeSourceLines(QStringLiteral("CG20261210-0001"), false))
        return {};
    w.chkCollateMoney->click();
    {
        // The braces end the hold before the save and the audit run. Number and name are both
        // written by hand here.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
        w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
    }
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

// Enters an expense document of two lines, 120 + 35.5 = 155.5, and returns its number. Unlike the
// receipt it is saved but not audited.
QString ReceiptScreensExpense()
{
    TfrmJHExpense w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("SupplierName"), QStringLiteral("东方纸业有限公司"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("十二月到货运费"));
    }
    const struct {
        const char* no;
        const char* code;
        const char* name;
        const char* amount;
    } lines[] = {{"E1", "F01", "运输费", "120"}, {"E2", "F02", "装卸费", "35.5"}};
    int row = 0;
    FieldSignalHold hold(*w.dtsDetail);
    for (const auto& l : lines) {
        // The post-increment puts the first line at record 0 and the second at record 1.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("ExpenseNo"), QLatin1String(l.no));
        w.dtsDetail->setValue(QStringLiteral("ExpenseCode"), QLatin1String(l.code));
        // The name holds Chinese text, so it is decoded as UTF-8; QLatin1String would turn each
        // byte into a character of its own. The other columns are plain ASCII.
        w.dtsDetail->setValue(QStringLiteral("ExpenseName"), QString::fromUtf8(l.name));
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(l.amount));
        w.dtsDetail->post();
    }
    w.bSave->run();
    return w.shownOrderNo();
}

// Opens a stored document in a new window for each language and saves the picture. Window can be
// any widget class with a strMTableIDValue member. The stem "goods-received" gives
// goods-received-zh and goods-received-en.
template <class Window>
bool ReceiptScreensShoot(const QString& number, const QString& folder, const char* stem)
{
    // An empty number fails the result, yet the loop still runs and takes both pictures.
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        // Set before the window is built, so that its constructor already sees the language.
        GLanguageFlag = language;
        Window w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        // save stands to the left of &&, so an earlier failure does not skip this picture.
        ok = save(w, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool purchasingReceiptWindows(const QString& folder)
{
    // Declared first, so the connection outlives the windows opened below.
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values "
             "('1111000001', 'GYS001', '东方纸业有限公司', 0)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20), ('1111000002', 'A002', '订书机', '12号', '个', 0)");
    set.exec("insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
             "('E1', 'F01', '运输费', '00000003'), ('E2', 'F02', '装卸费', '00000003')");
    set.exec("update JBAccountDetail set Amount = 5000 where AccSubjectNo = '0000000001'");
    // The header totals agree with the lines below: 30 x 22 = 660 and 10 x 19 = 190, together 850.
    // InStoreQty is 0 on both lines, so nothing of the order has been received yet.
    set.exec("insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, Amount, CheckFlag, CheckMan, Operator) "
             "values ('CG20261210-0001', now(), '1111000001', '1111000001', 850, 850, 1, '系统管理员', '系统管理员')");
    set.exec("insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Unit, Quantity, UnitRate, OrigPrice, Price, BuyAmount, "
             "TaxRate, TaxAmount, Amount, InStoreQty) values "
             "('CG20261210-0001', 1, '1111000001', '包', 30, 1, 22, 22, 660, 0, 0, 660, 0), "
             "('CG20261210-0001', 2, '1111000002', '个', 10, 1, 19, 19, 190, 0, 0, 190, 0)");
    // Both documents are entered and their windows closed before the first picture, so the
    // pictures show what a new window makes of the number alone.
    const QString received = ReceiptScreensGoodsReceived();
    const QString expense = ReceiptScreensExpense();
    bool ok = ReceiptScreensShoot<TfrmCKJHOrder>(received, folder, "goods-received");
    ok = ReceiptScreensShoot<TfrmJHExpense>(expense, folder, "purchase-expense") && ok;
    return ok;
}

} // namespace screens
