/*
 * Shows a DataSet as a flat Qt table and keeps the totals for a footer. The model holds no rows of
 * its own: reads go straight to the data set, and the data set's signals are translated into the
 * begin and end calls that Qt views rely on. Edits travel back through setData, which opens and
 * posts a record where needed. Totals are cached, marked stale by those same signals and added up
 * again when next asked for. FormatNumber serves both cells and footer.
 */
#include "DataSetModel.h"

// Formats by a pattern of 0, # and comma. With "#,##0.00##", 1234567.5 has at least 2 and at most
// 4 decimals: it becomes 1234567.5000, the zeros are trimmed to .50, and grouping gives
// 1,234,567.50.
QString FormatNumber(const Decimal& value, const QString& format)
{
    if (format.isEmpty())
        return value.toNormalizedString();
    // A pattern without a digit placeholder is literal text and replaces the value altogether.
    if (!format.contains(QLatin1Char('0')) && !format.contains(QLatin1Char('#')))
        return format;
    const int point = int(format.indexOf(QLatin1Char('.')));
    const QString intPart = point < 0 ? format : format.left(point);
    const QString fracPart = point < 0 ? QString() : format.mid(point + 1);
    const int minDecimals = int(fracPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fracPart.count(QLatin1Char('#')));
    const bool grouping = intPart.contains(QLatin1Char(','));

    // Rounding comes first, then padding to the full number of decimals, so the text can be split
    // at the point and trimmed back to the required ones.
    const Decimal rounded = value.round(maxDecimals);
    QString text = rounded.rescaled(maxDecimals).toString();
    bool neg = text.startsWith(QLatin1Char('-'));
    // The sign is taken off so that grouping counts digits only; otherwise -123 would become
    // -,123.
    if (neg)
        text.remove(0, 1);
    QString ip = text, fp;
    if (const int p = int(text.indexOf(QLatin1Char('.'))); p >= 0) {
        ip = text.left(p);
        fp = text.mid(p + 1);
    }
    while (fp.size() > minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (grouping) {
        // Works from the right, so an inserted comma does not shift the places still to come.
        // Stopping above 0 keeps 123456 from getting a leading comma.
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    }
    // Tests the rounded value, not the original: -0.004 with "0.00" is shown as 0.00.
    if (rounded.isZero())
        neg = false;   // "-0" shows as "0"
    QString out = ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    return neg ? QLatin1Char('-') + out : out;
}

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent)
{
    setDataSet(ds);
}

