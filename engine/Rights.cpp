/*
 * Decides whether a session may do a piece of work, and words the refusal when it may not.
 * Services reach one core, RefusalOf, through RightRefusal for a text or RequireRight for an
 * exception; RightCheckStatement instead hands back SQL that makes the server test the right in
 * the same round trip as the work, and GuardedByRight folds that SQL into the work's own
 * statement. Windows take a separate path: ReadModuleRights reads the right tables directly and
 * returns the actions held. Nothing read from the database is kept between calls, so a changed
 * right counts at the next question.
 */
#include "Rights.h"

#include "Language.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"

#include <QSqlQuery>

QString NoRightText()
{
    return TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系"));
}

QString OnlySystemUserText()
{
    return TranslateText(QStringLiteral("对不起，只有系统管理员有该权限！"));
}

QString OlderSetText()
{
    return TranslateText(QStringLiteral("本帐套版本较旧，请由系统管理员登录并升级后再使用"));
}

QString OlderSetSystemUserOnlyText()
{
    return TranslateText(QStringLiteral("本帐套版本较旧，只有系统管理员可以备份和恢复它的数据"));
}

const QStringList& AnyVersionModules()
{
    static const QStringList list{QStringLiteral("frmBackUp"), QStringLiteral("frmDataBaseRestore")};
    return list;
}

bool IsAnyVersionModule(const QString& moduleNo)
{
    // Letter case is ignored, as in the SQL that compares ModuleNo through lower(), so "frmbackup"
    // is taken for the backup too.
    return AnyVersionModules().contains(moduleNo, Qt::CaseInsensitive);
}

Session ProgramActsSession(const QSqlDatabase& db)
{
    Session s;
    s.db = db;
    s.programActs = true;
    return s;
}

const QStringList& StartupModules()
{
    static const QStringList list{QStringLiteral("frmCreateAccount"), QStringLiteral("frmSplash"),
                                  QStringLiteral("frmUseAccount"), QStringLiteral("frmMain"),
                                  QStringLiteral("frmGuidForm")};
    return list;
}

// Unlike IsAnyVersionModule this compares letter case: "frmmain" is not a start-up module and goes
// on to the rights test.
bool IsStartupModule(const QString& moduleNo) { return StartupModules().contains(moduleNo); }

const QStringList& RightsBearingActions()
{
    static const QStringList list{QStringLiteral("bAdd"),   QStringLiteral("bEdit"),  QStringLiteral("bDeleteOrder"),
                                  QStringLiteral("bPrint"), QStringLiteral("bExcel"), QStringLiteral("bCheck"),
                                  QStringLiteral("bRed"),   QStringLiteral("bUnCheck")};
    return list;
}

QString RightNameOfAction(const QString& actionName)
{
    // Only this action differs from its right's name. Anything else passes through unchanged, so
    // callers may give a right name such as bDelete, or an empty string for any right.
    if (actionName == QLatin1String("bDeleteOrder"))
        return QStringLiteral("bDelete");
    return actionName;
}

namespace {

// The operator's rows on the module, joined as every rights test reads them; an empty
// right name takes any right.
const QString& HeldRightCondition()
{
    // Takes four values in this order: user number, module number, then the right name twice. The
    // casts give the server a type for a parameter compared with a bare ''. With an empty name the
    // join to XTSysRight decides nothing, so one XTOPRight row on the module is enough.
    static const QString text = QStringLiteral(
        "exists (select 1 from XTOPRight a "
        "left join XTModule b on a.ModuleId = b.ModuleId "
        "left join XTSysRight c on a.RightTypeNo = c.RightTypeNo "
        "where a.UserNo = ? and lower(b.ModuleNo) = lower(?) "
        "and (cast(? as text) = '' or c.AsRightName = cast(? as text)))");
    return text;
}

} // namespace

bool IsSystemUser(const QSqlDatabase& db, const QString& userCode)
{
    // A row means yes; an unknown code finds none and gives false.
    return ExecQuery(db, QStringLiteral("select 1 from JBUser where lower(UserCode) = lower(?) and SystemFlag = 1"), {userCode})
        .next();
}

bool IsSystemUserName(const QSqlDatabase& db, const QString& userName)
{
    return ExecQuery(db, QStringLiteral("select 1 from JBUser where lower(UserName) = lower(?) and SystemFlag = 1"), {userName})
        .next();
}

