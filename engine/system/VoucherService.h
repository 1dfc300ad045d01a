#pragma once
// Counter vouchers: a run of vouchers with consecutive codes made in one transaction
// (all or none), each with its own change number drawn under the table's record lock.
#include "Decimal.h"
#include "Session.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct VoucherStart {
    QString prefix;     // what stands before the number
    qint64 number = 0;
    bool ok = false;    // the code ends in digits
};

class VoucherService {
public:
    // The longest tail of digits that reads as a 32-bit integer and what stands before
    // it: "A00123" -> "A", 123; "1000" -> "", 1000.
    static VoucherStart SplitStartCode(const QString& startCode);
    // The codes of a batch: prefix, zeros to the start code's length (none when the
    // number has outgrown it), the number. A00998 x 3: A00998, A00999, A01000.
    static QStringList BatchCodes(const QString& startCode, int count);
    // Inserts the batch into QTVoucher in one transaction. Needs the add right of
    // frmVoucherInfo. A code already taken (without regard to case) rolls all back and
    // raises DbError (DuplicateKey).
    static void CreateBatch(const Session& session, const QString& startCode, int count, const Decimal& amount,
                            const QDate& begin, const QDate& end);
};
