#include "PagedQueryModel.h"

#include "DataSet.h"
#include "SqlUtil.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>
#include <atomic>

namespace {

QString NextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("brimtek_paged_%1").arg(++counter);
}

} // namespace

PagedQueryModel::PagedQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

// Inside a reset: no rows, no pages, no columns until the next read.
void PagedQueryModel::forgetRows()
{
    pages_.clear();
    lru_.clear();
    names_.clear();
    oids_.clear();
    known_ = 0;
    atEnd_ = true;
}

// Holds a page read, dropping the least recently used ones beyond the limit.
const PagedQueryModel::Page* PagedQueryModel::keepPage(int pageNo, Page&& rows) const
{
    while (pages_.size() >= maxPages_ && !lru_.isEmpty())
        pages_.remove(lru_.takeFirst());
    lru_.push_back(pageNo);
    return &pages_.insert(pageNo, std::move(rows)).value();
}

void PagedQueryModel::finishReset()
{
    // Handlers of modelReset that ask for more rows get them on their next request,
    // not from inside the reset.
    const bool was = fetching_;
    fetching_ = true;
    endResetModel();
    fetching_ = was;
}

PagedQueryModel::~PagedQueryModel()
{
    closeConnection();
}

// Ends the snapshot and removes the model's own connection, if it has one.
void PagedQueryModel::closeConnection()
{
    if (connName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connName_, false);
        if (db.isOpen()) {
            if (inSnapshot_)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connName_);
    connName_.clear();
}

void PagedQueryModel::openConnection(const QSqlDatabase& like)
{
    closeConnection();
    inSnapshot_ = false;
    connName_ = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::cloneDatabase(like, connName_);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open())
        throw DbError(db.lastError());
}

void PagedQueryModel::beginSnapshot()
{
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    if (!db.transaction())
        throw DbError(db.lastError());
    inSnapshot_ = true;
    // One snapshot for every page, and a row order that does not change between
    // the reads of two pages of the same statement.
    ExecPlain(db, QStringLiteral("set transaction isolation level repeatable read, read only"));
    ExecPlain(db, QStringLiteral("set local synchronize_seqscans = off"));
    ExecPlain(db, QStringLiteral("set local max_parallel_workers_per_gather = 0"));
}

void PagedQueryModel::endSnapshot()
{
    if (!inSnapshot_)
        return;
    inSnapshot_ = false;
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    if (db.isOpen())
        db.rollback();
}

void PagedQueryModel::setQuery(const QSqlDatabase& like, const QString& sql, const QVariantList& values)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    beginResetModel();
    forgetRows();
    orderBy_.clear();
    finishReset();
    openConnection(like);
    sql_ = s;
    values_ = values;
    reload();
}

void PagedQueryModel::refresh()
{
    if (!connName_.isEmpty())
        reload();
}

void PagedQueryModel::clear()
{
    beginResetModel();
    endSnapshot();
    forgetRows();
    sql_.clear();
    values_.clear();
    finishReset();
}

QString PagedQueryModel::pagedSql() const
{
    return QStringLiteral("select * from (") + sql_ + QStringLiteral("\n) as paged_rows") + orderBy_
        + QStringLiteral(" limit ? offset ?");
}

PagedQueryModel::Page PagedQueryModel::readPage(int pageNo) const
{
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(pagedSql()))
        throw DbError(q.lastError());
    for (const QVariant& v : values_)
        q.addBindValue(SqlValue(v));
    q.addBindValue(pageSize_);
    q.addBindValue(qlonglong(pageNo) * pageSize_);
    if (!q.exec())
        throw DbError(q.lastError());
    if (names_.isEmpty()) {
        auto* self = const_cast<PagedQueryModel*>(this);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            self->names_ << rec.fieldName(i);
            self->oids_ << rec.field(i).typeID();
        }
    }
    Page p;
    const int n = int(names_.size());
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        p.push_back(std::move(row));
    }
    return p;
}

const PagedQueryModel::Page* PagedQueryModel::page(int pageNo) const
{
    auto it = pages_.find(pageNo);
    if (it != pages_.end()) {
        lru_.removeOne(pageNo);
        lru_.push_back(pageNo);
        return &it.value();
    }
    Page p;
    try {
        p = readPage(pageNo);
    } catch (const DbError&) {
        return nullptr;   // the grid shows empty cells; refresh() tries again
    }
    return keepPage(pageNo, std::move(p));
}

