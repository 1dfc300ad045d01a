// The system reset over the demonstration set grown to many documents: ResetService with
// the option combinations that decide its work (everything goes; base data kept with the
// opening stock replayed; base data kept without it), each beside its floor: one TRUNCATE
// of the same tables, the fastest way PostgreSQL empties them (it needs no index, writes
// no row and fires no row trigger), and where base data are kept the fewest statements
// that leave the kept rows as the reset leaves them: one update per table of the rows
// whose running figures differ, and with the opening stock one update giving each goods
// its opening cost and one insert of the current stock grouped from the opening lines.
// Both sides' kept rows are compared after every run: a floor that leaves other rows is
// said so. The bare deletes of the same tables are printed for scale. Every run empties a
// fresh copy of the grown set (create database … template), made and dropped outside the
// timed part. The sides run one right after the other; the table's row is the run whose
// ratio of reset to floor is the median of the runs' ratios.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                build/bin/bench_reset [documents] [runs]
#include "system/AdminServices.h"
#include "BenchStats.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "StockLocks.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

namespace {

// The columns of a table in their order, as the catalogue names them.
QStringList Columns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecQuery(db, QStringLiteral("select column_name from information_schema.columns "
                                               "where table_schema = current_schema() and table_name = lower(?) "
                                               "order by ordinal_position"),
                            {table});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Copies the row of `table` whose `keyColumn` is `sourceKey` once for every key, in one
// bound statement: `replaced` gives the expressions (over n.k, the key, and n.i, its
// position from 1) of the columns that differ from the source row.
void CloneRows(const QSqlDatabase& db, const QString& table, const QString& keyColumn, const QString& sourceKey,
               const QStringList& keys, const QHash<QString, QString>& replaced)
{
    QStringList names, values;
    for (const QString& c : Columns(db, table)) {
        names << QuoteIdent(c);
        values << replaced.value(c.toLower(), QStringLiteral("t.") + QuoteIdent(c));
    }
    ExecQuery(db,
              QStringLiteral("insert into %1 (%2) select %3 from %1 t cross join "
                             "unnest(cast(? as varchar[])) with ordinality as n(k, i) where t.%4 = ?")
                  .arg(QuoteIdent(table.toLower()), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                       QuoteIdent(keyColumn.toLower())),
              {TextArrayLiteral(keys), sourceKey});
}

QStringList Keys(const QString& prefix, int from, int count)
{
    QStringList keys;
    keys.reserve(count);
    for (int i = from; i < from + count; ++i)
        keys << prefix + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
    return keys;
}

// Grows the set: `documents` purchase and sales documents with their lines (copies of the
// demonstration documents), and a goods row, its stock and an opening-stock line for
// every tenth document.
void Grow(const QSqlDatabase& db, int documents)
{
    const int chunk = 10000;
    const int goods = documents / 10;
    const QString store = ScalarQuery(db, QStringLiteral("select StoreNo from CKCurrStore order by 1 limit 1")).toString();
    const QString sourceGoods =
        ScalarQuery(db, QStringLiteral("select GoodsNo from CKCurrStore where StoreNo = ? order by 1 limit 1"), {store})
            .toString();
    const QString opening = ScalarQuery(db, QStringLiteral("select OrderNo from CKInitStore where CheckFlag = 1 "
                                                           "order by 1 limit 1"))
                                .toString();
    const int openingSerial =
        ScalarQuery(db, QStringLiteral("select max(SerialNo) from CKInitStoreDetail where OrderNo = ?"), {opening})
            .toInt();
    for (int from = 1; from <= goods; from += chunk) {
        const QStringList keys = Keys(QStringLiteral("BG"), from, std::min(chunk, goods - from + 1));
        TransactionGuard tx(db);
        CloneRows(db, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), sourceGoods, keys,
                  {{QStringLiteral("goodsno"), QStringLiteral("n.k")},
                   {QStringLiteral("goodscode"), QStringLiteral("n.k")},
                   {QStringLiteral("barcode"), QStringLiteral("null")}});
        ExecQuery(db, QStringLiteral("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
                                     "select k, ?, 100 from unnest(cast(? as varchar[])) k"),
                  {store, TextArrayLiteral(keys)});
        if (!opening.isEmpty()) {
            const QString serialBase = QString::number(openingSerial + from - 1);
            ExecQuery(db,
                      QStringLiteral("insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, "
                                     "Unit, UnitRate, UnitQuantity, CKPrice, CKAmount) "
                                     "select ?, ? + i, k, ?, 100, '个', 1, 100, 2.5, 250 "
                                     "from unnest(cast(? as varchar[])) with ordinality as n(k, i)"),
                      {opening, serialBase.toInt(), store, TextArrayLiteral(keys)});
        }
        tx.commit();
    }

