#pragma once
// The documents an audit writes itself: the goods document (goods received or
// delivered) and the money document (supplier payment or customer receipt) that a
// settlement choice of an order, or a "结款" tick, asks for. Each runs one insert on
// the session's connection inside the caller's transaction and raises DbError; every
// value is bound. Generated documents are born audited (the operator and the
// server's date) and carry the source's number in BillOrderNo; the caller writes
// their numbers back into the source (SetBillField).
//
// Numbers: draw every number an audit needs with DrawGeneratedNumber before the
// first insert, so that a missing counter row stops the audit with nothing written.
// A posting run in its own transaction finds them drawn already: the frame draws a
// number of every counter its plan names in a short step before the transaction,
// so the counter row is held for an instant, as for a save. A number drawn and not
// used (the audit refused, a part skipped) leaves a gap; none is given twice.
#include "Decimal.h"
#include "Session.h"
#include "posting/SettlementKinds.h"

#include <QString>

class DataSet;
struct PostingContext;

// How the source of a generated document decides its rows.
enum class GeneratedSource {
    Order,      // purchase or sales order: goods document of InOutTypeNo 1
    Return,     // purchase or sales return: InOutTypeNo 2, lines at the goods' cost
    Goods,      // goods received or delivered ("结款"): the money document settles it
    Expense     // purchase or sales expense ("结款"): the money line's TableType 2
};

// The next number of a counter, drawn (it comes back with a rollback). A missing
// counter row or a failure to draw raises PostingRefusal "取单号失败！".
QString DrawGeneratedNumber(const Session& session, const QString& counter);
// The same for a posting's steps: a number the frame drew for the counter before the
// posting's transaction (PostingContext::drawnNumbers), else one drawn in it.
QString DrawGeneratedNumber(PostingContext& c, const QString& counter);

// ---- purchasing
// Goods-received header from the source header (a purchase order or return).
void InsertCKJHCheck(const Session& session, const DataSet& source, const QString& orderNo, const QString& memo,
                     GeneratedSource from);
// One line per goods line of the source, linked back to it (RelatedOrderNo and
// OrderSerialNo); then the header's Amount and CKAmount become the lines' sums.
void InsertCKJHCheckDetail(const Session& session, const DataSet& lines, const QString& orderNo, GeneratedSource from);
// Payment header: an advance pays the source's PreAmount, any other kind its Amount;
// negated when !positive.
void InsertJHPay(const Session& session, const DataSet& source, const QString& orderNo, bool positive, PayKind payType,
                 const QString& memo);
// The payment's one line settling payOrderNo with the source's Amount.
void InsertJHPayDetail(const Session& session, const DataSet& source, const QString& orderNo, bool positive,
                       const QString& memo, const QString& payOrderNo, GeneratedSource settled = GeneratedSource::Goods);

// ---- sales
void InsertCKXSCheck(const Session& session, const DataSet& source, const QString& orderNo, const QString& memo,
                     GeneratedSource from);
// Sales lines always take the goods' cost price.
void InsertCKXSCheckDetail(const Session& session, const DataSet& lines, const QString& orderNo);
void InsertXSReceive(const Session& session, const DataSet& source, const QString& orderNo, bool positive, PayKind payType,
                     const QString& memo);
void InsertXSReceiveDetail(const Session& session, const DataSet& source, const QString& orderNo, bool positive,
                           const QString& memo, const QString& payOrderNo,
                           GeneratedSource settled = GeneratedSource::Goods);

// Deletes a generated document with its lines whatever its stamp (the un-audit of
// its source takes it back). table: CKJHCheck, JHPay, CKXSCheck or XSReceive.
void DeleteGeneratedDocument(const QSqlDatabase& db, const QString& table, const QString& orderNo);
