/*
 * Looks up one barcode in a read-only SQLite file and copies the matching row's texts into the
 * caller's struct. The handles are closed by local guard objects on each way out, and the struct
 * is left untouched when the result is false.
 */
#include "GoodsCatalogue.h"

#include "IniFile.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

QString columnText(sqlite3_stmt* st, int column)
{
    // The text is asked for before its length, because the first call may convert the value and
    // change the byte count. A NULL column gives a null string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, column)) : QString();
}

// Closes the handle whatever happens.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};
struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

} // namespace

QString& GoodsCatalogueOverride()
{
    static QString path;
    return path;
}

QString GoodsCatalogueFile()
{
    if (!GoodsCatalogueOverride().isEmpty())
        return GoodsCatalogueOverride();
    return AppDir() + QStringLiteral("/Data/sysgoods.db");
}

bool LookupGoodsCatalogue(const QString& barcode, CatalogueGoods& found)
{
    return LookupGoodsCatalogue(GoodsCatalogueFile(), barcode, found);
}

bool LookupGoodsCatalogue(const QString& file, const QString& barcode, CatalogueGoods& found)
{
    if (barcode.isEmpty() || !QFileInfo(file).isFile())
        return false;
    Connection c;
    if (sqlite3_open_v2(QFileInfo(file).absoluteFilePath().toUtf8().constData(), &c.db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return false;
    // Declared after the connection and so destroyed before it: SQLite refuses to close a
    // connection that still has an open statement.
    Statement s;
    // The nocase collation folds ASCII letters only.
    static const char sql[] =
        "select Barcode, GoodsName, Model, Unit, PArea from xtgoods where Barcode = ?1 collate nocase limit 1";
    if (sqlite3_prepare_v2(c.db, sql, -1, &s.st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray code = barcode.toUtf8();
    sqlite3_bind_text(s.st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.st) != SQLITE_ROW)
        return false;
    found.barcode = columnText(s.st, 0);
    found.goodsName = columnText(s.st, 1);
    found.model = columnText(s.st, 2);
    found.unit = columnText(s.st, 3);
    found.produceArea = columnText(s.st, 4);
    return true;
}
