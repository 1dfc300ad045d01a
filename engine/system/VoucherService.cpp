/*
 * Makes a run of consecutively numbered vouchers from a start code. SplitStartCode cuts the code
 * into prefix and number, BatchCodes counts up from there, and CreateBatch inserts one row per
 * code under a lock in a single transaction.
 */
#include "VoucherService.h"

#include "ModuleMeta.h"
#include "Rights.h"
#include "records/RecordService.h"
#include "SqlUtil.h"

VoucherStart VoucherService::SplitStartCode(const QString& startCode)
{
    VoucherStart s;
    int begin = int(startCode.size());
    // Stops at the first character that is not an ASCII digit; isDigit alone would also take
    // digits of other scripts.
    while (begin > 0 && startCode.at(begin - 1).isDigit() && startCode.at(begin - 1).unicode() < 128)
        --begin;
    // The longest tail that still fits a 32-bit integer.
    for (int i = begin; i < startCode.size(); ++i) {
        // A99999999999 has eleven nines: the loop drops two, leaving prefix A99 and number
        // 999999999.
        bool fits = false;
        const qint64 n = startCode.mid(i).toLongLong(&fits);
        if (fits && n <= 2147483647LL) {
            s.prefix = startCode.left(i);
            s.number = n;
            s.ok = true;
            return s;
        }
    }
    s.prefix = startCode;
    return s;
}

QStringList VoucherService::BatchCodes(const QString& startCode, int count)
{
    const VoucherStart s = SplitStartCode(startCode);
    QStringList codes;
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(s.number + i);
        const int zeros = int(startCode.size() - s.prefix.size() - number.size());
        codes << s.prefix + QString(qMax(0, zeros), QLatin1Char('0')) + number;
    }
    return codes;
}

void VoucherService::CreateBatch(const Session& session, const QString& startCode, int count, const Decimal& amount,
                                 const QDate& begin, const QDate& end)
{
    QSqlDatabase db = session.db;
    RequireRight(session, QStringLiteral("frmVoucherInfo"), QStringLiteral("bAdd"));
    TransactionGuard tx(db);
    // The lock comes before the first number is read, as downLogNo is drawn once and then counted
    // up here; another writer in between could take the same numbers.
    LockRecordNumbers(db, QStringLiteral("QTVoucher"));
    int downLogNo = NextChangeNumber(db, QStringLiteral("QTVoucher"));
    for (const QString& code : BatchCodes(startCode, count)) {
        const QString key = NextRecordKey(db, QStringLiteral("QTVoucher"), QStringLiteral("VoucherNo"), session.orgCode, 6);
        ExecStatement(db,
                      QStringLiteral("insert into QTVoucher (VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, "
                                     "DownLogNo) values (?, ?, cast(? as numeric), ?, ?, 0, ?)"),
                      {key, code, amount.toString(), begin, end, downLogNo++});
    }
    tx.commit();
}
