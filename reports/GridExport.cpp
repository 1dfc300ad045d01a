/*
 * Writes grids, item models and data sets to files, asks for the file name, and fills a module's
 * report menu. An export first gets a path from AskExportFileName, then offers its rows as a
 * RowSource, and report::WriteTable or WriteXlsx does the writing. Grids over a paged list are
 * streamed from the server by GridStreamSource; other grids are fetched to the end and read cell
 * by cell. A cancelled dialog travels as an empty file name, and a failure as an ExportError that
 * the functions with a user in front of them show in a box. The dialog hook and the dialog title
 * are statics shared by all calls.
 */
#include "GridExport.h"

#include "DataSetModel.h"
#include "Grid/BrimGrid.h"
#include "DataSetSource.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSqlQuery>
#include <QTableView>

namespace {

ExportFileDialog& DialogHook()
{
    static ExportFileDialog hook;
    return hook;
}

QString& DialogTitle()
{
    static QString title;
    return title;
}

bool RunFileDialog(const QString& proposed, const QStringList& filters, QString& fileName, QString& chosenFilter)
{
    // An installed hook answers in place of the dialog and is not given the title, which it can
    // read through ExportDialogTitle.
    if (DialogHook()) return DialogHook()(proposed, filters, fileName, chosenFilter);
    QFileDialog dialog(QApplication::activeWindow());
    if (!DialogTitle().isEmpty()) dialog.setWindowTitle(DialogTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().first();
    chosenFilter = dialog.selectedNameFilter();
    return true;
}

bool EndsWithCi(const QString& s, const char* tail)
{
    return s.endsWith(QLatin1String(tail), Qt::CaseInsensitive);
}

// The typed value of a cell: the program's models (data sets, paged lists, and the
// grid's proxy over them) hand the stored value (exact decimals, dates) under their
// raw role; other models give it as the edit role. A yes/no column is written as the
// grid shows it: a tick or nothing.
QVariant CellValue(const QModelIndex& i)
{
    // CellValue asks any model for its raw value under a single role number, so the two constants
    // have to stay equal; the build stops if they part.
    static_assert(int(DataSetModel::RawValueRole) == int(PagedQueryModel::RawValueRole));
    // Tested before the raw value, which would otherwise put the stored value in the file instead
    // of the tick.
    if (i.data(TBrimGrid::YesNoRole).toBool()) return i.data(Qt::DisplayRole);
    if (const QVariant raw = i.data(DataSetModel::RawValueRole); raw.isValid()) return raw;
    if (qobject_cast<const DataSetModel*>(i.model())) return {};   // a null stored value
    const QVariant v = i.data(Qt::EditRole);
    return v.isValid() ? v : i.data(Qt::DisplayRole);
}

// The data set behind a model (through the grid's proxies), if there is one.
const DataSet* DataSetBehind(const QAbstractItemModel* model)
{
    while (model) {
        if (const auto* m = qobject_cast<const DataSetModel*>(model)) return m->dataSet();
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

// A model column's declared type: the field kind of the data set behind it.
report::FieldType ModelColumnType(const QAbstractItemModel* model, int column)
{
    const DataSet* ds = DataSetBehind(model);
    // GridRowSource passes column -1 for a field it does not have, and that ends here as Unknown.
    if (!ds || column < 0 || column >= ds->fieldCount()) return report::FieldType::Unknown;
    // A proxy keeps the source's columns (the grid's proxy only sorts and filters).
    return report::FieldTypeOfKind(ds->fieldDef(column).kind);
}

// Shows why an export wrote nothing.
void ShowExportFailure(const report::ExportError& e)
{
    ShowErrorBox(e.text);
}

// The save dialog's title for the call in hand.
class DialogTitleScope {
public:
    // The old title is saved before the new one is set, so a nested call gives the outer call its
    // title back.
    explicit DialogTitleScope(const QString& title) : old_(DialogTitle()) { DialogTitle() = title; }
    ~DialogTitleScope() { DialogTitle() = old_; }
    DialogTitleScope(const DialogTitleScope&) = delete;
    DialogTitleScope& operator=(const DialogTitleScope&) = delete;

private:
    QString old_;
};

// The grid's footer under the columns given, as it shows it; empty where it shows none.
QStringList FooterOfGrid(const QTableView* grid, const QList<int>& gridColumns)
{
    const auto* brim = qobject_cast<const TBrimGrid*>(grid);
    // An empty list means no footer at all. Otherwise there is one entry for each column given,
    // blank where nothing is shown, so the footer stays lined up with the columns.
    if (!brim || !brim->isFooterVisible()) return {};
    QStringList footer;
    for (int c : gridColumns) {
        const TBrimGridColumn* def = brim->columnForModelColumn(c);
        footer << (def ? brim->footerValue(def->fieldName) : QString());
    }
    return footer;
}

// Models that fetch in pages are fetched to their end before an export.
void FetchAll(QAbstractItemModel* model)
{
    while (model && model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
}

// Holds a bare pointer, so the model must outlive it. Its row count is what the model has loaded
// so far, which is why the callers below run FetchAll first.
class ModelFieldSource : public report::RowSource {
public:
    explicit ModelFieldSource(const QAbstractItemModel* m) : m_(m) {}
    QStringList fieldNames() const override
    {
        QStringList n;
        for (int c = 0; c < m_->columnCount(); ++c) {
            // A data set's model gives the field name under Qt::UserRole, its caption for display.
            const QVariant field = m_->headerData(c, Qt::Horizontal, Qt::UserRole);
            n << (field.isValid() && !field.toString().isEmpty() ? field.toString() : m_->headerData(c, Qt::Horizontal).toString());
        }
        return n;
    }
    int rowCount() const override { return m_->rowCount(); }
    QVariant value(int row, int field) const override
    {
        return CellValue(m_->index(row, field));
    }
    report::FieldType fieldType(int field) const override { return ModelColumnType(m_, field); }

private:
    const QAbstractItemModel* m_;
};

} // namespace

void SetExportFileDialog(ExportFileDialog dialog)
{
    DialogHook() = std::move(dialog);
}

QStringList ExportFileFilters()
{
    return {FileDialogFilter(QStringLiteral("Excel 文件"), QStringLiteral("*.xlsx")),
            FileDialogFilter(QStringLiteral("HTML 文件"), QStringLiteral("*.html *.htm")),
            FileDialogFilter(QStringLiteral("RTF 文件"), QStringLiteral("*.rtf"))};
}

// Adds the extension the filter asks for and never removes one. Under the Excel filter "a.xls"
// becomes "a.xlsx" and "a.html" becomes "a.html.xlsx"; under the HTML filter "a.htm" stays as it
// is. Case is ignored when comparing.
QString ExportFileNameForFilter(const QString& fileName, const QString& filter)
{
    // The filter's label is in the operator's language: its patterns tell the kind.
    if (filter.contains(QLatin1String("*.htm"))) {
        return EndsWithCi(fileName, ".html") || EndsWithCi(fileName, ".htm") ? fileName : fileName + QStringLiteral(".html");
    }
    if (filter.contains(QLatin1String("*.rtf"))) return EndsWithCi(fileName, ".rtf") ? fileName : fileName + QStringLiteral(".rtf");
    if (EndsWithCi(fileName, ".xlsx")) return fileName;
    if (EndsWithCi(fileName, ".xls")) return fileName + QStringLiteral("x");   // the old format is not written here
    return fileName + QStringLiteral(".xlsx");
}

QString ExportDialogTitle()
{
    return DialogTitle();
}

// Takes a bare name, not a path, since slashes are replaced too. "..a/b:c." becomes "..a-b-c." and
// then "a-b-c"; a name of dots or blanks alone ends as "export".
QString SafeFileName(const QString& proposed)
{
    static const QString kUnsafe = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(proposed.size());
    for (const QChar c : proposed)
        name += (kUnsafe.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char('-') : c;
    name = name.trimmed();
    // A leading dot hides the file, trailing dots and blanks vanish on some systems.
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    return name.isEmpty() ? QStringLiteral("export") : name;
}

void AskExportFileName(const QString& proposedName, QString& fileName, const QString& dialogTitle)
{
    // Cleared first, so a cancelled dialog leaves it empty, which the export functions take as
    // nothing to write.
    fileName.clear();
    // A named object, because the title has to last until the dialog has closed.
    const DialogTitleScope title(dialogTitle);
    const QStringList filters = ExportFileFilters();
    const QString proposed = ExportFileNameForFilter(SafeFileName(proposedName), filters.first());
    QString chosen, filter;
    if (!RunFileDialog(proposed, filters, chosen, filter) || chosen.isEmpty()) return;
    // The dialog may return a name that does not match the chosen kind, so the extension is
    // settled again here. A hook that leaves the filter empty gets the first one, Excel.
    fileName = ExportFileNameForFilter(chosen, filter.isEmpty() ? filters.first() : filter);
}

const PagedQueryModel* PagedListOfGrid(const QTableView* grid)
{
    const QAbstractItemModel* model = grid ? grid->model() : nullptr;
    while (model) {
        if (const auto* paged = qobject_cast<const PagedQueryModel*>(model)) return paged;
        // A row filter works in the grid only: streaming the list's statement would bring back the
        // rows it hides. Null sends the callers to GridRowSource, which reads the rows as the grid
        // shows them.
        if (const auto* own = qobject_cast<const TBrimGridProxy*>(model); own && own->hasRowFilter()) return nullptr;
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

GridStreamSource::GridStreamSource(QTableView* grid, const PagedQueryModel& rows)
    : rows_(rows.database(), rows.orderedStatement(), [&] {
          QVariantList values;
          for (const QVariant& v : rows.statementValues()) values << SqlValue(v);
          return values;
      }(), {}, rows.statement()),
      grid_(qobject_cast<const TBrimGrid*>(grid))
{
    // The grid's proxy keeps the list's columns one for one.
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    const TBrimGrid* brim = grid_;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walking by visual position keeps the order the operator dragged the columns into. If the
        // header shows logical columns 3, 0, 2 and 2 is hidden, the file gets 3 and then 0.
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid->isColumnHidden(logical) || logical >= rows.fieldNames().size()) continue;
        const QString field = rows.fieldNames().at(logical);
        const int f = rows_.fieldIndex(field);
        // Skipped before anything is appended, so the lists below stay the same length.
        if (f < 0) continue;
        // These lists run in parallel, one entry for each exported column, and are read with the
        // same index later. columns_ counts in the statement's fields, gridColumns_ in the grid
        // model's columns; the two need not agree.
        columns_ << f;
        gridColumns_ << logical;
        fields_ << field;
        titles_ << model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const TBrimGridColumn* def = brim ? brim->columnForModelColumn(logical) : nullptr;
        yesNo_ << (def && def->yesNo);
        // A grid that is no TBrimGrid counts as showing stored values; shownText relies on this.
        asStored_ << (!brim || brim->showsValuesAsStored(logical));
    }
}

report::FieldType GridStreamSource::fieldType(int field) const
{
    if (field < 0 || field >= columns_.size()) return report::FieldType::Unknown;
    // A yes/no column is written as ticks, text.
    if (yesNo_.at(field) || rows_.fieldType(columns_.at(field)) == report::FieldType::Unknown)
        return report::FieldType::Text;
    return rows_.fieldType(columns_.at(field));
}

QVariant GridStreamSource::value(int row, int field) const
{
    if (field < 0 || field >= columns_.size()) return {};
    const QVariant v = rows_.value(row, columns_.at(field));
    // As the grid shows a yes/no cell: a tick or nothing.
    const bool number = IsDecimalVariant(v) || report::FieldTypeOfMetaType(v.typeId()) == report::FieldType::Number;
    // Non-zero gives the tick, zero and null give an empty text. A plain boolean is treated this
    // way in any column, while a text in a yes/no column passes through unchanged.
    if (v.typeId() == QMetaType::Bool || (yesNo_.at(field) && (v.isNull() || number)))
        return !v.isNull() && (v.toInt() != 0 || v.toBool()) ? QStringLiteral("√") : QString();
    return v;
}

bool GridStreamSource::serverText(int row, int field, report::ServerText& cell) const
{
    // A yes/no column shows ticks, and a column the grid shows in its own words or
    // format shows other texts than the server's.
    if (field < 0 || field >= columns_.size() || yesNo_.at(field) || !asStored_.at(field)) return false;
    return rows_.serverText(row, columns_.at(field), cell);
}

// The counterpart of serverText: that one answers for columns shown as stored, this one for
// columns the grid words or formats itself. Both decline yes/no columns, which leaves them to
// value().
bool GridStreamSource::shownText(int row, int field, QString& text) const
{
    if (field < 0 || field >= columns_.size() || yesNo_.at(field) || asStored_.at(field)) return false;
    // grid_ cannot be null here: without a TBrimGrid the constructor marks each column as stored,
    // and the check above has returned.
    text = grid_->displayText(gridColumns_.at(field), rows_.value(row, columns_.at(field)));
    return true;
}

GridRowSource::GridRowSource(QTableView* grid) : grid_(grid)
{
    QAbstractItemModel* model = grid->model();
    // rowCount counts loaded rows only, so without this a list that fetches in pages would be cut
    // off at what was scrolled into view.
    FetchAll(model);
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid->isColumnHidden(logical)) continue;
        columns_ << logical;
        titles_ << model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    }
}

report::FieldType GridRowSource::fieldType(int field) const
{
    // An unknown field turns into column -1 instead of reading past the list.
    return ModelColumnType(grid_->model(), columns_.value(field, -1));
}

int GridRowSource::rowCount() const
{
    return grid_->model() ? grid_->model()->rowCount() : 0;
}

QVariant GridRowSource::value(int row, int field) const
{
    return CellValue(grid_->model()->index(row, columns_.value(field, -1)));
}

bool GridRowSource::shownText(int row, int field, QString& text) const
{
    text = grid_->model()->index(row, columns_.value(field, -1)).data(Qt::DisplayRole).toString();
    return true;
}

namespace {

// The grid as a file holds it: its columns, rows and footer.
template <typename Source>
report::ExportTable GridTable(const QTableView* grid, const Source& rows)
{
    // Source has to offer gridColumns() in the order of its fields, or the footer values would
    // land under the wrong columns.
    report::ExportTable table = report::ExportTable::allFields(&rows);
    table.footer = FooterOfGrid(grid, rows.gridColumns());
    return table;
}

} // namespace

void ExportGridToFile(QTableView* grid, const QString& fileName, const QString& sheetName)
{
    if (fileName.isEmpty() || !grid || !grid->model()) return;
    if (const PagedQueryModel* paged = PagedListOfGrid(grid)) {
        // A paged list streams from the server in the order shown.
        std::unique_ptr<GridStreamSource> rows;
        try {
            rows = std::make_unique<GridStreamSource>(grid, *paged);
        } catch (const DbError& e) {
            // Turned into an ExportError so that ExportGrid needs to catch one type only.
            throw report::ExportError(e.message());
        }
        report::WriteTable(GridTable(grid, *rows), fileName, sheetName);
        return;
    }
    GridRowSource rows(grid);
    report::WriteTable(GridTable(grid, rows), fileName, sheetName);
}

bool ExportGrid(QTableView* grid, const QString& title)
{
    QString fileName;
    AskExportFileName(title, fileName, TranslateText(QStringLiteral("导出")) + QStringLiteral(" - ") + title);
    try {
        ExportGridToFile(grid, fileName, title);
    } catch (const report::ExportError& e) {
        ShowExportFailure(e);
    }
    return false;
}

bool ExportDataSetToFile(const report::RowSource& dataSet, const QString& fileName, const QString& title)
{
    Q_UNUSED(title);
    if (dataSet.rowCount() == 0 || fileName.isEmpty()) return false;
    report::WriteTable(report::ExportTable::allFields(&dataSet), fileName, QString());
    return true;
}

bool ExportDataSetToFile(const QAbstractItemModel* dataSet, const QString& fileName, const QString& title)
{
    if (!dataSet) return false;
    // Fetching loads more rows into the model although it is passed as const. It has to come
    // before the call below, which takes a row count of zero as nothing to export.
    FetchAll(const_cast<QAbstractItemModel*>(dataSet));
    return ExportDataSetToFile(ModelFieldSource(dataSet), fileName, title);
}

bool ExportDataSet(const report::RowSource& dataSet, const QString& title, const QString& dialogTitle)
{
    // Checked before the dialog, so nobody is asked to name a file that would not be written.
    if (dataSet.rowCount() == 0) return false;
    QString fileName;
    AskExportFileName(title, fileName,
                      dialogTitle.isEmpty() ? TranslateText(QStringLiteral("导出")) + QStringLiteral(" - ") + title : dialogTitle);
    try {
        // After a cancelled dialog the name is empty and this returns false without writing or
        // showing a box.
        return ExportDataSetToFile(dataSet, fileName, title);
    } catch (const report::ExportError& e) {
        ShowExportFailure(e);
        return false;
    }
}

bool ExportDataSet(const QAbstractItemModel* dataSet, const QString& title, const QString& dialogTitle)
{
    if (!dataSet) return false;
    FetchAll(const_cast<QAbstractItemModel*>(dataSet));
    // The temporary source lives until the call returns, which covers both the dialog and the
    // writing.
    return ExportDataSet(ModelFieldSource(dataSet), title, dialogTitle);
}

bool ExportGridToXls(QTableView* grid, const QString& fileName)
{
    if (!grid || !grid->model() || grid->model()->rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可导出的数据")));
        return false;
    }
    try {
        // This function writes xlsx whatever name it is given, so the name is brought to that
        // extension: "a.xls" is saved as "a.xlsx".
        const QString name = ExportFileNameForFilter(fileName, ExportFileFilters().first());
        if (const PagedQueryModel* paged = PagedListOfGrid(grid)) {
            const GridStreamSource rows(grid, *paged);
            report::WriteXlsx(GridTable(grid, rows), name, QString());
        } else {
            GridRowSource rows(grid);
            report::WriteXlsx(GridTable(grid, rows), name, QString());
        }
        return true;
    } catch (const report::ExportError& e) {
        ShowExportFailure(e);
        return false;
    } catch (const DbError& e) {
        // GridStreamSource is built directly here, without the translation ExportGridToFile does,
        // so a database error is caught by its own type.
        ShowErrorBox(e.message());
        return false;
    }
}

void LoadReportMenu(const QString& moduleNo, QMenu* menu)
{
    // Clearing deletes the actions the menu owns, so pointers to them from an earlier load must
    // not be used afterwards. The new actions are not connected here.
    menu->clear();
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                            QStringLiteral("Select ReportNo, ReportName From XTReport Where ModuleNo=? Order By ReportNo"), {moduleNo});
    while (q.next()) {
        QAction* item = menu->addAction(TranslateText(q.value(1).toString()));
        // The visible text is translated, so the object name is what identifies a report: number
        // 12 becomes "Pm12".
        item->setObjectName(QStringLiteral("Pm") + q.value(0).toString());
    }
    menu->addSeparator();
    QAction* designer = menu->addAction(TranslateText(QStringLiteral("报表设计器")));
    // Added after the query loop, so the designer entry is there even when the module has no
    // reports.
    designer->setObjectName(QStringLiteral("Designer"));
}
