#include "PagedQueryModel.h"

#include "DataSet.h"
#include "DbError.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QMutex>
#include <QThread>
#include <functional>
#include <algorithm>
#include <atomic>
#include <limits>

namespace {

QString CountConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("brimtek_count_%1").arg(++counter);
}

bool IsDateOid(int oid)
{
    return oid == 1082 || oid == 1083 || oid == 1114 || oid == 1184 || oid == 1266;
}

// Times the server keeps to the microsecond (and with their zone), the driver reads to
// the millisecond: a page border between two such values needs the server's own text.
bool IsFineTimeOid(int oid)
{
    return oid == 1083 || oid == 1114 || oid == 1184 || oid == 1266;
}

// A value read from the server, to be bound back into a comparison with its column:
// dates and times as text the server reads back exactly (the driver would add a zone).
QVariant AnchorValue(const QVariant& v, int oid)
{
    if (IsDateOid(oid)) {
        switch (v.metaType().id()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        default:
            break;
        }
    }
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return SqlValue(v);
}

struct CountRequest {
    QString driver, database, host, user, password, options;
    int port = -1;
    QString sql;
    QVariantList binds;
    // Called in the main thread with the first row read; ok false when the read failed.
    std::function<void(bool ok, const QVariantList& row)> done;
    // When set, the request runs only if it can move this from 0 (waiting) to 1 (begun);
    // a request withdrawn (2) is dropped without a word.
    std::shared_ptr<std::atomic<int>> claim;
};

// One thread that counts the rows of lists, on a connection of its own that stays
// open between counts (reopened when the server, database or user differ).
class CountWorker : public QObject {
public:
    static void post(CountRequest r)
    {
        CountWorker* w = instance();
        QMetaObject::invokeMethod(w, [w, r = std::move(r)]() mutable { w->count(std::move(r)); }, Qt::QueuedConnection);
    }
    static void stop()
    {
        QMutexLocker lock(&mutex());
        if (!thread())
            return;
        thread()->quit();
        thread()->wait();
        delete thread();
        thread() = nullptr;
        worker() = nullptr;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QThread*& thread()
    {
        static QThread* t = nullptr;
        return t;
    }
    static CountWorker*& worker()
    {
        static CountWorker* w = nullptr;
        return w;
    }
    static CountWorker* instance()
    {
        QMutexLocker lock(&mutex());
        if (!worker()) {
            thread() = new QThread;
            thread()->setObjectName(QStringLiteral("brimtek_count"));
            worker() = new CountWorker;
            worker()->moveToThread(thread());
            QObject::connect(thread(), &QThread::finished, worker(), &QObject::deleteLater);
            thread()->start();
            static bool once = [] {
                qAddPostRoutine([] { CountWorker::stop(); });
                return true;
            }();
            Q_UNUSED(once);
        }
        return worker();
    }
    ~CountWorker() override
    {
        if (!name_.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
    }

    void count(CountRequest r)
    {
        int waiting = 0;
        if (r.claim && !r.claim->compare_exchange_strong(waiting, 1))
            return;
        bool ok = false;
        QVariantList row;
        // Never sent with a NUL in a value (it would cut the text short); the foreground
        // read refuses such a statement in the program's words.
        const bool sendable = std::none_of(r.binds.cbegin(), r.binds.cend(), HoldsNul);
        for (int attempt = 0; attempt < 2 && !ok && sendable; ++attempt) {
            QSqlDatabase db = open(r, attempt > 0);
            if (!db.isOpen())
                continue;
            QSqlQuery q(db);
            // Sums read exactly, at their stored scale, as the list's own cells are.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (q.prepare(r.sql)) {
                for (const QVariant& v : r.binds)
                    q.addBindValue(v);
                if (q.exec() && q.next()) {
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i);
                    ok = true;
                }
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(r.done), ok, row] { done(ok, row); },
            Qt::QueuedConnection);
    }

