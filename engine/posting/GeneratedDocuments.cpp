/*
 * Writes the goods and money documents that an audit derives from a source document, and deletes
 * them again. The purchase and sales functions are thin fronts over shared insert helpers, whose
 * purchase flag selects the table, the partner column and the net amount column. A number is drawn
 * first, then the header is inserted, then the lines, because the goods lines end by updating the
 * header with their sums. Source values are read by column name, and a column the source lacks
 * becomes null instead of an error.
 */
#include "GeneratedDocuments.h"

#include "DataSet.h"
#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "posting/PostingService.h"

#include <QSqlQuery>

namespace {

// Gives a null variant for an unknown column or a row outside the data set, so purchase and sales
// sources with different columns can go through the same inserts.
QVariant GenValue(const DataSet& ds, int row, const char* field)
{
    const int i = ds.fieldIndex(QLatin1String(field));
    return i < 0 || row < 0 || row >= ds.recordCount() ? QVariant() : ds.valueAt(row, i);
}

// A header value; null when the source has no such column.
QVariant GenHeader(const DataSet& source, const char* field)
{
    return GenValue(source, 0, field);
}

// For values used in arithmetic: null counts as zero. GenNumberOrNull is the counterpart for
// values that are only copied and must stay null.
Decimal GenDecimal(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? Decimal() : Decimal::fromVariant(v);
}

// Numbers travel as text and are cast by the statement: exact at any scale.
QVariant GenNumber(const Decimal& d)
{
    return d.toString();
}

QVariant GenNumberOrNull(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QVariant() : QVariant(Decimal::fromVariant(v).toString());
}

QVariant GenText(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QVariant(QString()) : QVariant(v.toString());
}

// Inserts the header already audited, with CheckFlag 1 and the session's operator as CheckMan. The
// Amount and CKAmount written here are provisional, since InsertGoodsLines replaces both with the
// sums of the lines.
void InsertGoodsHeader(const Session& session, const DataSet& source, const QString& orderNo, const QString& memo,
                       GeneratedSource from, bool purchase)
{
    const int settle = GenHeader(source, "SettleTypeFlag").toInt();
    const QVariant partner = GenText(GenHeader(source, purchase ? "SupplierNo" : "ClientNo"));
    const QVariant ckAmount = GenHeader(source, purchase ? "BuyAmount" : "CKAmount");
    // Table and partner column are put into the text because identifiers cannot be bound. The
    // values are bound by position, so a new column needs its placeholder and its list entry at
    // the same place in the order.
    ExecQuery(session.db,
              QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, "
                             "EmployeeNo, Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, "
                             "RePayType, RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, cast(? as numeric), cast(? as numeric), 0, 1, "
                             "current_date, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(purchase ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck"),
                       purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo")),
              {orderNo, GenHeader(source, "OrderDate"), partner, GenHeader(source, "StoreNo"),
               from == GeneratedSource::Return ? 2 : 1, GenHeader(source, "OrderNo"), GenHeader(source, "DepartmentNo"),
               GenHeader(source, "EmployeeNo"), GenHeader(source, "Operator"), GenNumberOrNull(GenHeader(source, "Amount")),
               GenNumberOrNull(ckAmount), session.operatorName, GenHeader(source, "RePayType"),
               GenHeader(source, "RecordCount"), memo, GenHeader(source, "RedFlag").isNull() ? QVariant(0) : GenHeader(source, "RedFlag"),
               GenHeader(source, "RedDate"), GenHeader(source, "RedMan"), settle == int(SettleType::GoodsAndMoney) ? 1 : 0});
}

