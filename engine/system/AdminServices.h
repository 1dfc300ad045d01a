#pragma once
// Services of the administration windows: operators' rights, password change,
// the operation log and internal messages. Each owns its transaction, checks the
// right its work needs here rather than trusting the window, and raises DbError.
#include "DbError.h"
#include "Rights.h"
#include "Session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The refusals (NoRightText, OnlySystemUserText) are the rights module's.

// ---- rights
struct ModuleGroupRow {
    QString groupNo;
    QString name;
    QString autoCode;
};
struct GroupModuleRow {
    int moduleId = 0;
    QString moduleName;
};
struct GroupRightRow {
    int rightTypeNo = 0;
    QString rightTypeName;
    QString asRightName;
    int sysFlag = 0;    // 1: the view right
};

class RightsService {
public:
    // Shown groups under a parent ("0": the top level), in catalogue order.
    static QList<ModuleGroupRow> childGroups(const QSqlDatabase& db, const QString& parentNo);
    // Modules of a group and its subgroups.
    static QList<GroupModuleRow> modules(const QSqlDatabase& db, const QString& groupCode, const QString& userNo);
    // Right types of the group's top-level group.
    static QList<GroupRightRow> groupRights(const QSqlDatabase& db, const QString& groupCode);
    // Right types the operator holds on a module.
    static QSet<int> heldRights(const QSqlDatabase& db, const QString& userNo, int moduleId);
    // Writes exactly rightTypes for the operator on each module (other modules keep
    // their rows), in one transaction. Refused (DbError, BusinessRule) unless the
    // session's operator is a system user.
    static void save(const Session& session, const QString& userNo, const QList<int>& moduleIds,
                     const QList<int>& rightTypes);
};

// ---- operators
class OperatorService {
public:
    enum class PasswordResult { Changed, WrongOldPassword, ConfirmationDiffers };
    // The logged-in operator's password: refused in a set older than the program
    // (RequireCurrentSet), then the old one checked against its hash, the
    // confirmation compared exactly, the new one stored as a salted hash by UserNo.
    static PasswordResult changePassword(const Session& session, const QString& oldPassword,
                                         const QString& newPassword, const QString& confirmation);
};

// ---- operation log
struct LogFilter {
    QDate begin;            // invalid: no term
    QDate end;
    QString computer;       // substrings, matched literally
    QString content;
    QString userCode;
};
struct LogStatement {
    QString sql;            // the list statement with its condition
    QString condition;      // " where …" with '?' placeholders
    QVariantList values;
    QString explanation;    // the filter in words, for the log line of a clear
};
class UserLogService {
public:
    // The log list joined with the operator, restricted by the filter.
    static LogStatement statement(const LogFilter& filter);
    // Deletes exactly the rows the filter shows, in one statement, and then writes one
    // log line with the filter and the count. Needs the delete right of frmSystemLog.
    // Returns the number of rows deleted.
    static int clear(const Session& session, const LogFilter& filter);
};

// ---- internal messages
struct OAMessage {
    qint64 id = 0;
    QString senderName;
    QDateTime sendTime;
    QString subject;
    QString text;
};
class MessageService {
public:
    // One row per receiver (UserNo), all of one send time, in one transaction. Needs a
    // right on frmOASend.
    static void send(const Session& session, const QStringList& receivers, const QString& subject,
                     const QString& text);
    // Marks the operator's unread messages read and returns them, in one conditional
    // update: a second session of the same operator gets none of them.
    static QList<OAMessage> claim(const QSqlDatabase& db, const QString& operatorNo);
};

// ---- system reset
struct ResetOptions {
    bool keepBase = false;      // "保留基本资料": base-data tables (TType 1) other than JBUser kept
    bool keepFirst = false;     // "保留期初信息": only with keepBase; opening values become current
    bool keepUsers = false;     // "保留操作员资料": JBUser kept
};
class ResetService {
public:
    // Empties the account set as the catalogue XTTables says, highest level first, in
    // one transaction: every table it empties is locked IN ACCESS EXCLUSIVE MODE before
    // it is emptied, so a document another workstation saves meanwhile is emptied whole
    // or lands whole afterwards. Names that are no table of the set are passed over.
    // Without keepBase the seed rows come back and the registry's organisation code is
    // cleared after the commit. Refused (DbError, BusinessRule) unless the session's
    // operator is a system user. Returns the tables emptied, in order.
    static QStringList reset(const Session& session, const ResetOptions& options);
    // The tables a reset with these options empties, in order (read only): with base
    // data kept but not the opening stock, the opening stock documents too.
    static QStringList tablesToEmpty(const QSqlDatabase& db, const ResetOptions& options);
};