    QSqlDatabase open(const CountRequest& r, bool afresh)
    {
        if (!name_.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            const bool same = db.driverName() == r.driver && db.databaseName() == r.database && db.hostName() == r.host
                              && db.userName() == r.user && db.port() == r.port;
            if (same && db.isOpen() && !afresh)
                return db;
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            name_.clear();
        }
        name_ = CountConnectionName();
        QSqlDatabase db = QSqlDatabase::addDatabase(r.driver, name_);
        db.setDatabaseName(r.database);
        db.setHostName(r.host);
        db.setUserName(r.user);
        db.setPassword(r.password);
        db.setPort(r.port);
        db.setConnectOptions(r.options);
        db.open();
        return db;
    }

    QString name_;
};

QString ReadConnectionName(const QSqlDatabase& like)
{
    return QStringLiteral("brimtek_read_") + like.connectionName();
}

} // namespace

PagedQueryModel::PagedQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

PagedQueryModel::~PagedQueryModel() = default;

QSqlDatabase PagedQueryModel::readConnection(const QSqlDatabase& like)
{
    const QString name = ReadConnectionName(like);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        const bool same = db.databaseName() == like.databaseName() && db.hostName() == like.hostName()
                          && db.port() == like.port() && db.userName() == like.userName();
        if (same && db.isOpen() && db.isValid())
            return db;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db = QSqlDatabase::cloneDatabase(like, name);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(e);
    }
    // The lists' statements stay prepared for the session (one round trip a page), but
    // each run is planned for its values: a plan made once for values of any kind may
    // read a whole table where a filter's value would take a few rows by an index.
    QSqlQuery(db).exec(QStringLiteral("set plan_cache_mode = force_custom_plan"));
    return db;
}

bool PagedQueryModel::readConnectionOpen(const QSqlDatabase& like)
{
    const QString name = ReadConnectionName(like);
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

void PagedQueryModel::closeReadConnections()
{
    CountWorker::stop();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QLatin1String("brimtek_read_")))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase PagedQueryModel::connection() const
{
    return QSqlDatabase::database(readName_, false);
}

// Inside a reset: no rows, no pages, no columns until the next read.
void PagedQueryModel::forgetRows()
{
    withdrawCount();
    pages_.clear();
    lru_.clear();
    names_.clear();
    oids_.clear();
    known_ = 0;
    total_ = -1;
    ++generation_;
    ++sumGeneration_;
    sums_.clear();
    sumsAsked_.clear();
}

// Holds a page read, dropping the least recently used ones beyond the limit.
const PagedQueryModel::Page* PagedQueryModel::keepPage(int pageNo, Page&& rows) const
{
    pages_.remove(pageNo);
    lru_.removeOne(pageNo);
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

void PagedQueryModel::setQuery(const QSqlDatabase& like, const QString& sql, const QVariantList& values)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    readName_ = readConnection(like).connectionName();
    sql_ = s;
    values_ = values;
    reload();   // the operator's sort marking stays for the new rows

}

void PagedQueryModel::refresh()
{
    if (!sql_.isEmpty())
        reload();
}

void PagedQueryModel::clear()
{
    beginResetModel();
    forgetRows();
    sql_.clear();
    values_.clear();
    sort_.clear();
    finishReset();
}

void PagedQueryModel::setKeyField(const QString& field)
{
    setKeyFields(field.split(u',', Qt::SkipEmptyParts));
}

void PagedQueryModel::setKeyFields(const QStringList& fields)
{
    keyFields_.clear();
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            keyFields_ << f.trimmed();
}

bool PagedQueryModel::keyed() const
{
    return !keyFields_.isEmpty()
           && std::all_of(keyFields_.begin(), keyFields_.end(), [this](const QString& f) { return fieldIndex(f) >= 0; });
}

bool PagedQueryModel::isKeyField(const QString& name) const
{
    return keyFields_.contains(name, Qt::CaseInsensitive);
}

