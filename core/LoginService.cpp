/*
 * Checks operators against the table JBUser, keeps the globals that describe the session, and
 * moves the main connection from one account set to another. A switch that may be given up runs
 * TakeLoginState, SelectAccountSet, CheckOPerator and then ApplyOperatorLogin, with
 * RestoreLoginState as the way back. They share the G... globals and DMFM->PADOConnetion1; the
 * lists' read connection depends on the latter and is closed whenever it moves to another set.
 * Passwords are compared inside the database by one SQL condition, so the stored value is not
 * fetched.
 */
#include "LoginService.h"

#include "AccountBranches.h"
#include "AccountRegistry.h"
#include "DataRoutines.h"
#include "SharedRoutines.h"
#include "IniFile.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "ServerOps.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// One expression decides a password, the same one other programs on the database use.
// An operator whose stored password is empty logs in with an empty password (the
// seeded administrator starts so); anything that is not a crypt() hash matches nothing.
const QString kPasswordMatches = QStringLiteral(
    "(case when coalesce(PassWord,'') = '' then ? = '' "
    "when PassWord like '$%' then PassWord = crypt(?, PassWord) else false end)");

// An untyped password is an empty text, never NULL, for the comparison.
QString notNull(const QString& text)
{
    // Qt binds a null QString as SQL NULL. The test ? = '' would then yield NULL, which a Where
    // clause takes as no match, and an operator whose stored password is empty could not log in.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Hand key, not shown, to the login checks: they compare UserName as stored, and the shown text
// may be a translation that matches no row.
QList<OperatorEntry> ListOperators(bool systemOnly)
{
    QString sql = QStringLiteral("Select UserName From JBUser");
    if (systemOnly)
        sql += QStringLiteral(" Where SystemFlag = 1");
    sql += QStringLiteral(" Order By UserNo");
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1, sql);
    QList<OperatorEntry> out;
    while (q.next()) {
        const QString name = q.value(0).toString();
        out.append({TranslateAdminText(name), name});
    }
    return out;
}

// Two queries tell the two refusals apart: the first looks for the name alone, the second adds the
// password. A stopped operator is filtered out by the first and so gets the message about the
// name, whatever password was typed. who may be null and is written only after both succeed.
bool CheckOPerator(const QString& nameIn, const QString& passwordIn, OperatorIdentity* who)
{
    const QString name = nameIn.trimmed();
    const QString password = notNull(passwordIn.trimmed());
    QSqlDatabase& db = DMFM->PADOConnetion1;
    if (!ScalarQuery(db, QStringLiteral("Select 1 From JBUser Where coalesce(StopFlag,0) = 0 And UserName = ?"), {name})
             .isValid()) {
        ShowErrorBox(QStringLiteral("【") + TranslateText(QStringLiteral("用户名")) + QStringLiteral("】")
                     + TranslateText(QStringLiteral("不正确")) + QStringLiteral("！"));
        return false;
    }
    // kPasswordMatches holds two placeholders, one for the empty and one for the hashed case, so
    // the password is bound twice, after the name. The order of the list must follow the order of
    // the question marks.
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("Select UserNo, UserCode, UserName From JBUser Where coalesce(StopFlag,0) = 0 And UserName = ? And ")
            + kPasswordMatches,
        {name, password, password});
    if (!q.next()) {
        ShowErrorBox(TranslateText(QStringLiteral("您输入的密码不正确")));
        return false;
    }
    if (who)
        *who = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return true;
}

// Turns away a name that is no system user before asking the database. Unlike CheckOPerator it
// does not filter on StopFlag but reads it from the matching row, so a stopped administrator is
// told so, though only after giving the right password.
bool CheckAdminOperator(const QString& nameIn, const QString& passwordIn)
{
    const QString name = nameIn.trimmed();
    const QString password = notNull(passwordIn.trimmed());
    if (!IsSystemUserName(name)) {
        ShowInfoBox(TranslateText(QStringLiteral("对不起，只有系统管理员有该权限！")));
        return false;
    }
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
        QStringLiteral("Select coalesce(StopFlag,0) From JBUser Where UserName = ? And ") + kPasswordMatches,
        {name, password, password});
    if (!q.next()) {
        ShowErrorBox(TranslateText(QStringLiteral("您输入的密码不正确")));
        return false;
    }
    if (q.value(0).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("该用户帐号已停止！请与系统管理员联系")));
        return false;
    }
    return true;
}

