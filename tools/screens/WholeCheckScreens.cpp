// The whole stock-taking with its summed lines (audited), a count entry and the check
// dialog of the audit, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Language.h"
#include "posting/WholeStockTaking.h"
#include "stock/AllCheckMsg.h"
#include "stock/CKAllCheck.h"
#include "stock/CKInputCheck.h"

#include <QComboBox>
#include <QPushButton>

namespace screens {

namespace {

// A whole stock-taking of the main store, its list made by "开始盘点".
QString WholeScreensStart()
{
    TfrmCKAllCheck w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("StoreName"), QStringLiteral("总仓"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("年末盘点"));
    }
    w.loadControls();
    w.suibtCreateGoods->click();
    w.bSave->run();
    return w.shownOrderNo();
}

// A count entry of the stock-taking, typed goods by goods and audited.
QString WholeScreensEntry(const QString& wholeNo, const QList<QPair<const char*, const char*>>& lines)
{
    TfrmCKInputCheck w;
    w.show();
    w.bAdd->run();
    w.suidbCheckOrderNo->setCurrentIndex(w.suidbCheckOrderNo->findData(wholeNo));
    int row = 0;
    for (const auto& [code, quantity] : lines) {
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QLatin1String(code));
        w.dtsDetail->setValue(QStringLiteral("Quantity"), QLatin1String(quantity));
        w.dtsDetail->post();
    }
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

template <class Window>
bool WholeScreensShoot(const QString& number, const QString& folder, const char* stem)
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

// The check dialog the audit shows, grabbed before it is answered.
bool WholeScreensCheckDialog(const QString& number, const QString& folder)
{
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        TfrmCKAllCheck w;
        w.strMTableIDValue = number;
        w.show();
        bool shot = false;
        w.runCheckMessage = [&](TfrmAllCheckMsg& d) {
            d.show();
            settle(300);
            shot = save(d, folder, QStringLiteral("wholecheck-message") + QLatin1String(suffix));
            d.btnCancel->click();
            return d.blnOK;
        };
        w.bCheck->run();
        ok = shot && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool wholeCheckWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', 'CK01', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20), ('1111000002', 'A002', '订书机', '12号', '个', 12), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', 1.5), ('1111000004', 'A004', '文件夹', 'A4', '个', 4.5)");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', '1111000001', 100), "
             "('1111000002', '1111000001', 50), ('1111000003', '1111000001', 200)");
    const QString whole = WholeScreensStart();
    // Two counters: the stapler is missed, folders were found that the list lacks.
    WholeScreensEntry(whole, {{"A001", "60"}, {"A004", "12"}});
    const QString entry = WholeScreensEntry(whole, {{"A001", "38"}, {"A003", "195"}});
    bool ok = WholeScreensCheckDialog(whole, folder);
    {
        // The audit confirmed: the list stands summed and posted.
        TfrmCKAllCheck w;
        w.strMTableIDValue = whole;
        w.show();
        w.runCheckMessage = [](TfrmAllCheckMsg& d) {
            d.btnOK->click();
            return d.blnOK;
        };
        w.bCheck->run();
    }
    ok = WholeScreensShoot<TfrmCKAllCheck>(whole, folder, "wholecheck") && ok;
    ok = WholeScreensShoot<TfrmCKInputCheck>(entry, folder, "wholecheck-entry") && ok;
    return ok;
}

} // namespace screens
