// The cost-price adjustment with three goods typed as a clerk types them (the new
// cost of one, the change per unit of another, the third untouched), saved, in
// Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "stock/CKAdjPrice.h"

namespace screens {

namespace {

// Enters one cost adjustment by driving the window's own commands, then reopens the saved document
// by its number for pictures in two languages. costAdjustWindows seeds stores, goods and stock
// first, because the lines find their goods by code; CostAdjustScreensDocument then adds, fills
// and saves a document and returns the number shown. That number is what links the entry window to
// the picture windows, which are built afresh. The language flag is shared global state: it is set
// before a window is constructed and put back to 0 at the end.
QString CostAdjustScreensDocument()
{
    TfrmCKAdjPrice w;
    w.show();
    w.bAdd->run();
    {
        // The hold lasts just for this block, so it has ended before loadControls runs and before
        // the lines are entered.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("年末成本调整"));
    }
    w.loadControls();
    const struct {
        const char* code;
        const char* field;
        const char* value;
    } lines[] = {{"A001", "CkNPrice", "22.5"}, {"A002", "Price", "-1.5"}, {"A003", nullptr, nullptr}};
    int row = 0;
    for (const auto& l : lines) {
        // The rows are numbered from 0, so A001, A002 and A003 go to records 0, 1 and 2. A line
        // must be put into edit before its values are set, and is posted before the next one is
        // chosen.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QLatin1String(l.code));
        // A003 has null for its field, so the line is posted with its goods code and no price
        // typed.
        if (l.field)
            w.dtsDetail->setValue(QLatin1String(l.field), QLatin1String(l.value));
        w.dtsDetail->post();
    }
    w.bSave->run();
    return w.shownOrderNo();
}

} // namespace

bool costAdjustWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓'), "
             "('1111000002', 'CK02', '门市仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, SRefPrice, CombineFlag) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20, 28, 0), ('1111000002', 'A002', '订书机', '12号', '个', 12, 18, 0), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', 1.5, 3, 0)");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) values "
             "('1111000001', '1111000001', 100, 20, 2000), ('1111000001', '1111000002', 20, 20, 400), "
             "('1111000002', '1111000001', 50, 12, 600), ('1111000003', '1111000002', 200, 1.5, 300)");
    const QString number = CostAdjustScreensDocument();
    // An empty number means that nothing was saved. It makes the result false, yet the pictures
    // are still attempted.
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        TfrmCKAdjPrice w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        // save stands before ok so that && can't skip it: after one failed picture the next is
        // still taken, and the result stays false.
        ok = save(w, folder, QLatin1String("costadjust") + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
