// 系统管理 → 切换帐套 into a set whose administrator has a password, the login not
// made there: cancelled on the login page, refused for a wrong password, or left from
// the account page. The program stays in the set and session it had (operator, rights,
// status bar, connection and the lists' read connection, the message poll), a price
// saved afterwards is stored there, and nothing in the other set changed. The right
// password then takes the program into the other set.
#include "AccountDialogSteps.h"
#include "AccountRegistry.h"
#include "BaseDataTest.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "../docwindows/GridTyping.h"
#include "Globals.h"
#include "AccountBranches.h"
#include "IniFile.h"
#include "LoginService.h"
#include "MainForm.h"
#include "PagedQueryModel.h"
#include "QueriesInstall.h"
#include "SetGoodsPrice.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "TestHelpers.h"
#include "TestDatabases.h"
#include "UseAccount.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <ostream>

namespace {

// How the clerk leaves the login page of the other set without logging in.
enum class Leave { Cancel, WrongPasswordThenCancel, BackThenCancel };

struct NoLoginCase {
    const char* name;
    Leave leave;
    QStringList said;   // the boxes shown on the way
};

void PrintTo(const NoLoginCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every table's rows of a set, one line a table, for "nothing changed".
QStringList RowsOfEveryTable(const QSqlDatabase& db)
{
    QStringList tables;
    QSqlQuery t = ExecQuery(db, "select table_name from information_schema.tables where table_schema = current_schema() "
                                "and table_type = 'BASE TABLE' order by 1");
    while (t.next())
        tables << t.value(0).toString();
    QStringList out;
    for (const QString& table : tables)
        out << table + QLatin1Char(' ')
                   + ScalarQuery(db, QStringLiteral("select count(*) || ' ' || coalesce(md5(string_agg(cast(r as text), '|' "
                                                    "order by cast(r as text))), '') from %1 r")
                                         .arg(QuoteIdent(table)))
                         .toString();
    return out;
}

const char kGoods[] = "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BRefPrice, SRefPrice) "
                      "values ('G1', 'A001', '复印纸', '包', 4, 8)";

class AccountSwitch : public testsupport::BaseDataTest, public ::testing::WithParamInterface<NoLoginCase> {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        GIniFileName = tmp.filePath("ConfigServer.ini");
        WriteIniString(GIniFileName, "SysSet", "servername", testsupport::ServerName());
        WriteIniString(GIniFileName, "SysSet", "adm", testsupport::ServerUser());
        InstallQueryWindows();
        other = scratch.freshAccountSet();
        {
            testsupport::OwnConnection o(other);
            ASSERT_TRUE(o.ok());
            ExecPlain(o.db(), kGoods);
            ExecPlain(o.db(), "update JBUser set PassWord = crypt('b-secret', gen_salt('bf')) where UserNo = '001'");
        }
        ExecPlain(db(), kGoods);
        RegistryLink reg;
        ExecQuery(reg.db(), "insert into AccountInfo(AccountNo, AccountName, DBName, OrgDptNo) values "
                            "(1, '甲帐套', ?, '1111'), (2, '乙帐套', ?, '1111')",
                  {accountDb, other});
        ASSERT_TRUE(SelectAccountSet(1));
        testsupport::LogInOperator(db(), "001", "001", true);
        GOperatorName = QStringLiteral("系统管理员");
        GServerName = testsupport::ServerName();
        GUseOA = true;   // the message poll runs
        OpenListReadConnection();
    }
    void TearDown() override
    {
        GUseOA = false;
        GIniFileName.clear();
        GDBName.clear();
        BaseDataTest::TearDown();
    }

    // 系统管理 → 切换帐套: in the account dialog the other set's row reached by arrow
    // keys and 下一步; then on its login page whatever step does. Returns whether the
    // dialog was there.
    bool switchToOther(TfrmMain& main, const std::function<void(TfrmUseAccount*)>& step)
    {
        bool ran = false;
        QTimer::singleShot(0, &main, [&] {
            auto* dlg = qobject_cast<TfrmUseAccount*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            ran = true;
            ChooseSetByKeys(dlg, other);
            EXPECT_EQ(dlg->suicmbName->currentData().toString(), QStringLiteral("系统管理员"));
            // While nobody is logged in there, the poll does not read the other set.
            EXPECT_FALSE(main.Timer1->isActive());
            step(dlg);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the account dialog stayed open";
                dlg->reject();
            }
        });
        main.commandAction(QStringLiteral("NXTChangeAccount"))->trigger();
        return ran;
    }

    QString other;
    QTemporaryDir tmp;
};

