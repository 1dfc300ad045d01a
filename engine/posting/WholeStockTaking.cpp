#include "WholeStockTaking.h"

#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingHelpers.h"
#include "posting/StockTaking.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The goods columns a line takes from JBGoods, in the order the statements read them.
const char* const kWscGoodsColumns[] = {"GoodsCode",  "GoodsName",  "BarCode",     "Model",
                                        "BaseUnit",   "SmallUnit",  "SmallUnitQty", "BigUnit",
                                        "BigUnitQty", "ProduceArea", "ProduceName"};
constexpr int kWscGoodsColumnCount = int(sizeof(kWscGoodsColumns) / sizeof(kWscGoodsColumns[0]));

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

void WscSet(DataSet& lines, int field, const QVariant& value)
{
    if (field >= 0)
        lines.setValue(field, value);
}

Decimal WscDecimalAt(const DataSet& lines, int recNo, int field)
{
    if (field < 0)
        return {};
    const QVariant v = lines.valueAt(recNo, field);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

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
    const Decimal difference = real - account;
    WscSet(lines, f.real, real.toVariant());
    WscSet(lines, f.quantity, difference.toVariant());
    WscSet(lines, f.amount, (difference * price).round(WscScale(lines, f.amount, 2)).toVariant());
}

int WscMaxSerial(const DataSet& lines, int serialField)
{
    int max = 0;
    if (serialField < 0)
        return max;
    for (int r = 0; r < lines.recordCount(); ++r)
        max = std::max(max, lines.valueAt(r, serialField).toInt());
    return max;
}

// The sums of the audited count entries, one per goods, as the server hands them over
// in one text: per goods "<sum> <length>:<goods number>", the length counted in
// characters, one after the other. The goods numbers stay in the text; a table of
// open addressing finds a goods' sum by its number without a string of its own per goods.
// A slot keeps the hash of its goods number, so that a probe compares texts only
// where the hashes agree. Of 10^5 lines each look-up costs a few reads from memory at
// random places (the slot, the sum, its text): prefetch() asks for them ahead of the
// look-up, one step at a time, so that a loop over the lines does not wait on each.
class WscCountedSums {
public:
    // A prefetch the compiler keeps: GCC drops one whose address it loaded for nothing else.
    static void Prefetch(const void* p)
    {
        __builtin_prefetch(p);
        asm volatile("" ::: "memory");
    }

    struct Sum {
        qsizetype at = 0;   // the goods number in text()
        qsizetype size = 0;
        Decimal counted;
        bool onList = false;
    };

    // False when the text is not of that form.
    bool read(QString text)
    {
        text_ = std::move(text);
        const QStringView t(text_);
        const qsizetype n = t.size();
        qsizetype pos = 0;
        while (pos < n) {
            const qsizetype space = t.indexOf(QLatin1Char(' '), pos);
            const qsizetype colon = space < 0 ? -1 : t.indexOf(QLatin1Char(':'), space + 1);
            if (colon < 0)
                return false;
            const std::optional<Decimal> counted = Decimal::parse(t.mid(pos, space - pos));
            bool ok = false;
            const qsizetype length = t.mid(space + 1, colon - space - 1).toLongLong(&ok);
            if (!counted || !ok || length < 0)
                return false;
            qsizetype end = colon + 1;
            for (qsizetype c = 0; c < length; ++c) {
                if (end >= n)
                    return false;
                end += t.at(end).isHighSurrogate() && end + 1 < n && t.at(end + 1).isLowSurrogate() ? 2 : 1;
            }
            sums_.append({colon + 1, end - colon - 1, *counted, false});
            pos = end;
        }
        qsizetype capacity = 16;
        while (capacity < 2 * sums_.size())
            capacity *= 2;
        slots_.fill(Slot(), capacity);
        for (qsizetype i = 0; i < sums_.size(); ++i) {
            const quint32 hash = hashOf(goodsNo(i));
            qsizetype slot = hash & (capacity - 1);
            while (slots_.at(slot).index >= 0)
                slot = (slot + 1) & (capacity - 1);
            slots_[slot] = {hash, int(i)};
        }
        return true;
    }

