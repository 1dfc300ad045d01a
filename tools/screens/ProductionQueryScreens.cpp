// The bill-of-materials list with its tree and the component editor, and the production
// queries' drill chain (receipts by goods, that goods' orders, the order's lines), in
// Chinese and in English.
#include "Grid/BrimGrid.h"
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "QryAnalysis.h"
#include "QrySCBom.h"
#include "QueryPeriods.h"
#include "RootReport.h"

#include <QTreeWidget>

namespace screens {

namespace {

// Goods, components and stock shared by bomWindows and productionQueries. Each calls it on its own
// new account set, so the fixed keys do not collide. Changing a quantity here affects both sets of
// pictures.
void productionGoods(ScreenAccountSet& set)
{
    set.exec("insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
             "('1111000001', '01', '成品', 0, '1111000001'), ('1111000002', '02', '原材料', 0, '1111000002')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeNo, CostPrice, CombineFlag) values "
             "('1111000001', 'CP001', '办公椅', 'BY-200', '把', '1111000001', 186, 1),"
             "('1111000002', 'BCP01', '椅座总成', 'ZC-20', '套', '1111000002', 95, 1),"
             "('1111000003', 'YL001', '海绵坐垫', '45cm', '块', '1111000002', 18.5, 1),"
             "('1111000004', 'YL002', '钢管', 'Φ22', '米', '1111000002', 12, 1),"
             "('1111000005', 'YL003', '万向轮', 'PU-50', '个', '1111000002', 4.2, 1),"
             "('1111000006', 'YL004', '螺丝', 'M6', '个', '1111000002', 0.15, 1),"
             "('1111000007', 'CP002', '会议桌', 'HY-1800', '张', '1111000001', 860, 1)");
    // The structure has two levels: a chair takes one seat assembly, 5 castors and 12 screws, and
    // the seat itself takes one cushion and 2.5 metres of tube. Tube therefore reaches the chair
    // only through the seat, while the conference table uses 8 metres directly.
    set.exec("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values "
             "('1111000001', '1111000002', 1, 0), ('1111000001', '1111000005', 5, 0), ('1111000001', '1111000006', 12, 2),"
             "('1111000002', '1111000003', 1, 0), ('1111000002', '1111000004', 2.5, 3),"
             "('1111000007', '1111000004', 8, 3), ('1111000007', '1111000006', 32, 2)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', '001', '总仓')");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice) values "
             "('1111000004', '1111000001', 240, 12), ('1111000005', '1111000001', 500, 4.2)");
}

} // namespace

// The goods have to be in place before a window is opened, and InstallBomWindows has to run before
// TfrmSCBom is requested by name.
bool bomWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    productionGoods(set);
    InstallBomWindows();
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmSCBom"), nullptr));
        // The window is created as a TfrmRootReport, and the cast gives access to the tree that
        // only the derived type has. Ownership stays with the unique_ptr.
        auto* list = qobject_cast<TfrmSCBom*>(w.get());
        w->resize(1000, 560);
        w->show();
        settle(200);
        // The chair's seat assembly chosen.
        QTreeWidgetItem* seat = list->suitreeBase->topLevelItem(0)->child(0);
        // Selecting by position relies on the seeded data: the first child of the first top item
        // is the seat. The second settle lets the window follow the new selection before the
        // picture.
        list->suitreeBase->setCurrentItem(seat);
        settle(200);
        ok = save(*w, folder, QStringLiteral("bom-tree-") + suffix) && ok;
        // The editor has the list window as parent but lives on the stack. Being declared later,
        // it is destroyed first and takes itself off the parent, so the parent does not delete it
        // again.
        TfrmSetBom editor(w.get());
        // The product is handed over in these fields before show. They repeat the seeded CP001 row
        // and must change along with it.
        editor.strGoodsNo = QStringLiteral("1111000001");
        editor.strGoodsCode = QStringLiteral("CP001");
        editor.strGoodsName = QStringLiteral("办公椅");
        editor.strGoodsModel = QStringLiteral("BY-200");
        editor.show();
        settle(200);
        ok = save(editor, folder, QStringLiteral("bom-editor-") + suffix) && ok;
        editor.close();
    }
    GLanguageFlag = 0;
    return ok;
}

// Each level of the drill chain is opened from the current row of the level above, so a window
// that does not appear also ends the levels below it for that language, and the result is false.
bool productionQueries(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    productionGoods(set);
    set.exec("insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
             "('11110001', 'SC1', '一车间', 0, '11110001'), ('11110002', 'SC2', '二车间', 0, '11110002')");
    // Three states of progress: 35 of 70 chairs received, none of 30, and all 12 tables.
    set.exec("insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, InStoreQty, CheckFlag) values "
             "('JG20261202-0001', '2026-12-02 09:00', '11110001', '1111000001', 70, 35, 1),"
             "('JG20261204-0001', '2026-12-04 14:00', '11110002', '1111000001', 30, 0, 1),"
             "('JG20261205-0001', '2026-12-05 10:30', '11110001', '1111000007', 12, 12, 1)");
    // Quantities follow the component list: 70 chairs need 70 seats, 70 x 5 = 350 castors and 70 x
    // 12 = 840 screws, and 12 tables need 12 x 8 = 96 metres of tube. UsedQty matches the received
    // part, so 35 chairs used 35, 175 and 420.
    set.exec("insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) values "
             "('JG20261202-0001', 1, '1111000002', 70, 70, 35), ('JG20261202-0001', 2, '1111000005', 350, 350, 175),"
             "('JG20261202-0001', 3, '1111000006', 840, 800, 420), ('JG20261204-0001', 1, '1111000002', 30, 0, 0),"
             "('JG20261205-0001', 1, '1111000004', 96, 96, 96)");
    InstallDocumentWindows();
    InstallProductionQueryWindows();
    // Kept so that the clock can be put back at the end; the early return above comes before it is
    // replaced.
    const auto savedTime = QueryServerTime();
    // Fixes the queries' clock a few days after the seeded orders, so that a period reckoned from
    // it does not depend on the day the program runs.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); };
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        std::unique_ptr<TfrmRootReport> goods(CreateQueryWindow(QStringLiteral("TfrmQrySCInStoreGoodsTotal"), nullptr));
        goods->resize(1100, 420);
        goods->show();
        settle(200);
        ok = save(*goods, folder, QStringLiteral("prodquery-goods-") + suffix) && ok;
        // The double-click handler is called directly, with no mouse event to choose a row, so the
        // row is set first.
        goods->setCurrentRow(0);
        goods->dbgReportDblClick();
        settle(200);
        // The opened window is looked up by object name among the descendants of the one it came
        // from. findChild gives null when there is none, and that counts as a failure. As a child
        // it is destroyed with goods at the end of the pass.
        if (auto* orders = goods->findChild<TfrmRootReport*>(QStringLiteral("frmQrySCManuDetail"))) {
            orders->resize(1400, 420);
            settle(200);
            ok = save(*orders, folder, QStringLiteral("prodquery-orders-") + suffix) && ok;
            orders->setCurrentRow(0);
            orders->dbgReportDblClick();
            settle(200);
            // The same lookup one level down, starting from the orders window, since the lines
            // window is its child.
            if (auto* lines = orders->findChild<TfrmRootReport*>(QStringLiteral("frmQrySCManuDetail_TT"))) {
                lines->resize(1400, 420);
                settle(200);
                ok = save(*lines, folder, QStringLiteral("prodquery-lines-") + suffix) && ok;
            } else {
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    GLanguageFlag = 0;
    QueryServerTime() = savedTime;
    return ok;
}

} // namespace screens
