#pragma once
// Read-only table model for lists of any size. Rows are read a page at a time on one
// read connection that all lists share (opened once, at login or by the first list),
// each page in a statement of its own, so no snapshot is held while a list is open.
//
// With a unique key field set, the rows are ordered on the server by the sort fields
// (a title click, or the list's own order) and then by the key, and a page is read
// after the last row of the page before it (or before the first row of the page after
// it), so a page deep in the list costs what the first one costs; a jump (a drag of the
// scroll bar, Ctrl+End) reads one page at its position and goes on by key from there.
// The row count comes once, in the background, so the scroll bar spans the whole list
// without the first screen waiting for it.
//
// A key of several columns (a line's document number and serial) is compared as one row
// value, `(a, b) > (?, ?)` after `order by a, b`, so that a page is a range scan of the
// index on those columns rather than a sort of every row; such a key holds no empty cell.
//
// Without a key the statement's own order holds and pages are read by position.
#include "DbError.h"
#include "Decimal.h"

#include <QAbstractTableModel>
#include <atomic>
#include <functional>
#include <QHash>
#include <QList>
#include <QSet>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>


class PagedQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RawValueRole = Qt::UserRole + 1;

    struct SortField {
        QString field;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool operator==(const SortField&) const = default;
    };

    explicit PagedQueryModel(QObject* parent = nullptr);
    ~PagedQueryModel() override;

    // The read connection the lists share for a main connection: opened on first use
    // (or ahead of it, at login), reopened when it was lost.
    static QSqlDatabase readConnection(const QSqlDatabase& like);
    // True while the shared read connection for `like` is open.
    static bool readConnectionOpen(const QSqlDatabase& like);
    // Closes the shared connections (and the background count's) before their
    // database goes away.
    static void closeReadConnections();

    void setPageSize(int rows) { pageSize_ = std::max(16, rows); }
    int pageSize() const { return pageSize_; }
    void setCachedPages(int pages) { maxPages_ = std::max(3, pages); }

    // The unique key that ends every order and that pages are read after; set before
    // setQuery(). Without one (or when the rows lack it) pages are read by position.
    // Several columns are named separated by commas ("OrderNo,SerialNo").
    void setKeyField(const QString& field);
    void setKeyFields(const QStringList& fields);
    QString keyField() const { return keyFields_.join(u','); }
    QStringList keyFields() const { return keyFields_; }
    // The order when nothing is marked (the key always comes last).
    void setDefaultOrder(const QList<SortField>& order) { defaultOrder_ = order; }

    // Shows the rows of sql (positional '?' values) read on the shared read connection
    // for `like`, in the sort marking already chosen. Throws DbError.
    void setQuery(const QSqlDatabase& like, const QString& sql, const QVariantList& values = {});
    // Reads again (after the rows changed), from the first row.
    void refresh();
    void clear();

    // Orders by these fields on the server, in this order, and starts again from the
    // first row; an empty list goes back to the default order.
    void setSortOrder(const QList<SortField>& order);
    QList<SortField> sortOrder() const { return sort_; }
    // Orders by one column on the server.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The statement as set, and with the order the rows are shown in (for printing and export).
    QString statement() const { return sql_; }
    QString orderedStatement() const;
    QVariantList statementValues() const { return values_; }
    // The read connection the rows come from (invalid before setQuery()).
    QSqlDatabase database() const { return connection(); }

    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;
    void setHeaderCaption(const QString& field, const QString& caption);
    // Value of a row and field (the page is read when it is not in memory).
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    // Row whose field holds this value, -1 when none. For the key field it is found
    // by the server, wherever the row is.
    int findRow(const QString& field, const QVariant& value);

    // Rows the statement yields, counted by the server (once; then known).
    qlonglong totalRowCount() const;
    bool rowCountKnown() const { return total_ >= 0; }
    // Sum of a numeric field over all rows, computed by the server (once per statement).
    Decimal sum(const QString& field) const;
    // Footer sums without waiting: asks the server for the fields' sums on the
    // background connection; sumsArrived() tells when they are known.
    void sumInBackground(const QStringList& fields);
    // Fields whose sums the list's footer shows: they are read in the same pass as the
    // background count of the rows (a pass over a large grouped statement costs what the
    // statement costs), and are known when the count is.
    void setFooterSums(const QStringList& fields) { footerSums_ = fields; }
    bool sumKnown(const QString& field) const;
    // Pages held in memory and pages read so far (for tests and benchmarks).
    int cachedPageCount() const { return int(pages_.size()); }
    int pagesRead() const { return pagesRead_; }
    // Rows held in memory now.
    int loadedRowCount() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The count of rows arrived from the background; the rows are all there now.
    void rowCountArrived(qlonglong rows);
    // Sums asked for by sumInBackground() arrived.
    void sumsArrived();
    // Reading a page failed; the cells of that page stay empty until it is read again.
    void readFailed(const DbError& error);