// The fields the rows are ordered by, each a column of the rows, the key last.
QList<PagedQueryModel::SortField> PagedQueryModel::effectiveOrder() const
{
    QList<SortField> out;
    auto listed = [&out](const QString& name) {
        return std::any_of(out.begin(), out.end(), [&](const SortField& o) { return o.field == name; });
    };
    for (const SortField& f : (sort_.isEmpty() ? defaultOrder_ : sort_)) {
        const int i = fieldIndex(f.field);
        if (i < 0 || listed(names_.at(i)))
            continue;
        out << SortField{names_.at(i), f.order};
    }
    if (keyed()) {
        for (const QString& k : keyFields_) {
            const QString name = names_.at(fieldIndex(k));
            if (!listed(name))
                out << SortField{name, Qt::AscendingOrder};
        }
    }
    if (!keyed() && !out.isEmpty()) {
        // Read by position: the other columns break ties, so that a row does not move
        // between two pages.
        for (int i = 0; i < names_.size(); ++i) {
            const int oid = oids_.at(i);
            const bool orderable = oid != 114 && oid != 142 && oid != 17 && oid != 3802 && !(oid >= 600 && oid <= 718);
            if (orderable && std::none_of(out.begin(), out.end(), [&](const SortField& o) { return o.field == names_.at(i); }))
                out << SortField{names_.at(i), Qt::AscendingOrder};
        }
    }
    return out;
}

QString PagedQueryModel::baseSql() const
{
    return QStringLiteral("select * from (") + sql_ + QStringLiteral("\n) as paged_rows");
}

// Columns of the order whose values a page border must carry as the server's text.
QList<int> PagedQueryModel::exactColumns() const
{
    QList<int> out;
    if (!keyed())
        return out;
    for (const SortField& f : effectiveOrder()) {
        const int c = fieldIndex(f.field);
        if (c >= 0 && IsFineTimeOid(oids_.at(c)))
            out << c;
    }
    return out;
}

// The rows with, after their columns, the server's text of each exact column, so that a
// page is read after a row's very values and no row repeats or goes missing at a border.
QString PagedQueryModel::selectSql() const
{
    const QList<int> exact = names_.isEmpty() ? QList<int>() : exactColumns();
    if (exact.isEmpty())
        return baseSql();
    QString columns = QStringLiteral("paged_rows.*");
    for (int i = 0; i < exact.size(); ++i)
        columns += QStringLiteral(", paged_rows.%1::text as paged_exact_%2").arg(QuoteIdent(names_.at(exact.at(i)))).arg(i);
    return QStringLiteral("select ") + columns + QStringLiteral(" from (") + sql_ + QStringLiteral("\n) as paged_rows");
}

// A row to read after (or before) with the exact texts its page border needs; a row read
// without them (the first page, before the columns were known) is read again by its key.
PagedQueryModel::Row PagedQueryModel::exactAnchor(const Row& row) const
{
    const QList<int> exact = exactColumns();
    if (exact.isEmpty() || row.size() >= names_.size() + exact.size())
        return row;
    QVariantList binds;
    for (const QVariant& v : values_)
        binds << SqlValue(v);
    QStringList equal;
    for (const QString& k : keyFields_) {
        const int key = fieldIndex(k);
        binds << AnchorValue(row.value(key), oids_.at(key));
        equal << QuoteIdent(names_.at(key)) + QStringLiteral(" = ?");
    }
    const Page again =
        readRows(selectSql() + QStringLiteral(" where ") + equal.join(QStringLiteral(" and ")) + QStringLiteral(" limit 1"), binds);
    return again.isEmpty() ? row : again.first();
}