    struct Kind {
        const char* header;
        const char* detail;
        const char* prefix;
    };
    const Kind kinds[] = {{"JHOrder", "JHOrderDetail", "BJ-JHDD-"},
                          {"XSOrder", "XSOrderDetail", "BJ-XSDD-"},
                          {"JHReOrder", "JHReOrderDetail", "BJ-JHTH-"},
                          {"XSReOrder", "XSReOrderDetail", "BJ-XSTH-"}};
    const int perKind = documents / 4;
    for (const Kind& kind : kinds) {
        const QString header = QString::fromLatin1(kind.header);
        const QString source = ScalarQuery(db, QStringLiteral("select OrderNo from %1 order by 1 limit 1")
                                                   .arg(QuoteIdent(header.toLower())))
                                   .toString();
        for (int from = 1; from <= perKind; from += chunk) {
            const QStringList keys =
                Keys(QString::fromLatin1(kind.prefix), from, std::min(chunk, perKind - from + 1));
            TransactionGuard tx(db);
            CloneRows(db, header, QStringLiteral("OrderNo"), source, keys,
                      {{QStringLiteral("orderno"), QStringLiteral("n.k")}});
            CloneRows(db, QString::fromLatin1(kind.detail), QStringLiteral("OrderNo"), source, keys,
                      {{QStringLiteral("orderno"), QStringLiteral("n.k")}});
            tx.commit();
        }
    }
    ExecPlain(db, QStringLiteral("analyze"));
}

// A copy of the grown set for one run, dropped when the run is over.
class Copy {
public:
    Copy(scratchsets::ScratchDatabases& scratch, const QString& templateName)
        : scratch_(scratch), name_(scratch.create(templateName))
    {
        conn_ = std::make_unique<scratchsets::OwnConnection>(name_);
        if (!conn_->ok())
            qFatal("cannot connect to %s", qPrintable(name_));
    }
    ~Copy()
    {
        conn_.reset();
        scratch_.drop(name_);
    }
    QSqlDatabase& db() { return conn_->db(); }

private:
    scratchsets::ScratchDatabases& scratch_;
    QString name_;
    std::unique_ptr<scratchsets::OwnConnection> conn_;
};

// The rows a reset that keeps base data leaves behind, as one digest (the tables it
// writes besides emptying them).
QString KeptRows(const QSqlDatabase& db)
{
    QStringList parts;
    for (const char* t : {"JBGoods", "CKCurrStore", "JBClient", "JBSupplier", "JBBill", "JBAccountDetail", "JBBank",
                          "CKInitStore", "CKInitStoreDetail"})
        parts << ScalarQuery(db, QStringLiteral("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) "
                                                "from %1 x")
                                     .arg(QString::fromLatin1(t)))
                     .toString();
    return parts.join(QLatin1Char(' '));
}