// Expects an identity filled by CheckOPerator and an account set already loaded. The number and
// code must be set before ClientRightFilter is called with them.
void ApplyOperatorLogin(const OperatorIdentity& who)
{
    GOperatorNo = who.userNo;
    GOperatorCode = who.userCode;
    // As the operator's record holds it: documents store it, and one clerk is one name
    // in every language. Windows translate it where they show it.
    GOperatorName = who.userName;
    GClientRightFilter = ClientRightFilter(GOperatorNo, GOperatorCode, 0);
    // While the set has no organisation code, the login leaves no line in the log.
    if (!GOrgDptNo.isEmpty())
        WriteVisitLog(GOperatorNo, TranslateText(QStringLiteral("登陆系统")));
    OpenListReadConnection();
}

// Does nothing without an open main connection, so callers need not test for one.
void OpenListReadConnection()
{
    // Opened with the session, so the first list shows without a connect; when it
    // cannot be opened now the first list tries again and says why.
    if (!DMFM || !DMFM->PADOConnetion1.isOpen())
        return;
    // Only DbError is swallowed here; any other exception still reaches the caller.
    try {
        PagedQueryModel::readConnection(DMFM->PADOConnetion1);
    } catch (const DbError&) {
    }
}

// Mirror of RestoreLoginState: a global added to one must be added to the other and to LoginState,
// or a switch given up leaves the other set's value in force. Without DMFM the connection fields
// keep their defaults, open false and port -1.
LoginState TakeLoginState()
{
    LoginState s;
    s.accountNo = GAccountNo;
    s.accountName = GAccountName;
    s.dbName = GDBName;
    s.sqlPath = GSqlPath;
    s.orgDptNo = GOrgDptNo;
    s.storageCountType = GStorageCountType;
    s.getBillType = GGetBillType;
    s.orderNoLength = GOrderNoLength;
    s.minusStorage = GMinusStorage;
    s.underCostSale = GUnderCostSale;
    s.printPreview = GPrintPreview;
    s.useOA = GUseOA;
    s.dayAlarm = GDayAlarm;
    s.birthAlarm = GBirthAlarm;
    s.posAccount = GPosAccount;
    s.alarmBeforeDay = GAlarmBeforeDay;
    s.salePriceType = GSalePriceType;
    s.buyPriceType = GBuyPriceType;
    s.useProduce = GUseProduce;
    s.useCRM = GUseCRM;
    s.useReturnOrder = GUseReturnOrder;
    s.setOlderThanProgram = GSetOlderThanProgram;
    s.operatorNo = GOperatorNo;
    s.operatorCode = GOperatorCode;
    s.operatorName = GOperatorName;
    s.clientRightFilter = GClientRightFilter;
    s.serverName = GServerName;
    if (DMFM) {
        const QSqlDatabase& main = DMFM->PADOConnetion1;
        s.open = main.isOpen();
        s.host = main.hostName();
        s.port = main.port();
        s.user = main.userName();
        s.password = main.password();
        s.database = main.databaseName();
        s.options = main.connectOptions();
        s.readConnectionOpen = PagedQueryModel::readConnectionOpen(main);
    }
    return s;
}

// The globals go back before the connection is touched, so they are restored even when this
// returns false.
bool RestoreLoginState(const LoginState& s)
{
    GAccountNo = s.accountNo;
    GAccountName = s.accountName;
    GDBName = s.dbName;
    GSqlPath = s.sqlPath;
    GOrgDptNo = s.orgDptNo;
    GStorageCountType = s.storageCountType;
    GGetBillType = s.getBillType;
    GOrderNoLength = s.orderNoLength;
    GMinusStorage = s.minusStorage;
    GUnderCostSale = s.underCostSale;
    GPrintPreview = s.printPreview;
    GUseOA = s.useOA;
    GDayAlarm = s.dayAlarm;
    GBirthAlarm = s.birthAlarm;
    GPosAccount = s.posAccount;
    GAlarmBeforeDay = s.alarmBeforeDay;
    GSalePriceType = s.salePriceType;
    GBuyPriceType = s.buyPriceType;
    GUseProduce = s.useProduce;
    GUseCRM = s.useCRM;
    GUseReturnOrder = s.useReturnOrder;
    GSetOlderThanProgram = s.setOlderThanProgram;
    GOperatorNo = s.operatorNo;
    GOperatorCode = s.operatorCode;
    GOperatorName = s.operatorName;
    GClientRightFilter = s.clientRightFilter;
    GServerName = s.serverName;
    if (!DMFM)
        return true;
    QSqlDatabase& main = DMFM->PADOConnetion1;
    // One differing parameter is enough, such as the database name alone after a switch on the
    // same server. An untouched connection keeps its session and is not reopened.
    const bool moved = main.isOpen() != s.open || main.hostName() != s.host || main.port() != s.port
                       || main.userName() != s.user || main.password() != s.password
                       || main.databaseName() != s.database || main.connectOptions() != s.options;
    if (moved) {
        // The lists' read connection follows the main one: whatever it stands in goes.
        PagedQueryModel::closeReadConnections();
        // QSqlDatabase uses its parameters when it opens, so the connection is closed first and
        // the values put back take effect in open().
        main.close();
        main.setHostName(s.host);
        main.setPort(s.port);
        main.setUserName(s.user);
        main.setPassword(s.password);
        main.setDatabaseName(s.database);
        main.setConnectOptions(s.options);
        if (s.open) {
            if (!main.open())
                return false;
            // Reopening starts a new server session, so the time limit has to be set again.
            SetStatementTimeout(main, kCommandTimeout);
        }
    }
    if (s.readConnectionOpen)
        OpenListReadConnection();
    return true;
}

