/*
 * Puts the receivers' marks on customers and logs each customer and receiver pair. Both public
 * methods check their right and end in change; transfer passes the giver's number so that this
 * mark is removed, share passes null. In one transaction change locks the customer rows, then the
 * record numbers, and only then writes.
 */
#include "ClientShareService.h"

#include "ClientRights.h"
#include "DbError.h"
#include "Numbering.h"
#include "Rights.h"
#include "records/RecordService.h"
#include "SqlUtil.h"

#include <QSet>
#include <algorithm>

QString ShareChangeType() { return QStringLiteral("共享"); }
QString TransferChangeType() { return QStringLiteral("转移"); }
QString SystemUserTransferRefusal() { return QStringLiteral("系统管理员不能移交客户，请共享客户！"); }

void ClientShareService::share(const QStringList& clientNos, const QList<ShareReceiver>& receivers,
                               const QString& giverName, const QString& reasons) const
{
    RequireModuleRight(session_, QStringLiteral("frmShareClient"));
    change(clientNos, receivers, nullptr, giverName, reasons, ShareChangeType());
}

void ClientShareService::transfer(const QStringList& clientNos, const QList<ShareReceiver>& receivers,
                                  const QString& giverNo, const QString& giverName, const QString& reasons) const
{
    RequireModuleRight(session_, QStringLiteral("frmMoveClient"));
    // The query selects a constant, so a null result means that no system user has this number.
    if (!ScalarQuery(session_.db, QStringLiteral("select 1 from JBUser where UserNo=? and SystemFlag=1"), {giverNo})
             .isNull())
        throw DbError(SystemUserTransferRefusal(), QString(), DbFailure::BusinessRule);
    change(clientNos, receivers, &giverNo, giverName, reasons, TransferChangeType());
}

void ClientShareService::change(const QStringList& clientNos, const QList<ShareReceiver>& receivers,
                                const QString* giverNo, const QString& giverName, const QString& reasons,
                                const QString& changeType) const
{
    QSqlDatabase db = session_.db;
    if (receivers.isEmpty())
        throw DbError(QStringLiteral("请选择目的操作员"), QString(), DbFailure::BusinessRule);
    // The sorted copy without duplicates serves the locking alone; the writing loop goes back to
    // clientNos.
    QStringList ordered = clientNos;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());

    TransactionGuard tx(db);
    for (const QString& client : ordered) {
        if (ScalarQuery(db, QStringLiteral("select ClientNo from JBClient where ClientNo=? for update"), {client})
                .isNull())
            throw DbError(QStringLiteral("客户不存在：") + client, QString(), DbFailure::BusinessRule);
    }
    LockRecordNumbers(db, QStringLiteral("KHOPChange"));
    constexpr int width = 6;
    QString key;
    // Only the first call asks the database for a key; later calls count on from it in memory,
    // which relies on the number lock taken above.
    auto nextKey = [&] {
        if (key.isEmpty()) {
            key = NextRecordKey(db, QStringLiteral("KHOPChange"), QStringLiteral("KHOPChangeNo"), session_.orgCode,
                                width);
            return key;
        }
        // A key ending in 999999 has no successor of this width; the throw leaves tx uncommitted,
        // so rows already written are undone too.
        if (key.right(width) == QString(width, QLatin1Char('9')))
            throw DbError(QStringLiteral("【表序号】已达到最大值 : ") + key, QString(), DbFailure::Other);
        key = IncrementDigits(key);
        return key;
    };
    // Customers in the order given, receivers in the order chosen: the log reads as
    // the operator picked them.
    QSet<QString> seen;
    for (const QString& client : clientNos) {
        if (seen.contains(client))
            continue;
        // A customer listed twice is handled once, otherwise its log rows would be doubled.
        seen.insert(client);
        // Removal comes before the receivers are added, so a giver who is also a receiver keeps a
        // mark, now at the end of the list.
        if (giverNo)
            SetClientOperatorRight(db, client, *giverNo, 1);
        for (const ShareReceiver& r : receivers) {
            SetClientOperatorRight(db, client, r.userNo, 0);
            ExecQuery(db,
                      QStringLiteral("insert into KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, "
                                     "Reasons, ChangeType) values (?, localtimestamp, ?, ?, ?, ?, ?)"),
                      {nextKey(), client, giverName, r.userName, reasons, changeType});
        }
    }
    tx.commit();
}
