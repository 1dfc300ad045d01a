/*
 * Runs a whole-store count from blank list to audit. The list is first filled with the store's
 * book stock, then the audited count entries are summed per goods and merged into it, which yields
 * each line's difference and its value. The audit stores those summed lines and posts them in one
 * transaction. The helpers share one column array and one set of field positions, so the SQL
 * select lists, the result offsets and the data set fields must stay in step.
 */
#include "WholeStockTaking.h"

#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "SqlUtil.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentStore.h"
#include "documents/StockTaking.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString WscT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The goods columns a line takes from JBGoods, in the order the statements read them.
const char* const kWscGoodsColumns[] = {"GoodsCode",  "GoodsName",  "BarCode",     "Model",
                                        "BaseUnit",   "SmallUnit",  "SmallUnitQty", "BigUnit",
                                        "BigUnitQty", "ProduceArea", "ProduceName"};
constexpr int kWscGoodsColumnCount = int(sizeof(kWscGoodsColumns) / sizeof(kWscGoodsColumns[0]));

// Builds the select list from kWscGoodsColumns, so alias g gives "g.GoodsCode, g.GoodsName, ..."
// in array order. Both queries put it last and read it by offset, so a new column belongs in the
// array, not in the SQL text.
QString WscGoodsSelect(const char* alias)
{
    QStringList parts;
    for (const char* c : kWscGoodsColumns)
        parts << QLatin1String(alias) + QLatin1Char('.') + QLatin1String(c);
    return parts.join(QStringLiteral(", "));
}

// Field positions of the lines, -1 where the lines lack the column.
struct WscLineFields {
    int serialNo, goodsNo, account, real, quantity, price, amount;
    int goods[kWscGoodsColumnCount];

    // Looks the positions up once, so the loops over the lines need no search by name. They hold
    // for this data set's field layout only.
    explicit WscLineFields(const DataSet& lines)
    {
        serialNo = lines.fieldIndex(QStringLiteral("SerialNo"));
        goodsNo = lines.fieldIndex(QStringLiteral("GoodsNo"));
        account = lines.fieldIndex(QStringLiteral("AccountQuantity"));
        real = lines.fieldIndex(QStringLiteral("RealQuantity"));
        quantity = lines.fieldIndex(QStringLiteral("Quantity"));
        price = lines.fieldIndex(QStringLiteral("CKPrice"));
        amount = lines.fieldIndex(QStringLiteral("CKAmount"));
        for (int i = 0; i < kWscGoodsColumnCount; ++i)
            goods[i] = lines.fieldIndex(QLatin1String(kWscGoodsColumns[i]));
    }
};

// Writes to the current record, which must already be in edit or insert. A column the lines lack
// is skipped, so layouts with fewer columns pass through the same code.
void WscSet(DataSet& lines, int field, const QVariant& value)
{
    if (field >= 0)
        lines.setValue(field, value);
}

// A missing column and a null both count as zero, so sums and differences need no checks of their
// own.
Decimal WscDecimalAt(const DataSet& lines, int recNo, int field)
{
    if (field < 0)
        return {};
    const QVariant v = lines.valueAt(recNo, field);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// The field's own scale counts only when it is a Decimal field with a scale of zero or more;
// otherwise the caller's fallback is used.
int WscScale(const DataSet& lines, int field, int fallback)
{
    if (field < 0)
        return fallback;
    const FieldDef& d = lines.fieldDef(field);
    return d.kind == FieldKind::Decimal && d.scale >= 0 ? d.scale : fallback;
}

// The current line (in edit or insert) takes its count: the difference and its value follow.
void WscCount(DataSet& lines, const WscLineFields& f, const Decimal& real, const Decimal& account, const Decimal& price)
{
    // Counted minus book, so a shortage is negative: 8 counted against 10 in the books gives -2,
    // and at a price of 3.50 an amount of -7.00.
    const Decimal difference = real - account;
    WscSet(lines, f.real, real.toVariant());
    WscSet(lines, f.quantity, difference.toVariant());
    WscSet(lines, f.amount, (difference * price).round(WscScale(lines, f.amount, 2)).toVariant());
}

// Values are bound by position and must follow the order of the question marks in the SQL. The
// result can be walked forward once, which is how both callers read it.
QSqlQuery WscForwardQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        RaiseQueryError(db, q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseQueryError(db, q);
    return q;
}

// Gives 0 for an empty list or a missing serial column, so the first appended line then gets
// number 1.
int WscMaxSerial(const DataSet& lines, int serialField)
{
    int max = 0;
    if (serialField < 0)
        return max;
    for (int r = 0; r < lines.recordCount(); ++r)
        max = std::max(max, lines.valueAt(r, serialField).toInt());
    return max;
}

// A sum of the audited count entries for one goods, with what an appended line needs.
struct WscCountedGoods {
    QString goodsNo;
    Decimal counted;
    QVariant goods[kWscGoodsColumnCount];
    Decimal costPrice;
    Decimal stock;
    // Set while the existing lines are matched; goods still false afterwards are appended as
    // excess.
    bool onList = false;
};

} // namespace