TEST_P(AccountSwitch, WithoutALoginTheProgramStaysInItsSetAndSession)
{
    const NoLoginCase& c = GetParam();
    TfrmMain main;
    main.show();
    ASSERT_TRUE(main.Timer1->isActive());
    QStringList panels;
    for (QLabel* p : main.statusPanels)
        panels << p->text();
    ASSERT_TRUE(panels[1].contains(QStringLiteral("甲帐套"))) << s(panels[1]);
    const QString rights = GClientRightFilter;
    const QStringList otherBefore = [&] {
        testsupport::OwnConnection o(other);
        return RowsOfEveryTable(o.db());
    }();

    boxes->clear();
    ASSERT_TRUE(switchToOther(main, [&](TfrmUseAccount* dlg) {
        switch (c.leave) {
        case Leave::Cancel:
            break;
        case Leave::WrongPasswordThenCancel:
            QTest::keyClicks(dlg->suidbPassWord, "wrong");
            QTest::keyClick(dlg->suidbPassWord, Qt::Key_Return);
            EXPECT_TRUE(dlg->isVisible());
            break;
        case Leave::BackThenCancel:
            QTest::mouseClick(dlg->suiLgLast, Qt::LeftButton);
            EXPECT_EQ(dlg->page(), int(kAccountPage));
            QTest::mouseClick(dlg->suibtCancel, Qt::LeftButton);
            return;
        }
        QTest::mouseClick(dlg->suiLgCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(boxes->messages(), c.said);

    // The set, the operator, the rights and the marks of before; the status bar as it was.
    EXPECT_EQ(GAccountNo, 1);
    EXPECT_EQ(GAccountName, QStringLiteral("甲帐套"));
    EXPECT_EQ(GDBName, accountDb);
    EXPECT_EQ(GOperatorNo, QStringLiteral("001"));
    EXPECT_EQ(GOperatorName, QStringLiteral("系统管理员"));
    EXPECT_EQ(GClientRightFilter, rights);
    EXPECT_FALSE(GSetOlderThanProgram);
    QStringList panelsAfter;
    for (QLabel* p : main.statusPanels)
        panelsAfter << p->text();
    EXPECT_EQ(panelsAfter, panels);
    // The connection in the first set, and the lists' read connection with it.
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(ScalarQuery(db(), "select current_database()").toString(), accountDb);
    EXPECT_TRUE(PagedQueryModel::readConnectionOpen(db()));
    EXPECT_EQ(ScalarQuery(PagedQueryModel::readConnection(db()), "select current_database()").toString(), accountDb);
    EXPECT_TRUE(main.Timer1->isActive());

    // 设置商品价格: a sale price typed into the grid and saved is stored in the first set.
    auto* prices = qobject_cast<TfrmSetGoodsPrice*>(main.runCommand(QStringLiteral("NJBSetGoodsPrice")));
    ASSERT_NE(prices, nullptr);
    QAbstractItemModel* grid = prices->dbgReport->model();
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->index(r, prices->dtsRows->fieldIndex(QStringLiteral("GoodsCode"))).data(DataSetModel::RawValueRole)
            == QStringLiteral("A001"))
            row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(testsupport::TypeIntoCell(prices->dbgReport, row, QStringLiteral("SRefPrice"), QStringLiteral("9.5")));
    boxes->clear();
    QTest::mouseClick(prices->tbC, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("保存成功")});
    EXPECT_EQ(ScalarQuery(db(), "select SRefPrice from JBGoods where GoodsNo = 'G1'").toString(), QStringLiteral("9.5000"));
    prices->close();
    {
        testsupport::OwnConnection o(other);
        const QStringList otherAfter = RowsOfEveryTable(o.db());
        EXPECT_TRUE(otherAfter == otherBefore) << "the other set changed";
    }

    // Its administrator's password takes the program there.
    ASSERT_TRUE(switchToOther(main, [&](TfrmUseAccount* dlg) {
        QTest::keyClicks(dlg->suidbPassWord, "b-secret");
        QTest::keyClick(dlg->suidbPassWord, Qt::Key_Return);
    }));
    EXPECT_EQ(GDBName, other);
    EXPECT_EQ(ScalarQuery(db(), "select current_database()").toString(), other);
    EXPECT_TRUE(main.statusPanels[1]->text().contains(QStringLiteral("乙帐套"))) << s(main.statusPanels[1]->text());
    EXPECT_EQ(main.statusPanels[3]->text(), panels[3]);
}

const NoLoginCase kNoLogins[] = {
    {"CancelledOnTheLoginPage", Leave::Cancel, {}},
    {"WrongPasswordThenCancelled", Leave::WrongPasswordThenCancel, {QStringLiteral("您输入的密码不正确")}},
    {"BackToTheAccountPageThenCancelled", Leave::BackThenCancel, {}},
};

INSTANTIATE_TEST_SUITE_P(Leaves, AccountSwitch, ::testing::ValuesIn(kNoLogins),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
