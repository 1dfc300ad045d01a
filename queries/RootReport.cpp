#include "RootReport.h"

#include "Buttons.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"

#include <QAbstractProxyModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct RootReportEntry {
    QueryDescriptor descriptor;
    QueryHookFactory hook;
    QueryWindowMaker maker;
};

QHash<QString, RootReportEntry>& rootReportRegistry()
{
    static QHash<QString, RootReportEntry> registry;
    return registry;
}

} // namespace

QString QueryDescriptor::moduleNo() const
{
    return ModuleNameOfClass(className);
}

void RegisterQueryWindow(const QueryDescriptor& descriptor, QueryHookFactory hookFactory, QueryWindowMaker maker)
{
    rootReportRegistry().insert(descriptor.className, RootReportEntry{descriptor, std::move(hookFactory), std::move(maker)});
    const QString className = descriptor.className;
    RegisterWindowFactory(className, [className](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        return CreateQueryWindow(className, owner, handOver);
    });
}

void UnregisterQueryWindow(const QString& className)
{
    rootReportRegistry().remove(className);
    UnregisterWindowFactory(className);
}

const QueryDescriptor* QueryDescriptorFor(const QString& className)
{
    const auto it = rootReportRegistry().constFind(className);
    return it == rootReportRegistry().constEnd() ? nullptr : &it->descriptor;
}

QStringList RegisteredQueryWindows()
{
    QStringList names = rootReportRegistry().keys();
    names.sort();
    return names;
}

TfrmRootReport* CreateQueryWindow(const QString& className, QWidget* owner, const WindowHandOver& handOver)
{
    const auto it = rootReportRegistry().constFind(className);
    if (it == rootReportRegistry().constEnd())
        return nullptr;
    if (it->maker)
        return it->maker(it->descriptor, owner);
    return new TfrmRootReport(it->descriptor, owner, it->hook ? it->hook() : nullptr, handOver);
}

// ---------------------------------------------------------------- the window

TfrmRootReport::TfrmRootReport(const QueryDescriptor& descriptor, QWidget* parent, std::unique_ptr<TQueryHook> hook,
                               const WindowHandOver& handOver)
    : TfrmRootMDI(descriptor.moduleNo(), parent), desc_(descriptor), hook_(std::move(hook)), handOver_(handOver)
{
    strMDataSQL = desc_.moduleSql;
    intViewFormType = desc_.viewType;
    slstSumFields = desc_.footerFields;
    setWindowTitle(desc_.caption);
    buildWindow();
}

TfrmRootReport::~TfrmRootReport() = default;

void TfrmRootReport::buildWindow()
{
    dtsReport = new PagedQueryModel(this);
    dbgReport = new TBrimGrid(this);
    dbgReport->setObjectName(QStringLiteral("dbgReport"));
    dbgReport->setReadOnly(true);
    dbgReport->setIndicatorVisible(true);
    dbgReport->setSourceModel(dtsReport);

    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    suitbHead = bar;
    v->addWidget(bar);
    pnlSimpleQuery = new QWidget(this);
    pnlSimpleQuery->setObjectName(QStringLiteral("pnlSimpleQuery"));
    v->addWidget(pnlSimpleQuery);
    lblExplain = new QLabel(this);
    v->addWidget(lblExplain);
    pnlReport = dbgReport;
    v->addWidget(dbgReport, 1);
}

int TfrmRootReport::rowCount() const { return dtsReport->rowCount(); }

QVariant TfrmRootReport::value(int row, const QString& field) const { return dtsReport->value(row, field); }

int TfrmRootReport::currentRow() const
{
    QModelIndex i = dbgReport->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgReport->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

void TfrmRootReport::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    QModelIndex i = dtsReport->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgReport->model()))
        i = proxy->mapFromSource(i);
    dbgReport->setCurrentIndex(i);
}

QVariant TfrmRootReport::currentValue(const QString& field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : value(row, field);
}

QWidget* TfrmRootReport::filterControl(const QString&, int) const { return nullptr; }
bool TfrmRootReport::drillAvailable() const { return bool(WindowFactoryFor(desc_.drill.target)); }

void TfrmRootReport::IniForm()
{
    TfrmRootMDI::IniForm();
    if (!GetModuleSQL(strMDataSQL, strReportSQL) || strReportSQL.isEmpty())
        return;
    openQuery(handOver_.hasDrill() ? TConditionSQL{handOver_.drillWhere, handOver_.drillValues, handOver_.drillExplain}
                                   : TConditionSQL{JoinConditions(strFixQueryStr.condition, strQuerystr.condition),
                                                   strFixQueryStr.values + strQuerystr.values, strQueryExplain});
    initDbGrid(dbgReport, strMDataSQL);
}

void TfrmRootReport::openQuery(const TConditionSQL& condition)
{
    inForce_ = condition;
    QString where = condition.condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition.condition;
    QString sql = strReportSQL;
    const int at = sql.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        sql.replace(at, 2, where);
    statement_ = sql;
    statementValues_ = condition.values;
    dtsReport->setQuery(DMFM->PADOConnetion1, statement_, statementValues_);
    dtsReportAfterOpen();
}

void TfrmRootReport::initDbGrid(TBrimGrid* grid, const QString& dataNo) { TfrmRootMDI::initDbGrid(grid, dataNo); }
void TfrmRootReport::SetReportVariables(QVariantHash& variables) { TfrmRootMDI::SetReportVariables(variables); }
bool TfrmRootReport::CanPrint() { return rowCount() > 0; }
void TfrmRootReport::PrintMenuClick(QAction* item) { TfrmRootMDI::PrintMenuClick(item); }

void TfrmRootReport::suiBtQueryClick() {}
void TfrmRootReport::bQueryExecute() {}
void TfrmRootReport::N8Click() {}
void TfrmRootReport::N9Click() {}
void TfrmRootReport::bOtherAExecute() {}
void TfrmRootReport::bOtherBExecute() {}
void TfrmRootReport::bExcelExecute() {}
void TfrmRootReport::bQuitExecute() { close(); }
void TfrmRootReport::dbgReportDblClick() { DrillDown(intViewFormType); }
void TfrmRootReport::periodClick(QueryPeriod) {}
void TfrmRootReport::SetSumFooter() {}
void TfrmRootReport::RunAdvancedQuery() {}
void TfrmRootReport::ApplyPeriod(bool, const QString&, const QDate&, const QDate&) {}
void TfrmRootReport::DrillDown(int) {}
bool TfrmRootReport::OpenBillByTypeName(const QString&) { return false; }
bool TfrmRootReport::FormKeyDown(QWidget* focused, QKeyEvent* event) { return TfrmRootMDI::FormKeyDown(focused, event); }
void TfrmRootReport::keyPressEvent(QKeyEvent* event) { TfrmRootMDI::keyPressEvent(event); }
void TfrmRootReport::dtsReportAfterOpen() {}
void TfrmRootReport::buildFilters() {}
void TfrmRootReport::setDefaultPeriod() {}
