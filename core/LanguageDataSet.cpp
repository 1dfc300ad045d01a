// Translation of seeded names (accounts, subjects, expense kinds, the administrator)
// that stand in the rows of data sets.
#include "DataSet.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"

namespace {

// Sets a field's value, putting a browsing row into edit state first.
void writeField(DataSet& ds, int index, const QString& text)
{
    if (ds.state() == DataSet::State::Browse)
        ds.edit();
    ds.fieldDef(index).readOnly = false;
    ds.setValue(index, text);
}

// The named fields (comma-separated) that the data set has; empty when there is
// nothing to translate (Chinese in use, data set closed or empty).
QList<int> namedFields(const DataSet& ds, const QString& fieldNames, bool trim)
{
    QList<int> fields;
    if (GLanguageFlag == 0 || !ds.isActive() || ds.isEmpty())
        return fields;
    for (QString name : fieldNames.split(u',')) {
        if (trim)
            name = name.trimmed();
        const int i = ds.fieldIndex(name);
        if (i >= 0)
            fields << i;
    }
    return fields;
}

// Bookmarks of the rows shown now: a translated row may leave a filter or move in the
// sort order when posted, so rows are visited by bookmark, not by stepping.
QVector<Bookmark> shownRows(DataSet& ds)
{
    QVector<Bookmark> out;
    out.reserve(ds.recordCount());
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.bookmark();
    return out;
}

} // namespace

void TranslateFieldValue(DataSet& ds, int field)
{
    if (GLanguageFlag == 0)
        return;
    const FieldDef& def = ds.fieldDef(field);
    const QString text = ds.value(field).toString();
    const QString translated = TranslateText(text);
    if (translated == text)
        return;   // nothing to write: the row keeps its state
    if (def.size > 0 && AnsiByteLength(translated) > def.size) {
        ShowErrorBox(QStringLiteral("【") + text + QStringLiteral("】:") + TranslateText(QStringLiteral("错误"))
                     + QStringLiteral(" . ") + TranslateText(QStringLiteral("请与系统管理员联系")) + QStringLiteral("."));
        return;
    }
    writeField(ds, field, translated);
}

void TranslateFieldValue(DataSet& ds, const QString& fieldName)
{
    TranslateFieldValue(ds, ds.requireField(fieldName));
}

void TranslateListedValues(DataSet& ds, const QString& fieldNames, const QString& values)
{
    const QList<int> fields = namedFields(ds, fieldNames, true);
    if (fields.isEmpty())
        return;
    const QStringList listed = values.isEmpty() ? QStringList() : values.split(u',');
    ControlsDisabled off(ds);
    const Bookmark here = ds.bookmark();
    for (Bookmark row : shownRows(ds)) {
        if (!ds.gotoBookmark(row))
            continue;
        for (int f : fields) {
            if (listed.isEmpty() || listed.contains(ds.value(f).toString(), Qt::CaseInsensitive))
                TranslateFieldValue(ds, f);
        }
        ds.checkBrowseMode();
    }
    ds.gotoBookmark(here);
}

void TranslateFieldValues(DataSet& ds, const QString& fieldNames)
{
    TranslateListedValues(ds, fieldNames);
}

void TranslateAccountNames(DataSet& ds, const QString& fieldNames)
{
    TranslateListedValues(ds, fieldNames, QStringLiteral("现金,工商银行,零售账户"));
}

void TranslateSubjectNames(DataSet& ds, const QString& fieldNames)
{
    // One literal: the list is a text of the translation table as it stands.
    TranslateListedValues(ds, fieldNames, QStringLiteral("固定资产,负债类,权益类,收入类,支出类,资产类,主营业收入,营业外收入,其他收入,主营业成本,费用支出,其他支出,流动资产,现金,银行存款,应收款,预付款,货币资金"));
}

void TranslateExpenseKinds(DataSet& ds, const QString& fieldNames)
{
    TranslateListedValues(ds, fieldNames, QStringLiteral("收入类,支出类,对方垫付,我方垫付,自营费用"));
}

void TranslateAdminName(DataSet& ds, const QString& fieldNames)
{
    TranslateListedValues(ds, fieldNames, QStringLiteral("系统管理员"));
}

void TranslateFilteredValues(DataSet& ds, const QString& fieldNames, const QString& filter)
{
    const QList<int> fields = namedFields(ds, fieldNames, false);
    if (fields.isEmpty())
        return;
    ControlsDisabled off(ds);
    const Bookmark here = ds.bookmark();
    const QString ownFilter = ds.filter();
    const bool ownFiltered = ds.filtered();
    const bool applied = !filter.isEmpty();
    if (applied) {
        // Parenthesised so that an "or" in either filter keeps its meaning.
        ds.setFilter(ownFiltered && !ownFilter.isEmpty()
                         ? QStringLiteral("(") + ownFilter + QStringLiteral(") and (") + filter + QStringLiteral(")")
                         : filter);
        ds.setFiltered(true);
    }
    const QVector<Bookmark> rows = shownRows(ds);
    if (applied) {
        ds.setFilter(ownFilter);
        ds.setFiltered(ownFiltered && !ownFilter.isEmpty());
    }
    for (Bookmark row : rows) {
        if (!ds.gotoBookmark(row))
            continue;   // outside the data set's own filter (a function filter)
        for (int f : fields) {
            const QString text = ds.value(f).toString();
            const QString translated = TranslateText(text);
            if (translated != text)
                writeField(ds, f, translated);
        }
        ds.checkBrowseMode();
    }
    ds.gotoBookmark(here);
}
