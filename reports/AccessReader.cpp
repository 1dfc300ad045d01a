/*
 * Reads the tables of an Access file through mdbtools, either as a list of names or as one table
 * copied into a Sheet. Each public call opens the file afresh in mdbOpenFile, which also loads the
 * catalogue and sets the date format the reading relies on. The mdbtools handles are owned by
 * smart pointers, so they are released on a normal return and on a throw alike. Nothing is kept
 * between calls.
 */
#include "AccessReader.h"

#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <vector>

#include <mdbtools.h>

namespace report {

namespace {

struct MdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbClose>;

struct TableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableFree>;

QString mdbCannotRead(const QString& fileName)
{
    return QCoreApplication::translate("AccessReader", "cannot read the Access file %1").arg(fileName);
}

MdbPtr mdbOpenFile(const QString& fileName)
{
    if (!QFile::exists(fileName))
        throw ExportError(mdbCannotRead(fileName));
    MdbPtr mdb(mdb_open(QFile::encodeName(fileName).constData(), MDB_NOFLAGS));
    // Both public functions look tables up in the catalogue, so it is loaded here; if that fails,
    // the throw still closes the handle through MdbPtr.
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw ExportError(mdbCannotRead(fileName));
    // Must stay in step with the pattern ReadAccessTable parses; change only one and dates arrive
    // as plain texts.
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    return mdb;
}

} // namespace

QStringList AccessTableNames(const QString& fileName)
{
    MdbPtr mdb = mdbOpenFile(fileName);
    QStringList names;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

Sheet ReadAccessTable(const QString& fileName, const QString& table)
{
    MdbPtr mdb = mdbOpenFile(fileName);
    QByteArray name = table.toUtf8();
    // Declared after mdb, so the table definition is freed before its file is closed.
    TablePtr t(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
    if (!t || !mdb_read_columns(t.get()))
        throw ExportError(
            QCoreApplication::translate("AccessReader", "cannot read the table %1 of %2").arg(table, fileName));
    const int n = int(t->num_cols);
    const size_t size = mdb->bind_size ? mdb->bind_size : MDB_BIND_SIZE;
    // mdbtools keeps the addresses of these buffers and of lengths, so none of them may be resized
    // until the last fetch is done.
    std::vector<std::vector<char>> bound(n, std::vector<char>(size + 1, 0));
    std::vector<int> lengths(n, 0);
    std::vector<int> types(n, 0);
    Sheet sheet;
    sheet.name = table;
    QVariantList header;
    for (int i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        header << QString::fromUtf8(col->name);
        types[i] = col->col_type;
        mdb_bind_column(t.get(), i + 1, bound[i].data(), &lengths[i]);
    }
    sheet.rows << header;
    mdb_rewind_table(t.get());
    // Each fetch overwrites the same buffers; the row takes copies before the next one. A table
    // without rows gives a sheet with the header alone.
    while (mdb_fetch_row(t.get())) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Binary columns carry no text a base-data row could take.
            if (lengths[i] <= 0 || types[i] == MDB_OLE || types[i] == MDB_BINARY) {
                row << QVariant();
                continue;
            }
            const QString text = QString::fromUtf8(bound[i].data(), qMin<int>(lengths[i], int(size)));
            if (types[i] == MDB_DATETIME) {
                const QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                row << (when.isValid() ? QVariant(when) : QVariant(text));
            } else {
                row << text;
            }
        }
        sheet.rows << row;
    }
    return sheet;
}

} // namespace report
