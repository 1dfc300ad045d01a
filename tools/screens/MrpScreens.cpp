// The planning windows in Chinese and in English: the sales-order demand integration
// (its order lines ticked, then its production suggestions), the stock projection of the
// confirmed balance by week with its detail, the MRP run over the audited plans, and the
// material requirements analysis of that run.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QryMaterialAny.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "production/MrpWindows.h"
#include "production/ProductionOrders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

namespace screens {

namespace {

// Chairs and conference tables made from a seat assembly, tubes, castors and screws; the
// main store counts for planning, the shop's store does not.
void MrpScreensData(ScreenAccountSet& set)
{
    set.exec("insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
             "('1111000001', '01', '成品', 0, '1111000001'), ('1111000002', '02', '原材料', 0, '1111000002')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeNo, CostPrice, CombineFlag, MinStorage) "
             "values ('1111000001', 'CP001', '办公椅', 'BY-200', '把', '1111000001', 186, 1, 5),"
             "('1111000002', 'BCP01', '椅座总成', 'ZC-20', '套', '1111000002', 95, 1, 0),"
             "('1111000003', 'YL001', '海绵坐垫', '45cm', '块', '1111000002', 18.5, 1, 0),"
             "('1111000004', 'YL002', '钢管', 'Φ22', '米', '1111000002', 12, 1, 50),"
             "('1111000005', 'YL003', '万向轮', 'PU-50', '个', '1111000002', 4.2, 1, 100),"
             "('1111000006', 'YL004', '螺丝', 'M6', '个', '1111000002', 0.15, 1, 0),"
             "('1111000007', 'CP002', '会议桌', 'HY-1800', '张', '1111000001', 860, 1, 2)");
    set.exec("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values "
             "('1111000001', '1111000002', 1, 0), ('1111000001', '1111000005', 5, 0), ('1111000001', '1111000006', 12, 2),"
             "('1111000002', '1111000003', 1, 0), ('1111000002', '1111000004', 2.5, 3),"
             "('1111000007', '1111000004', 8, 3), ('1111000007', '1111000006', 32, 2)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName, MrpFlag) values "
             "('1111000001', 'CK01', '总仓', 1), ('1111000002', 'CK02', '门店仓', 0)");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice) values "
             "('1111000001', '1111000001', 20, 186), ('1111000001', '1111000002', 15, 186), ('1111000007', '1111000001', 3, 860),"
             "('1111000002', '1111000001', 10, 95), ('1111000003', '1111000001', 30, 18.5),"
             "('1111000004', '1111000001', 240, 12), ('1111000005', '1111000001', 500, 4.2), ('1111000006', '1111000001', 2000, 0.15)");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values "
             "('1111000001', 'KH001', '华联超市'), ('1111000002', 'KH002', '百货大楼')");
    set.exec("insert into XSOrder (OrderNo, OrderDate, ClientNo, DeliveryDate, CheckFlag) values "
             "('XD20261210-0001', '2026-12-10 09:00', '1111000001', '2026-12-18', 1),"
             "('XD20261211-0001', '2026-12-11 10:30', '1111000002', '2026-12-28', 1),"
             "('XD20261212-0001', '2026-12-12 14:00', '1111000001', '2027-01-08', 1),"
             "('XD20261213-0001', '2026-12-13 16:20', '1111000002', '2027-01-20', 1)");
    set.exec("insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
             "('XD20261210-0001', 1, '1111000001', 30), ('XD20261211-0001', 1, '1111000001', 25),"
             "('XD20261211-0001', 2, '1111000007', 4), ('XD20261212-0001', 1, '1111000007', 6),"
             "('XD20261213-0001', 1, '1111000001', 40)");
    set.exec("insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
             "('CD20261209-0001', '2026-12-09 11:00', '2026-12-23', 1)");
    set.exec("insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('CD20261209-0001', 1, '1111000001', 20)");
}

// A step that did not come out as a clerk would see it: said on stderr.
bool MrpScreensCheck(bool passed, const char* what)
{
    if (!passed)
        std::fprintf(stderr, "mrp: %s\n", what);
    return passed;
}

