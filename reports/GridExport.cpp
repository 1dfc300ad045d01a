#include "GridExport.h"

#include "DataSetModel.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"

#include <QAbstractItemModel>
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

bool RunFileDialog(const QString& proposed, const QStringList& filters, QString& fileName, QString& chosenFilter)
{
    if (DialogHook()) return DialogHook()(proposed, filters, fileName, chosenFilter);
    QFileDialog dialog(QApplication::activeWindow());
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

// The typed value of a cell: a data set's model hands its stored value (exact
// decimals, dates) under its raw role; other models give it as the edit role.
QVariant CellValue(const QModelIndex& i)
{
    if (qobject_cast<const DataSetModel*>(i.model())) return i.data(DataSetModel::RawValueRole);
    const QVariant v = i.data(Qt::EditRole);
    return v.isValid() ? v : i.data(Qt::DisplayRole);
}

// Models that fetch in pages are fetched to their end before an export.
void FetchAll(QAbstractItemModel* model)
{
    while (model && model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
}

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
    return {QStringLiteral("Excel files (*.xlsx)"), QStringLiteral("HTML files (*.html *.htm)"), QStringLiteral("RTF files (*.rtf)")};
}

QString ExportFileNameForFilter(const QString& fileName, const QString& filter)
{
    if (filter.startsWith(QLatin1String("HTML"))) {
        return EndsWithCi(fileName, ".html") || EndsWithCi(fileName, ".htm") ? fileName : fileName + QStringLiteral(".html");
    }
    if (filter.startsWith(QLatin1String("RTF"))) return EndsWithCi(fileName, ".rtf") ? fileName : fileName + QStringLiteral(".rtf");
    if (EndsWithCi(fileName, ".xlsx")) return fileName;
    if (EndsWithCi(fileName, ".xls")) return fileName + QStringLiteral("x");   // the old format is not written here
    return fileName + QStringLiteral(".xlsx");
}

void AskExportFileName(const QString& proposedName, QString& fileName)
{
    fileName.clear();
    const QStringList filters = ExportFileFilters();
    const QString proposed = ExportFileNameForFilter(proposedName, filters.first());
    QString chosen, filter;
    if (!RunFileDialog(proposed, filters, chosen, filter) || chosen.isEmpty()) return;
    fileName = ExportFileNameForFilter(chosen, filter.isEmpty() ? filters.first() : filter);
}

GridRowSource::GridRowSource(QTableView* grid) : grid_(grid)
{
    QAbstractItemModel* model = grid->model();
    FetchAll(model);
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid->isColumnHidden(logical)) continue;
        columns_ << logical;
        titles_ << model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    }
}

int GridRowSource::rowCount() const
{
    return grid_->model() ? grid_->model()->rowCount() : 0;
}

QVariant GridRowSource::value(int row, int field) const
{
    return CellValue(grid_->model()->index(row, columns_.value(field, -1)));
}

void ExportGridToFile(QTableView* grid, const QString& fileName, const QString& sheetName)
{
    if (fileName.isEmpty() || !grid || !grid->model()) return;
    GridRowSource rows(grid);
    report::ExportTable table = report::ExportTable::allFields(&rows);
    report::WriteTable(table, fileName, sheetName);
}

bool ExportGrid(QTableView* grid, const QString& title)
{
    QString proposed = title;
    if (const int slash = proposed.indexOf(QLatin1Char('/')); slash >= 0) proposed[slash] = QLatin1Char('-');
    QString fileName;
    AskExportFileName(proposed, fileName);
    ExportGridToFile(grid, fileName, title);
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
    FetchAll(const_cast<QAbstractItemModel*>(dataSet));
    return ExportDataSetToFile(ModelFieldSource(dataSet), fileName, title);
}

bool ExportDataSet(const report::RowSource& dataSet, const QString& title)
{
    if (dataSet.rowCount() == 0) return false;
    QString fileName;
    AskExportFileName(title, fileName);
    return ExportDataSetToFile(dataSet, fileName, title);
}

bool ExportDataSet(const QAbstractItemModel* dataSet, const QString& title)
{
    if (!dataSet) return false;
    FetchAll(const_cast<QAbstractItemModel*>(dataSet));
    return ExportDataSet(ModelFieldSource(dataSet), title);
}

bool ExportGridToXls(QTableView* grid, const QString& fileName)
{
    if (!grid || !grid->model() || grid->model()->rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可导出的数据")));
        return false;
    }
    try {
        GridRowSource rows(grid);
        report::WriteXlsx(report::ExportTable::allFields(&rows), ExportFileNameForFilter(fileName, ExportFileFilters().first()), QString());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LoadReportMenu(const QString& moduleNo, QMenu* menu)
{
    menu->clear();
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                            QStringLiteral("Select ReportNo, ReportName From XTReport Where ModuleNo=?"), {moduleNo});
    while (q.next()) {
        QAction* item = menu->addAction(TranslateText(q.value(1).toString()));
        item->setObjectName(QStringLiteral("Pm") + q.value(0).toString());
    }
    menu->addSeparator();
    QAction* designer = menu->addAction(TranslateText(QStringLiteral("报表设计器")));
    designer->setObjectName(QStringLiteral("Designer"));
}
