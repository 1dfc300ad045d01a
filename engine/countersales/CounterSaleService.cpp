/*
 * Deletes a counter sale as long as the daily close has not taken it. remove() checks the right,
 * deletes the header on condition that it is open, then its lines, in one transaction. Refusals
 * and database errors come back as text in the result; a completed delete or a database error is
 * also logged.
 */
#include "CounterSaleService.h"

#include "DbError.h"
#include "Language.h"
#include "SqlUtil.h"
#include "UserLog.h"

#include <QSqlQuery>

namespace {

QString SaleText(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

CounterSaleResult CounterSaleService::remove(const QString& orderNo, const QString& moduleName)
{
    CounterSaleResult result;
    const QSqlDatabase& db = session_.db;
    try {
        // The counter-sale list's delete right, as its window's delete action holds it.
        if (const QString refusal = RightRefusal(session_, QStringLiteral("frmQTSaleOrder"), QStringLiteral("bDelete"));
            !refusal.isEmpty()) {
            result.text = refusal;
            return result;
        }
        TransactionGuard tx(db);
        // The test and the delete are one statement: a close that takes the sale first
        // makes this find nothing once it has committed.
        const int deleted = ExecQuery(db, QStringLiteral("delete from QTSaleORder where OrderNo = ? "
                                                         "and TotalFlag is distinct from 1"),
                                      {orderNo})
                                .numRowsAffected();
        // No row deleted has two possible reasons; the second query only picks the wording between
        // them.
        if (deleted == 0) {
            const bool exists = ExecQuery(db, QStringLiteral("select 1 from QTSaleORder where OrderNo = ?"), {orderNo}).next();
            result.text = exists ? SaleText("该单已日结，不允许删除") + QStringLiteral("！") : SaleText("该单不存在。");
            return result;
        }
        // Reached only once the header was deleted as open, so the lines of a closed sale are not
        // touched.
        ExecQuery(db, QStringLiteral("delete from QTSaleOrderDetail where OrderNo = ?"), {orderNo});
        tx.commit();
        result.ok = true;
        // Written after the commit, so a success entry names only a delete that stands.
        WriteUserLog(db, session_.operatorNo,
                     SaleText("删除") + QStringLiteral("[") + moduleName + QStringLiteral("]") + SaleText("完毕") + QStringLiteral(". ")
                         + SaleText("单据编号") + QStringLiteral("(") + orderNo + QStringLiteral(")"));
    } catch (const DbError& e) {
        result.text = SaleText("删除") + QStringLiteral("[") + moduleName + QStringLiteral("]") + SaleText("失败") + QStringLiteral("！")
                      + SaleText("单据编号") + QStringLiteral(": (") + orderNo + QStringLiteral(").  ") + SaleText("出错原因")
                      + QStringLiteral(":") + e.message();
        WriteUserLog(db, session_.operatorNo, result.text);
    }
    return result;
}