void MrpScreensClick(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

const QDateTime& MrpScreensOpening()
{
    static const QDateTime opening(QDate(2026, 12, 14), QTime(8, 0));
    return opening;
}

// The integration wizard with every order line and the safety stock ticked, on its page
// of suggestions; confirmed when asked, else cancelled.
bool MrpScreensIntegration(const QString& folder, const QString& suffix, bool confirm)
{
    TfrmSCSOmrpBala w;
    w.openingDate = MrpScreensOpening();
    w.show();
    MrpScreensClick(w.spbtSelectAll);
    MrpScreensClick(w.suiChkIsSave);
    settle(200);
    bool ok = save(w, folder, QStringLiteral("mrp-integration-orders") + suffix);
    MrpScreensClick(w.suiBtNext);
    if (!MrpScreensCheck(w.PageCntrol1->currentIndex() == 1 && w.dbgSCSuggest->model()->rowCount() > 0, "no suggestions"))
        return false;
    settle(200);
    ok = save(w, folder, QStringLiteral("mrp-suggestions") + suffix) && ok;
    if (confirm) {
        MrpScreensClick(w.suiBtMrpNext);
        MrpScreensClick(w.suiButton1);
        ok = MrpScreensCheck(w.result() == int(QDialog::Accepted), "integration not confirmed") && ok;
    } else {
        MrpScreensClick(w.suibtMrpCancel);
    }
    return ok;
}

} // namespace

bool mrpWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    GOperatorName = QStringLiteral("王计划");
    MrpScreensData(set);
    InstallDocumentWindows();
    InstallMaterialAnalysisWindow();
    bool ok = true;
    const std::pair<int, const char*> languages[] = {{0, "-zh"}, {1, "-en"}};

    // The suggestions in both languages; the last pass confirms them into plans.
    for (const auto& [language, suffix] : languages) {
        GLanguageFlag = language;
        ok = MrpScreensIntegration(folder, QLatin1String(suffix), language == 1) && ok;
    }

    // The chair's projection over the confirmed balance, by week.
    for (const auto& [language, suffix] : languages) {
        GLanguageFlag = language;
        TfrmQrySCRequery q;
        q.show();
        QTest::keyClicks(q.suiEdtGoodsCode, QStringLiteral("CP001"));
        QTest::keyClick(q.suiEdtGoodsCode, Qt::Key_Return);
        // "周" picked from the period box's list: the projection reruns at once.
        QApplication::setActiveWindow(&q);
        q.suiComboBox1->setFocus();
        QTest::keyClick(q.suiComboBox1, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(q.suiComboBox1->view(), Qt::Key_Down);
        QTest::keyClick(q.suiComboBox1->view(), Qt::Key_Return);
        ok = MrpScreensCheck(q.suiComboBox1->currentIndex() == 1 && q.dbgTSSTQty->model()->rowCount() > 0,
                             "no projection by week") && ok;
        settle(200);
        ok = save(q, folder, QStringLiteral("mrp-projection") + QLatin1String(suffix)) && ok;
        q.pgcPages->setCurrentIndex(1);
        settle(200);
        ok = save(q, folder, QStringLiteral("mrp-projection-detail") + QLatin1String(suffix)) && ok;
    }

    // The plans the integration wrote, audited by the planner.
    const QStringList plans = ScalarQuery(set.db(), QStringLiteral("select string_agg(OrderNo, ',' order by OrderNo) from SCMPlan"))
                                  .toString()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    ok = MrpScreensCheck(!plans.isEmpty(), "no plans written") && ok;
    for (const QString& plan : plans) {
        TfrmSCMPlan w;
        w.strMTableIDValue = plan;
        w.show();
        w.bCheck->run();
    }

    // The MRP run over every plan, with both options; run once, after the pictures.
    for (const auto& [language, suffix] : languages) {
        GLanguageFlag = language;
        TfrmMRPCalculate w;
        w.show();
        MrpScreensClick(w.spbtSelectAll);
        if (!w.chkIsSafe->isChecked())
            MrpScreensClick(w.chkIsSafe);
        if (!w.chkIsLose->isChecked())
            MrpScreensClick(w.chkIsLose);
        ok = MrpScreensCheck(w.dbgMrpCalculate->model()->rowCount() == plans.size(), "plans not offered") && ok;
        settle(200);
        ok = save(w, folder, QStringLiteral("mrp-run") + QLatin1String(suffix)) && ok;
        if (language == 1) {
            MrpScreensClick(w.suiButton1);
            ok = MrpScreensCheck(w.dbgMrpCalculate->model()->rowCount() == 0, "run took no plans") && ok;
        }
    }

    // What the run needs, level by level, against the planning store's stock.
    for (const auto& [language, suffix] : languages) {
        GLanguageFlag = language;
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmQryMaterialAny"), nullptr));
        w->resize(1250, 420);
        w->show();
        settle(200);
        w->dbgReport->footerValue(QStringLiteral("GoodsCode"));
        ok = MrpScreensCheck(w->dbgReport->model()->rowCount() > 0, "no requirements") && ok;
        settle(50);
        ok = save(*w, folder, QStringLiteral("mrp-analysis") + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    GOperatorName.clear();
    return ok;
}

} // namespace screens
