// The administration windows in Chinese and in English: the rights editor on a clerk's
// purchasing rights, the operator list, the reset dialog and the log viewer.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "Globals.h"
#include "Operators.h"
#include "SysTemReset.h"
#include "SystemLog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace screens {

// The pictures are all taken from one seeded account set. Returning early is harmless to later
// callers, as the language has not been touched by then.
bool adminWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    set.exec("insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
             "('002', 'clerk', '王丽', HashPassword(''), 0), ('003', 'store', '李强', HashPassword(''), 0)");
    // The cross join gives operator 002 each of the four right types on each module found: with
    // one XTModule row per name, 4 x 2 = 8 rows.
    set.exec("insert into XTOPRight (UserNo, RightTypeNo, ModuleId) "
             "select '002', r, ModuleId from XTModule, (values (1), (2), (3), (5)) v (r) "
             "where ModuleNo in ('frmBuyOrder', 'frmCKJHOrder')");
    set.exec("insert into XTUserLog (UserNo, ActionDate, Computer, ActionContent) values "
             "('001', '2026-12-01 08:58', 'OFFICE-PC', '登录系统'), "
             "('002', '2026-12-01 09:02', 'FRONT-PC', '进入 [采购订单]'), "
             "('002', '2026-12-01 09:15', 'FRONT-PC', '审核 采购订单 CG20261201-0001'), "
             "('003', '2026-12-01 10:40', 'STORE-PC', '进入 [采购入库单]')");
    bool ok = true;
    for (int language : {0, 1}) {
        // Set before the windows are built. Each window has a block of its own, so it is gone
        // before the next one opens and before the language changes.
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        {
            TfrmUserRightEdit w;
            // The operator is filled in before show(), so whatever the window does on showing
            // already finds him.
            w.strOPN0 = QStringLiteral("002");
            w.strOPCode = QStringLiteral("clerk");
            w.strOPName = QStringLiteral("王丽");
            w.show();
            // The group's caption depends on the language, so both are looked for, at any depth of
            // the tree.
            const auto groups = w.suiTreeGroup->findItems(QStringLiteral("采购管理"), Qt::MatchRecursive)
                                + w.suiTreeGroup->findItems(QStringLiteral("Purchasing"), Qt::MatchRecursive);
            if (!groups.isEmpty()) {
                w.suiTreeGroup->setCurrentItem(groups.first());
                // setCurrentItem does not emit itemClicked, so the click handler is called
                // directly.
                w.suiTreeGroupClick(groups.first());
            }
            settle(200);
            // save stands before && so that it runs even after an earlier failure; one failed
            // picture makes the result false but does not stop the others.
            ok = save(w, folder, QStringLiteral("rights") + suffix) && ok;
        }
        {
            TfrmUserInfo w;
            w.resize(760, 360);
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("operators") + suffix) && ok;
        }
        {
            TfrmSysTemReset w;
            w.show();
            // click() emits clicked as a user's click does, which setChecked() would not.
            w.chkKeepBase->click();
            settle(100);
            ok = save(w, folder, QStringLiteral("systemreset") + suffix) && ok;
        }
        {
            TfrmSystemLog w;
            w.show();
            settle(200);
            ok = save(w, folder, QStringLiteral("systemlog") + suffix) && ok;
        }
    }
    // Leaves the program in Chinese again for whatever is drawn next.
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
