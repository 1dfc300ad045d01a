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
    if (actionName == QLatin1String("bDeleteOrder"))
        return QStringLiteral("bDelete");
    return actionName;
}

namespace {

// The operator's rows on the module, joined as every rights test reads them; an empty
// right name takes any right.
const QString& HeldRightCondition()
{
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
    return {QStringLiteral("select %1(?, ?, ?, ?, ?)").arg(QLatin1String(function)),
            {moduleNo, session.operatorCode, session.operatorNo, RightNameOfAction(actionName), session.programActs}};
}

} // namespace

QString RightRefusal(const Session& session, const QString& moduleNo, const QString& actionName)
{
    if (IsStartupModule(moduleNo))
        return {};
    const SqlStatement test = RightTest("P_RightRefused", session, moduleNo, actionName);
    return ScalarQuery(session.db, test.sql, test.values).toBool() ? NoRightText() : QString();
}

SqlStatement RightCheckStatement(const Session& session, const QString& moduleNo, const QString& actionName)
{
    if (IsStartupModule(moduleNo))
        return {};
    return RightTest("P_RequireRight", session, moduleNo, actionName);
}

bool IsNoRightError(const DbError& e)
{
    return e.sqlState() == QLatin1String(BusinessCode::NoRight);
}

QString ModuleRightRefusal(const Session& session, const QString& moduleNo)
{
    return RightRefusal(session, moduleNo, QString());
}

void RequireRight(const Session& session, const QString& moduleNo, const QString& actionName)
{
    if (const QString refusal = RightRefusal(session, moduleNo, actionName); !refusal.isEmpty())
        throw DbError(refusal, QString::fromLatin1(BusinessCode::NoRight), DbFailure::BusinessRule);
}

void RequireModuleRight(const Session& session, const QString& moduleNo)
{
    RequireRight(session, moduleNo, QString());
}

ModuleRights ReadModuleRights(const Session& session, const QString& moduleNo)
{
    ModuleRights r;
    if (IsStartupModule(moduleNo) || moduleNo == QLatin1String("frmOpertorLogin") || session.operatorName.isEmpty()) {
        r.applies = false;
        return r;
    }
    GetModuleName(session.db, moduleNo, r.moduleName);
    if (IsSystemUser(session.db, session.operatorCode) || r.moduleName.isEmpty()) {
        for (const QString& a : RightsBearingActions())
            r.held.insert(a);
        return r;
    }
    const QVariant view = ScalarQuery(
        session.db,
        QStringLiteral("select 1 from XTOPRight a left join XTModule b on a.ModuleId=b.ModuleId "
                       "left join XTSysRight c on a.RightTypeNo=c.RightTypeNo "
                       "where a.UserNo=? and b.ModuleNo=? and coalesce(c.SysFlag,0)=1 limit 1"),
        {session.operatorNo, moduleNo});
    if (!view.isValid()) {
        r.noViewRight = true;
        return r;
    }
    for (const QString& a : RightsBearingActions())
        if (HasRight(session, session.operatorNo, moduleNo, RightNameOfAction(a)))
            r.held.insert(a);
    return r;
}
