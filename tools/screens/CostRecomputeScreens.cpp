// The cost recomputation dialog and the goods price grid with a few goods, in
// Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "Globals.h"
#include "RootReport.h"
#include "SetGoodsPrice.h"
#include "stock/AdjCostPrice.h"

namespace screens {

// Pictures the cost recomputation dialog and the goods price grid over the same three seeded
// goods, once per language. Nothing is recomputed here: both windows are shown as they open, given
// time to settle and saved. The language flag has to be set before either window is built, and it
// returns to 0 when the loop is done.
bool costRecomputeWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, SRefPrice, BRefPrice, "
             "CombineFlag) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20, 28, 21, 0), "
             "('1111000002', 'A002', '订书机', '12号', '个', 12, 18, 12.5, 0), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', 1.5, 3, 1.6, 0)");
    bool ok = true;
    // Spelling out the first pair fixes the element type of the list, which lets the second be
    // written as plain braces.
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        {
            // The dialog lives in its own block, so it is gone before the price grid is built.
            TfrmAdjCostPrice d;
            d.show();
            settle(200);
            ok = save(d, folder, QLatin1String("costrecompute") + QLatin1String(suffix)) && ok;
        }
        {
            std::unique_ptr<TfrmSetGoodsPrice> w(new TfrmSetGoodsPrice(GoodsPriceDescriptor()));
            w->resize(1100, 520);
            w->show();
            settle(300);
            // Calling save before looking at ok keeps an earlier failure from skipping this
            // picture.
            ok = save(*w, folder, QLatin1String("goodsprice") + QLatin1String(suffix)) && ok;
        }
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