// Replaces all lines with one per stock row of the store, ordered by goods code, and returns how
// many were added. Serial numbers run upward from firstSerial.
int FillWholeCountLines(const QSqlDatabase& db, const QString& storeNo, DataSet& lines, int firstSerial)
{
    lines.checkBrowseMode();
    // Deleting from the end keeps going until the list is empty, so lines of an earlier fill
    // cannot mix with the new ones.
    while (!lines.isEmpty()) {
        lines.last();
        lines.deleteRecord();
    }
    const WscLineFields f(lines);
    // The book quantity is the row read here: no second look-up per goods.
    QSqlQuery q = WscForwardQuery(
        db,
        QStringLiteral("select a.GoodsNo, a.Quantity, coalesce(g.CostPrice, 0), %1 from CKCurrStore a "
                       "left join JBGoods g on g.GoodsNo = a.GoodsNo where a.StoreNo = ? order by g.GoodsCode, a.GoodsNo")
            .arg(WscGoodsSelect("g")),
        {storeNo});
    int serial = firstSerial;
    int count = 0;
    while (q.next()) {
        lines.append();
        WscSet(lines, f.serialNo, serial++);
        WscSet(lines, f.goodsNo, q.value(0));
        WscSet(lines, f.account, q.value(1));
        WscSet(lines, f.price, q.value(2));
        WscSet(lines, f.quantity, 0);
        // The counted quantity and the amount stay null, which keeps "not counted yet" apart from
        // a count of zero.
        WscSet(lines, f.real, QVariant());
        WscSet(lines, f.amount, QVariant());
        // The goods columns start at offset 3, behind goods number, quantity and cost price. A
        // column added ahead of them in the select shifts this offset.
        for (int i = 0; i < kWscGoodsColumnCount; ++i)
            WscSet(lines, f.goods[i], q.value(3 + i));
        lines.post();
        ++count;
    }
    if (!lines.isEmpty())
        lines.first();
    return count;
}