    bool isEmpty() const { return sums_.isEmpty(); }
    qsizetype size() const { return sums_.size(); }
    Sum& at(qsizetype i) { return sums_[i]; }
    QStringView goodsNo(qsizetype i) const { return QStringView(text_).mid(sums_.at(i).at, sums_.at(i).size); }

    static quint32 hashOf(QStringView goods) { return quint32(qHash(goods, 0)); }

    // The sum of a goods, or null when no audited entry counted it.
    Sum* find(QStringView goods) { return find(goods, hashOf(goods)); }
    Sum* find(QStringView goods, quint32 hash)
    {
        if (slots_.isEmpty())
            return nullptr;
        for (qsizetype slot = hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_.at(slot);
            if (s.index < 0)
                return nullptr;
            if (s.hash == hash && goodsNo(s.index) == goods)
                return &sums_[s.index];
        }
    }

    // What find(…, hash) will read, asked of the memory ahead: step 0 the slot, step 1
    // (the slot read by then) the sum, step 2 (the sum read by then) its text.
    void prefetch(quint32 hash, int step) const
    {
        if (slots_.isEmpty())
            return;
        const Slot* s = slots_.constData() + (hash & (slots_.size() - 1));
        if (step == 0) {
            Prefetch(s);
            return;
        }
        const int i = s->index;
        if (i < 0)
            return;
        if (step == 1)
            Prefetch(sums_.constData() + i);
        else
            Prefetch(text_.constData() + sums_.constData()[i].at);
    }

private:
    struct Slot {
        quint32 hash = 0;
        int index = -1;   // into sums_, -1 free
    };

    QString text_;
    QVector<Sum> sums_;
    QVector<Slot> slots_;
};

// A text value of a row as a view, without a copy; other values go through text.
QStringView WscTextAt(const DataSet& lines, int recNo, int field, QString& spare)
{
    const QVariant& v = lines.rowAt(lines.storageIndex(recNo)).values.at(field);
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    spare = v.toString();
    return spare;
}

// A number of a row, null as 0, read in place.
Decimal WscNumberAt(const DataSet& lines, int recNo, int field)
{
    if (field < 0)
        return {};
    const QVariant& v = lines.rowAt(lines.storageIndex(recNo)).values.at(field);
    if (IsDecimalVariant(v))
        return *static_cast<const Decimal*>(v.constData());
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

} // namespace

int FillWholeCountLines(const QSqlDatabase& db, const QString& storeNo, DataSet& lines, int firstSerial)
{
    lines.checkBrowseMode();
    while (!lines.isEmpty()) {
        lines.last();
        lines.deleteRecord();
    }
    const WscLineFields f(lines);
    // The book quantity is the row read here: no second look-up per goods. The rows
    // go into the lines in one pass, each as an appended line would store it.
    QSqlQuery q = ExecForwardOnce(
        db,
        QStringLiteral("select a.GoodsNo, a.Quantity, coalesce(g.CostPrice, 0), %1 from CKCurrStore a "
                       "left join JBGoods g on g.GoodsNo = a.GoodsNo where a.StoreNo = ? order by g.GoodsCode, a.GoodsNo")
            .arg(WscGoodsSelect("g")),
        {storeNo});
    int serial = firstSerial;
    const auto put = [](QVector<QVariant>& values, int field, QVariant v) {
        if (field >= 0)
            values[field] = std::move(v);
    };
    const int count = lines.appendRows([&](QVector<QVariant>& values) {
        if (!q.next())
            return false;
        put(values, f.serialNo, serial++);
        put(values, f.goodsNo, q.value(0));
        put(values, f.account, q.value(1));
        put(values, f.price, q.value(2));
        put(values, f.quantity, 0);
        for (int i = 0; i < kWscGoodsColumnCount; ++i)
            put(values, f.goods[i], q.value(3 + i));
        return true;
    });
    if (!lines.isEmpty())
        lines.first();
    return count;
}