// Switches to another data set, or to none when null. The old connections are cut first, since a
// signal from the former data set would otherwise reset or shift rows of the new one.
void DataSetModel::setDataSet(DataSet* ds)
{
    beginResetModel();
    for (const auto& c : conns_)
        disconnect(c);
    conns_.clear();
    ds_ = ds;
    if (ds_) {
        // The signals come in pairs: the "about to" one must arrive before the data changes and
        // its partner afterwards, because Qt requires each begin call to be matched by its end
        // call.
        conns_ << connect(ds_, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
        conns_ << connect(ds_, &DataSet::reset, this, [this] {
            endResetModel();
            invalidateSums();
        });
        conns_ << connect(ds_, &DataSet::aboutToInsertRow, this, [this](int r) { beginInsertRows({}, r, r); });
        conns_ << connect(ds_, &DataSet::rowInserted, this, [this](int) {
            endInsertRows();
            invalidateSums();
        });
        conns_ << connect(ds_, &DataSet::aboutToRemoveRow, this, [this](int r) { beginRemoveRows({}, r, r); });
        conns_ << connect(ds_, &DataSet::rowRemoved, this, [this](int) {
            endRemoveRows();
            invalidateSums();
        });
        conns_ << connect(ds_, &DataSet::rowChanged, this, [this](int r) {
            // A row out of range or a table without columns has no valid index to report, but the
            // totals are marked stale regardless.
            if (r >= 0 && r < rowCount() && columnCount() > 0)
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
            invalidateSums();
        });
        conns_ << connect(ds_, &DataSet::fieldDefsChanged, this, [this] {
            if (columnCount() > 0)
                emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            invalidateSums();
        });
        // When destroyed is emitted the DataSet part of the object is already gone, so the pointer
        // is just dropped. The methods here treat null as an empty table.
        conns_ << connect(ds_, &QObject::destroyed, this, [this] {
            beginResetModel();
            ds_ = nullptr;
            endResetModel();
        });
    }
    endResetModel();
    invalidateSums();
}

void DataSetModel::setSumFields(const QStringList& fields)
{
    sumFields_ = fields;
    invalidateSums();
}

void DataSetModel::invalidateSums()
{
    // Nothing is added up here. Many changes in a row cost one summation, done when a footer next
    // asks.
    sumsValid_ = false;
    emit footerChanged();
}

bool DataSetModel::isSumColumn(int column) const
{
    if (!ds_ || column < 0 || column >= ds_->fieldCount())
        return false;
    const QString name = ds_->fieldDef(column).name;
    for (const QString& f : sumFields_)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Decimal DataSetModel::footerSum(int column) const
{
    // While the data set's controls are disabled the total reads as zero and the cache is left
    // alone, so no summing runs in the meantime.
    if (!isSumColumn(column) || ds_->controlsDisabled())
        return {};
    // One pass over the records fills the totals of all sum columns, so the next column is
    // answered from the cache. Null values are skipped: 10, null and 2.5 give 12.5.
    if (!sumsValid_) {
        sums_.clear();
        QVector<int> cols;
        for (int c = 0; c < ds_->fieldCount(); ++c)
            if (isSumColumn(c))
                cols << c;
        for (int c : cols)
            sums_[c] = Decimal();
        const int n = ds_->recordCount();
        for (int r = 0; r < n; ++r) {
            for (int c : cols) {
                const QVariant v = ds_->valueAt(r, c);
                if (v.isValid() && !v.isNull())
                    sums_[c] += Decimal::fromVariant(v);
            }
        }
        sumsValid_ = true;
    }
    return sums_.value(column);
}

Decimal DataSetModel::footerSum(const QString& field) const
{
    return ds_ ? footerSum(ds_->fieldIndex(field)) : Decimal();
}

QString DataSetModel::footerText(int column) const
{
    // Other columns get an empty text, not a zero. Passing this test also proves that ds_ is not
    // null for the line below.
    if (!isSumColumn(column))
        return {};
    return FormatNumber(footerSum(column), ds_->fieldDef(column).displayFormat);
}

QString DataSetModel::displayText(int column, const QVariant& v) const
{
    if (!ds_ || column < 0 || column >= ds_->fieldCount())
        return {};
    const FieldDef& d = ds_->fieldDef(column);
    // Null is shown as blank for every kind; without this a null Boolean would read "False".
    if (!v.isValid() || v.isNull())
        return {};
    switch (d.kind) {
    case FieldKind::Decimal:
    case FieldKind::Integer:
    case FieldKind::Float:
        return FormatNumber(Decimal::fromVariant(v), d.displayFormat);
    case FieldKind::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a plain date and left off.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldKind::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a child of a cell, and a flat table has none. An inactive data set
    // shows no rows, though columnCount still reports its fields.
    if (parent.isValid() || !ds_ || !ds_->isActive())
        return 0;
    return ds_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !ds_)
        return 0;
    return ds_->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!ds_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QVariant v = ds_->valueAt(index.row(), index.column());
    const FieldDef& d = ds_->fieldDef(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), v);
    case Qt::EditRole:
        // A Decimal goes to the editor as plain text without the display pattern, so no grouping
        // commas have to be parsed back. RawValueRole gives the value unconverted.
        if (IsDecimalVariant(v))
            return v.value<Decimal>().toNormalizedString();
        return v;
    case RawValueRole:
        return v;
    case NumberFieldRole:
        return IsNumberKind(d.kind);
    case Qt::TextAlignmentRole:
        if (IsNumberKind(d.kind))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!ds_ || readOnly_ || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()
        || index.column() >= columnCount() || ds_->fieldDef(index.column()).readOnly)
        return false;
    try {
        // A row already being edited or inserted just receives the value and stays open for its
        // other fields. Another row is opened, changed and posted in one go.
        const bool editingThisRow = (ds_->state() == DataSet::State::Edit || ds_->state() == DataSet::State::Insert)
            && ds_->recNo() == index.row();
        if (!editingThisRow) {
            // Leaving a new row may discard it and shift the rows below: find the
            // target again by its bookmark.
            const Bookmark target = ds_->rowAt(ds_->storageIndex(index.row())).id;
            // For example, with an unsaved new row at 2 and a target at 5, discarding the new row
            // moves the target to 4, and index.row() would then point at the wrong record.
            ds_->checkBrowseMode();
            if (!ds_->gotoBookmark(target))
                return false;
            ds_->edit();
        }
        ds_->setValue(index.column(), value);
        if (!editingThisRow)
            ds_->post();
    } catch (const DataSetError&) {
        // Only an edit is cancelled; an insert stays open, so a refused value does not throw away
        // the new row.
        if (ds_->state() == DataSet::State::Edit)
            ds_->cancel();
        return false;
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !ds_ || section < 0 || section >= ds_->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return ds_->fieldDef(section).displayCaption();
    // The field name lets a view identify a column whatever its caption says.
    if (role == Qt::UserRole)
        return ds_->fieldDef(section).name;
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Matches the refusals in setData, so a view does not open an editor whose value would be
    // turned down.
    if (index.isValid() && ds_ && !readOnly_ && index.column() < ds_->fieldCount() && !ds_->fieldDef(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    if (!ds_ || column < 0 || column >= ds_->fieldCount())
        return;
    // The data set does the sorting, from a text such as "Qty DESC"; ascending order is the bare
    // field name.
    ds_->setSort(ds_->fieldDef(column).name + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString()));
}
