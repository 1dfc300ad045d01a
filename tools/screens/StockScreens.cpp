// The transfer between stores (audited) and the assembly (its components scaled to the
// quantity made), in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "stock/AssemblyBill.h"
#include "stock/StockDocuments.h"

#include <QLineEdit>

namespace screens {

namespace {

// Makes the transfer through its window, saves and audits it, and returns the order number for
// StockScreensShoot. The header goes straight into the main data set, while the lines are typed
// goods by goods into the detail set.
QString StockScreensTransfer()
{
    TfrmCKMove w;
    w.show();
    w.bAdd->run();
    {
        // Store numbers and names are both written here while the hold is alive; loadControls then
        // runs after it has ended.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("OutStoreNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("OutStoreName"), QStringLiteral("总仓"));
        w.dtsMain->setValue(QStringLiteral("InStoreNo"), QStringLiteral("1111000002"));
        w.dtsMain->setValue(QStringLiteral("InStoreName"), QStringLiteral("门市仓"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("门市补货"));
    }
    w.loadControls();
    // Each goods through the goods entry, as typed: prices from the goods, values computed.
    const struct {
        const char* code;
        const char* quantity;
    } lines[] = {{"A001", "20"}, {"A002", "5"}};
    int row = 0;
    for (const auto& l : lines) {
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QLatin1String(l.code));
        // The quantities 20 and 5 stay within the 100 and 50 that stockWindows seeds for the
        // sending store.
        w.dtsDetail->setValue(QStringLiteral("Quantity"), QLatin1String(l.quantity));
        w.dtsDetail->post();
    }
    w.bSave->run();
    // The audit comes after the save, so it works on a document that has been stored.
    w.bCheck->run();
    return w.shownOrderNo();
}

// Makes the assembly and returns its order number. Unlike the transfer it is saved but not
// audited, and its goods and quantity are entered through the edits instead of the data set.
QString StockScreensAssembly()
{
    TfrmCKCombine w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("StoreName"), QStringLiteral("总仓"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("礼品套装组装"));
    }
    w.loadControls();
    w.suidbGoodsName->setText(QStringLiteral("办公礼品套装"));
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand for the
    // window to react to the name.
    emit w.suidbGoodsName->editingFinished();
    w.suidbQuantity->setText(QStringLiteral("5"));
    // textEdited is likewise emitted only for a user's typing. With quantity 5, the components
    // seeded at 1, 1 and 4 per set become 5, 5 and 20.
    emit w.suidbQuantity->textEdited(w.suidbQuantity->text());
    w.bSave->run();
    return w.shownOrderNo();
}

// Opens a stored document in a new window per language and saves its picture. An empty number
// makes the result false, yet the pictures are still taken. Window must offer strMTableIDValue,
// which is set before show.
template <class Window>
bool StockScreensShoot(const QString& number, const QString& folder, const char* stem)
{
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        Window w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        ok = save(w, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool stockWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓'), "
             "('1111000002', 'CK02', '门市仓')");
    // T001 alone has CombineFlag 1; it is the set that StockScreensAssembly enters by its name, so
    // the two texts must stay equal.
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, SRefPrice, CombineFlag) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20, 28, 0), ('1111000002', 'A002', '订书机', '12号', '个', 12, 18, 0), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', 1.5, 3, 0), "
             "('1111000009', 'T001', '办公礼品套装', '标准装', '套', 0, 60, 1)");
    // One T001 takes one A001, one A002 and four A003.
    set.exec("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('1111000009', '1111000001', 1), "
             "('1111000009', '1111000002', 1), ('1111000009', '1111000003', 4)");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', '1111000001', 100), "
             "('1111000002', '1111000001', 50), ('1111000003', '1111000001', 200)");
    // Both documents are made before the first picture, since the shooting windows only load them
    // by number.
    const QString transfer = StockScreensTransfer();
    const QString assembly = StockScreensAssembly();
    bool ok = StockScreensShoot<TfrmCKMove>(transfer, folder, "stock-transfer");
    ok = StockScreensShoot<TfrmCKCombine>(assembly, folder, "stock-assembly") && ok;
    return ok;
}

} // namespace screens