bool HasRight(const Session& session, const QString& userNo, const QString& moduleNo, const QString& rightName)
{
    // The system user test looks at the session's operator, not at userNo: while a system user is
    // logged in, the answer is true for whichever userNo is asked about.
    if (IsSystemUser(session.db, session.operatorCode))
        return true;
    return ScalarQuery(session.db, QStringLiteral("select ") + HeldRightCondition(),
                       {userNo, moduleNo, rightName, rightName})
        .toBool();
}

bool HasModuleRight(const Session& session, const QString& moduleNo)
{
    return HasRight(session, session.operatorNo, moduleNo, QString());
}

namespace {

// The server's rights test (P_RightRefused, P_RequireRight) called with the session's
// operator: the function's name, then its values.
SqlStatement RightTest(const char* function, const Session& session, const QString& moduleNo, const QString& actionName)
{
    // The function name is put into the SQL text itself, so it must be a fixed name from this
    // code; everything that comes from the session or the caller is bound as a value.
    return {QStringLiteral("select %1(?, ?, ?, ?, ?)").arg(QLatin1String(function)),
            {moduleNo, session.operatorCode, session.operatorNo, RightNameOfAction(actionName), session.programActs}};
}

// P_RightRefused's test in one statement on the tables every version of a set has
// (the system user, the operator's rows), for the work that runs on sets older than
// that function: 0 passes, 1 lacks the right. The modules are the program's own fixed
// names, so no misspelling is guarded against; a set whose catalogue predates a
// module's row lets only its system users do that work, as nobody can hold a right on
// it: anyone else is told so (2) rather than that a right is missing.
SqlStatement AnyVersionRightTest(const Session& session, const QString& moduleNo, const QString& actionName)
{
    const QString right = RightNameOfAction(actionName);
    // The first arm that holds decides. The program's own session passes before the operator is
    // looked at, and an empty operator number is refused before the system user test, so an
    // operator code alone does not pass. The missing module is asked last: an operator without
    // rights gets 2 where XTModule has no frmBackUp row, and 1 where it has one. The eight values
    // follow the placeholders from left to right, four of them inside HeldRightCondition.
    return {QStringLiteral("select case when cast(? as boolean) then 0 "
                           "when cast(? as text) = '' then 1 "
                           "when exists (select 1 from JBUser where lower(UserCode) = lower(?) and SystemFlag = 1) then 0 "
                           "when ")
                + HeldRightCondition()
                + QStringLiteral(" then 0 "
                                 "when not exists (select 1 from XTModule where lower(ModuleNo) = lower(?)) then 2 "
                                 "else 1 end"),
            {session.programActs, session.operatorNo, session.operatorCode, session.operatorNo, moduleNo, right, right,
             moduleNo}};
}

// 42883: the set has no such function, so it stands below the version that brought it.
bool IsMissingFunction(const DbError& e)
{
    return e.sqlState() == QLatin1String("42883");
}

// The code means something only when the text is not empty; a pass carries NoRight merely to fill
// the field.
struct Refused {
    QString text;       // empty: the work may go on
    const char* code;   // its BusinessCode
};

// Goes from the cheapest answer to the dearest: start-up modules pass without a query, and an
// older set is refused from the session's flag alone.
Refused RefusalOf(const Session& session, const QString& moduleNo, const QString& actionName)
{
    if (IsStartupModule(moduleNo))
        return {{}, BusinessCode::NoRight};
    // Must come before the older-set test below, which would otherwise refuse the backup and
    // restore that such a set needs.
    if (IsAnyVersionModule(moduleNo)) {
        const SqlStatement test = AnyVersionRightTest(session, moduleNo, actionName);
        switch (ScalarQuery(session.db, test.sql, test.values).toInt()) {
        case 0:
            return {{}, BusinessCode::NoRight};
        case 2:
            return {OlderSetSystemUserOnlyText(), BusinessCode::OlderSet};
        default:
            return {NoRightText(), BusinessCode::NoRight};
        }
    }
    if (session.setOlderThanProgram)
        return {OlderSetText(), BusinessCode::OlderSet};
    const SqlStatement test = RightTest("P_RightRefused", session, moduleNo, actionName);
    try {
        // The server function answers true for a refusal, so true becomes the text and false the
        // empty string that means pass.
        return {ScalarQuery(session.db, test.sql, test.values).toBool() ? NoRightText() : QString(), BusinessCode::NoRight};
    } catch (const DbError& e) {
        // Reached when the session's flag did not mark the set as older, yet the function is
        // absent. Other database errors are passed on, so a failed query is never read as a pass
        // or as a missing right.
        if (IsMissingFunction(e))
            return {OlderSetText(), BusinessCode::OlderSet};
        throw;
    }
}

} // namespace