private:
    using Row = QVector<QVariant>;
    using Page = QVector<Row>;
    enum class Direction { Forward, Backward };

    QSqlDatabase connection() const;
    QString baseSql() const;
    QString selectSql() const;
    QList<int> exactColumns() const;
    Row exactAnchor(const Row& row) const;
    QString orderClause(bool reversed) const;
    QString guessedOrderClause() const;
    // Condition of the rows after (before) a row, in the order shown; its values go to `binds`.
    QString beyondCondition(const Row& anchor, bool before, QVariantList& binds) const;
    QList<SortField> effectiveOrder() const;
    bool keyed() const;
    bool isKeyField(const QString& name) const;
    QSqlQuery runSelect(const QString& sql, const QVariantList& binds) const;
    Page readRows(const QString& sql, const QVariantList& binds) const;
    Page readPage(int page) const;
    const Page* page(int page) const;
    const Page* keepPage(int page, Page&& rows) const;
    // Reads the first page again; the count is kept when only the order changed.
    void reload(bool keepCount = false);
    void forgetRows();
    void finishReset();
    void countInBackground();
    void withdrawCount();
    QStringList askSums(const QStringList& fields, QStringList& wanted);
    void takeSums(int generation, const QStringList& wanted, bool ok, const QVariantList& row, int first);
    // A request not yet begun is in state 0; the worker moves it to 1 as it begins, the
    // model to 2 to withdraw it (the count then comes with the sums asked after it).
    using Claim = std::shared_ptr<std::atomic<int>>;
    void aggregateInBackground(const QString& aggregates, std::function<void(bool, const QVariantList&)> done,
                               Claim claim = {}) const;
    void applyCount(qlonglong rows);
    void takeColumns(const QSqlQuery& q);
    QVariant overAllRows(const QString& aggregate) const;

    QString readName_;
    QString sql_;
    QVariantList values_;
    QStringList keyFields_;
    QList<SortField> defaultOrder_;
    QList<SortField> sort_;
    QStringList names_;
    QVector<int> oids_;
    QHash<QString, QString> captions_;
    int pageSize_ = 64;
    int maxPages_ = 64;
    int known_ = 0;           // rows the view sees
    qlonglong total_ = -1;    // rows counted; -1 while unknown
    bool fetching_ = false;
    int generation_ = 0;      // a count that arrives for an older statement is dropped
    int sumGeneration_ = 0;   // likewise for sums
    mutable QHash<QString, Decimal> sums_;   // by lower-case field, for the statement shown
    QSet<QString> sumsAsked_;
    Claim countClaim_;        // the background count of the rows shown, while it waits
    bool countHasSums_ = false;   // that count brings sums too
    QStringList footerSums_;
    mutable int pagesRead_ = 0;
    mutable bool failedShown_ = false;
    mutable QHash<int, Page> pages_;
    mutable QList<int> lru_;  // most recent last
};