// Merges the audited entries of orderNo into the list in three passes: drop lines without goods,
// give each remaining line its count, append counted goods the list lacks. The summary reports the
// uncounted lines as missed and the appended ones as excess.
WholeCountSummary SumCountEntries(const QSqlDatabase& db, const QString& orderNo, const QString& storeNo,
                                  DataSet& lines)
{
    WholeCountSummary summary;
    // Audited entries, summed per goods, with the goods' data and its stock in the
    // store for a goods the list lacks.
    QSqlQuery q = WscForwardQuery(
        db,
        QStringLiteral("select a.GoodsNo, sum(a.Quantity), coalesce(g.CostPrice, 0), "
                       "coalesce((select s.Quantity from CKCurrStore s where s.GoodsNo = a.GoodsNo and s.StoreNo = ?), 0), %1 "
                       "from CKSaveCheckDetail a join CKSaveCheck b on b.OrderNo = a.OrderNo "
                       "left join JBGoods g on g.GoodsNo = a.GoodsNo "
                       "where coalesce(b.CheckFlag, 0) = 1 and b.WholeOrderNo = ? "
                       "group by a.GoodsNo, g.GoodsNo order by g.GoodsCode, a.GoodsNo")
            .arg(WscGoodsSelect("g")),
        {storeNo, orderNo});
    // The rows are collected before the lines are touched, so both refusals below return with the
    // list unchanged.
    QVector<WscCountedGoods> counted;
    while (q.next()) {
        WscCountedGoods c;
        c.goodsNo = q.value(0).toString();
        c.counted = Decimal::fromVariant(q.value(1));
        c.costPrice = Decimal::fromVariant(q.value(2));
        c.stock = Decimal::fromVariant(q.value(3));
        for (int i = 0; i < kWscGoodsColumnCount; ++i)
            c.goods[i] = q.value(4 + i);
        counted.append(c);
    }
    if (counted.isEmpty()) {
        summary.refusal = WscT("没有找到该单的盘点数录入单（方法二），请先录入盘点数据") + QStringLiteral("！");
        return summary;
    }
    // One unaudited entry is enough to refuse, since its quantities are absent from the sums. This
    // check comes second, so an order with unaudited entries alone gets the first message.
    const QVariant open = ScalarQuery(db,
                                      QStringLiteral("select 1 from CKSaveCheck b where coalesce(b.CheckFlag, 0) = 0 "
                                                     "and b.WholeOrderNo = ? limit 1"),
                                      {orderNo});
    if (open.isValid()) {
        summary.refusal = WscT("该单的盘点数录入单（方法二）有单据未审核，请先审核") + QStringLiteral("！");
        return summary;
    }

    lines.checkBrowseMode();
    const WscLineFields f(lines);
    // Walking downward keeps the positions of the lines still to be checked valid while records
    // are deleted.
    for (int r = lines.recordCount() - 1; r >= 0; --r)
        if (f.goodsNo >= 0 && lines.valueAt(r, f.goodsNo).toString().trimmed().isEmpty()) {
            lines.setRecNo(r);
            lines.deleteRecord();
        }

    // Maps a goods number to its index in counted. The vector must not be reordered or shortened
    // while this map is in use.
    QHash<QString, int> byGoods;
    byGoods.reserve(counted.size());
    for (int i = 0; i < counted.size(); ++i)
        byGoods.insert(counted.at(i).goodsNo, i);

    const int nameField = lines.fieldIndex(QStringLiteral("GoodsName"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString goodsNo = f.goodsNo >= 0 ? lines.valueAt(r, f.goodsNo).toString() : QString();
        const auto it = byGoods.constFind(goodsNo);
        // Stays zero when nobody counted the goods, so the whole book quantity becomes a shortage:
        // 5 in the books and no entry gives a difference of -5.
        Decimal real;
        if (it != byGoods.constEnd()) {
            WscCountedGoods& c = counted[it.value()];
            c.onList = true;
            real = c.counted;
        } else {
            summary.missed.append({r + 1, nameField >= 0 ? lines.valueAt(r, nameField).toString() : QString()});
        }
        // Book quantity and price come from the line itself, as filled earlier, not from the
        // current stock table.
        const Decimal account = WscDecimalAt(lines, r, f.account);
        const Decimal price = WscDecimalAt(lines, r, f.price);
        lines.setRecNo(r);
        lines.edit();
        WscCount(lines, f, real, account, price);
        lines.post();
    }

    // Appended lines continue after the highest number in use: with 12 as the maximum, the first
    // excess line gets 13.
    int serial = WscMaxSerial(lines, f.serialNo);
    // Must follow GoodsName if kWscGoodsColumns is reordered, or the excess list shows another
    // column.
    const int goodsNameAt = 1;   // GoodsName in kWscGoodsColumns
    for (const WscCountedGoods& c : counted) {
        if (c.onList)
            continue;
        lines.append();
        WscSet(lines, f.serialNo, ++serial);
        WscSet(lines, f.goodsNo, c.goodsNo);
        for (int i = 0; i < kWscGoodsColumnCount; ++i)
            WscSet(lines, f.goods[i], c.goods[i]);
        // Goods missing from the list have no earlier book quantity, so the stock read by the
        // query above stands in for it, or zero without a stock row.
        WscSet(lines, f.account, c.stock.toVariant());
        WscSet(lines, f.price, c.costPrice.toVariant());
        WscCount(lines, f, c.counted, c.stock, c.costPrice);
        lines.post();
        summary.excess.append({lines.recordCount(), c.goods[goodsNameAt].toString()});
    }
    if (!lines.isEmpty())
        lines.first();
    return summary;
}

// Formats one entry per line, with the position padded to six characters so that names line up:
// position 12 is followed by four spaces, then the name.
QString WholeCountListText(const QVector<WholeCountListEntry>& entries)
{
    QString text;
    for (const WholeCountListEntry& e : entries)
        text += QStringLiteral("     ") + QString::number(e.position).leftJustified(6, QLatin1Char(' ')) + e.goodsName
                + QStringLiteral("\r\n");
    return text;
}

// Adds the line amounts and rounds once at the end. Null amounts count as zero, and so does a list
// that is inactive or has no CKAmount column.
Decimal WholeCountAmount(const DataSet& lines)
{
    const int f = lines.fieldIndex(QStringLiteral("CKAmount"));
    Decimal sum;
    if (f < 0 || !lines.isActive())
        return sum;
    for (int r = 0; r < lines.recordCount(); ++r)
        sum += WscDecimalAt(lines, r, f);
    return sum.round(2);
}

// Checks the flag, stores the summed lines and posts them inside one transaction. Each refusal
// returns ahead of commit(), so saved lines are not committed without their audit.
PostingResult AuditWholeStockTaking(const Session& session, const DataSet& header, const DataSet& lines)
{
    PostingResult result;
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKAllCheck"));
    const QString orderNo =
        header.isEmpty() ? QString() : header.value(QStringLiteral("OrderNo")).toString().trimmed();
    try {
        TransactionGuard tx(session.db);
        // The row lock makes a second audit of the same order wait here; once the first has
        // committed, it reads flag 1 and is refused.
        const QVariant flag = ScalarQuery(
            session.db, QStringLiteral("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ? for update"),
            {orderNo});
        if (!flag.isValid()) {
            result.text = WscT("空单不能审核！");
            return result;
        }
        if (flag.toInt() == 1) {
            result.text = WscT("该单已审核，不能再次审核。");
            return result;
        }
        // The lines as summed replace the stored ones; the header keeps what the last
        // save stored but its Amount, which follows the summed lines.
        DataSet h;
        DataSet l;
        // Copies are edited and saved because the caller's header and lines are read-only here.
        // The record position is set separately so that the Amount goes to the caller's current
        // header record.
        h.cloneFrom(header);
        h.setRecNo(header.recNo());
        if (lines.isActive())
            l.cloneFrom(lines);
        if (h.hasField(QStringLiteral("Amount")) && !h.isEmpty()) {
            h.edit();
            h.setValue(QStringLiteral("Amount"), WholeCountAmount(l).toVariant());
            h.post();
        }
        // Saving must precede the audit, which is handed the order number but none of the line
        // data.
        const StoreResult saved = DocumentStore(session, kind).save(h, l, false);
        if (!saved.ok) {
            result.text = saved.text;
            return result;
        }
        result = PostingService(session).audit(kind, orderNo, StockTakingSteps());
        if (!result.ok)
            return result;
        tx.commit();
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Audit;
        // An exception from commit() arrives after audit() has set ok to true, so it has to be
        // reset here.
        result.ok = false;
        result.text = FailureText(e, context);
    }
    return result;
}

PostingSteps CountEntrySteps()
{
    // Nothing is posted: the frame's conditional flag update is the whole audit.
    PostingSteps s;
    s.post = [](PostingContext&) {};
    return s;
}
