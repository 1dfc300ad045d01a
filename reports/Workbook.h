#pragma once
// Tables written to and read from files: .xlsx (libxlsxwriter to write, libzip and
// QXmlStreamReader to read), .xls (libfreexl, read only), HTML and RTF (written by
// our own small writers).
#include "RowSource.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace report {

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// What is written: titled columns over a row source.
struct ExportTable {
    const RowSource* rows = nullptr;
    QList<int> columns;      // fields of rows, in output order
    QStringList titles;      // one per column
    // A last line under the rows as the grid's footer shows it (sums, "合计"), one text
    // per column; empty: none.
    QStringList footer;
    static ExportTable allFields(const RowSource* rows);
};

enum class ExportFormat { Xlsx, Html, Rtf };
// By the name's last four characters in lower case: ".htm"/"html" HTML, ".rtf" RTF,
// anything else a workbook.
ExportFormat ExportFormatForFileName(const QString& fileName);

// The rows a sheet of an .xlsx holds, its title row included (the format's limit).
// An .xlsx whose rows go past it continues on further sheets under the same titles.
inline constexpr int XlsxSheetRows = 1048576;
int XlsxSheetRowsNow();
// Lowers the rows a sheet holds while it lives, so that a test of a list past one
// sheet stays small; the writer never goes above XlsxSheetRows.
class XlsxSheetRowsForTests {
public:
    explicit XlsxSheetRowsForTests(int rows);
    ~XlsxSheetRowsForTests();
    XlsxSheetRowsForTests(const XlsxSheetRowsForTests&) = delete;
    XlsxSheetRowsForTests& operator=(const XlsxSheetRowsForTests&) = delete;

private:
    int before_;
};

// Each throws ExportError when the file cannot be written.
void WriteXlsx(const ExportTable& table, const QString& fileName, const QString& sheetName);
void WriteHtml(const ExportTable& table, const QString& fileName, const QString& title);
void WriteRtf(const ExportTable& table, const QString& fileName, const QString& title);
void WriteTable(const ExportTable& table, const QString& fileName, const QString& sheetName);

// A sheet as read: cells typed as the file types them (numbers as int/double,
// dates as QDate/QDateTime, texts as QString, empty cells invalid).
struct Sheet {
    QString name;
    QVector<QVariantList> rows;
    int columnCount() const;
    // The first row as field names, the rest as rows: imports match titles without regard to case.
    MemoryRowSource toRowSource() const;
};

QStringList ReadSheetNames(const QString& fileName);        // .xlsx or .xls
// The sheets an .xlsx lists whose part the package lacks (a file cut short or put
// together by hand): nothing of them can be read. Empty for a sound package or an .xls.
QStringList MissingSheets(const QString& fileName);
Sheet ReadXlsx(const QString& fileName, int sheetIndex = 0);  // throws ExportError
Sheet ReadXls(const QString& fileName, int sheetIndex = 0);   // throws ExportError
Sheet ReadWorkbook(const QString& fileName, int sheetIndex = 0);

// Excel's day number (1900 date system) of a date and back.
double ExcelSerial(const QDateTime& t);
QDateTime FromExcelSerial(double serial);

} // namespace report