// Copies each line that has goods and sets its cost price and cost value. With atCostPrice these
// come from the goods record, otherwise from the line's own price and net amount. The header must
// already exist, because the closing update writes the sums into it.
void InsertGoodsLines(const Session& session, const DataSet& lines, const QString& orderNo, bool purchase,
                      bool atCostPrice)
{
    const QSqlDatabase& db = session.db;
    const QString header = purchase ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
    const QString table = header + QStringLiteral("Detail");
    const QString netColumn = purchase ? QStringLiteral("BuyAmount") : QStringLiteral("SaleAmount");
    const bool hasSerial = lines.hasField(QStringLiteral("SerialNo"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString goods = GenValue(lines, r, "GoodsNo").toString().trimmed();
        if (goods.isEmpty())
            continue;   // a blank line
        const Decimal quantity = GenDecimal(GenValue(lines, r, "Quantity"));
        Decimal ckPrice, ckAmount;
        if (atCostPrice) {
            ckPrice = GenDecimal(ScalarQuery(db, QStringLiteral("select coalesce(CostPrice, 0) from JBGoods where GoodsNo = ?"),
                                             {goods}));
            // The cost value is rounded to 2 places while the price keeps its digits: a cost price
            // of 1.234 for a quantity of 3 gives 3.702, stored as 3.70.
            ckAmount = (ckPrice * quantity).round(2);
        } else {
            ckPrice = GenDecimal(GenValue(lines, r, "Price"));
            ckAmount = GenDecimal(GenValue(lines, r, purchase ? "BuyAmount" : "SaleAmount"));
        }
        // Bound twice below, as the new line's SerialNo and as its OrderSerialNo, so the link to
        // the source line holds only while both stay the same value. Without a SerialNo column the
        // value is 1.
        const QVariant serial = hasSerial ? GenValue(lines, r, "SerialNo") : QVariant(1);
        ExecStatement(db,
                      QStringLiteral("insert into %1 (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, %2, "
                                     "TaxRate, TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, "
                                     "UnitRate, RelatedOrderNo, OrderSerialNo, Memo) "
                                     "values (?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric), cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric), cast(? as numeric), cast(? as numeric), 0, 0, ?, ?, "
                                     "cast(? as numeric), ?, ?, ?)")
                          .arg(table, netColumn),
                      {orderNo, serial, goods, GenNumber(quantity), GenNumberOrNull(GenValue(lines, r, "OrigPrice")),
                       GenNumberOrNull(GenValue(lines, r, "Price")), GenNumberOrNull(GenValue(lines, r, "DisCount")),
                       GenNumberOrNull(GenValue(lines, r, purchase ? "BuyAmount" : "SaleAmount")),
                       GenNumberOrNull(GenValue(lines, r, "TaxRate")), GenNumberOrNull(GenValue(lines, r, "TaxAmount")),
                       GenNumberOrNull(GenValue(lines, r, "Amount")), GenNumber(ckPrice), GenNumber(ckAmount),
                       GenValue(lines, r, "Unit"), GenValue(lines, r, "MixUnit"), GenNumberOrNull(GenValue(lines, r, "UnitRate")),
                       GenValue(lines, r, "OrderNo"), serial, GenValue(lines, r, "Memo")});
    }
    // Has to run after the loop, as it sums what the loop inserted. Blank lines that were skipped
    // add nothing, so the header can differ from the source's totals. If no line was inserted,
    // both sums are null.
    ExecQuery(db,
              QStringLiteral("update %1 a set CKAmount = (select sum(coalesce(b.CKAmount, 0)) from %2 b where b.OrderNo = a.OrderNo), "
                             "Amount = (select sum(c.Amount) from %2 c where c.OrderNo = a.OrderNo) where a.OrderNo = ?")
                  .arg(header, table),
              {orderNo});
}

// Reverses the sign, it does not force a negative: with positive false, 100 becomes -100 and a
// source amount of -100 becomes 100.
Decimal SignedAmount(bool positive, const Decimal& amount)
{
    return positive ? amount : -amount;
}

// Inserts an audited payment or receipt header linked to its source through BillOrderNo.
// RecordCount is fixed at 1 to match the single line that InsertMoneyLine writes.
void InsertMoneyHeader(const Session& session, const DataSet& source, const QString& orderNo, bool positive, PayKind payType,
                       const QString& memo, bool purchase)
{
    // The kind decides which source column is paid. With a PreAmount of 200 and an Amount of 1000,
    // an advance is written for 200 and any other kind for 1000.
    const Decimal amount = GenDecimal(GenHeader(source, payType == PayKind::Advance ? "PreAmount" : "Amount"));
    ExecQuery(session.db,
              QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, DepartmentNo, EmployeeNo, Operator, PayType, RePayType, "
                             "CheckFlag, CheckMan, CheckDate, LastAmount, Amount, RecordCount, Memo, RedFlag, RedDate, "
                             "RedMan, BillOrderNo) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, current_date, 0, cast(? as numeric), 1, ?, ?, ?, ?, ?)")
                  .arg(purchase ? QStringLiteral("JHPay") : QStringLiteral("XSReceive"),
                       purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo")),
              {orderNo, GenHeader(source, "OrderDate"), GenText(GenHeader(source, purchase ? "SupplierNo" : "ClientNo")),
               GenHeader(source, "DepartmentNo"), GenHeader(source, "EmployeeNo"), GenHeader(source, "Operator"), int(payType),
               GenHeader(source, "RePayType"), session.operatorName, GenNumber(SignedAmount(positive, amount)), memo,
               GenHeader(source, "RedFlag").isNull() ? QVariant(0) : GenHeader(source, "RedFlag"),
               GenHeader(source, "RedDate"), GenHeader(source, "RedMan"), GenHeader(source, "OrderNo")});
}

// Writes the line with serial number 1, so it can be called once per money document. It takes the
// source's Amount even where an advance header took PreAmount, so header and line agree only for
// the other kinds.
void InsertMoneyLine(const Session& session, const DataSet& source, const QString& orderNo, bool positive,
                     const QString& memo, const QString& payOrderNo, GeneratedSource settled, bool purchase)
{
    // Bound to both NowCollated and Amount with Adjust at 0, which keeps the rule that Amount is
    // NowCollated plus Adjust. The sign must be chosen as for the header, or the two would cancel
    // instead of match.
    const Decimal amount = SignedAmount(positive, GenDecimal(GenHeader(source, "Amount")));
    ExecQuery(session.db,
              QStringLiteral("insert into %1 (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo) "
                             "values (?, 1, ?, ?, cast(? as numeric), 0, cast(? as numeric), ?)")
                  .arg(purchase ? QStringLiteral("JHPayDetail") : QStringLiteral("XSReceiveDetail")),
              {orderNo, payOrderNo, int(settled == GeneratedSource::Expense ? SettledTable::Expense : SettledTable::Goods), GenNumber(amount), GenNumber(amount), memo});
}

} // namespace

