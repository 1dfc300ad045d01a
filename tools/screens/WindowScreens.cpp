// The message dialog, the grid, the start-up windows and the main window.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "AccountRegistry.h"
#include "CreateAccount.h"
#include "CrmInstall.h"
#include "DocumentsInstall.h"
#include "QueriesInstall.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "MessageBoxDialog.h"
#include "Organ.h"
#include "SelectStore.h"
#include "Splash.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "UseAccount.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace screens {

// Shows four message dialogs in each language, waits until each is exposed, and saves its picture
// below a painted caption. No account set is needed, since the texts come from the table here and
// pass through TranslateText.
bool messageBoxes(const QString& folder)
{
    struct Shot {
        const char* name;
        // The kind is also the index into titles, so the values of the four kinds must run from 0
        // to 3 in the order of that array.
        int kind;
        const char* message;
        const char* detail;
        bool remember;
    } shots[] = {
        {"info", mbkInfo, "保存成功", "", false},
        {"question", mbkQuestion, "确实要删除吗？", "", true},
        {"warning", mbkWarning, "单据编号不能为空", "", false},
        {"error", mbkError, "保存失败，已存在相同编号", "数据库返回的错误原因", false},
    };
    static const char* titles[] = {"提示", "询问", "警告", "错误"};
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        for (const Shot& s : shots) {
            TfrmMessageBoxDialog d;
            d.setup(MessageBoxRequest{s.kind, TranslateText(QString::fromUtf8(titles[s.kind])),
                                      TranslateText(QString::fromUtf8(s.message)),
                                      TranslateText(QString::fromUtf8(s.detail)), 0, s.remember});
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                return false;
            const QPixmap body = d.grab();
            // No window manager draws a frame under Xvfb: paint the caption so the title shows.
            const int cap = TfrmMessageBoxDialog::kCaptionHeight;
            // The picture is taller than the dialog by the caption's height, so the caption covers
            // none of the body.
            QPixmap pm(body.width(), body.height() + cap);
            pm.fill(QColor(0x3a, 0x5f, 0x9f));
            QPainter p(&pm);
            p.setPen(Qt::white);
            // The title keeps 8 pixels free on both sides, hence the width less 16: in a picture
            // 400 wide it may run from 8 to 392.
            p.drawText(QRect(8, 0, pm.width() - 16, cap), Qt::AlignVCenter | Qt::AlignLeft, d.windowTitle());
            p.drawPixmap(0, cap, body);
            // The painter is ended by hand because pm is saved while p is still in scope.
            p.end();
            ok = save(pm, folder, QStringLiteral("messagebox-%1-%2").arg(QLatin1String(s.name), language ? "en" : "zh")) && ok;
            d.close();
        }
    }
    GLanguageFlag = 0;
    return ok;
}