// Empty cells sort after every value, whichever the direction the operator chose
// (ascending: last; descending: first), the same way on every page.
QString PagedQueryModel::orderClause(bool reversed) const
{
    const QList<SortField> order = effectiveOrder();
    if (order.isEmpty())
        return {};
    QStringList parts;
    for (const SortField& f : order) {
        const bool asc = (f.order == Qt::AscendingOrder) != reversed;
        parts << QuoteIdent(f.field) + (asc ? QStringLiteral(" asc nulls last") : QStringLiteral(" desc nulls first"));
    }
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

// The rows after the anchor in the order shown (before it, reading backwards), as
// the expanded form (a > x) or (a = x and b > y) or ..., which holds for any mix of
// directions and for empty cells.
QString PagedQueryModel::beyondCondition(const Row& anchor, bool before, QVariantList& binds) const
{
    const QList<SortField> order = effectiveOrder();
    const QList<int> exact = exactColumns();
    // The order's tail of key columns, all one way and none empty in the anchor, is one
    // row comparison: the index on those columns reads from the anchor on.
    auto present = [&](const SortField& f) {
        const QVariant v = anchor.value(fieldIndex(f.field));
        return v.isValid() && !v.isNull();
    };
    qsizetype tail = order.size();
    while (tail > 0 && isKeyField(order.at(tail - 1).field) && present(order.at(tail - 1))
           && order.at(tail - 1).order == order.last().order && !exact.contains(fieldIndex(order.at(tail - 1).field)))
        --tail;
    if (order.size() - tail < 2 || keyFields_.size() < 2)
        tail = order.size();
    QStringList terms;
    QStringList equal;
    QVariantList equalBinds;
    for (qsizetype n = 0; n < order.size(); ++n) {
        const SortField& f = order.at(n);
        if (n == tail) {
            QStringList cols, marks;
            QVariantList rowBinds;
            for (qsizetype t = tail; t < order.size(); ++t) {
                const int c = fieldIndex(order.at(t).field);
                cols << QuoteIdent(order.at(t).field);
                marks << QStringLiteral("?");
                rowBinds << AnchorValue(anchor.value(c), oids_.at(c));
            }
            const bool asc = (f.order == Qt::AscendingOrder) != before;
            const QString beyond = QStringLiteral("(%1) %2 (%3)")
                                       .arg(cols.join(QStringLiteral(", ")), asc ? QStringLiteral(">") : QStringLiteral("<"),
                                            marks.join(QStringLiteral(", ")));
            terms << QStringLiteral("(") + (equal + QStringList{beyond}).join(QStringLiteral(" and ")) + QStringLiteral(")");
            binds << equalBinds << rowBinds;
            break;
        }
        const int c = fieldIndex(f.field);
        const QString col = QuoteIdent(f.field);
        const QVariant v = anchor.value(c);
        const bool isNull = !v.isValid() || v.isNull();
        const bool asc = (f.order == Qt::AscendingOrder) != before;
        // The server's text of a fine time (read beside the row), else the value as read.
        const int text = int(names_.size()) + int(exact.indexOf(c));
        const QVariant bound = exact.contains(c) && text < anchor.size() ? anchor.at(text) : AnchorValue(v, oids_.at(c));
        QString beyond;
        QVariantList beyondBinds;
        if (asc && !isNull) {
            beyond = QStringLiteral("(%1 > ? or %1 is null)").arg(col);
            beyondBinds << bound;
        } else if (!asc) {
            if (isNull) {
                beyond = col + QStringLiteral(" is not null");
            } else {
                beyond = col + QStringLiteral(" < ?");
                beyondBinds << bound;
            }
        }
        if (!beyond.isEmpty()) {
            terms << QStringLiteral("(") + (equal + QStringList{beyond}).join(QStringLiteral(" and ")) + QStringLiteral(")");
            binds << equalBinds << beyondBinds;
        }
        if (isNull) {
            equal << col + QStringLiteral(" is null");
        } else {
            equal << col + QStringLiteral(" = ?");
            equalBinds << bound;
        }
    }
    return terms.isEmpty() ? QStringLiteral("false") : terms.join(QStringLiteral(" or "));
}

QString PagedQueryModel::orderedStatement() const
{
    if (sql_.isEmpty())
        return {};
    return baseSql() + orderClause(false);
}

QSqlQuery PagedQueryModel::runSelect(const QString& sql, const QVariantList& binds) const
{
    // Through the read connection's kept statements: a page is one round trip, where a
    // statement prepared for one run takes three (prepare, run, free). The connection
    // plans every run for its values (see readConnection), as a statement prepared for
    // that run alone is planned.
    try {
        return ExecForwardQuery(connection(), sql, binds);
    } catch (const DbError&) {
        // The shared connection was lost (a server restart): once more on a new one.
        const QSqlDatabase like = QSqlDatabase::database(readName_.mid(int(qstrlen("brimtek_read_"))), false);
        if (connection().isOpen() || !like.isValid())
            throw;
        return ExecForwardQuery(readConnection(like), sql, binds);
    }
}

void PagedQueryModel::takeColumns(const QSqlQuery& q)
{
    if (!names_.isEmpty())
        return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        names_ << rec.fieldName(i);
        oids_ << rec.field(i).typeID();
    }
}