QString DrawGeneratedNumber(const Session& session, const QString& counter)
{
    const NumberResult n = NewBillNo(session, counter, 1);
    // An empty number is treated like a failed draw, so no document is inserted under an empty
    // OrderNo. Throwing leaves the rollback to the caller.
    if (!n.ok() || n.number.isEmpty())
        throw PostingRefusal{TranslateText(QStringLiteral("取单号")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")};
    return n.number;
}

QString DrawGeneratedNumber(PostingContext& c, const QString& counter)
{
    // Takes the number out of the context's list, so a second document on the same counter within
    // one posting gets the next one. Once the list is empty or was never filled, the number is
    // drawn on the session instead.
    auto drawn = c.drawnNumbers.find(counter);
    if (drawn != c.drawnNumbers.end() && !drawn->isEmpty())
        return drawn->takeFirst();
    return DrawGeneratedNumber(c.session, counter);
}

void InsertCKJHCheck(const Session& session, const DataSet& source, const QString& orderNo, const QString& memo,
                     GeneratedSource from)
{
    InsertGoodsHeader(session, source, orderNo, memo, from, true);
}

void InsertCKJHCheckDetail(const Session& session, const DataSet& lines, const QString& orderNo, GeneratedSource from)
{
    // Only a return is valued at the goods' cost price. An order's lines keep the purchase price
    // and net amount as their cost.
    InsertGoodsLines(session, lines, orderNo, true, from == GeneratedSource::Return);
}

void InsertJHPay(const Session& session, const DataSet& source, const QString& orderNo, bool positive, PayKind payType,
                 const QString& memo)
{
    InsertMoneyHeader(session, source, orderNo, positive, payType, memo, true);
}

void InsertJHPayDetail(const Session& session, const DataSet& source, const QString& orderNo, bool positive,
                       const QString& memo, const QString& payOrderNo, GeneratedSource settled)
{
    InsertMoneyLine(session, source, orderNo, positive, memo, payOrderNo, settled, true);
}

void InsertCKXSCheck(const Session& session, const DataSet& source, const QString& orderNo, const QString& memo,
                     GeneratedSource from)
{
    InsertGoodsHeader(session, source, orderNo, memo, from, false);
}

void InsertCKXSCheckDetail(const Session& session, const DataSet& lines, const QString& orderNo)
{
    // The cost price goes into CKPrice and CKAmount only; Price and SaleAmount still carry what
    // the customer was charged.
    InsertGoodsLines(session, lines, orderNo, false, true);
}

void InsertXSReceive(const Session& session, const DataSet& source, const QString& orderNo, bool positive, PayKind payType,
                     const QString& memo)
{
    InsertMoneyHeader(session, source, orderNo, positive, payType, memo, false);
}

void InsertXSReceiveDetail(const Session& session, const DataSet& source, const QString& orderNo, bool positive,
                           const QString& memo, const QString& payOrderNo, GeneratedSource settled)
{
    InsertMoneyLine(session, source, orderNo, positive, memo, payOrderNo, settled, false);
}

void DeleteGeneratedDocument(const QSqlDatabase& db, const QString& table, const QString& orderNo)
{
    // The table name ends up in the statement text, so only these four names are accepted. A new
    // kind of generated document has to be added here before its un-audit can delete it.
    static const QStringList generated{QStringLiteral("ckjhcheck"), QStringLiteral("jhpay"), QStringLiteral("ckxscheck"),
                                       QStringLiteral("xsreceive")};
    // Lower case makes the caller's spelling irrelevant, both for the lookup and for the names
    // built below.
    const QString lower = table.toLower();
    if (!generated.contains(lower))
        throw DbError(QStringLiteral("not a generated document table: ") + table,
                      QString::fromLatin1(BusinessCode::BadArgument), DbFailure::BusinessRule);
    // An empty number means there is nothing to take back. The table name has been checked by
    // then, so a wrong one raises the error even without a number.
    if (orderNo.isEmpty())
        return;
    // The lines go before the header they belong to. These are two statements, so only the
    // caller's transaction makes them succeed or fail together.
    ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(QuoteIdent(lower + QStringLiteral("detail"))), {orderNo});
    ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(QuoteIdent(lower)), {orderNo});
}
