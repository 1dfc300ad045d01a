#pragma once
// Base-data import: rows of a workbook, an Access table or another database go into
// one of eight base-data tables, columns mapped by the operator. All or nothing: each
// row is tried under a savepoint and its result logged, and the import commits only
// when no row failed; otherwise everything (categories it made included) rolls back
// and the log names every bad row with its reason, so the file can be mended and run
// again without doubles.
#include "DbError.h"
#include "Session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

struct ImportKind {
    const char* title;          // "商品资料": stored text of the destination list
    const char* dataNo;         // module SQL whose shown columns are offered
    const char* table;
    const char* nameField;      // named in the log
    const char* keyField;
    int keyWidth;
    const char* codeField;      // must be mapped
    const char* codeCaption;
    const char* nameCaption;    // the name field must be mapped too
    const char* listModule;     // the list (or category tree) the table belongs to: its add right is needed
};

// The eight destinations, in the order the dialog lists them.
const QList<ImportKind>& ImportKinds();
// By title; nullptr when there is none.
const ImportKind* ImportKindByTitle(const QString& title);

struct ImportPair {
    QString source;     // source column
    QString dest;       // destination field (a column, or a name a number is looked up by)
};

struct ImportRows {
    QStringList columns;            // source column names
    QVector<QVariantList> rows;     // cells as read (numbers, dates, texts; invalid: empty)
    int firstRowNumber = 2;         // the number the clerk sees for rows[0] (a sheet's title row is 1)
};

struct ImportResult {
    bool committed = false;
    int imported = 0;               // rows written (0 unless committed)
    QList<int> failedRows;          // row numbers as the clerk sees them
    QString setupError;             // a required field unmapped, or no row to import: nothing was tried
    QStringList log;                // the lines of the log box
};

class ImportService {
public:
    // Imports the rows in one transaction. Needs the add right of the kind's list
    // module (DbError, BusinessRule, otherwise). progress(done, total) is called now
    // and then; a server failure outside the rows (connection lost) raises DbError
    // and writes nothing.
    static ImportResult run(const Session& session, const ImportKind& kind, const ImportRows& rows,
                            const QList<ImportPair>& map, const std::function<void(int, int)>& progress = {});
    // A number cell as the decimal text the database reads (12.5, not 1.25e+01).
    static QString NumberText(double value);
};
