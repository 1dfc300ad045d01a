/*
 * Saves edited goods prices by copying the changed rows into a small data set of key and price
 * columns, which BatchWriter then writes to JBGoods. Edits in other columns of the caller's rows
 * never reach the statement. The caller's rows are marked written only after the write has
 * returned, so a failure leaves them pending.
 */
#include "GoodsPrices.h"

#include "Rights.h"

namespace {

bool GoodsPricesBlank(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

int SaveGoodsPrices(const Session& session, DataSet& rows, const QStringList& priceFields)
{
    RequireRight(session, QString::fromLatin1(kGoodsPriceModule), QStringLiteral("bEdit"));
    const QSqlDatabase& db = session.db;
    rows.checkBrowseMode();
    const int goodsNo = rows.requireField(QStringLiteral("GoodsNo"));
    const int goodsCode = rows.requireField(QStringLiteral("GoodsCode"));
    QVector<int> prices;
    // Names the data set lacks, repeated names and the two key columns are dropped, so each price
    // column enters the batch once.
    for (const QString& f : priceFields) {
        const int i = rows.fieldIndex(f);
        if (i >= 0 && i != goodsNo && i != goodsCode && !prices.contains(i))
            prices << i;
    }

    // A copy holding the key and the price columns of the rows to write, read as they
    // were and then edited, so the writer updates exactly those columns where they
    // still hold what was read.
    DataSet batch;
    batch.addField(QStringLiteral("GoodsNo"), FieldKind::Text);
    for (int i : prices) {
        const FieldDef& d = rows.fieldDef(i);
        batch.addField(d.name, d.kind, d.size, d.scale);
    }
    batch.createDataSet();
    QVector<Bookmark> sources;
    QVector<QVector<QVariant>> edited;
    for (int s = 0; s < rows.allRowCount(); ++s) {
        const DataSet::Row& r = rows.rowAt(s);
        // New and deleted rows are passed over, as are rows whose goods number or code is blank.
        if (r.status != DataSet::RowStatus::Modified || GoodsPricesBlank(r.values.at(goodsNo))
            || GoodsPricesBlank(r.values.at(goodsCode)) || GoodsPricesBlank(r.original.at(goodsNo)))
            continue;
        batch.append();
        // The key as read identifies the row, even if the number was edited since.
        batch.setValue(0, r.original.at(goodsNo));
        QVector<QVariant> now;
        for (int k = 0; k < prices.size(); ++k) {
            batch.setValue(k + 1, r.original.at(prices[k]));
            now << r.values.at(prices[k]);
        }
        batch.post();
        sources << r.id;
        edited << now;
    }
    if (sources.isEmpty())
        return 0;
    QVector<Bookmark> read;
    for (int s = 0; s < batch.allRowCount(); ++s)
        read << batch.rowAt(s).id;
    // Marking the appended rows as written turns the old values into their read state. A price
    // read as 10 and edited to 12 then becomes a change from 10 to 12 instead of a new row.
    batch.markWritten(read, {});
    for (int n = 0; n < edited.size(); ++n) {
        batch.setRecNo(n);
        batch.edit();
        for (int k = 0; k < prices.size(); ++k)
            batch.setValue(k + 1, edited[n][k]);
        batch.post();
    }
    BatchWriter::write(db, batch, QStringLiteral("JBGoods"), {QStringLiteral("GoodsNo")});
    rows.markWritten(sources, {});
    return int(sources.size());
}
