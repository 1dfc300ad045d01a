// The simple desktop, the notice board and the memo editor, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DesktopInstall.h"
#include "Globals.h"
#include "MainDock.h"
#include "Notices.h"

#include <QDialog>

namespace screens {

// Fills an account set with stock, notices, memos and documents dated around today, then pictures
// the desktop, the notice board, the memo book and the memo editor in each language. Most dates
// are computed from the current date, so the windows have recent content whenever this runs.
// Settings and input-method hooks are put in place before the first window is built. The memo
// editor is modal and is pictured through the modal runner while the edit command is running.
bool desktopWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    GOperatorName = QStringLiteral("系统管理员");
    InstallDesktopWindows();
    // A fixed list and a switch that does nothing keep the machine's own input methods out of the
    // picture and leave them unchanged.
    TfrmMainDock::inputMethods() = [] { return QStringList{QStringLiteral("pinyin"), QStringLiteral("wubi86")}; };
    TfrmMainDock::switchInputMethod() = [](const QString&) {};
    // The current method has to be one of the names in the list above.
    GImeName = QStringLiteral("pinyin");
    GPosAccount = true;
    GAlarmBeforeDay = 7;
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('11110001', '01', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, MinStorage, MaxStorage) values "
             "('11110001', '0001', '绿茶 250g', 20, 500), ('11110002', '0002', '红茶 250g', 20, 500), "
             "('11110003', '0003', '乌龙茶 500g', 10, 50)");
    // The quantities fall on both sides of the limits set on the goods: 6 and 12 are under the
    // minimum of 20, and 80 is over the maximum of 50.
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('11110001', '11110001', 6), "
             "('11110002', '11110001', 12), ('11110003', '11110001', 80)");
    set.exec("insert into FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent, UserNo) values "
             "('1111000001', current_date - 3 + time '09:00', '系统管理员', '年底盘点安排', '12月28日全天盘点，暂停发货。', '001'), "
             "('1111000002', current_date - 1 + time '10:30', '系统管理员', '新品上架', '乌龙茶500g本周上架。', '001')");
    // Both memos are still to be done: written one or two days ago, due in one and three days.
    set.exec("insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
             "('1111000001', '001', current_date - 2, current_date + 1 + time '15:00', 0, '回访华联超市'), "
             "('1111000002', '001', current_date - 1, current_date + 3 + time '09:30', 0, '核对供应商对账单')");
    // The birthday is set to two days from today, in 1988. The day is capped at 28: if today is 29
    // March, two days on is the 31st and the stored date is 28 March 1988.
    set.exec("insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, BirhtDate) "
             "select '1111000001', 'VIP0001', '张丽', 'A', 'A', "
             "make_date(1988, extract(month from current_date + 2)::int, least(extract(day from current_date + 2)::int, 28))");
    set.exec("insert into XSOrder (OrderNo, OrderDate, CheckFlag, Amount) values "
             "('XS1', current_date, 0, 100), ('XS2', current_date - 1, 0, 80), ('XS3', current_date - 4, 0, 60)");
    set.exec("insert into JHOrder (OrderNo, OrderDate, CheckFlag, Amount) values ('JH1', current_date - 2, 0, 300)");
    // One document for each of the last 15 days, today included. For d = 4 the row is CK4, dated
    // four days ago, with flag 1 and amount 800 + 548 = 1348. The flag is 0 where d divides by 3,
    // which gives 0, 3, 6, 9 and 12. The remainder keeps the amounts between 800 and 1699.
    set.exec("insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount) "
             "select 'CK' || d, current_date - d, case when d % 3 = 0 then 0 else 1 end, 1, 800 + (d * 137) % 900 "
             "from generate_series(0, 14) as d");
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        {
            TfrmMainDock w;
            w.resize(1100, 760);
            w.show();
            settle(400);
            // The picture is taken before ok is looked at, so one failure doesn't leave out those
            // that follow.
            ok = save(w, folder, QStringLiteral("desktop-") + suffix) && ok;
        }
        {
            TfrmAfficheInfo list;
            list.resize(860, 520);
            list.show();
            settle(300);
            ok = save(list, folder, QStringLiteral("notice-board-") + suffix) && ok;
        }
        {
            TfrmFZMemory list;
            list.resize(860, 420);
            list.show();
            settle(200);
            ok = save(list, folder, QStringLiteral("memo-book-") + suffix) && ok;
            // The command below would otherwise wait for a user. This runner shows the editor,
            // saves its picture and answers as if it had been cancelled.
            BaseDataModalRunner() = [&](QDialog* d) {
                d->show();
                settle(300);
                ok = save(*d, folder, QStringLiteral("memo-edit-") + suffix) && ok;
                d->hide();
                return int(QDialog::Rejected);
            };
            list.bEdit->run();
            // The runner above refers to locals of this pass, so it is replaced by a plain exec
            // before they go out of scope.
            BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        }
    }
    GLanguageFlag = 0;
    // Set to true for these pictures, so it is turned off again along with the language.
    GPosAccount = false;
    return ok;
}

} // namespace screens
