#include "ReportHooks.h"

#include "DataSet.h"
#include "DbError.h"
#include "Globals.h"
#include "Language.h"
#include "GridExport.h"
#include "ListTemplate.h"
#include "MessageBox.h"
#include "ReportDesign.h"
#include "ReportOutput.h"
#include "Root.h"

#include <QHash>
#include <QMenu>
#include <optional>

namespace report {

namespace {

// The other in/out kinds the system seeds; a firm's own kinds are its own words.
QString TranslateSeededInOutKind(const QString& text)
{
    static const QStringList seeded{QStringLiteral("其他入库"), QStringLiteral("其他出库"), QStringLiteral("赠品入库"),
                                    QStringLiteral("赠品出库")};
    return seeded.contains(text) ? TranslateText(text) : text;
}

// A document's stamps (who prepared it, who audited it) are stored as the operator's
// record holds them; a printout reads them as the window shows them, the names of the
// system's own users in the current language. Any other name is printed as stored.
// The system's own kinds a document names (the expense kind, a seeded other in/out
// kind) print in the current language too, as the window's choices show them.
class WindowRowSource : public DataSetRowSource {
public:
    explicit WindowRowSource(const DataSet* ds) : DataSetRowSource(ds)
    {
        const QStringList names = fieldNames();
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(QLatin1String("Operator"), Qt::CaseInsensitive) == 0
                || names[i].compare(QLatin1String("CheckMan"), Qt::CaseInsensitive) == 0)
                shown_.insert(i, &TranslateStampText);
            else if (names[i].compare(QLatin1String("ExpenseType"), Qt::CaseInsensitive) == 0)
                shown_.insert(i, &TranslateExpenseKindText);
            else if (names[i].compare(QLatin1String("InOutTypeName"), Qt::CaseInsensitive) == 0)
                shown_.insert(i, &TranslateSeededInOutKind);
        }
    }
    QVariant value(int row, int field) const override
    {
        const QVariant v = DataSetRowSource::value(row, field);
        const auto shown = shown_.constFind(field);
        if (shown == shown_.constEnd() || v.typeId() != QMetaType::QString)
            return v;
        return (*shown)(v.toString());
    }

private:
    QHash<int, QString (*)(const QString&)> shown_;
};

} // namespace

WindowReportSources::WindowReportSources(const TfrmRoot* window)
{
    auto add = [this](const QString& name, const DataSet* ds) {
        sources_.push_back(std::make_unique<WindowRowSource>(ds));
        inputs.addSource(name, sources_.back().get());
    };
    if (window->frDBDataSet1)
        add(QStringLiteral("frDBDataSet1"), window->frDBDataSet1);
    for (const DataSet* ds : window->findChildren<DataSet*>()) {
        if (!ds->objectName().isEmpty() && ds->isActive())
            add(ds->objectName(), ds);
    }
}

QVariantHash WindowReportVariables(TfrmRoot* window, const ReportTemplate* tmpl)
{
    QVariantHash vars;
    if (tmpl) {
        for (const ReportVariable& v : tmpl->variables)
            vars.insert(v.name, v.value);
    }
    vars.insert(QStringLiteral("操作员"), TranslateAdminText(GOperatorName));
    vars.insert(QStringLiteral("打印员"), TranslateAdminText(GOperatorName));
    window->SetReportVariables(vars);
    return vars;
}

QVariant ReportVariableValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

} // namespace report

using namespace report;

