#pragma once
// Export of grids and data sets to files, and the print menu of a module's templates.
#include "Workbook.h"

#include <QString>
#include <functional>

class QAbstractItemModel;
class QMenu;
class QTableView;
class QWidget;

// The save dialog of exports, replaceable for tests: gets the proposed name and the
// filters, returns false when cancelled, else the chosen name and filter.
using ExportFileDialog = std::function<bool(const QString& proposed, const QStringList& filters, QString& fileName,
                                            QString& chosenFilter)>;
void SetExportFileDialog(ExportFileDialog dialog);   // empty: the program's own QFileDialog
// The title of the save dialog that is asking now (what the file will hold); a
// replaced dialog reads it while it runs.
QString ExportDialogTitle();
// A name proposed for a file made safe to save under: characters that separate folders
// or that file systems refuse (/ \ : * ? " < > | and control characters) become "-",
// leading dots and trailing dots and blanks go; an empty name becomes "export". Every
// export and print-to-file dialog proposes its name through it.
QString SafeFileName(const QString& proposed);
QStringList ExportFileFilters();                      // "Excel 文件 (*.xlsx)", "HTML 文件 (*.html *.htm)", "RTF 文件 (*.rtf)", translated

// Asks for the file of an export, under the dialog title given (empty: the dialog's
// own). The proposed name is made safe and ends in ".xlsx" (".xls" gets an "x", any
// other name gets ".xlsx"). The chosen name is made to end as the chosen filter says,
// so that the type chosen is the type written. Empty when cancelled.
void AskExportFileName(const QString& proposedName, QString& fileName, const QString& dialogTitle = {});
// The name as an export of the given filter writes it.
QString ExportFileNameForFilter(const QString& fileName, const QString& filter);

// Writes the grid's visible columns, titled as the grid titles them, all its rows and its
// footer, each cell as the grid shows it (its choices in the operator's language, its
// number and date formats), in the form the file name's ending chooses; nothing for an
// empty name. A column's cells are typed by its field's type: a number column's figures
// are numbers showing the places the grid shows, a date column's dates are dates.
// Throws report::ExportError.
void ExportGridToFile(QTableView* grid, const QString& fileName, const QString& sheetName);
// Asks for a file (the title made safe is proposed) and writes the grid; a file that
// cannot be written is named in an error box with the reason. Always false.
bool ExportGrid(QTableView* grid, const QString& title);
// A data set: every field a column titled by its field name. False when empty,
// cancelled or not written (an error box names the file and the reason). dialogTitle
// says what the file holds when one command saves several files.
bool ExportDataSet(const report::RowSource& dataSet, const QString& title, const QString& dialogTitle = {});
bool ExportDataSet(const QAbstractItemModel* dataSet, const QString& title, const QString& dialogTitle = {});
bool ExportDataSetToFile(const report::RowSource& dataSet, const QString& fileName, const QString& title);
bool ExportDataSetToFile(const QAbstractItemModel* dataSet, const QString& fileName, const QString& title);
// The whole grid to a workbook; an empty grid shows "没有可导出的数据". False on any
// error (a file not written is named in an error box).
bool ExportGridToXls(QTableView* grid, const QString& fileName);

// Fills menu with one item per template of the module ("Pm" + ReportNo, the
// translated name), a separator and the designer item "Designer". Database errors
// are raised (DbError).
void LoadReportMenu(const QString& moduleNo, QMenu* menu);

// The grid's visible columns in display order as a row source (the grid's model
// fetched to its end first): the stored values, and each cell's text as the grid shows
// it. For a grid over a paged list, see GridStreamSource.
class GridRowSource : public report::RowSource {
public:
    explicit GridRowSource(QTableView* grid);
    QStringList fieldNames() const override { return titles_; }
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    report::FieldType fieldType(int field) const override;
    bool shownText(int row, int field, QString& text) const override;
    // The grid's (model) columns the fields are, in the same order.
    QList<int> gridColumns() const { return columns_; }

private:
    QTableView* grid_;
    QList<int> columns_;
    QStringList titles_;
};

class PagedQueryModel;
class TBrimGrid;

// A grid over a paged list as a row source: its visible columns in display order,
// titled as the grid titles them, and every row in the order shown, read once and
// forward from the list's ordered statement on a connection of its own (never all in
// memory). Each cell's text is the grid's text of its value; yes/no cells read as the grid
// shows them. Throws DbError.
class GridStreamSource : public report::RowSource {
public:
    GridStreamSource(QTableView* grid, const PagedQueryModel& rows);
    QStringList fieldNames() const override { return titles_; }
    int rowCount() const override { return rows_.rowCount(); }
    QVariant value(int row, int field) const override;
    report::FieldType fieldType(int field) const override;
    bool forwardOnly() const override { return true; }
    bool serverText(int row, int field, report::ServerText& cell) const override;
    bool shownText(int row, int field, QString& text) const override;
    // The fields of the list the columns show, in the same order.
    QStringList listFields() const { return fields_; }
    // The grid's (model) columns the fields are, in the same order.
    QList<int> gridColumns() const { return gridColumns_; }

private:
    report::StatementRowSource rows_;
    const TBrimGrid* grid_;
    QList<int> columns_;     // fields of rows_
    QList<int> gridColumns_;
    QList<bool> yesNo_;
    QList<bool> asStored_;   // the grid shows the column's values as they are
    QStringList titles_;
    QStringList fields_;
};

// The paged list a grid (through its proxies) shows, if it shows one whose rows it
// does not filter itself.
const PagedQueryModel* PagedListOfGrid(const QTableView* grid);