// Fills a plain item model with 40 made-up rows and shows it in a TBrimGrid with footers, frozen
// columns, a pick list, sorting and sideways scrolling, all in one picture. It uses no database
// and does not set the language.
bool gridKit(const QString& folder)
{
    QStandardItemModel model(0, 8);
    const QStringList fields{"GoodsCode", "GoodsName", "Unit", "InQty", "InAmount", "OutQty", "OutAmount", "Remark"};
    // The field name is stored in the header under Qt::UserRole; the grid columns below carry the
    // same names in fieldName.
    for (int c = 0; c < fields.size(); ++c)
        model.setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    const QStringList names{"不锈钢螺丝", "六角螺母", "平垫片", "弹簧垫圈", "膨胀螺栓", "自攻螺钉", "铆钉", "轴承"};
    for (int r = 0; r < 40; ++r) {
        QList<QStandardItem*> row;
        // Values derive from the row number so that the picture is the same on each run. Row 13
        // gets code 10014, unit key 1, quantity in 23, amount in 191.15 (100 + 7 * 13, then 3 *
        // 5), quantity out 6 and amount out 39.25. The two-digit padding turns a fraction of 5
        // into 05, and only rows divisible by 4 have a remark.
        row << new QStandardItem(QStringLiteral("%1").arg(10001 + r)) << new QStandardItem(names.at(r % names.size()))
            << new QStandardItem(r % 3 == 0 ? "2" : "1") << new QStandardItem(QString::number(10 + r))
            << new QStandardItem(QStringLiteral("%1.%2").arg(100 + 7 * r).arg(r % 10 * 5, 2, 10, QChar('0')))
            << new QStandardItem(QString::number(r % 7)) << new QStandardItem(QStringLiteral("%1.25").arg(3 * r))
            << new QStandardItem(r % 4 ? QString() : QStringLiteral("盘点调整"));
        // The model takes ownership of the items, so they are not deleted here.
        model.appendRow(row);
    }
    auto col = [](const char* f, const char* title, int width) {
        TBrimGridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    // A bar in a title parts a group from the column's own name; the quantity and amount columns
    // share the group text before it. Later lines address these columns by position, so a new
    // column shifts the indexes used there.
    QList<TBrimGridColumn> cols{col("GoodsCode", "商品编号", 80), col("GoodsName", "商品名称", 110),
                                col("Unit", "单位", 50), col("InQty", "入库|数量", 70),
                                col("InAmount", "入库|金额", 90), col("OutQty", "出库|数量", 70),
                                col("OutAmount", "出库|金额", 90), col("Remark", "备注", 160)};
    cols[0].footer = TBrimGridColumn::TextFooter;
    cols[0].footerText = QStringLiteral("合计");
    cols[1].footer = TBrimGridColumn::CountFooter;
    cols[2].pickList = {"个", "箱"};
    // Keys and texts pair up by position: the model's "2" stands for the second text of the pick
    // list.
    cols[2].keyList = {"1", "2"};
    // Positions 3 to 6 are the quantities and amounts in and out; of these, only the amounts at 4
    // and 6 get two decimals below.
    for (int i : {3, 4, 5, 6}) {
        cols[i].footer = TBrimGridColumn::SumFooter;
        cols[i].editor = TBrimGridColumn::NumberEditor;
    }
    cols[4].decimals = 2;
    cols[6].decimals = 2;
    // Declared after the model, the grid is destroyed first and does not outlive its source.
    TBrimGrid grid;
    grid.setColumns(cols);
    grid.setSourceModel(&model);
    grid.setFooterVisible(true);
    grid.setFrozenColumns(2);
    grid.resize(560, 320);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        return false;
    // Sorting by InAmount comes before the cell is chosen, because the index is taken from the
    // proxy: row 2 is the third row as sorted, not row 2 of the model.
    grid.sortByTitle(4);
    grid.setCurrentIndex(grid.proxy()->index(2, 3));
    // The columns add up to 720 against a grid width of 560, so there is room to scroll, and the
    // two frozen columns can be seen staying in place.
    grid.horizontalScrollBar()->setValue(60);
    settle(50);
    return save(grid, folder, QStringLiteral("grid_kit"));
}

// Builds an ini file and two registry entries for the scratch server, then pictures the start-up
// windows page by page in both languages. Nobody is logged in here; the windows work from the
// registry and GAccountNo.
bool startWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    QTemporaryDir tmp;
    GIniFileName = tmp.filePath(QStringLiteral("ConfigServer.ini"));
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), scratchsets::ServerName());
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"), scratchsets::ServerUser());
    {
        RegistryLink reg;
        // Six values fill two rows. Alpha points to the scratch account set's database, while Beta
        // names one that this function does not create.
        ExecQuery(reg.db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName) values (?,?,?), (?,?,?)"),
                  {1, QStringLiteral("Alpha"), set.accountDb, 2, QStringLiteral("Beta"), QStringLiteral("beta_gone")});
        // The options page shows two of the menu's branches switched on.
        ExecPlain(reg.db(), QStringLiteral("update AccountInfo set UseProduce = 1, UseCRM = 1 where AccountNo = 1"));
    }
    // Matches the number given to Alpha above, the entry with the two options switched on.
    GAccountNo = 1;
    bool ok = true;
    // Hiding the window after its picture lets the same object be shown again on another page. The
    // lambda holds ok by reference, so one failed save makes the whole result false.
    auto shot = [&](QWidget& w, const QString& name) {
        w.show();
        settle(50);
        ok = save(w, folder, name) && ok;
        w.hide();
    };
    for (int lang : {0, 1}) {
        GLanguageFlag = lang;
        const QString suffix = lang ? QStringLiteral("_en") : QStringLiteral("_zh");
        {
            TfrmSplash w;
            shot(w, QStringLiteral("splash") + suffix);
        }
        {
            TfrmUseAccount w;
            w.setPage(kServerPage);
            shot(w, QStringLiteral("account_server") + suffix);
            w.setPage(kAccountPage);
            shot(w, QStringLiteral("account_list") + suffix);
            w.setPage(kAccountPage);
            // The login page is reached by stepping on from the account list, not by setPage, so
            // the list page must be set first.
            w.suibtNextClick();
            shot(w, QStringLiteral("account_login") + suffix);
        }
        {
            TfrmOrgan w;
            shot(w, QStringLiteral("organ") + suffix);
        }
        {
            TfrmCreateAccount w;
            w.setPage(0);
            shot(w, QStringLiteral("create_account") + suffix);
            w.setPage(1);
            shot(w, QStringLiteral("account_options") + suffix);
        }
    }
    GLanguageFlag = 0;
    // The ini file goes away with the temporary directory, so its path is not left in the global.
    GIniFileName.clear();
    return ok;
}

