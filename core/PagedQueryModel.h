#pragma once
// Read-only table model for big lists: rows are read a page at a time on a
// connection of the model's own, inside one read-only snapshot, so the first screen
// of a list of a million rows shows at once and memory stays flat (a bounded number
// of pages is kept). The row count grows as the view asks for more (canFetchMore /
// fetchMore); totalRowCount() counts on request.
#include "Decimal.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class PagedQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit PagedQueryModel(QObject* parent = nullptr);
    ~PagedQueryModel() override;

    void setPageSize(int rows) { pageSize_ = std::max(16, rows); }
    int pageSize() const { return pageSize_; }
    void setCachedPages(int pages) { maxPages_ = std::max(2, pages); }

    // Opens a connection like `like` (same server, database and user) and shows the
    // rows of sql (positional '?' values). Pages are read by position, so the
    // statement should order its rows by a unique key. Throws DbError.
    void setQuery(const QSqlDatabase& like, const QString& sql, const QVariantList& values = {});
    // Reads again from a new snapshot (after the rows changed).
    void refresh();
    void clear();

    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;
    void setHeaderCaption(const QString& field, const QString& caption);
    // Value of a row and field (the page is read when it is not in memory).
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

    // Rows the statement yields, counted by the server.
    qlonglong totalRowCount() const;
    // Sum of a numeric field over all rows, computed by the server.
    Decimal sum(const QString& field) const;
    // Rows read from the server so far and pages held in memory (for tests and benchmarks).
    int cachedPageCount() const { return int(pages_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Orders by the column on the server and starts again from the first page.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    using Page = QVector<QVector<QVariant>>;
    void openConnection(const QSqlDatabase& like);
    void closeConnection();
    void beginSnapshot();
    void endSnapshot();
    QString pagedSql() const;
    QVariant overAllRows(const QString& aggregate) const;
    Page readPage(int page) const;
    const Page* page(int page) const;
    const Page* keepPage(int page, Page&& rows) const;
    void reload();
    void forgetRows();
    void finishReset();

    QString connName_;
    QString sql_;
    QVariantList values_;
    QString orderBy_;
    QStringList names_;
    QVector<int> oids_;
    QHash<QString, QString> captions_;
    int pageSize_ = 256;
    int maxPages_ = 64;
    int known_ = 0;          // rows shown so far
    bool atEnd_ = true;
    bool fetching_ = false;
    bool inSnapshot_ = false;
    mutable QHash<int, Page> pages_;
    mutable QList<int> lru_;  // most recent last
};