PagedQueryModel::Page PagedQueryModel::readRows(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q = runSelect(sql, binds);
    const_cast<PagedQueryModel*>(this)->takeColumns(q);
    ++pagesRead_;
    Page p;
    const int n = q.record().count();   // the columns, then any exact texts
    while (q.next()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        p.push_back(std::move(row));
    }
    return p;
}

PagedQueryModel::Page PagedQueryModel::readPage(int pageNo) const
{
    QVariantList binds;
    for (const QVariant& v : values_)
        binds << SqlValue(v);
    const qlonglong start = qlonglong(pageNo) * pageSize_;
    auto byPosition = [&] {
        binds << pageSize_ << start;
        return readRows(selectSql() + orderClause(false) + QStringLiteral(" limit ? offset ?"), binds);
    };
    if (!keyed() || names_.isEmpty())
        return byPosition();

    // Next to a page in memory: by key from its last (first) row.
    const auto prev = pages_.constFind(pageNo - 1);
    if (prev != pages_.cend() && prev->size() == pageSize_) {
        const QString where = beyondCondition(exactAnchor(prev->last()), false, binds);
        binds << pageSize_;
        return readRows(selectSql() + QStringLiteral(" where ") + where + orderClause(false) + QStringLiteral(" limit ?"),
                        binds);
    }
    const auto next = pages_.constFind(pageNo + 1);
    if (next != pages_.cend() && !next->isEmpty()) {
        const QString where = beyondCondition(exactAnchor(next->first()), true, binds);
        binds << pageSize_;
        Page p = readRows(selectSql() + QStringLiteral(" where ") + where + orderClause(true) + QStringLiteral(" limit ?"),
                          binds);
        std::reverse(p.begin(), p.end());
        return p;
    }
    // A jump: in the second half of the list it is read backwards from the end.
    if (total_ > 0 && start * 2 > total_) {
        qlonglong fromEnd = total_ - (start + pageSize_);
        qlonglong limit = pageSize_;
        if (fromEnd < 0) {
            limit += fromEnd;
            fromEnd = 0;
        }
        if (limit <= 0)
            return {};
        binds << limit << fromEnd;
        Page p = readRows(selectSql() + orderClause(true) + QStringLiteral(" limit ? offset ?"), binds);
        std::reverse(p.begin(), p.end());
        return p;
    }
    return byPosition();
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
    } catch (const DbError& e) {
        // Said once, not for every cell the view asks for; the next read tries again.
        if (!failedShown_) {
            failedShown_ = true;
            emit const_cast<PagedQueryModel*>(this)->readFailed(e);
        }
        return nullptr;
    }
    failedShown_ = false;
    return keepPage(pageNo, std::move(p));
}