// The main window with the supplier and customer lists open as tabs and the system
// menu dropped down, in Chinese and in English.
bool mainWindow(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    // The conflict clause lets the insert pass when the set already has this user.
    set.exec("insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('001','001','张三',1) "
             "on conflict do nothing");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values "
             "('1111000001', '0001', '东方贸易公司'), ('1111000002', '0002', '南方食品批发部')");
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values "
             "('1111000001', '0001', '广州华南五金有限公司'), ('1111000002', '0002', '城东便利店')");
    LogInForBaseData();
    GOperatorName = QStringLiteral("张三");
    GAccountName = QStringLiteral("测试帐套");
    // The options are set before TfrmMain is built and taken back at the end, since other groups
    // share these globals.
    GUseOA = true;
    GPosAccount = true;
    GAppTitle = QStringLiteral("Brimtek");
    InstallBaseDataWindows();
    bool ok = true;
    for (int lang : {0, 1}) {
        GLanguageFlag = lang;
        TfrmMain w;
        w.resize(1100, 680);
        w.show();
        w.Timer1->stop();
        w.runCommand(QStringLiteral("NJBSupplier"));
        w.runCommand(QStringLiteral("NJBClient"));
        QMenu* m = w.commandMenu(QStringLiteral("NXT"));
        // Making the menu's action active on the bar drops the menu down and returns at once,
        // where QMenu::exec would wait for a choice.
        w.menuBar()->setActiveAction(m->menuAction());
        settle(300);
        QPixmap shot = w.grab();
        // The open menu is a window of its own: paint it where it stands.
        if (m->isVisible()) {
            QPainter p(&shot);
            // The menu's position is in screen coordinates: at (150, 60), with the window's
            // contents starting at (100, 20), it is painted at (50, 40). The painter's scope ends
            // before the picture is saved.
            p.drawPixmap(w.mapFromGlobal(m->pos()), m->grab());
        }
        ok = save(shot, folder, lang ? QStringLiteral("mainwindow_en") : QStringLiteral("mainwindow_zh")) && ok;
        m->close();
    }
    GLanguageFlag = 0;
    GUseOA = false;
    GPosAccount = false;
    return ok;
}

// The production and customer-relations menus dropped down, with the account set's
// options that show them switched on, in Chinese and in English.
bool menuBranches(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    set.exec("insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('001','001','张三',1) "
             "on conflict do nothing");
    LogInForBaseData();
    GOperatorName = QStringLiteral("张三");
    GAccountName = QStringLiteral("测试帐套");
    GAppTitle = QStringLiteral("Brimtek");
    // The four options are switched on before the main windows are made, so that the production
    // and customer menus are there to open.
    GUseProduce = GUseCRM = GUseReturnOrder = GPosAccount = true;
    InstallBaseDataWindows();
    InstallDocumentWindows();
    InstallQueryWindows();
    InstallCrmWindows();
    bool ok = true;
    for (int lang : {0, 1}) {
        GLanguageFlag = lang;
        TfrmMain w;
        w.resize(1100, 680);
        w.show();
        w.Timer1->stop();
        for (const char* menu : {"NSC", "NKH"}) {
            // Both menus are opened in the same window one after the other, which gives four
            // pictures over the two languages.
            QMenu* m = w.commandMenu(QLatin1String(menu));
            w.menuBar()->setActiveAction(m->menuAction());
            settle(300);
            QPixmap shot = w.grab();
            // The open menu is a window of its own: paint it where it stands.
            if (m->isVisible()) {
                QPainter p(&shot);
                p.drawPixmap(w.mapFromGlobal(m->pos()), m->grab());
            }
            // qstrcmp compares the characters and returns 0 for equal text; comparing the two
            // pointers would not be reliable.
            const QString name = QStringLiteral("mainmenu_") + (qstrcmp(menu, "NSC") == 0 ? QStringLiteral("production")
                                                                                             : QStringLiteral("crm"));
            ok = save(shot, folder, name + (lang ? QStringLiteral("_en") : QStringLiteral("_zh"))) && ok;
            m->close();
            // Clearing the active action leaves the bar at rest before the next menu is opened.
            // mainWindow opens one menu per window and does without this.
            w.menuBar()->setActiveAction(nullptr);
        }
    }
    GLanguageFlag = 0;
    GUseProduce = GUseCRM = GUseReturnOrder = GPosAccount = false;
    return ok;
}

} // namespace screens
