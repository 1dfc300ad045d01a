/*
 * Bulk helpers over a DataSet's shown rows: they filter, pad, empty, flag, copy, take a maximum
 * and look for duplicates. The changing ones move the current row and leave pending changes for a
 * later write; the last two read by position and leave it in place.
 */
#include "DataSetRoutines.h"

void SetFilter(DataSet& ds, const QString& filter)
{
    ds.setFiltered(false);
    ds.setFilter(filter);
    ds.setFiltered(true);
}

void DeleteEmptyRows(DataSet& ds, const QString& field)
{
    // Throws for an absent field before the filter is touched.
    ds.requireField(field);
    SetFilter(ds, QStringLiteral("[%1]=Null or [%1]=''").arg(field));
    ds.first();
    // Each deletion shrinks the filtered view, so this ends once no match is left.
    while (!ds.isEmpty())
        ds.deleteRecord();
    ds.first();
    SetFilter(ds, QString());
    ds.first();
}

void FillBlankRows(DataSet& ds, int rowCount)
{
    while (ds.recordCount() < rowCount) {
        // The first new row, untouched, is discarded by the second append; the insert
        // handlers run for both.
        ds.append();
        ds.append();
        ds.post();
    }
    ds.first();
}

void ClearDataSet(DataSet& ds)
{
    ControlsDisabled off(ds);
    ds.first();
    while (!ds.isEmpty())
        ds.deleteRecord();
}

void SetFieldForAllRows(DataSet& ds, int flag, const QString& field)
{
    const int f = ds.requireField(field);
    ControlsDisabled off(ds);
    // No post here: moving on posts the changed row.
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.setValue(f, flag == 1 ? 1 : 0);
    }
}

void CopyRowsIntoRecord(DataSet& source, DataSet& target)
{
    if (target.state() != DataSet::State::Edit && target.state() != DataSet::State::Insert)
        return;
    // All source rows land in one target record, so later rows overwrite earlier ones, nulls
    // included: 5 then 7 leaves 7. Posting is left to the caller.
    for (source.first(); !source.eof(); source.next()) {
        for (int f = 0; f < source.fieldCount(); ++f) {
            const int t = target.fieldIndex(source.fieldDef(f).name);
            if (t >= 0)
                target.setValue(t, source.value(f));
        }
    }
}

int MaxIntInDataSet(DataSet& ds, const QString& field)
{
    const int f = ds.requireField(field);
    // Empty, all-null or all-negative columns give 0.
    int best = 0;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QVariant v = ds.valueAt(r, f);
        if (!v.isValid() || v.isNull())
            continue;
        const int i = int(Decimal::fromVariant(v).toLongLong());
        if (i > best)
            best = i;
    }
    return best;
}

bool ValueIsDuplicated(DataSet& ds, const QString& field, const QString& value)
{
    const int f = ds.requireField(field);
    int count = 0;
    for (int r = 0; r < ds.recordCount() && count < 2; ++r) {
        const QVariant v = ds.valueAt(r, f);
        // Null compares as empty text, so two nulls duplicate "".
        const QString text = (!v.isValid() || v.isNull()) ? QString()
            : IsDecimalVariant(v) ? v.value<Decimal>().toNormalizedString() : v.toString();
        if (text == value)
            ++count;
    }
    return count >= 2;
}