// Any answer other than mrNo counts as yes.
bool AskExitQuestion()
{
    return AskQuestionBox(TranslateText(QStringLiteral("你真的要退出系统吗？"))) != mrNo;
}

// Call it while GOperatorNo still names the operator who is leaving.
void WriteExitSystemLog()
{
    WriteVisitLog(GOperatorNo, TranslateText(QStringLiteral("退出系统")));   // a failure says so itself
    PagedQueryModel::closeReadConnections();
}

ConnectionRecovery ApplicationEvents1Exception(QSqlDatabase& conn, const std::function<void()>& terminate)
{
    if (IsConnectionAlive(conn))
        return ConnectionRecovery::Alive;
    conn.close();
    QString options = conn.connectOptions();
    // A time-out already in the options is replaced, connect_timeout=5 becoming
    // connect_timeout=15; when there is none, one is appended. The changed options stay on the
    // connection for later opens.
    options.replace(QRegularExpression(QStringLiteral("connect_timeout=\\d+")),
                    QStringLiteral("connect_timeout=%1").arg(kReconnectTimeout));
    if (!options.contains(QLatin1String("connect_timeout=")))
        options += QStringLiteral(";connect_timeout=%1").arg(kReconnectTimeout);
    conn.setConnectOptions(options);
    if (!conn.open()) {
        ShowErrorBox(TranslateText(QStringLiteral("无法连接到服务器！系统将退出。")));
        if (terminate)
            terminate();
        else
            QCoreApplication::exit(1);
        return ConnectionRecovery::Failed;
    }
    SetStatementTimeout(conn, kCommandTimeout);
    // The reconnect lands in the database held in the connection's parameters, which need not be
    // the current set's. With an empty GDBName it stays there.
    if (!GDBName.isEmpty() && conn.databaseName() != GDBName)
        UseDatabase(conn, GDBName);
    return ConnectionRecovery::Reconnected;
}

ServerSettings ReadServerSettings()
{
    const QString sec = QStringLiteral("SysSet");
    return {ReadIniString(GIniFileName, sec, QStringLiteral("servername")),
            ReadIniString(GIniFileName, sec, QStringLiteral("adm")),
            UnscramblePassword(ReadIniString(GIniFileName, sec, QStringLiteral("admpsw")))};
}

bool TestServerConnection(const QString& server, const QString& user, const QString& password)
{
    if (TestConnection(server.trimmed(), user.trimmed(), password.trimmed(), {})) {
        ShowInfoBox(TranslateText(QStringLiteral("连接成功，你可以进行下一步操作")));
        return true;
    }
    ShowErrorBox(TranslateText(QStringLiteral("连接失败！请确认输入是否正确")));
    return false;
}

// An unknown number returns false before anything is changed. After that the settings file and the
// globals already name the new set while the connection is still to be made, so a caller that may
// have to go back takes a LoginState beforehand.
bool SelectAccountSet(int accountNo)
{
    const ServerSettings s = ReadServerSettings();
    const QSqlRecord row = ReadAccountRow(accountNo);
    if (row.isEmpty())
        return false;
    const QString dbName = row.value(QStringLiteral("DBName")).toString();
    WriteIniString(GIniFileName, QStringLiteral("UserHistory"), QStringLiteral("DBName"), dbName);
    GetAccountSet(row);
    // The lists' read connection belongs to the set being left (it would hold its
    // database open); the next login opens one on the new set.
    PagedQueryModel::closeReadConnections();
    // The one connection keeps its server and credentials; only the database changes.
    QSqlDatabase& main = DMFM->PADOConnetion1;
    bool connected = false;
    // A connection that has a host, even a closed one, is first asked to change its database, and
    // the name it ends up with is checked. If that is not possible or fails, a full connect
    // follows with the values of the settings file.
    if (main.isOpen() || !main.hostName().isEmpty())
        connected = UseDatabase(main, dbName) && main.databaseName() == dbName;
    if (!connected)
        connected = ConnectDatabase(main, s.server, s.user, dbName, s.password);
    if (!connected)
        return false;
    // Comes last because it must work in the new set, not in the one being left.
    EnsureOrganCode();
    return true;
}