WholeCountSummary SumCountEntries(const QSqlDatabase& db, const QString& orderNo, const QString& storeNo,
                                  DataSet& lines)
{
    WholeCountSummary summary;
    // In one round trip: whether an entry of the list is not audited yet, and the sums
    // of the audited entries per goods (one GROUP BY), handed over in one compact text
    // (a row per goods costs the client more than the sum itself), each goods' part
    // made by one concat (a chain of || makes a text at each step). What a goods not
    // on the list needs is read afterwards for those goods alone.
    const QVariantList answer = RowQuery(
        db,
        QStringLiteral("select exists (select 1 from CKSaveCheck b where coalesce(b.CheckFlag, 0) = 0 and b.WholeOrderNo = ?), "
                       "(select string_agg(concat(coalesce(s.Counted, 0), ' ', char_length(s.GoodsNo), ':', s.GoodsNo), '') "
                       "from (select a.GoodsNo, sum(a.Quantity) as Counted "
                       "from CKSaveCheckDetail a join CKSaveCheck b on b.OrderNo = a.OrderNo "
                       "where coalesce(b.CheckFlag, 0) = 1 and b.WholeOrderNo = ? group by a.GoodsNo) s)"),
        {orderNo, orderNo});
    WscCountedSums counted;
    if (answer.size() != 2 || !counted.read(answer.at(1).toString()))
        throw DbError(PostingT("打开数据") + PostingT("失败"), QString(), DbFailure::Other);
    if (counted.isEmpty()) {
        summary.refusal = PostingT("没有找到该单的盘点数录入单（方法二），请先录入盘点数据") + QStringLiteral("！");
        return summary;
    }
    if (answer.at(0).toBool()) {
        summary.refusal = PostingT("该单的盘点数录入单（方法二）有单据未审核，请先审核") + QStringLiteral("！");
        return summary;
    }

    lines.checkBrowseMode();
    const WscLineFields f(lines);
    for (int r = lines.recordCount() - 1; r >= 0; --r)
        if (f.goodsNo >= 0 && lines.valueAt(r, f.goodsNo).toString().trimmed().isEmpty()) {
            lines.setRecNo(r);
            lines.deleteRecord();
        }

    // Each line takes its goods' sum (0 when no entry counted it); the values are set
    // on the rows in place, as a clerk's edit and post would store them.
    const int nameField = lines.fieldIndex(QStringLiteral("GoodsName"));
    const int amountScale = WscScale(lines, f.amount, 2);
    QVector<QPair<int, QVariant>> values;
    for (int field : {f.real, f.quantity, f.amount})
        if (field >= 0)
            values.append({field, QVariant()});
    // The lines' goods numbers hashed first, in one pass in line order; the look-ups
    // then prefetch what the lines a few steps ahead will read. The hashes serve the
    // prefetch only: a look-up hashes its line's goods number itself, so that a line a
    // filter or sort of the caller moves while it is summed is still found by its own.
    const int lineCount = lines.recordCount();
    QString spare;
    QVector<quint32> hashes;
    if (f.goodsNo >= 0) {
        hashes.resize(lineCount);
        for (int r = 0; r < lineCount; ++r)
            hashes[r] = WscCountedSums::hashOf(WscTextAt(lines, r, f.goodsNo, spare));
    }
    constexpr int kAhead = 8;   // lines between two prefetch steps
    for (int r = 0; r < lines.recordCount(); ++r) {
        WscCountedSums::Sum* sum = nullptr;
        if (f.goodsNo >= 0) {
            for (int step = 0; step < 3; ++step)
                if (r + (3 - step) * kAhead < lineCount)
                    counted.prefetch(hashes.at(r + (3 - step) * kAhead), step);
            sum = counted.find(WscTextAt(lines, r, f.goodsNo, spare));
        }
        Decimal real;
        if (sum) {
            sum->onList = true;
            real = sum->counted;
        } else {
            summary.missed.append({r + 1, nameField >= 0 ? lines.valueAt(r, nameField).toString() : QString()});
        }
        const Decimal difference = real - WscNumberAt(lines, r, f.account);
        int k = 0;
        if (f.real >= 0)
            values[k++].second = real.toVariant();
        if (f.quantity >= 0)
            values[k++].second = difference.toVariant();
        if (f.amount >= 0)
            values[k++].second = (difference * WscNumberAt(lines, r, f.price)).round(amountScale).toVariant();
        lines.setRowValues(r, values);
    }

    // Goods counted but not on the list: their data and their stock in the store now,
    // appended in goods-code order.
    QStringList excessGoods;
    for (qsizetype i = 0; i < counted.size(); ++i)
        if (!counted.at(i).onList)
            excessGoods << counted.goodsNo(i).toString();
    if (!excessGoods.isEmpty()) {
        QSqlQuery x = ExecForwardOnce(
            db,
            QStringLiteral("select x.GoodsNo, coalesce(g.CostPrice, 0), coalesce(s.Quantity, 0), %1 "
                           "from unnest(cast(? as varchar[])) x(GoodsNo) left join JBGoods g on g.GoodsNo = x.GoodsNo "
                           "left join CKCurrStore s on s.GoodsNo = x.GoodsNo and s.StoreNo = ? "
                           "order by g.GoodsCode, x.GoodsNo")
                .arg(WscGoodsSelect("g")),
            {TextArrayLiteral(excessGoods), storeNo});
        int serial = WscMaxSerial(lines, f.serialNo);
        const int goodsNameAt = 1;   // GoodsName in kWscGoodsColumns
        while (x.next()) {
            const QString goodsNo = x.value(0).toString();
            const WscCountedSums::Sum* c = counted.find(goodsNo);
            const Decimal costPrice = Decimal::fromVariant(x.value(1));
            const Decimal stock = Decimal::fromVariant(x.value(2));
            lines.append();
            WscSet(lines, f.serialNo, ++serial);
            WscSet(lines, f.goodsNo, goodsNo);
            for (int i = 0; i < kWscGoodsColumnCount; ++i)
                WscSet(lines, f.goods[i], x.value(3 + i));
            WscSet(lines, f.account, stock.toVariant());
            WscSet(lines, f.price, costPrice.toVariant());
            WscCount(lines, f, c ? c->counted : Decimal(), stock, costPrice);
            lines.post();
            summary.excess.append({lines.recordCount(), x.value(3 + goodsNameAt).toString()});
        }
    }
    if (!lines.isEmpty())
        lines.first();
    return summary;
}

