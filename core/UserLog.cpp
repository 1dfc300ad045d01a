/*
 * Writes operator actions to the log table and works out what an operator may do in a module.
 * ReadModuleRights checks the view right first and then looks up the rights action by action,
 * going through RightsBearingActions and turning each action into its stored right with
 * RightNameOfAction. The enter and exit functions only build text; WriteUserLog stores whatever
 * line it is given.
 */
#include "UserLog.h"

#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"

#include <QHostInfo>

QString GetLocalComputerName()
{
    QString name;
    try {
        name = QHostInfo::localHostName();
    } catch (...) {
        return QStringLiteral("127.0.0.1");
    }
    // A blank host name becomes a translated placeholder, so the log row still has text for its
    // computer; only an exception gives 127.0.0.1.
    if (name.trimmed().isEmpty())
        return TranslateText(QStringLiteral("未知计算机"));
    return name;
}

bool WriteUserLog(const QString& operatorNo, const QString& text)
{
    try {
        // A missing data module takes the same path as a failed insert: the catch below shows one
        // message and the caller gets false.
        if (!DMFM)
            throw DbError(QStringLiteral("no connection"), {}, DbFailure::ConnectionLost);
        const QDateTime now = GetServerTime();
        ExecQuery(DMFM->PADOConnetion1,
                  QStringLiteral("Insert Into XTUserLog(UserNo,ActionDate,Computer,ActionContent) values(?,?,?,?)"),
                  {operatorNo, now, GetLocalComputerName(), text});
        return true;
    } catch (...) {
        ShowErrorBox(TranslateText(QStringLiteral("日志写入错误，连接服务器失败或日志已满")));
        return false;
    }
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

ModuleRights ReadModuleRights(const QString& moduleNo)
{
    ModuleRights r;
    // With applies false, held stays empty although nothing is forbidden, so a caller must test
    // applies before it reads held.
    if (IsStartupModule(moduleNo) || moduleNo == QLatin1String("frmOpertorLogin") || GOperatorName.isEmpty()) {
        r.applies = false;
        return r;
    }
    GetModuleName(moduleNo, r.moduleName);
    if (IsSystemUser(GOperatorCode) || r.moduleName.isEmpty()) {
        for (const QString& a : RightsBearingActions())
            r.held.insert(a);
        return r;
    }
    const QVariant view = ScalarQuery(
        DMFM->PADOConnetion1,
        QStringLiteral("select 1 from XTOPRight a left join XTModule b on a.ModuleId=b.ModuleId "
                       "left join XTSysRight c on a.RightTypeNo=c.RightTypeNo "
                       "where a.UserNo=? and b.ModuleNo=? and coalesce(c.SysFlag,0)=1 limit 1"),
        {GOperatorNo, moduleNo});
    // No row gives an invalid QVariant. The view right is then missing, and the function returns
    // before the lookups of the single actions.
    if (!view.isValid()) {
        r.noViewRight = true;
        return r;
    }
    // held collects action names, not right names: when the operator has bDelete, it is
    // bDeleteOrder that goes in.
    for (const QString& a : RightsBearingActions())
        if (HasRight(GOperatorNo, moduleNo, RightNameOfAction(a)))
            r.held.insert(a);
    return r;
}

QString EnterLogLine(const QString& moduleName)
{
    return TranslateText(QStringLiteral("进入")) + QStringLiteral(" [") + moduleName + QStringLiteral("]");
}

QString ExitLogLine(const QString& moduleName)
{
    return TranslateText(QStringLiteral("退出")) + QStringLiteral(" [") + moduleName + QStringLiteral("]");
}