void PagedQueryModel::reload(bool keepCount)
{
    beginResetModel();
    const QList<SortField> keepSort = sort_;
    const QStringList names = names_;
    const QVector<int> oids = oids_;
    const qlonglong total = total_;
    const auto sums = sums_;
    const QSet<QString> sumsAsked = sumsAsked_;
    const int generation = generation_, sumGeneration = sumGeneration_;
    const Claim countClaim = countClaim_;
    const bool countHasSums = countHasSums_;
    if (keepCount)
        countClaim_.reset();   // the count on its way is still the right one
    forgetRows();
    sort_ = keepSort;
    if (keepCount) {
        // The same statement in another order: its columns, its count and its sums stay
        // (those on their way too).
        names_ = names;
        oids_ = oids;
        sums_ = sums;
        sumsAsked_ = sumsAsked;
        generation_ = generation;
        sumGeneration_ = sumGeneration;
        countClaim_ = countClaim;
        countHasSums_ = countHasSums;
    }
    failedShown_ = false;
    try {
        QVariantList binds;
        for (const QVariant& v : values_)
            binds << SqlValue(v);
        binds << pageSize_;
        Page first;
        if (names_.isEmpty() && !keyFields_.isEmpty()) {
            // The order's fields are named before the columns are known, as the server
            // names unquoted ones; when that guess fails the columns are asked for first.
            try {
                first = readRows(baseSql() + guessedOrderClause() + QStringLiteral(" limit ?"), binds);
            } catch (const DbError&) {
                QSqlQuery q = runSelect(baseSql() + QStringLiteral(" limit 0"), binds.mid(0, binds.size() - 1));
                takeColumns(q);
                first = readRows(selectSql() + orderClause(false) + QStringLiteral(" limit ?"), binds);
            }
        } else {
            if (names_.isEmpty() && (!sort_.isEmpty() || !defaultOrder_.isEmpty()))
                takeColumns(runSelect(baseSql() + QStringLiteral(" limit 0"), binds.mid(0, binds.size() - 1)));
            first = readRows(selectSql() + orderClause(false) + QStringLiteral(" limit ?"), binds);
        }
        known_ = int(first.size());
        if (known_ < pageSize_)
            total_ = known_;
        else if (keepCount && total >= 0)
            total_ = total;
        known_ = int(std::max<qlonglong>(known_, std::min<qlonglong>(total_, std::numeric_limits<int>::max())));
        keepPage(0, std::move(first));
    } catch (...) {
        finishReset();
        throw;
    }
    finishReset();
    if (total_ < 0 && !countClaim_)
        countInBackground();
}