QString RightRefusal(const Session& session, const QString& moduleNo, const QString& actionName)
{
    return RefusalOf(session, moduleNo, actionName).text;
}

SqlStatement RightCheckStatement(const Session& session, const QString& moduleNo, const QString& actionName)
{
    // The empty statement is what GuardedByRight recognises as "no test".
    if (IsStartupModule(moduleNo))
        return {};
    if (!IsAnyVersionModule(moduleNo))
        RequireCurrentSet(session);
    return RightTest("P_RequireRight", session, moduleNo, actionName);
}

RightGuard GuardedByRight(const SqlStatement& right)
{
    // Both forms end where a further CTE must follow, so the guarded statement needs at least one
    // CTE of its own, written without "with".
    if (right.sql.isEmpty())
        return {QStringLiteral("with "), {}, {}};
    // PostgreSQL does not run a select CTE that nothing reads. The gate's count is at least 0
    // whatever the test returns, so the condition holds, but working it out forces the test to run
    // and raise its error. Without the gate in the statement the right would go untested.
    return {QStringLiteral("with tested as materialized (") + right.sql + QStringLiteral("), "),
            QStringLiteral("(select count(*) from tested) >= 0"), right.values};
}

bool IsNoRightError(const DbError& e)
{
    return e.sqlState() == QLatin1String(BusinessCode::NoRight);
}

bool IsOlderSetError(const DbError& e)
{
    return e.sqlState() == QLatin1String(BusinessCode::OlderSet);
}

QString ModuleRightRefusal(const Session& session, const QString& moduleNo)
{
    return RightRefusal(session, moduleNo, QString());
}

void RequireRight(const Session& session, const QString& moduleNo, const QString& actionName)
{
    // The code travels with the exception, so a caller can tell a missing right from an older set
    // by IsNoRightError and IsOlderSetError without comparing translated texts.
    if (const Refused r = RefusalOf(session, moduleNo, actionName); !r.text.isEmpty())
        throw DbError(r.text, QString::fromLatin1(r.code), DbFailure::BusinessRule);
}

void RequireModuleRight(const Session& session, const QString& moduleNo)
{
    RequireRight(session, moduleNo, QString());
}

void RequireCurrentSet(const Session& session)
{
    if (session.setOlderThanProgram)
        throw DbError(OlderSetText(), QString::fromLatin1(BusinessCode::OlderSet), DbFailure::BusinessRule);
}

ModuleRights ReadModuleRights(const Session& session, const QString& moduleNo)
{
    ModuleRights r;
    // An empty operator name counts as nobody logged in; no query is sent in these cases.
    if (IsStartupModule(moduleNo) || moduleNo == QLatin1String("frmOpertorLogin") || session.operatorName.isEmpty()) {
        r.applies = false;
        return r;
    }
    GetModuleName(session.db, moduleNo, r.moduleName);
    // The module name has to be read first, because an empty one grants the full set here.
    if (IsSystemUser(session.db, session.operatorCode) || r.moduleName.isEmpty()) {
        for (const QString& a : RightsBearingActions())
            r.held.insert(a);
        return r;
    }
    // Opening the window hangs on a right type marked SysFlag 1, not on a right's name; a null
    // flag counts as 0.
    const QVariant view = ScalarQuery(
        session.db,
        QStringLiteral("select 1 from XTOPRight a left join XTModule b on a.ModuleId=b.ModuleId "
                       "left join XTSysRight c on a.RightTypeNo=c.RightTypeNo "
                       "where a.UserNo=? and b.ModuleNo=? and coalesce(c.SysFlag,0)=1 limit 1"),
        {session.operatorNo, moduleNo});
    // An invalid value means no row was found. The function then returns with held empty, so other
    // rights on the module do not count without this one.
    if (!view.isValid()) {
        r.noViewRight = true;
        return r;
    }
    // The question uses the right's name but held keeps the action's: an operator with bDelete
    // gets bDeleteOrder in the set.
    for (const QString& a : RightsBearingActions())
        if (HasRight(session, session.operatorNo, moduleNo, RightNameOfAction(a)))
            r.held.insert(a);
    return r;
}