void PagedQueryModel::reload()
{
    beginResetModel();
    forgetRows();
    try {
        endSnapshot();
        beginSnapshot();
        Page first = readPage(0);
        known_ = int(first.size());
        atEnd_ = known_ < pageSize_;
        keepPage(0, std::move(first));
    } catch (...) {
        finishReset();
        throw;
    }
    finishReset();
}

int PagedQueryModel::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void PagedQueryModel::setHeaderCaption(const QString& field, const QString& caption)
{
    captions_.insert(field.toLower(), caption);
    const int i = fieldIndex(field);
    if (i >= 0)
        emit headerDataChanged(Qt::Horizontal, i, i);
}

QVariant PagedQueryModel::value(int row, int column) const
{
    if (row < 0 || row >= known_ || column < 0 || column >= names_.size())
        return {};
    const Page* p = page(row / pageSize_);
    if (!p)
        return {};
    const int r = row % pageSize_;
    if (r >= p->size())
        return {};
    const QVariant v = p->at(r).at(column);
    if (oids_.at(column) == 1700 && v.isValid() && !v.isNull())
        return Decimal::fromVariant(v).toVariant();
    return v;
}

// One aggregate over every row of the statement, computed by the server.
QVariant PagedQueryModel::overAllRows(const QString& aggregate) const
{
    QVariantList vals;
    for (const QVariant& v : values_)
        vals << SqlValue(v);
    return ScalarQuery(QSqlDatabase::database(connName_, false),
                       QStringLiteral("select ") + aggregate + QStringLiteral(" from (") + sql_
                           + QStringLiteral("\n) as paged_rows"),
                       vals);
}

qlonglong PagedQueryModel::totalRowCount() const
{
    if (sql_.isEmpty())
        return 0;
    return overAllRows(QStringLiteral("count(*)")).toLongLong();
}

Decimal PagedQueryModel::sum(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || sql_.isEmpty())
        return {};
    return Decimal::fromVariant(overAllRows(QStringLiteral("sum(") + QuoteIdent(names_.at(i)) + u')'));
}

int PagedQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : known_;
}

int PagedQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant PagedQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= known_ || index.column() >= names_.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const int oid = oids_.at(index.column());
        if (oid == 1700 || oid == 20 || oid == 21 || oid == 23 || oid == 700 || oid == 701)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != RawValueRole)
        return {};
    const QVariant v = value(index.row(), index.column());
    if (role == RawValueRole)
        return v;
    if (!v.isValid() || v.isNull())
        return {};
    if (IsDecimalVariant(v))
        return v.value<Decimal>().toNormalizedString();
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v;
}

QVariant PagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < names_.size()) {
        if (role == Qt::DisplayRole)
            return captions_.value(names_.at(section).toLower(), names_.at(section));
        if (role == Qt::UserRole)
            return names_.at(section);
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PagedQueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd_;
}

void PagedQueryModel::fetchMore(const QModelIndex& parent)
{
    // Views (and the model tester) may ask for more from inside rowsInserted.
    if (parent.isValid() || atEnd_ || fetching_)
        return;
    fetching_ = true;
    const auto done = qScopeGuard([this] { fetching_ = false; });
    const int pageNo = known_ / pageSize_;
    Page p;
    try {
        p = readPage(pageNo);
    } catch (const DbError&) {
        atEnd_ = true;
        return;
    }
    const int n = int(p.size());
    atEnd_ = n < pageSize_;
    if (n == 0)
        return;
    beginInsertRows({}, known_, known_ + n - 1);
    keepPage(pageNo, std::move(p));
    known_ += n;
    endInsertRows();
}

void PagedQueryModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= names_.size() || sql_.isEmpty())
        return;
    // By position in the select list: no name from outside reaches the text.
    orderBy_ = QStringLiteral(" order by %1 %2").arg(column + 1).arg(order == Qt::DescendingOrder ? "desc" : "asc");
    // The other columns break ties, so that a row does not move between two pages
    // that are sorted with different limits.
    for (int i = 0; i < names_.size(); ++i) {
        const int oid = oids_.at(i);
        if (i != column && oid != 114 && oid != 142 && oid != 17 && !(oid >= 600 && oid <= 718))
            orderBy_ += QStringLiteral(", %1").arg(i + 1);
    }
    reload();
}