// The order clause from the fields as named, before the columns are known.
QString PagedQueryModel::guessedOrderClause() const
{
    QStringList parts, seen;
    QList<SortField> order = sort_.isEmpty() ? defaultOrder_ : sort_;
    for (const QString& k : keyFields_)
        order << SortField{k, Qt::AscendingOrder};
    for (const SortField& f : order) {
        const QString name = f.field.toLower();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen << name;
        parts << QuoteIdent(name)
                     + (f.order == Qt::AscendingOrder ? QStringLiteral(" asc nulls last") : QStringLiteral(" desc nulls first"));
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

// The counts and footer sums run one after another in one thread with a connection
// of its own, opened once; the first screen shows meanwhile.
void PagedQueryModel::aggregateInBackground(const QString& aggregates,
                                            std::function<void(bool, const QVariantList&)> done, Claim claim) const
{
    const QSqlDatabase like = connection();
    CountRequest r;
    r.driver = like.driverName();
    r.database = like.databaseName();
    r.host = like.hostName();
    r.user = like.userName();
    r.password = like.password();
    r.options = like.connectOptions();
    r.port = like.port();
    for (const QVariant& v : values_)
        r.binds << SqlValue(v);
    r.sql = QStringLiteral("select ") + aggregates + QStringLiteral(" from (") + sql_ + QStringLiteral("\n) as paged_rows");
    r.done = std::move(done);
    r.claim = std::move(claim);
    CountWorker::post(std::move(r));
}

// The sums of these fields, not yet known or asked for, as sum() aggregates; each field
// is marked as asked for.
QStringList PagedQueryModel::askSums(const QStringList& fields, QStringList& wanted)
{
    QStringList aggregates;
    for (const QString& f : fields) {
        const int i = fieldIndex(f);
        const QString key = f.toLower();
        if (i < 0 || sql_.isEmpty() || sums_.contains(key) || sumsAsked_.contains(key) || wanted.contains(key))
            continue;
        wanted << key;
        aggregates << QStringLiteral("sum(") + QuoteIdent(names_.at(i)) + u')';
    }
    for (const QString& key : std::as_const(wanted))
        sumsAsked_.insert(key);
    return aggregates;
}

// Sums read in the background from `row` on, kept if they are for the statement shown.
void PagedQueryModel::takeSums(int generation, const QStringList& wanted, bool ok, const QVariantList& row, int first)
{
    if (sumGeneration_ != generation || wanted.isEmpty())
        return;
    for (const QString& key : wanted)
        sumsAsked_.remove(key);
    // A failed sum is read in the foreground when it is asked for.
    if (!ok)
        return;
    for (int i = 0; i < wanted.size(); ++i)
        sums_.insert(wanted.at(i), Decimal::fromVariant(row.value(first + i)));
    emit sumsArrived();
}

void PagedQueryModel::countInBackground()
{
    const int generation = generation_, sumGeneration = sumGeneration_;
    QPointer<PagedQueryModel> self(this);
    // The footer's sums come in the count's pass over the rows.
    QStringList wanted;
    const QStringList sums = askSums(footerSums_, wanted);
    countHasSums_ = !wanted.isEmpty();
    countClaim_ = std::make_shared<std::atomic<int>>(0);
    aggregateInBackground(
        (QStringList{QStringLiteral("count(*)")} + sums).join(QStringLiteral(", ")),
        [self, generation, sumGeneration, wanted](bool ok, const QVariantList& row) {
            // A count that comes for an older statement is dropped; a failed one is
            // made up for by fetchMore(), which counts in the foreground.
            if (!self)
                return;
            if (self->generation_ == generation) {
                self->countClaim_.reset();
                if (ok)
                    self->applyCount(row.value(0).toLongLong());
            }
            if (self)
                self->takeSums(sumGeneration, wanted, ok, row, 1);
        },
        countClaim_);
}

// A count still waiting in the queue is not needed any more (another statement is shown).
void PagedQueryModel::withdrawCount()
{
    if (countClaim_) {
        int waiting = 0;
        countClaim_->compare_exchange_strong(waiting, 2);
        countClaim_.reset();
    }
    countHasSums_ = false;
}

bool PagedQueryModel::sumKnown(const QString& field) const
{
    return sums_.contains(field.toLower());
}

void PagedQueryModel::sumInBackground(const QStringList& fields)
{
    QStringList wanted;
    QStringList aggregates = askSums(fields, wanted);
    if (wanted.isEmpty())
        return;
    // The count still waiting behind is taken into this pass: over a large grouped
    // statement each pass costs what the whole statement costs, and the footer would
    // otherwise wait for the count's pass first.
    int waiting = 0;
    const bool withCount = countClaim_ && !countHasSums_ && countClaim_->compare_exchange_strong(waiting, 2);
    if (withCount) {
        aggregates.prepend(QStringLiteral("count(*)"));
        countClaim_ = std::make_shared<std::atomic<int>>(1);   // on its way, not to be withdrawn
    }
    const int generation = sumGeneration_;
    const int countGeneration = generation_;
    QPointer<PagedQueryModel> self(this);
    aggregateInBackground(aggregates.join(QStringLiteral(", ")),
                          [self, generation, countGeneration, wanted, withCount](bool ok, const QVariantList& row) {
                              if (!self)
                                  return;
                              const int first = withCount ? 1 : 0;
                              if (withCount && self->generation_ == countGeneration) {
                                  self->countClaim_.reset();
                                  if (ok)
                                      self->applyCount(row.value(0).toLongLong());
                              }
                              if (self)
                                  self->takeSums(generation, wanted, ok, row, first);
                          });
}

void PagedQueryModel::applyCount(qlonglong rows)
{
    const bool first = total_ < 0;
    total_ = rows;
    const int all = int(std::min<qlonglong>(rows, std::numeric_limits<int>::max()));
    if (all > known_) {
        beginInsertRows({}, known_, all - 1);
        known_ = all;
        endInsertRows();
    }
    if (first)
        emit rowCountArrived(rows);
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

int PagedQueryModel::findRow(const QString& field, const QVariant& value)
{
    const int c = fieldIndex(field);
    if (c < 0 || !value.isValid() || value.isNull())
        return -1;
    if (keyed() && keyFields_.size() == 1 && c == fieldIndex(keyFields_.first())) {
        // The row's place is the number of rows before it in the order shown.
        QVariantList binds;
        for (const QVariant& v : values_)
            binds << SqlValue(v);
        QVariantList rowBinds = binds;
        rowBinds << AnchorValue(value, oids_.at(c));
        const Page found = readRows(selectSql() + QStringLiteral(" where ") + QuoteIdent(names_.at(c))
                                        + QStringLiteral(" = ? limit 1"),
                                    rowBinds);
        if (found.isEmpty())
            return -1;
        const QString before = beyondCondition(found.first(), true, binds);
        const qlonglong row = ScalarQuery(connection(), QStringLiteral("select count(*) from (") + sql_
                                                            + QStringLiteral("\n) as paged_rows where ") + before,
                                          binds)
                                  .toLongLong();
        if (row >= known_)
            applyCount(std::max<qlonglong>(row + 1, totalRowCount()));
        return row < known_ ? int(row) : -1;
    }
    const QString wanted = value.toString();
    for (int r = 0;; ++r) {
        if (r >= known_) {
            if (!canFetchMore({}))
                return -1;
            fetchMore({});
            if (r >= known_)
                return -1;
        }
        if (this->value(r, c).toString() == wanted)
            return r;
    }
}

// One aggregate over every row of the statement, computed by the server.
QVariant PagedQueryModel::overAllRows(const QString& aggregate) const
{
    QVariantList vals;
    for (const QVariant& v : values_)
        vals << SqlValue(v);
    return ScalarQuery(connection(),
                       QStringLiteral("select ") + aggregate + QStringLiteral(" from (") + sql_
                           + QStringLiteral("\n) as paged_rows"),
                       vals);
}

qlonglong PagedQueryModel::totalRowCount() const
{
    if (sql_.isEmpty())
        return 0;
    if (total_ >= 0)
        return total_;
    return overAllRows(QStringLiteral("count(*)")).toLongLong();
}

Decimal PagedQueryModel::sum(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || sql_.isEmpty())
        return {};
    const QString key = field.toLower();
    if (const auto it = sums_.constFind(key); it != sums_.cend())
        return *it;
    const Decimal total = Decimal::fromVariant(overAllRows(QStringLiteral("sum(") + QuoteIdent(names_.at(i)) + u')'));
    sums_.insert(key, total);
    return total;
}

int PagedQueryModel::loadedRowCount() const
{
    int rows = 0;
    for (const Page& p : std::as_const(pages_))
        rows += int(p.size());
    return rows;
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
    return !parent.isValid() && total_ < 0 && !sql_.isEmpty();
}

// The view reached the end of the rows it has before the count came: counted now.
void PagedQueryModel::fetchMore(const QModelIndex& parent)
{
    // Views (and the model tester) may ask for more from inside rowsInserted.
    if (parent.isValid() || total_ >= 0 || fetching_ || sql_.isEmpty())
        return;
    fetching_ = true;
    const auto done = qScopeGuard([this] { fetching_ = false; });
    qlonglong rows = -1;
    try {
        rows = overAllRows(QStringLiteral("count(*)")).toLongLong();
    } catch (const DbError& e) {
        emit readFailed(e);
        return;
    }
    ++generation_;   // the background count is not needed any more
    if (countHasSums_)
        countClaim_.reset();   // it brings the footer's sums: it runs, its count is dropped
    else
        withdrawCount();
    applyCount(rows);
}

void PagedQueryModel::setSortOrder(const QList<SortField>& order)
{
    if (sql_.isEmpty())
        return;
    sort_ = order;
    reload(true);
}

void PagedQueryModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= names_.size() || sql_.isEmpty())
        return;
    setSortOrder({SortField{names_.at(column), order}});
}
