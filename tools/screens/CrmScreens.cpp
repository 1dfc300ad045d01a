// The customer relation windows in Chinese and in English: the customer process window
// on its sale-chance tab, the sale-chance editor, the share wizard on its second page and
// the type tables window.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "ClientManage.h"
#include "CrmInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "KHBaseData.h"
#include "SaleChanceEdit.h"
#include "SharedRoutines.h"
#include "ShareClient.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace screens {

namespace {

// Drives the customer windows with simulated clicks and keys over seeded clients, contacts and
// sale chances, and pictures them in each language. clickGridRow turns a row number into a mouse
// click, which crmWindows uses to choose a client and then one of its sale chances. The
// sale-chance editor blocks its caller, so a replacement modal runner pictures it from within the
// edit command. The share wizard is walked to its second page by choosing a client and an
// operator. A window that fails to appear, or a wizard on the wrong page, makes the result false
// but does not stop the run.
void clickGridRow(TBrimGrid* grid, int row)
{
    int column = 0;
    // A hidden column has no area to click, so the first visible one is looked for. The grid must
    // have at least one visible column.
    while (grid->isColumnHidden(column))
        ++column;
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

bool crmWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    // The filter is built from the operator globals, so this comes after the login.
    GClientRightFilter = ClientRightFilter(GOperatorNo, GOperatorCode, 0);
    InstallCrmWindows();
    set.exec("insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
             "('002', 'clerk', '王丽', HashPassword(''), 0), ('003', 'sales', '李强', HashPassword(''), 0)");
    set.exec("insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values "
             "('1111000001', '01', 'VIP客户'), ('1111000002', '02', '普通客户'), ('1111000003', '03', '新客户')");
    set.exec("insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
             "('11110001', '01', '批发客户', 0, '11110001')");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, TelePhone, Address) values "
             "('1111000001', 'KH001', '华联超市', '11110001', '0571-88880001', '杭州市解放路18号'), "
             "('1111000002', 'KH002', '百货大楼', '11110001', '0571-88880002', '杭州市延安路99号'), "
             "('1111000003', 'KH003', '便民商店', '11110001', '0571-88880003', '杭州市文三路6号')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, SRefPrice) values "
             "('1111000001', 'SP001', '矿泉水 550ml', '瓶', 1.5), "
             "('1111000002', 'SP002', '绿茶 500ml', '瓶', 3.0)");
    set.exec("insert into KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName, Department, Sex, Duty, "
             "TelePhone, MainFlag) values "
             "('1111000001', '1111000001', '01', '赵经理', '采购部', '男', '经理', '0571-88880001', 1)");
    // Both chances belong to client 1111000001, the one with a contact, and that contact is named
    // in LinkManNo.
    set.exec("insert into KHSaleChance (SaleChanceNo, ClientNo, Theme, CreateDate, PreAmount, DiffAmount, ChanceLevelNo, "
             "UserNo, LinkManNo) values "
             "('1111000001', '1111000001', '夏季饮品订货', '2026-12-01 09:30', 5000, 30, '0000000001', '001', '1111000001'), "
             "('1111000002', '1111000001', '春节礼盒团购', '2026-12-08 14:00', 12000, 0, '0000000002', '001', '1111000001')");
    // The amounts are price times quantity, and DiffAmount is WeAmount less ClientAmount: 140 -
    // 130 = 10 and 280 - 260 = 20. Together they give the 30 kept in the head of chance
    // 1111000001.
    set.exec("insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, WePrice, WeAmount, "
             "ClientPrice, ClientAmount, DiffAmount) values "
             "('1111000001', '1111000001', 0.8, 100, 80, 1.4, 140, 1.3, 130, 10), "
             "('1111000001', '1111000002', 1.9, 100, 190, 2.8, 280, 2.6, 260, 20)");
    // Checked again once the rows are in, so that a set no longer ok ends the run before any
    // window is built.
    if (!set.ok())
        return false;

    bool ok = true;
    const ModalRunner previous = BaseDataModalRunner();
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        // The share reason names the operator logged in.
        GOperatorName = language == 0 ? QStringLiteral("系统管理员") : QStringLiteral("Administrator");
        {
            TfrmClientManage w;
            w.resize(1100, 640);
            w.show();
            settle(200);
            // A client is chosen before the tab is changed. With an empty list the click is left
            // out, since there would be no cell to aim at.
            if (w.rowCount() > 0)
                clickGridRow(w.dbgBaseInfo, 0);
            QTabBar* bar = w.suiPageControl1->tabBar();
            // Tabs count from 0, so this is the third one, the same page whose grid is reached
            // below as tabs[2].
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
            settle(200);
            ok = save(w, folder, QStringLiteral("crm-clientmanage") + suffix) && ok;

            // The editor is modal: grab it from inside its own run.
            bool shown = false;
            // The runner stands in for the modal loop: it shows the dialog, saves its picture and
            // hides it without waiting for a user. It captures locals by reference, so it must not
            // stay installed beyond this block.
            BaseDataModalRunner() = [&](QDialog* d) {
                shown = true;
                d->show();
                settle(200);
                ok = save(*d, folder, QStringLiteral("crm-salechance") + suffix) && ok;
                d->hide();
                // The edit command gets the answer of a cancelled dialog.
                return int(QDialog::Rejected);
            };
            // The edit command needs a chance to work on, so the first row is clicked when there
            // is one.
            if (w.tabs[2].grid->model()->rowCount() > 0)
                clickGridRow(w.tabs[2].grid, 0);
            w.NEdit->trigger();
            // Put back straight after the command, while the locals the lambda refers to still
            // exist.
            BaseDataModalRunner() = previous;
            // If the command never reached the runner, shown is still false and the missing editor
            // counts as a failure.
            ok = shown && ok;
        }
        {
            TfrmShareClient w;
            w.show();
            settle(200);
            // The client is found by the text in column 1, so the sort order of the list doesn't
            // matter. The test for a null item comes first because an empty cell has none.
            for (int r = 0; r < w.dbgClient->rowCount(); ++r)
                if (w.dbgClient->item(r, 1) && w.dbgClient->item(r, 1)->text() == QStringLiteral("KH001")) {
                    // The click makes the row current, and the Space that follows then acts on
                    // that row.
                    QTest::mouseClick(w.dbgClient->viewport(), Qt::LeftButton, {},
                                      w.dbgClient->visualItemRect(w.dbgClient->item(r, 0)).center());
                    QTest::keyClick(w.dbgClient, Qt::Key_Space);
                }
            QTest::mouseClick(w.suibtNext, Qt::LeftButton);
            // With no operators listed there is nothing to click or to add, and the page is
            // pictured as it stands.
            if (w.dbgOperator->rowCount() > 0) {
                QTest::mouseClick(w.dbgOperator->viewport(), Qt::LeftButton, {},
                                  w.dbgOperator->visualItemRect(w.dbgOperator->item(0, 0)).center());
                QTest::mouseClick(w.spdAddOne, Qt::LeftButton);
            }
            settle(200);
            // Index 1 is the second page. Had Next been refused, the picture would still be saved
            // but the result would be false.
            ok = (w.pages->currentIndex() == 1) && ok;
            ok = save(w, folder, QStringLiteral("crm-shareclient") + suffix) && ok;
        }
        {
            TfrmKHBaseData w;
            w.resize(760, 480);
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("crm-khbasedata") + suffix) && ok;
        }
    }
    GLanguageFlag = 0;
    // The filter was made for this login, so it is emptied before another set of screens runs.
    GClientRightFilter.clear();
    return ok;
}

} // namespace screens
