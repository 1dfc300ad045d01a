// The stock-taking by store with counted lines (one counted less, one more, one found
// empty), the audit's method dialog and the dialog of a goods entered twice, in
// Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "stock/CKCheck.h"
#include "stock/CheckDialogs.h"

#include <QDialog>

namespace screens {

namespace {

// Makes the audited stock-taking by driving the window as a user would: add, fill the header, type
// three counts, save, audit. It returns the order number, which stockCheckWindows hands to a fresh
// window per language and treats as a failure when empty.
QString StockCheckScreensCount()
{
    TfrmCKCheck w;
    w.show();
    w.bAdd->run();
    {
        // The hold lives only in this block, so it is gone before loadControls runs and before the
        // lines are typed.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("StoreName"), QStringLiteral("总仓"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("月末盘点"));
    }
    w.loadControls();
    // Each goods through the goods entry: the book from the store, then the count.
    const struct {
        const char* code;
        const char* counted;
    } lines[] = {{"A001", "96"}, {"A002", "52"}, {"A003", "0"}};
    int row = 0;
    for (const auto& l : lines) {
        // Rows are addressed from 0 and none is appended here: A001 goes to row 0, A002 to row 1,
        // A003 to row 2.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QLatin1String(l.code));
        // Against the seeded stock of 100, 50 and 24, the counts 96, 52 and 0 differ by -4, +2 and
        // -24.
        w.dtsDetail->setValue(QStringLiteral("RealQuantity"), QLatin1String(l.counted));
        w.dtsDetail->post();
    }
    w.bSave->run();
    // A partial count: what was not counted keeps its stock.
    BaseDataModalRunner() = [](QDialog* d) {
        // The method dialog is shown and answered in code, without exec, so the audit does not
        // wait for a user. For a dialog of another class only its present result is returned,
        // which for an untouched QDialog is 0, Rejected.
        if (auto* method = qobject_cast<TfrmCheckMethod*>(d)) {
            d->show();
            method->setItemIndex(0);
            method->btnOK->click();
        }
        return d->result();
    };
    w.bCheck->run();
    // The runner is shared beyond this function; left in place, the lambda above would go on
    // answering later dialogs.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    return w.shownOrderNo();
}

// Pictures a dialog by itself, built without a document, once per language. The file name is the
// stem plus the suffix, as in stockcheck-method-zh.
template <class Dialog>
bool StockCheckScreensDialog(const QString& folder, const char* stem)
{
    bool ok = true;
    // The first element spells out std::pair so that the list's type can be deduced; the second is
    // converted to it.
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        Dialog d;
        d.show();
        settle(200);
        ok = save(d, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool stockCheckWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BigUnit, BigUnitQty, CostPrice) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', '箱', 10, 20), "
             "('1111000002', 'A002', '订书机', '12号', '个', null, null, 12), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', '盒', 12, 1.5)");
    // These are the book quantities that the typed counts are compared with, so they must be in
    // place before the count is made.
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', '1111000001', 100), "
             "('1111000002', '1111000001', 50), ('1111000003', '1111000001', 24)");
    // The document is made and audited once, ahead of the language loop, so both pictures show the
    // same order.
    const QString number = StockCheckScreensCount();
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        TfrmCKCheck w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        ok = save(w, folder, QStringLiteral("stockcheck") + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    ok = StockCheckScreensDialog<TfrmCheckMethod>(folder, "stockcheck-method") && ok;
    ok = StockCheckScreensDialog<TfrmCKCheckOptions>(folder, "stockcheck-options") && ok;
    return ok;
}

} // namespace screens