QString WholeCountListText(const QVector<WholeCountListEntry>& entries)
{
    QString text;
    for (const WholeCountListEntry& e : entries)
        text += QStringLiteral("     ") + QString::number(e.position).leftJustified(6, QLatin1Char(' ')) + e.goodsName
                + QStringLiteral("\r\n");
    return text;
}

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

PostingResult AuditWholeStockTaking(const Session& session, const DataSet& header, const DataSet& lines)
{
    PostingResult result;
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKAllCheck"));
    const QString orderNo =
        header.isEmpty() ? QString() : header.value(QStringLiteral("OrderNo")).toString().trimmed();
    try {
        TransactionGuard tx(session.db);
        const QVariant flag = ScalarQuery(
            session.db, QStringLiteral("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ? for update"),
            {orderNo});
        if (!flag.isValid()) {
            result.text = PostingT("空单不能审核！");
            return result;
        }
        if (flag.toInt() == 1) {
            result.text = PostingT("该单已审核，不能再次审核。");
            return result;
        }
        // The lines as summed replace the stored ones; the header keeps what the last
        // save stored but its Amount, which follows the summed lines.
        DataSet h;
        DataSet l;
        h.cloneFrom(header);
        h.setRecNo(header.recNo());
        if (lines.isActive())
            l.cloneFrom(lines);
        if (h.hasField(QStringLiteral("Amount")) && !h.isEmpty()) {
            h.edit();
            h.setValue(QStringLiteral("Amount"), WholeCountAmount(l).toVariant());
            h.post();
        }
        const StoreResult saved = DocumentStore(session, kind).save(h, l, false, false);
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
