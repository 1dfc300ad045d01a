#pragma once
// The upgrade package Upgrade.dat: an SQLite 3 file beside the program that carries
// the system catalogue, the print templates and the version scripts of the newest
// account-set schema (docs/upgrade-package.md). This class reads and writes the file
// itself; ServerOps copies rows between it and an account set.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct sqlite3;

// One column of a package table: the account set's column name and its PostgreSQL
// type name as information_schema.columns.data_type gives it.
struct PackageColumn {
    QString name;
    QString type;
};

class UpgradePackage {
public:
    // application_id of every package file ("BRMU") and the format it is written in.
    static constexpr int kApplicationId = 0x42524D55;
    static constexpr int kFormatVersion = 1;

    UpgradePackage() = default;
    ~UpgradePackage();
    UpgradePackage(const UpgradePackage&) = delete;
    UpgradePackage& operator=(const UpgradePackage&) = delete;

    // The catalogue tables an upgrade reads, then the ones only the maker carries.
    static QStringList CatalogueTables();
    static QStringList CarriedTables();

    // Opens an existing package for reading (and writing, when writable). A missing
    // file, a file that is no SQLite database or no package of this format raise a
    // DbError whose message says which and why.
    void open(const QString& fileName, bool writable = false);
    // Opens the package for writing; a missing file becomes an empty package.
    void openOrCreate(const QString& fileName);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString fileName() const { return fileName_; }

    // The file's own transaction; the writer fills all tables in one.
    void begin();
    void commit();
    void rollback();

    QStringList tables() const;
    bool hasTable(const QString& table) const;
    // Columns of a table in their order; empty when the package has no such table.
    QList<PackageColumn> columns(const QString& table) const;
    // Makes the table hold exactly these columns: created when missing, made anew
    // (its rows are dropped) when its columns differ.
    void ensureTable(const QString& table, const QList<PackageColumn>& columns);
    // Deletes rows; an empty condition empties the table. The condition is program
    // text in SQLite's syntax, never operator input.
    void deleteRows(const QString& table, const QString& condition = {});

    // Calls row for each row, values in column order (see valueFor for their types),
    // ordered by orderBy (a column list of the program's) when given.
    void forEachRow(const QString& table, const QString& condition, const QString& orderBy,
                    const std::function<void(const QList<QVariant>&)>& row) const;
    QList<QList<QVariant>> rows(const QString& table, const QString& orderBy = {}) const;
    // Appends rows; values follow the listed columns in order.
    void insertRows(const QString& table, const QStringList& columnNames,
                    const std::function<bool(QList<QVariant>& values)>& next);

    // The SHA-256 of every carried table and of every version's scripts, written by
    // the maker once the tables are filled (in its transaction), so that a reader can
    // tell a changed byte from what the maker wrote.
    void writeDigests();
    // Raises a DbError naming the file when the package has no digests or any part of
    // it differs from its digest; nothing has been read into a set by then.
    void verifyDigests() const;

    // Storage class of a PostgreSQL type in the file: INTEGER, REAL, BLOB or TEXT.
    static QString storageOf(const QString& pgType);

private:
    void exec(const QString& sql) const;
    QString catalogueName(const QString& table) const;
    // Part name -> SHA-256 (hex) of the package as it stands.
    QList<QPair<QString, QString>> computeDigests() const;
    [[noreturn]] void raise(const QString& what) const;

    sqlite3* db_ = nullptr;
    QString fileName_;
};
