#pragma once
// Sharing and transfer of customers between operators. A share adds each
// receiver's mark to each customer; a transfer first removes the giver's mark.
// Every customer × receiver gets one KHOPChange row. All of it is one transaction:
// a failure anywhere leaves every mark list and the log as they were.
//
// The customers are locked FOR UPDATE in key order before any list changes, so two
// workstations sharing the same customers queue instead of overwriting each other's
// marks, and never deadlock.
#include "Session.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShareReceiver {
    QString userNo;
    QString userName;
};

// Log texts of the two kinds of change (KHOPChange.ChangeType).
QString ShareChangeType();      // "共享"
QString TransferChangeType();   // "转移"
// The refusal of a transfer whose giver is a system user.
QString SystemUserTransferRefusal();

// Each needs a right on its window's module (frmShareClient, frmMoveClient), asked
// before anything is read (RequireModuleRight).
class ClientShareService {
public:
    explicit ClientShareService(const Session& session) : session_(session) {}

    // giverName is logged as OldOpName. Throws DbError.
    void share(const QStringList& clientNos, const QList<ShareReceiver>& receivers, const QString& giverName,
               const QString& reasons) const;
    // Removes giverNo's mark, adds the receivers'. A system user as giver is refused
    // (DbError, BusinessRule) before anything is written. Throws DbError.
    void transfer(const QStringList& clientNos, const QList<ShareReceiver>& receivers, const QString& giverNo,
                  const QString& giverName, const QString& reasons) const;

private:
    void change(const QStringList& clientNos, const QList<ShareReceiver>& receivers, const QString* giverNo,
                const QString& giverName, const QString& reasons, const QString& changeType) const;
    Session session_;
};