// Besides emptying its tables, the fewest statements that leave the kept rows as the
// reset leaves them (the running figures back to nothing or to the opening values; with
// the opening stock, each goods' opening cost and the current stock from the opening
// lines). The opening cost is the lines' average: the grown set has one line per goods.
void FloorOfKeptRows(const QSqlDatabase& db, bool first)
{
    ExecPlain(db, first ? QStringLiteral(
                              "update JBClient set AdvanceAmount = 0, NeedRecive = PreAmount, SaleAmount = 0, "
                              "SplusAmount = 0, SaleCount = 0 where (AdvanceAmount, NeedRecive, SaleAmount, "
                              "SplusAmount, SaleCount) is distinct from (0, PreAmount, 0, 0, 0);"
                              "update JBSupplier set AdvanceAmount = 0, NeedPay = PreAmount, BuyAmount = 0, "
                              "SplusAmount = 0, BuyCount = 0 where (AdvanceAmount, NeedPay, BuyAmount, SplusAmount, "
                              "BuyCount) is distinct from (0, PreAmount, 0, 0, 0);"
                              "update JBAccountDetail set Amount = BeginAmount where Amount is distinct from BeginAmount;"
                              "update JBBank set NowAmount = BeginAmount where NowAmount is distinct from BeginAmount")
                        : QStringLiteral(
                              "update JBClient set AdvanceAmount = 0, NeedRecive = 0, SaleAmount = 0, SplusAmount = 0, "
                              "SaleCount = 0, PreAmount = 0 where (AdvanceAmount, NeedRecive, SaleAmount, SplusAmount, "
                              "SaleCount, PreAmount) is distinct from (0, 0, 0, 0, 0, 0);"
                              "update JBSupplier set AdvanceAmount = 0, NeedPay = 0, BuyAmount = 0, SplusAmount = 0, "
                              "BuyCount = 0, PreAmount = 0 where (AdvanceAmount, NeedPay, BuyAmount, SplusAmount, "
                              "BuyCount, PreAmount) is distinct from (0, 0, 0, 0, 0, 0);"
                              "update JBAccountDetail set Amount = 0, BeginAmount = 0 "
                              "where (Amount, BeginAmount) is distinct from (0, 0);"
                              "update JBBank set NowAmount = 0, BeginAmount = 0 "
                              "where (NowAmount, BeginAmount) is distinct from (0, 0)"));
    ExecPlain(db, QStringLiteral("update JBBill set BillDate = null, BillLine = null, BillCount = null, OrderNo = null "
                                 "where (BillDate, BillLine, BillCount, OrderNo) is distinct from (null, null, null, null)"));
    if (!first) {
        ExecPlain(db, QStringLiteral("update JBGoods set CostPrice = 0, LastBuyPrice = 0, LastBuyDate = null "
                                     "where (CostPrice, LastBuyPrice, LastBuyDate) is distinct from (0, 0, null)"));
        return;
    }
    ExecPlain(db, QStringLiteral(
        "update JBGoods g set CostPrice = coalesce(o.cost, 0), LastBuyPrice = 0, LastBuyDate = null "
        "from JBGoods k left join (select a.GoodsNo, case when sum(a.Quantity) > 0 "
        "then round(sum(a.Quantity * a.CKPrice) / sum(a.Quantity), 6) else 0 end as cost "
        "from CKInitStoreDetail a join CKInitStore b on a.OrderNo = b.OrderNo where b.CheckFlag = 1 "
        "group by a.GoodsNo) o on o.GoodsNo = k.GoodsNo "
        "where g.GoodsNo = k.GoodsNo "
        "and (g.CostPrice, g.LastBuyPrice, g.LastBuyDate) is distinct from (coalesce(o.cost, 0), 0, null)"));
    ExecPlain(db, QStringLiteral(
        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
        "select a.GoodsNo, coalesce(a.StoreNo, b.StoreNo), sum(coalesce(a.Quantity, 0)) "
        "from CKInitStoreDetail a join CKInitStore b on a.OrderNo = b.OrderNo where b.CheckFlag = 1 "
        "group by 1, 2"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    scratchsets::ScratchDatabases scratch;
    const QString grown = scratch.freshDemoSet();
    int lines = 0, goods = 0;
    {
        scratchsets::OwnConnection c(grown);
        if (!c.ok()) {
            std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER\n");
            return 2;
        }
        QElapsedTimer t;
        t.start();
        Grow(c.db(), documents);
        const auto count = [&](const char* sql) { return ScalarQuery(c.db(), QString::fromLatin1(sql)).toInt(); };
        std::printf("grown in %.1f s: %d documents, %d lines, %d goods, %d stock rows, %d opening lines\n",
                    bench::Ms(t) / 1000,
                    count("select (select count(*) from JHOrder) + (select count(*) from XSOrder) "
                          "+ (select count(*) from JHReOrder) + (select count(*) from XSReOrder)"),
                    lines = count("select (select count(*) from JHOrderDetail) + (select count(*) from XSOrderDetail) "
                                  "+ (select count(*) from JHReOrderDetail) + (select count(*) from XSReOrderDetail)"),
                    goods = count("select count(*) from JBGoods"), count("select count(*) from CKCurrStore"),
                    count("select count(*) from CKInitStoreDetail"));
    }

    struct Case {
        const char* name;
        ResetOptions options;
    };
    const Case cases[] = {
        {"everything", {false, false, false}},
        {"base data and opening stock kept", {true, true, true}},
        {"base data kept, opening stock dropped", {true, false, true}},
    };
    for (const Case& c : cases) {
        QStringList tables;
        QString resetRows, floorRows;
        const bench::PairedMedians paired = bench::InterleavedPaired(
            runs,
            {[&] {
                 Copy copy(scratch, grown);
                 QElapsedTimer t;
                 t.start();
                 tables = ResetService::reset(Session{copy.db(), QStringLiteral("001"), QStringLiteral("001")},
                                              c.options);
                 const double ms = bench::Ms(t);
                 if (c.options.keepBase)
                     resetRows = KeptRows(copy.db());
                 return ms;
             },
             [&] {
                 Copy copy(scratch, grown);
                 QStringList names;
                 for (const QString& n : ResetService::tablesToEmpty(copy.db(), c.options))
                     names << QuoteIdent(n);
                 QElapsedTimer t;
                 t.start();
                 TransactionGuard tx(copy.db());
                 ExecPlain(copy.db(), QStringLiteral("truncate ") + names.join(QStringLiteral(", ")));
                 if (c.options.keepBase)
                     FloorOfKeptRows(copy.db(), c.options.keepFirst);
                 tx.commit();
                 const double ms = bench::Ms(t);
                 if (c.options.keepBase)
                     floorRows = KeptRows(copy.db());
                 return ms;
             },
             [&] {
                 Copy copy(scratch, grown);
                 const QStringList names = ResetService::tablesToEmpty(copy.db(), c.options);
                 QElapsedTimer t;
                 t.start();
                 TransactionGuard tx(copy.db());
                 ExecPlain(copy.db(), QStringLiteral("select set_config('brimtek.emptying', 'on', true)"));
                 for (const QString& n : names)
                     ExecPlain(copy.db(), QStringLiteral("delete from ") + QuoteIdent(n));
                 tx.commit();
                 return bench::Ms(t);
             }},
            false);
        const QList<double>& medians = paired.medians;
        const char* floorName = !c.options.keepBase ? "one TRUNCATE of its tables"
                                : c.options.keepFirst ? "one TRUNCATE of its tables, the kept figures and the opening "
                                                        "stock set by one statement per table"
                                                      : "one TRUNCATE of its tables, the kept figures zeroed by one "
                                                        "statement per table";
        std::printf("%s: %lld tables emptied, reset %.1f ms, floor %.1f ms (%s), bare deletes %.1f ms\n", c.name,
                    static_cast<long long>(tables.size()), medians.at(0), medians.at(1), floorName, medians.at(2));
        if (resetRows != floorRows)
            std::printf("  the floor leaves other rows than the reset: it is no floor of this mode\n");
        bench::TableRow(QStringLiteral("reset of %1 documents (%2 lines, %3 goods): %4")
                            .arg(documents)
                            .arg(lines)
                            .arg(goods)
                            .arg(QString::fromLatin1(c.name)),
                        paired.now, QString::fromLatin1(floorName), paired.floor);
    }
    return 0;
}