namespace {

void ApplyVariables(const QVariantHash& vars, ReportInputs& inputs)
{
    for (auto it = vars.constBegin(); it != vars.constEnd(); ++it)
        inputs.setVariable(it.key(), ReportVariableValue(it.value()));
}

// A window whose list shows no empty condition prints none either.
bool PrintsConditionLine(const TfrmRoot* window, const QVariantHash& vars)
{
    return DefaultListPrintsEmptyCondition(window)
           || !ReportVariableValue(vars.value(QStringLiteral("查询条件"))).toString().trimmed().isEmpty();
}

// Puts a data set back in the order it had before a template sorted it for printing,
// also when printing failed.
class SortRestorer {
public:
    explicit SortRestorer(DataSet& ds) : ds_(ds), sort_(ds.sort()) {}
    ~SortRestorer()
    {
        try {
            ds_.setSort(sort_);
        } catch (const DataSetError&) {
            // The fields of the old order are gone only if the window reopened the data set.
        }
    }
    SortRestorer(const SortRestorer&) = delete;
    SortRestorer& operator=(const SortRestorer&) = delete;

private:
    DataSet& ds_;
    QString sort_;
};

void PrintWithWindow(TfrmRoot* window, const QString& reportNo)
{
    WindowReportSources sources(window);
    std::optional<SortRestorer> restore;
    const auto prepare = [&](const ReportTemplate& tmpl, ReportInputs& inputs) {
        const QVariantHash vars = WindowReportVariables(window, &tmpl);
        ApplyVariables(vars, inputs);
        // A template that names an order for its rows ("StortStr", a sort text such as
        // "GoodsCode DESC") prints the window's rows in that order.
        const QString order = ReportVariableValue(vars.value(QStringLiteral("StortStr"))).toString().trimmed();
        DataSet* rows = window->frDBDataSet1;
        if (!order.isEmpty() && rows && rows->isActive()) {
            restore.emplace(*rows);
            rows->setSort(order);
        }
    };
    try {
        if (reportNo == QLatin1String(kDefaultListItem)) {
            // The list as the operator sees it, made now from the grid's column set-up.
            const TBrimGrid* grid = DefaultListGrid(window);
            if (!grid) return;
            // A paged list streams its rows from the server in the order shown.
            std::unique_ptr<StreamedListPrint> streamed;
            try {
                streamed = StreamedListPrintOf(*grid, window->windowTitle());
            } catch (const DbError& e) {
                ShowErrorBox(e.message());
                return;
            }
            if (streamed) {
                ReportInputs inputs;
                inputs.title = window->windowTitle();
                ReportTemplate tmpl = streamed->reportTemplate();
                const QVariantHash vars = WindowReportVariables(window, &tmpl);
                if (!PrintsConditionLine(window, vars))
                    LeaveOutListCondition(tmpl);
                ApplyVariables(vars, inputs);
                streamed->addTo(inputs);
                ShowOrPrintReport(tmpl, inputs, window);
                return;
            }
            const ListLayout layout = ListLayoutOfGrid(*grid, window->frDBDataSet1);
            ReportTemplate tmpl = MakeTabularTemplate(window->windowTitle(), layout);
            if (!PrintsConditionLine(window, WindowReportVariables(window, &tmpl)))
                LeaveOutListCondition(tmpl);
            ReportInputs inputs = sources.inputs;
            inputs.title = window->windowTitle();
            // The rows print their fixed choices as the grid shows them.
            std::optional<ShownValuesRowSource> shown;
            for (auto& [name, rows] : inputs.sources)
                if (name == QLatin1String("frDBDataSet1")) {
                    shown.emplace(*rows, layout);
                    rows = &*shown;
                }
            prepare(tmpl, inputs);
            ShowOrPrintReport(tmpl, inputs, window);
            return;
        }
        RunPrintMenuItem(QStringLiteral("Pm") + reportNo, window->ModuleNo(), sources.inputs, window, prepare);
    } catch (const ReportError& e) {
        // A template the engine cannot read, a field it does not know, no printer.
        ShowErrorBox(e.text);
    } catch (const DataSetError& e) {
        ShowErrorBox(e.text());   // an order on a field the rows do not have
    }
}

void OpenDesignerWithWindow(TfrmRoot* window)
{
    WindowReportSources sources(window);
    ApplyVariables(WindowReportVariables(window, nullptr), sources.inputs);
    std::optional<ReportTemplate> start;
    if (const TBrimGrid* grid = DefaultListGrid(window))
        start = DefaultListTemplate(*grid, window->frDBDataSet1, window->windowTitle());
    RunPrintMenuItem(QStringLiteral("Designer"), window->ModuleNo(), sources.inputs, window, {}, start ? &*start : nullptr);
}

} // namespace

void InstallReportHooks()
{
    TRootHooks& hooks = RootHooks();
    hooks.loadReportMenu = [](const QString& moduleNo, QMenu* menu) {
        LoadReportMenu(moduleNo, menu);
        // The print menu belongs to its window (TfrmRoot makes it its child).
        AddDefaultListItem(qobject_cast<const TfrmRoot*>(menu->parent()), menu);
    };
    hooks.printReport = &PrintWithWindow;
    hooks.openReportDesigner = &OpenDesignerWithWindow;
}
