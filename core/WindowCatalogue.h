#pragma once
// What a window reads of the catalogue while it opens (its module's SQL, the column
// rows of its data number, its print menu and its module's name), read in one
// statement at the start of the opening instead of one statement each. Nothing is
// kept past the opening: a window opened again reads the catalogue again.
#include "Grid/GridLayout.h"

#include <QList>
#include <QPair>
#include <QString>

struct WindowCatalogue {
    QString moduleNo;
    QString dataNo;
    bool sqlFound = false;                     // XTSqlData has a row for dataNo
    QString sql;                               // its DataSql
    QList<SqlFieldRow> fields;                 // XTSqlField of dataNo, in SerialNo order
    QList<QPair<QString, QString>> reports;    // XTReport of moduleNo: number, name
    QString moduleName;                        // XTModule's main row of moduleNo
};

// The catalogue of the window opening now, or nullptr (no opening, or its read failed:
// the readers then read on their own, as they always did).
const WindowCatalogue* OpeningCatalogue();

// Reads the catalogue of a window on the main connection and holds it for the
// length of the scope (an opening within an opening holds its own and gives the
// outer one back).
class WindowCatalogueScope {
public:
    WindowCatalogueScope(const QString& moduleNo, const QString& dataNo);
    ~WindowCatalogueScope();
    WindowCatalogueScope(const WindowCatalogueScope&) = delete;
    WindowCatalogueScope& operator=(const WindowCatalogueScope&) = delete;

private:
    const WindowCatalogue* outer_ = nullptr;
    WindowCatalogue read_;
    bool ok_ = false;
};
