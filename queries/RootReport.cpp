/*
 * Keeps a register of query windows by class name and implements the general one, which turns
 * filters into a condition with bound values, sets it into the module's SQL template and shows the
 * rows in a grid. IniForm loads the template and runs the first query; while the template is
 * empty, openQuery returns at once. The panel, the condition dialog, the period menu and the
 * refresh button lead to openQuery, unless a hook runs a query of its own. openQuery notes the
 * condition in force, builds the statement, opens the model and ends in dtsReportAfterOpen, where
 * the columns get their value lists and formats. Conditions and values travel as a pair, the fixed
 * part first in both, because the placeholders are filled by position.
 */
#include "RootReport.h"

#include "Buttons.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Grid/GridChoices.h"
#include "Language.h"
#include "DbError.h"
#include "DrillDown.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "GridExport.h"
#include "ListTemplate.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "QueryConditions.h"
#include "QueryPeriods.h"
#include "QueryPickers.h"
#include "RootSet.h"
#include "SeededValues.h"
#include "SqlUtil.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QFontMetrics>
#include <QStyle>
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

// What one registration holds. The hook is kept as a factory, so each window gets a hook object of
// its own. The maker is optional and, where present, is used instead of the general window.
struct RootReportEntry {
    QueryDescriptor descriptor;
    QueryHookFactory hook;
    QueryWindowMaker maker;
};

// A static inside the function is built at the first call, so a registration made while other
// static objects are still being set up finds the hash ready.
QHash<QString, RootReportEntry>& rootReportRegistry()
{
    static QHash<QString, RootReportEntry> registry;
    return registry;
}

// The two operator codes of a date range: 31 takes its first day and 32 its last, as
// setDefaultPeriod and ApplyPeriod fill them.
bool rootReportIsDateCode(int code) { return code == 31 || code == 32; }

// A column name as a quoted SQL identifier: the server then takes it letter for letter, case
// included. A quote inside is doubled, so a"b becomes "a""b".
QString rootReportQuoted(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Compares without regard to case, because the descriptor's names and the names the server returns
// may be spelt differently.
bool rootReportContains(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// A report expression of a text: between single quotes, a quote inside doubled.
QString rootReportExpression(const QString& text)
{
    // Works on a copy, as replace changes the string in place. It's becomes 'It''s'.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Stored Chinese values of the seeded rows, shown translated.
QStringList rootReportDocumentTypeNames()
{
    QStringList names;
    for (const auto& row : DocumentTypeWindows())
        names << row.first;
    return names;
}

// The values the program writes into a column of that name: the engine's table, and the
// names of the kinds of document.
QStringList rootReportSeededValues(const QString& field)
{
    // OrderTypeName has no list in the engine's table and takes the names of the document kinds.
    // That list is built once, at the first request, and kept while the program runs.
    if (field.compare(QLatin1String("OrderTypeName"), Qt::CaseInsensitive) == 0) {
        static const QStringList kinds = rootReportDocumentTypeNames();
        return kinds;
    }
    return SeededValuesOf(field);
}

// The texts a template writes into its rows itself (the kinds it names between single
// quotes, "采购收货"): system values, never anything a clerk typed.
QStringList rootReportTemplateTexts(const QString& sql)
{
    // Matches an opening quote, then characters other than a quote or doubled quotes, then the
    // closing quote. A literal such as 'a''b' is therefore found whole instead of being split at
    // the inner pair.
    static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
    QStringList texts;
    for (auto it = literal.globalMatch(sql); it.hasNext();) {
        const QString text = it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        // Only a literal with at least one Chinese character counts, so date patterns and Latin
        // codes in the template stay out of the list. Repeats are dropped and the order of first
        // appearance is kept.
        bool chinese = false;
        for (const QChar ch : text)
            chinese = chinese || ch.script() == QChar::Script_Han;
        if (chinese && !texts.contains(text))
            texts << text;
    }
    return texts;
}

// True when the values of the column are known without reading rows; applyColumnSettings then
// spares the server a pass over the whole statement.
bool rootReportIsSeeded(const QString& field)
{
    return !rootReportSeededValues(field).isEmpty();
}

// The scale of the account set's numeric columns by name: the scale most of its tables
// declare for a column of that name. A sum or a case in a template has no declared
// scale of its own; it takes the scale of what it adds up.
const QHash<QString, int>& rootReportCatalogueScales(const QSqlDatabase& db)
{
    // One table of scales for each host, port and database, kept while the program runs. The
    // catalogue is thus read once per account set, and a column declared anew later is not noticed
    // until a restart.
    static QHash<QString, QHash<QString, int>> byDatabase;
    const QString set = db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') + db.databaseName();
    auto it = byDatabase.find(set);
    if (it != byDatabase.end())
        return *it;
    QHash<QString, int> scales;
    try {
        // PostgreSQL packs a numeric's precision and scale into atttypmod as precision * 65536 +
        // scale + 4. For numeric(18,2) that is 1179654; less 4 and masked with 65535 it leaves 2.
        // A numeric declared without precision has -1 there, and the test for 4 or more keeps it
        // out. mode() then takes the commonest scale among the columns sharing a lower-case name.
        QSqlQuery q = ExecQuery(
            db, QStringLiteral("select lower(a.attname), mode() within group (order by (a.atttypmod - 4) & 65535) "
                               "from pg_attribute a join pg_class c on c.oid = a.attrelid "
                               "where c.relnamespace = current_schema()::regnamespace and c.relkind in ('r', 'p') "
                               "and a.attnum > 0 and not a.attisdropped and a.atttypid = 'numeric'::regtype "
                               "and a.atttypmod >= 4 group by 1"));
        while (q.next())
            scales.insert(q.value(0).toString(), q.value(1).toInt());
    } catch (const DbError&) {
        return *byDatabase.insert(QString(), {});   // unknown scales: figures as they are
    }
    return *byDatabase.insert(set, scales);
}

// Scale of a result column: as declared, else as the tables declare that name, else as
// they declare what the name ends in ("BeginQuantity" a quantity, "HKAmount" an amount).
int rootReportScaleOf(const QString& field, int declared, const QHash<QString, int>& catalogue)
{
    // A negative scale means undeclared. "SumQty" with -1 is looked up as "sumqty"; if no table
    // has that name, its ending "qty" leads to the scale of "quantity". The first ending that fits
    // decides, and -1 comes back when the catalogue has no such column either.
    if (declared >= 0)
        return declared;
    const QString name = field.toLower();
    if (const auto it = catalogue.constFind(name); it != catalogue.cend())
        return *it;
    static const QList<QPair<QLatin1String, QLatin1String>> endings = {
        {QLatin1String("quantity"), QLatin1String("quantity")}, {QLatin1String("qty"), QLatin1String("quantity")},
        {QLatin1String("amount"), QLatin1String("amount")},     {QLatin1String("price"), QLatin1String("price")}};
    for (const auto& [ending, like] : endings)
        if (name.endsWith(ending))
            return catalogue.value(like, -1);
    return -1;
}

// The one format of a number column: money to its two places ("0.00" for nought too),
// quantities to as many places as they need up to their scale, prices to two places
// at least.
QString rootReportNumberFormat(const QString& field, int scale)
{
    // Examples: scale 2 gives "0.00"; scale 4 gives "0.00##" for a name containing "price" and
    // "0.####" for others; scale 0 gives "0". An unknown scale allows up to ten places, so that no
    // digits are cut off on a guess. The test for scale 2 and below must come before the price
    // rule, which subtracts 2 from the scale.
    if (scale < 0)
        return QStringLiteral("0.##########");
    if (scale == 0)
        return QStringLiteral("0");
    if (scale <= 2)
        return QStringLiteral("0.") + QString(scale, QLatin1Char('0'));
    if (field.contains(QLatin1String("price"), Qt::CaseInsensitive))
        return QStringLiteral("0.00") + QString(scale - 2, QLatin1Char('#'));
    return QStringLiteral("0.") + QString(scale, QLatin1Char('#'));
}

// A column of points in time shows the time of day only where it is a time.
bool rootReportIsTimeColumn(const QString& field, const QString& title)
{
    // Either the field name or the column title may mark a time, and the title is tested in
    // Chinese and in English because it can be shown translated. The match is on part of the name,
    // so "UpdateTime" counts as well as "time".
    return field.contains(QLatin1String("time"), Qt::CaseInsensitive) || title.contains(QStringLiteral("时间"))
           || title.contains(QLatin1String("time"), Qt::CaseInsensitive);
}

} // namespace

QString QueryDescriptor::moduleNo() const
{
    // Looked up at each call. The window's constructor asks its parameter for it, not desc_,
    // because the base class is built before the window's own members exist.
    return ModuleNameOfClass(className);
}

void RegisterQueryWindow(const QueryDescriptor& descriptor, QueryHookFactory hookFactory, QueryWindowMaker maker)
{
    // A second registration of the same class name replaces the first. The descriptor is copied
    // while the two factories are moved, so neither parameter may be used after this line.
    rootReportRegistry().insert(descriptor.className, RootReportEntry{descriptor, std::move(hookFactory), std::move(maker)});
    const QString className = descriptor.className;
    // The factory captures the class name alone and looks the entry up when a window is wanted. A
    // later registration of that name therefore takes effect without touching this closure.
    RegisterWindowFactory(className, [className](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        return CreateQueryWindow(className, owner, handOver);
    });
}

// Entry and window factory go together. drillAvailable asks for the factory, so one left behind
// would keep offering a window that CreateQueryWindow can no longer build.
void UnregisterQueryWindow(const QString& className)
{
    rootReportRegistry().remove(className);
    UnregisterWindowFactory(className);
}

const QueryDescriptor* QueryDescriptorFor(const QString& className)
{
    // The pointer leads into the hash, so use it at once: registering or removing a window may
    // move or delete the entry. Null means the name is not registered.
    const auto it = rootReportRegistry().constFind(className);
    return it == rootReportRegistry().constEnd() ? nullptr : &it->descriptor;
}

QStringList RegisteredQueryWindows()
{
    // The keys of a QHash come in no fixed order; sorting gives callers the same list each time.
    QStringList names = rootReportRegistry().keys();
    names.sort();
    return names;
}

TfrmRootReport* CreateQueryWindow(const QString& className, QWidget* owner, const WindowHandOver& handOver)
{
    const auto it = rootReportRegistry().constFind(className);
    if (it == rootReportRegistry().constEnd())
        return nullptr;
    // A maker takes charge of the hook too, as RegisterChartQueryWindow shows by capturing the
    // factory and calling it for each window. Without a maker the general window gets a new hook
    // from the factory, or none if no factory was registered.
    if (it->maker)
        return it->maker(it->descriptor, owner);
    return new TfrmRootReport(it->descriptor, owner, it->hook ? it->hook() : nullptr, handOver);
}

// ---------------------------------------------------------------- the window

TfrmRootReport::TfrmRootReport(const QueryDescriptor& descriptor, QWidget* parent, std::unique_ptr<TQueryHook> hook,
                               const WindowHandOver& handOver)
    : TfrmRootMDI(descriptor.moduleNo(), parent), desc_(descriptor), hook_(std::move(hook)), handOver_(handOver)
{
    // The name under which the SQL template and the column layout are looked up. A descriptor can
    // name another module here, and windows that do so share that module's template and columns.
    strMDataSQL = desc_.moduleSql.isEmpty() ? strModuleNo : desc_.moduleSql;
    intViewFormType = desc_.viewType;
    slstSumFields = desc_.footerFields;
    // The descriptor's own restriction, kept apart from what the operator asks for. Each condition
    // this window builds is joined onto it, so clearing the filters does not lift it.
    strFixQueryStr = TConditionSQL{desc_.fixedCondition, desc_.fixedValues, {}};
    setWindowTitle(desc_.caption);
    buildWindow();
}

TfrmRootReport::~TfrmRootReport() = default;

// Needs suitbHead to be set already, and to be a QToolBar, since the pointer is cast without a
// check.
QToolButton* TfrmRootReport::newToolButton(const char* name, const QString& caption)
{
    auto* b = new QToolButton(suitbHead);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool bar shows and hides its widgets through their actions.
    QAction* a = static_cast<QToolBar*>(suitbHead)->addWidget(b);
    // Kept as a QObject pointer because setToolButtonVisible and toolButtonVisible read the
    // property back as that type before casting it to an action.
    b->setProperty("toolAction", QVariant::fromValue(static_cast<QObject*>(a)));
    return b;
}

// The order of building matters. The bar must exist before newToolButton is called, the filter
// panel and its query button before buildFilters places them, and the grid before the menus and
// the list print are attached to it. IniForm later does what needs the template or the database.
void TfrmRootReport::buildWindow()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("suitbHead"));
    suitbHead = bar;

    suitbAdd = newToolButton("suitbAdd", QStringLiteral("高级查询"));
    suiQaueryType = new QMenu(this);
    suiQaueryType->setObjectName(QStringLiteral("suiQaueryType"));
    QAction* n8 = suiQaueryType->addAction(QStringLiteral("简单查询"));
    n8->setObjectName(QStringLiteral("N8"));
    QAction* n9 = suiQaueryType->addAction(QStringLiteral("高级查询"));
    n9->setObjectName(QStringLiteral("N9"));
    suitbAdd->setMenu(suiQaueryType);
    suitbAdd->setPopupMode(QToolButton::MenuButtonPopup);
    connect(n8, &QAction::triggered, this, &TfrmRootReport::N8Click);
    connect(n9, &QAction::triggered, this, &TfrmRootReport::N9Click);
    // With MenuButtonPopup the button has two parts: the arrow opens the menu with both kinds of
    // query, while a click on the face comes here and acts according to the caption it shows.
    connect(suitbAdd, &QToolButton::clicked, this, &TfrmRootReport::bQueryExecute);

    bbtCC = newToolButton("bbtCC", QStringLiteral("时间段"));
    suipopDateTime = new QMenu(this);
    suipopDateTime->setObjectName(QStringLiteral("suipopDateTime"));
    for (const QueryPeriodCommand& c : QueryPeriodCommands()) {
        QAction* a = suipopDateTime->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QLatin1String(c.name));
        const QueryPeriod period = c.period;
        connect(a, &QAction::triggered, this, [this, period] { periodClick(period); });
    }
    bbtCC->setMenu(suipopDateTime);
    bbtCC->setPopupMode(QToolButton::InstantPopup);
    bar->addSeparator();
    bbtBB = newToolButton("bbtBB", QStringLiteral("刷新"));
    connect(bbtBB, &QToolButton::clicked, this, &TfrmRootReport::bOtherBExecute);
    bbtAA = newToolButton("bbtAA", QStringLiteral("隐藏说明框"));
    connect(bbtAA, &QToolButton::clicked, this, &TfrmRootReport::bOtherAExecute);
    bar->addSeparator();
    suitbPrint = newToolButton("suitbPrint", QStringLiteral("打   印"));
    suitbPrint->setMenu(suiPrintMenu);
    suitbPrint->setPopupMode(QToolButton::InstantPopup);
    suitbExcel = newToolButton("suitbExcel", QStringLiteral("导    出"));
    connect(suitbExcel, &QToolButton::clicked, bExcel, &TBrimAction::run);
    connect(bExcel, &TBrimAction::execute, this, &TfrmRootReport::bExcelExecute);
    tbB = newToolButton("tbB", QStringLiteral("明  细"));
    tbC = newToolButton("tbC", QStringLiteral("单据"));
    // Both start hidden; IniForm shows at most one of them, according to the view type. A click
    // does the same as a double-click on the current row.
    for (QToolButton* b : {tbB, tbC}) {
        setToolButtonVisible(b, false);
        connect(b, &QToolButton::clicked, this, &TfrmRootReport::dbgReportDblClick);
    }
    suitbQuit = newToolButton("suitbQuit", QStringLiteral("退 出"));
    connect(suitbQuit, &QToolButton::clicked, this, &TfrmRootReport::bQuitExecute);

    pnlSimpleQuery = new QWidget(this);
    pnlSimpleQuery->setObjectName(QStringLiteral("pnlSimpleQuery"));
    suiBtQuery = NewButton(pnlSimpleQuery, "suiBtQuery", QStringLiteral("查 询 [F5]"));
    connect(suiBtQuery, &QPushButton::clicked, this, &TfrmRootReport::suiBtQueryClick);
    buildFilters();

    pnlQueryExplain = new QFrame(this);
    pnlQueryExplain->setObjectName(QStringLiteral("pnlQueryExplain"));
    auto* explainRow = new QHBoxLayout(pnlQueryExplain);
    explainRow->setContentsMargins(4, 2, 4, 2);
    auto* label1 = new QLabel(QStringLiteral("查询条件: "), pnlQueryExplain);
    label1->setObjectName(QStringLiteral("Label1"));
    lblExplain = new QLabel(pnlQueryExplain);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    explainRow->addWidget(label1);
    explainRow->addWidget(lblExplain, 1);

    dtsReport = new PagedQueryModel(this);
    dtsReport->setObjectName(QStringLiteral("dtsReport"));
    // Failures that the model signals instead of throwing arrive here. The catch in openQuery sees
    // only what is thrown while the query is being opened.
    connect(dtsReport, &PagedQueryModel::readFailed, this, [this](const DbError& e) { reportOpenFailure(e.message()); });
    // Two complete row sets beside the model: dtsRows is filled by openQuery for windows that ask
    // for all rows, and frDBDataSet1 is read anew for each printout in CanPrint.
    dtsRows = new DataSet(this);
    frDBDataSet1 = new DataSet(this);
    dbgReport = new TBrimGrid(this);
    dbgReport->setObjectName(QStringLiteral("dbgReport"));
    dbgReport->setReadOnly(true);
    dbgReport->setIndicatorVisible(true);
    dbgReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgReport->setSourceModel(dtsReport);
    if (desc_.noTitleSort)
        dbgReport->horizontalHeader()->setSectionsClickable(false);
    connect(dbgReport, &QAbstractItemView::doubleClicked, this, &TfrmRootReport::dbgReportDblClick);
    pnlReport = dbgReport;

    QAction* n10 = suiDetailMenu->addAction(QStringLiteral("保存列界面"));
    n10->setObjectName(QStringLiteral("N10"));
    // Saved under the same name that IniForm passes to initDbGrid, so the layout comes back at the
    // next opening, also in other windows using that name.
    connect(n10, &QAction::triggered, this, [this] { SaveGridColumns(dbgReport, strMDataSQL); });
    AddModuleColumnsItem(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系"));
    AttachDetailMenu(dbgReport);
    // The condition line is shown only when there is a condition, on screen and on paper.
    report::OfferDefaultListPrint(this, dbgReport, false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(bar);
    v->addWidget(pnlSimpleQuery);
    v->addWidget(pnlQueryExplain);
    v->addWidget(dbgReport, 1);
    resize(1000, 620);

    // Must stay last: the names are looked up among the children that exist by now, and a widget
    // created afterwards would not be found.
    hideNamedButtons(desc_.hiddenButtons);
}

void TfrmRootReport::hideNamedButtons(const QStringList& names)
{
    // Tool buttons are tried first because they have to be hidden through their action. Other
    // widgets are hidden directly, and a name that fits no child is passed over.
    for (const QString& name : names)
        if (auto* b = findChild<QToolButton*>(name))
            setToolButtonVisible(b, false);
        else if (auto* w = findChild<QWidget*>(name))
            w->setVisible(false);
}

void TfrmRootReport::buildFilters()
{
    auto* grid = new QGridLayout(pnlSimpleQuery);
    grid->setContentsMargins(4, 4, 4, 4);
    // Each filter takes two grid columns, a label and its control. The sixth filter has at = 5,
    // which gives row 5 / 4 = 1, the label in column (5 % 4) * 2 = 2 and the control in column 3.
    // The query button takes the place after the last filter.
    constexpr int perRow = 4;
    int at = 0;
    // Counters for date boxes without a name of their own. The first end date finds 0 and becomes
    // dtEndDate; the second finds 1, raises it to 2 and becomes dtEndDate2. A date whose code is
    // not 32 counts as a begin date, and boxes named by the descriptor do not advance the
    // counters.
    int dateBegin = 0, dateEnd = 0;
    for (const QueryFilter& f : desc_.filters) {
        QWidget* control = nullptr;
        QString name = f.name;
        if (rootReportIsDateCode(f.op) || f.kind == QueryFilter::Date) {
            auto* d = new QDateEdit(pnlSimpleQuery);
            SetupNullableDateEdit(d);
            d->setDisplayFormat(QString::fromLatin1(kDateFormat));
            // The earliest date stands for "no date": filterText returns an empty text for it and
            // setFilterText goes back to it for a text that is no date.
            d->setDate(d->minimumDate());
            if (name.isEmpty())
                name = f.op == 32 ? (dateEnd++ ? QStringLiteral("dtEndDate%1").arg(dateEnd) : QStringLiteral("dtEndDate"))
                                  : (dateBegin++ ? QStringLiteral("dtBeginDate%1").arg(dateBegin) : QStringLiteral("dtBeginDate"));
            control = d;
        } else if (f.kind == QueryFilter::Combo) {
            auto* c = new QComboBox(pnlSimpleQuery);
            // The blank entry at index 0 means no choice. filterText and takeDrillIntoDropDown
            // rely on it being there and being first.
            c->addItem(QString());
            // The operator sees the translated text while the item data holds the key the query
            // compares with. Where the descriptor gives no key at that position, the untranslated
            // item text serves as the key.
            for (int i = 0; i < f.items.size(); ++i)
                c->addItem(TranslateText(f.items.at(i)), f.keyItems.value(i, f.items.at(i)));
            control = c;
        } else {
            auto* e = new QLineEdit(pnlSimpleQuery);
            control = e;
            if (IsQueryPickerContext(f.helpContext)) {
                const int context = f.helpContext;
                // eventFilter looks for the pickerContext property, so both the filter and the
                // property are needed for Enter or a double-click to open the picker.
                e->installEventFilter(this);
                e->setProperty("pickerContext", context);
            }
        }
        // An unnamed control is named after its field and code, without characters that do not
        // belong in a name: field "a.GoodsNo" with code 4 gives "edtaGoodsNo4".
        static const QRegularExpression notNamePart(QStringLiteral("[^A-Za-z0-9]"));
        if (name.isEmpty())
            name = QStringLiteral("edt") + QString(f.field).remove(notNamePart) + QString::number(f.op);
        control->setObjectName(name);
        // From here on the condition is read from these properties and not from the descriptor's
        // filter. That lets SetOperatorByHint change a code at run time by writing Tag, while the
        // copy in filterControls_ keeps the filter as designed.
        control->setProperty("Hint", f.field);
        control->setProperty("HelpKeyword", f.caption);
        control->setProperty("Tag", f.op);
        control->setProperty("HelpContext", f.helpContext);
        auto* label = new QLabel(f.caption, pnlSimpleQuery);
        label->setBuddy(control);
        grid->addWidget(label, at / perRow, (at % perRow) * 2, Qt::AlignRight);
        grid->addWidget(control, at / perRow, (at % perRow) * 2 + 1);
        filterControls_.append({f, control});
        ++at;
    }
    grid->addWidget(suiBtQuery, at / perRow, (at % perRow) * 2 + 1);
    grid->setColumnStretch(perRow * 2, 1);
}

// ---------------------------------------------------------------- filter controls

QWidget* TfrmRootReport::filterControl(const QString& field, int op) const
{
    // With op 0 the first control on the field is returned. A date range has two controls on one
    // field, so a caller who wants a certain end must pass 31 or 32.
    for (const FilterControl& c : filterControls_)
        if (c.control->property("Hint").toString().compare(field, Qt::CaseInsensitive) == 0
            && (op == 0 || c.control->property("Tag").toInt() == op))
            return c.control;
    return nullptr;
}

QString TfrmRootReport::filterText(const QWidget* control) const
{
    // Gives the value for the query, empty when nothing is chosen. A date is written in the same
    // format setFilterText parses, and a drop-down gives its key and not the text on show.
    if (const auto* d = qobject_cast<const QDateEdit*>(control))
        return d->date() <= d->minimumDate() ? QString() : d->date().toString(QString::fromLatin1(kDateFormat));
    if (const auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex() <= 0 ? QString() : c->currentData().toString();
    if (const auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text().trimmed();
    return {};
}

// The counterpart of filterText. A text that is no valid date empties a date box, and a key the
// drop-down does not have selects its blank entry, so an unknown value ends as no filter instead
// of leaving the old choice standing.
void TfrmRootReport::setFilterText(QWidget* control, const QString& text)
{
    if (auto* d = qobject_cast<QDateEdit*>(control)) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(kDateFormat));
        d->setDate(date.isValid() ? date : d->minimumDate());
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        const int i = c->findData(text);
        c->setCurrentIndex(i < 0 ? 0 : i);
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
    }
}

bool TfrmRootReport::SetEditsByHelpContext(const QString& text, int helpContext)
{
    // Fills each line edit with that context, not just the first, and reports whether there was
    // one. Date boxes and drop-downs are left alone.
    bool any = false;
    for (const FilterControl& c : filterControls_)
        if (auto* e = qobject_cast<QLineEdit*>(c.control); e && e->property("HelpContext").toInt() == helpContext) {
            e->setText(text);
            any = true;
        }
    return any;
}

bool TfrmRootReport::SetEditsByHint(const QString& text, const QString& field)
{
    // The field must match in case here, unlike in filterControl, which ignores it.
    bool any = false;
    for (const FilterControl& c : filterControls_)
        if (auto* e = qobject_cast<QLineEdit*>(c.control); e && e->property("Hint").toString() == field) {
            e->setText(text);
            any = true;
        }
    return any;
}

bool TfrmRootReport::SetOperatorByHint(const QString& field, int code)
{
    bool any = false;
    for (const FilterControl& c : filterControls_)
        if (auto* e = qobject_cast<QLineEdit*>(c.control); e && e->property("Hint").toString() == field) {
            // Takes effect at the next query, when BuildFilterRows reads Tag again; rows already
            // shown stay as they are.
            e->setProperty("Tag", code);
            any = true;
        }
    return any;
}

QList<TConditionRow> TfrmRootReport::BuildFilterRows() const
{
    // Collects the panel in the order of its controls. Empty ones are passed to AppendFilterRow as
    // well, with an empty value.
    QList<TConditionRow> rows;
    for (const FilterControl& c : filterControls_) {
        const QString field = c.control->property("Hint").toString();
        const QString caption = c.control->property("HelpKeyword").toString();
        int code = c.control->property("Tag").toInt();
        const int helpContext = c.control->property("HelpContext").toInt();
        QString value = filterText(c.control);
        // For a drop-down the value is a key, so the text the operator sees is handed along
        // separately. It stays empty for the other controls.
        QString shown;
        if (qobject_cast<const QLineEdit*>(c.control) && IsCategoryHelpContext(helpContext)) {
            // A category filters by the code of the last pick, whatever name is typed.
            code = 4;
            if (!value.isEmpty())
                value = helpContext == 8 ? strSupplierTypeNo : helpContext == 9 ? strClientTypeNo : strGoodsTypeNo;
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(c.control))
            shown = combo->currentText();
        AppendFilterRow(rows, field, caption, code, value, shown);
    }
    return rows;
}

// ---------------------------------------------------------------- rows

// A button on the tool bar shows and hides through its action (the bar's layout shows the
// widget again whenever its action is visible), and the widget itself follows at once.
void TfrmRootReport::setToolButtonVisible(QToolButton* button, bool visible)
{
    if (!button)
        return;
    if (auto* a = qobject_cast<QAction*>(button->property("toolAction").value<QObject*>()))
        a->setVisible(visible);
    button->setVisible(visible);
}

bool TfrmRootReport::toolButtonVisible(const QToolButton* button) const
{
    // The action is asked first because the bar shows and hides the button by it. The fallback
    // uses isHidden, since isVisible would also be false for a button whose window has not been
    // shown yet.
    if (auto* a = qobject_cast<QAction*>(button->property("toolAction").value<QObject*>()))
        return a->isVisible();
    return !button->isHidden();
}

int TfrmRootReport::rowCount() const { return dtsReport->rowCount(); }

QVariant TfrmRootReport::value(int row, const QString& field) const
{
    // A field the statement does not return gives an invalid QVariant, which reads as an empty
    // text or zero, so a wrong name passes without a message.
    const int c = dtsReport->fieldIndex(field);
    return c < 0 ? QVariant() : dtsReport->value(row, c);
}

int TfrmRootReport::currentRow() const
{
    // The grid may sit on a proxy that orders rows differently, so its index is mapped back to the
    // source row that value() expects. With rows but no current cell, row 0 is taken; -1 means
    // there are no rows.
    QModelIndex i = dbgReport->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgReport->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

void TfrmRootReport::setCurrentRow(int row)
{
    // The counterpart of currentRow: it takes a row of the source and maps it to its place in the
    // grid. A row out of range leaves the selection as it was.
    if (row < 0 || row >= rowCount())
        return;
    // The grid's own rows (a member may show its rows from a data set instead).
    QAbstractItemModel* rows = dbgReport->sourceModel() ? dbgReport->sourceModel() : dtsReport;
    QModelIndex i = rows->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgReport->model()))
        i = proxy->mapFromSource(i);
    dbgReport->setCurrentIndex(i);
}

QVariant TfrmRootReport::currentValue(const QString& field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : value(row, field);
}

bool TfrmRootReport::drillAvailable() const
{
    // With a type column the document to open is decided by each row, so no fixed target is
    // needed. In the other cases the target must be named and have a registered factory; otherwise
    // the button stays disabled and a double-click does nothing.
    if (intViewFormType == 2 && !desc_.drill.typeColumn.isEmpty())
        return true;
    if (intViewFormType != 1 && intViewFormType != 2)
        return false;
    return !desc_.drill.target.isEmpty() && bool(WindowFactoryFor(desc_.drill.target));
}

QAction* TfrmRootReport::periodAction(QueryPeriod period) const
{
    for (const QueryPeriodCommand& c : QueryPeriodCommands())
        if (c.period == period)
            return suipopDateTime->findChild<QAction*>(QLatin1String(c.name));
    return nullptr;
}

// ---------------------------------------------------------------- showing and opening

void TfrmRootReport::setDefaultPeriod()
{
    if (desc_.defaultPeriod == QueryPeriod::None || desc_.dateField.isEmpty())
        return;
    // QueryServerTime() returns a function and the second pair of brackets calls it, so the period
    // is counted from the date that function gives.
    const QueryPeriodBounds b = PeriodBounds(desc_.defaultPeriod, QueryServerTime()().date());
    const QString begin = b.begin.toString(QString::fromLatin1(kDateFormat));
    const QString end = b.end.toString(QString::fromLatin1(kDateFormat));
    // Goes by the filter as designed, not by the Tag property. Only the controls on the
    // descriptor's date field are filled; other date filters stay empty.
    for (const FilterControl& c : filterControls_) {
        if (c.filter.field.compare(desc_.dateField, Qt::CaseInsensitive) != 0)
            continue;
        if (c.filter.op == 31)
            setFilterText(c.control, begin);
        else if (c.filter.op == 32)
            setFilterText(c.control, end);
    }
    // In this case the boxes already show the period but the first query runs without it; it
    // counts from the first press of the query button.
    if (desc_.firstOpenUnlimited)
        return;
    // The default is one date-range row on the date column.
    QList<TConditionRow> rows;
    AppendFilterRow(rows, desc_.dateField, QString(), 31, begin);
    AppendFilterRow(rows, desc_.dateField, QString(), 32, end);
    // strQuerystr holds the operator's part alone; IniForm joins the fixed condition in front of
    // it.
    strQuerystr = BuildConditionSQL(rows, {desc_.dateField});
    strQueryExplain = PeriodExplanation(desc_.defaultPeriod);
}

void TfrmRootReport::IniForm()
{
    // The steps below depend on their order: the template first, then the model's key, order and
    // sums, then the first query, and after it the grid's columns, which may have to come from the
    // fields the query returned. The footer goes last because it is set on those columns.
    TfrmRootMDI::IniForm();
    setToolButtonVisible(tbB, intViewFormType == 1 && !desc_.hiddenButtons.contains(tbB->objectName()));
    setToolButtonVisible(tbC, intViewFormType == 2 && !desc_.hiddenButtons.contains(tbC->objectName()));
    for (QToolButton* b : {tbB, tbC})
        b->setEnabled(drillAvailable());
    // Without a template the window still opens but stays empty. The cleared text is what
    // openQuery, the query button, the condition dialog and the periods test before doing
    // anything.
    if (!GetModuleSQL(strMDataSQL, strReportSQL) || strReportSQL.isEmpty()) {
        strReportSQL.clear();
        return;
    }
    dtsReport->setKeyField(desc_.keyField);
    dtsReport->setDefaultOrder(desc_.defaultOrder);
    dtsReport->setFooterSums(footerSumFields());
    setDefaultPeriod();
    // The hook is asked first and answers true when it has run the query itself. The flag makes
    // the refresh button call the hook again instead of repeating inForce_.
    if (hook_ && hook_->runOwnQuery(*this)) {
        ownQueryRan_ = true;
    } else if (takeDrillIntoDropDown()) {
        suiBtQueryClick();   // the panel: its period and the kind handed over
    } else if (handOver_.hasDrill()) {
        suiBtQueryClick();   // the drill's condition is the first query's
    } else {
        // The condition joins the fixed part before the period, and the values are joined in the
        // same order; swapping only one of them would bind values to the wrong placeholders.
        openQuery(TConditionSQL{JoinConditions(strFixQueryStr.condition, strQuerystr.condition),
                                strFixQueryStr.values + strQuerystr.values, strQueryExplain});
    }
    showExplanation();
    // The query above ran before the grid had columns, so its call of applyColumnSettings returned
    // early. initDbGrid loads the columns and makes that call again.
    initDbGrid(dbgReport, strMDataSQL);
    LoadPrintMenu();
    SetSumFooter();
}

bool TfrmRootReport::takeDrillIntoDropDown()
{
    // A handed "Field = ?" on the field of a drop-down filter is that drop-down's choice,
    // so the box shows what the rows are restricted to.
    if (!handOver_.hasDrill() || handOver_.drillValues.size() != 1)
        return false;
    // Accepts one comparison and nothing else: "OrderKind = ?" or "q.OrderKind = ?" fits, while
    // anything joined with "and" does not. The captured name, prefix included, must equal the
    // field of a drop-down filter, though its case may differ.
    static const QRegularExpression single(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*=\\s*\\?\\s*$"));
    const QRegularExpressionMatch m = single.match(handOver_.drillWhere);
    auto* box = m.hasMatch() ? qobject_cast<QComboBox*>(filterControl(m.captured(1))) : nullptr;
    const QString key = handOver_.drillValues.first().toString();
    // findData gives -1 for an unknown key and 0 for the blank entry. Neither is a real choice, so
    // in both cases the drill keeps its condition and is run as handed over.
    if (!box || box->findData(key) <= 0)
        return false;
    setFilterText(box, key);
    // Once the box carries the condition the hand-over must be emptied, or suiBtQueryClick would
    // find a drill and use it in place of the whole panel, the period included.
    handOver_.drillWhere.clear();
    handOver_.drillValues.clear();
    handOver_.drillExplain.clear();
    return true;
}

QString TfrmRootReport::statementFor(const QString& where, const QVariantList& values)
{
    // The template marks the place of the condition with %s, and the first one is replaced. An
    // empty condition becomes 1=1, so "where %s" still reads as valid SQL. A template without the
    // mark is used unchanged.
    QString sql = strReportSQL;
    const int at = sql.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        sql.replace(at, 2, where.trimmed().isEmpty() ? QStringLiteral("1=1") : where);
    maskedNow_.clear();
    if (desc_.maskedColumns.isEmpty() || HasModuleRight(QStringLiteral("CostPriceView")))
        return sql;
    // Cost columns leave the server masked, so the grid, its footer, the export and
    // the printout all read "******".
    QSqlQuery probe = ExecQuery(DMFM->PADOConnetion1, QStringLiteral("select * from (%1) q where 1=0").arg(sql), values);
    // The probe's "where 1=0" brings the names of the columns without a single row. It is bound
    // with the same values because the placeholders are part of the inner statement.
    const QSqlRecord record = probe.record();
    // The columns are listed again in their old order and under their old names. With CostPrice
    // masked, GoodsNo and CostPrice become q."GoodsNo", '******'::text as "CostPrice", so the grid
    // still finds both fields.
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (rootReportContains(desc_.maskedColumns, name)) {
            columns << QStringLiteral("'******'::text as ") + rootReportQuoted(name);
            maskedNow_ << name;
        } else {
            columns << QStringLiteral("q.") + rootReportQuoted(name);
        }
    }
    // Both texts are filled in by one call of arg, in one pass. With two calls in a row, a %2
    // inside a column name would be taken for a place to fill.
    return QStringLiteral("select %1 from (%2) q").arg(columns.join(QStringLiteral(", ")), sql);
}

void TfrmRootReport::reportOpenFailure(const QString& message)
{
    ShowErrorBox(TranslateText(QStringLiteral("SQL语句存在语法错误")) + QStringLiteral("！"), message);
}

void TfrmRootReport::openQuery(const TConditionSQL& condition)
{
    // RowsMayBeReplaced can refuse, and then nothing changes: the rows, the condition in force and
    // the explanation stay as they were.
    if (strReportSQL.isEmpty() || !RowsMayBeReplaced())
        return;
    inForce_ = condition;
    showExplanation();
    try {
        // The statement and its values are stored as a pair, because applyColumnSettings and
        // applyValueFormats later wrap the same statement in queries of their own and have to bind
        // the same values.
        statement_ = statementFor(condition.condition, condition.values);
        statementValues_ = condition.values;
        dtsReport->setQuery(DMFM->PADOConnetion1, statement_, statementValues_);
        // Reads the model's ordered statement, so that these rows come in the same order as the
        // grid's.
        if (desc_.readAll)
            dtsRows->open(DMFM->PADOConnetion1, dtsReport->orderedStatement(), statementValues_);
    } catch (const DbError& e) {
        // Both row sets are emptied, since the explanation line already names the new condition
        // and old rows beneath it would mislead.
        dtsReport->clear();
        dtsRows->close();
        reportOpenFailure(e.message());
        return;
    }
    if (rowCount() > 0)
        setCurrentRow(0);
    // Reached only when the query opened without an error. The call is virtual, and the chart
    // window overrides it.
    dtsReportAfterOpen();
}

// The column settings are renewed after each query. The hook gets rows only in windows with
// readAll, because dtsRows is not filled in the others.
void TfrmRootReport::dtsReportAfterOpen()
{
    applyColumnSettings();
    if (hook_ && desc_.readAll)
        hook_->afterOpen(*this, *dtsRows);
}

void TfrmRootReport::applyColumnSettings()
{
    if (dbgReport->columnCountDefined() == 0)
        return;
    // A column the descriptor names as holding system values shows every value the
    // template itself can write there too, beside the values known to every window.
    const QStringList templateTexts = rootReportTemplateTexts(strReportSQL);
    // Columns with known values first: the grid gets the list of stored values, to show them
    // translated. Columns that have no such list are dealt with further down or left alone.
    for (int c = 0; c < dbgReport->columnCountDefined(); ++c) {
        const QString field = dbgReport->column(c).fieldName;
        QStringList values = rootReportSeededValues(field);
        if (values.isEmpty())
            continue;
        if (rootReportContains(desc_.translatedColumns, field))
            for (const QString& text : templateTexts)
                if (!values.contains(text))
                    values << text;
        dbgReport->column(c).pickList = values;
        dbgReport->column(c).keyList.clear();
    }
    // Cost columns the operator may see read as plain figures (masked ones are text).
    if (!desc_.maskedColumns.isEmpty() && HasModuleRight(QStringLiteral("CostPriceView")))
        for (const QString& field : desc_.maskedColumns)
            if (const int c = dbgReport->columnIndexOf(field); c >= 0)
                dbgReport->column(c).displayFormat = QStringLiteral("0.###");
    // Has to follow the cost columns. Their format is not recorded in valueFormats_, so
    // applyValueFormats takes it for one set elsewhere and keeps it; in the other order the
    // general format would be recorded as its own.
    applyValueFormats();
    for (const QString& field : desc_.translatedColumns) {
        const int c = dbgReport->columnIndexOf(field);
        // Known values (seeded above) need no pass over the rows.
        if (c < 0 || statement_.isEmpty() || rootReportIsSeeded(field))
            continue;
        // The values the rows hold, each shown in the operator's language.
        QStringList values;
        // A failure here concerns the display of one column, so that column keeps its settings and
        // the loop goes on.
        try {
            // The name is taken from the model's field list because a quoted identifier must match
            // the server's spelling exactly, while the descriptor's may differ in case. The cast
            // to text makes a column of another type readable as a string.
            QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                    QStringLiteral("select distinct CAST(q.%1 AS text) from (%2) q")
                                        .arg(rootReportQuoted(dtsReport->fieldNames().value(dtsReport->fieldIndex(field), field)),
                                             statement_),
                                    statementValues_);
            while (q.next())
                values << q.value(0).toString();
        } catch (const DbError&) {
            continue;
        }
        dbgReport->column(c).pickList = values;
        dbgReport->column(c).keyList.clear();
    }
    // A translated value is often longer than the stored Chinese the width was chosen
    // for: the column takes the widest of its values, so none is cut short.
    FitColumnsToChoices(*dbgReport);
}

void TfrmRootReport::applyValueFormats()
{
    if (statement_.isEmpty() || dbgReport->columnCountDefined() == 0)
        return;
    QSqlRecord record;
    try {
        // Reads the column types without fetching rows. The statement is the masked one, so a cost
        // column the operator may not see appears as text and gets no number format.
        record = ExecQuery(DMFM->PADOConnetion1, QStringLiteral("select * from (%1) q where 1=0").arg(statement_),
                           statementValues_)
                     .record();
    } catch (const DbError&) {
        return;   // the rows could not be read either; the open has said so
    }
    // A reference into the cached table. Nothing in the loop below adds to that cache, and it
    // should stay so, since an insertion can move the entries.
    const QHash<QString, int>& catalogue = rootReportCatalogueScales(DMFM->PADOConnetion1);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        const int c = dbgReport->columnIndexOf(f.name());
        if (c < 0)
            continue;
        TBrimGridColumn& col = dbgReport->column(c);
        const QString key = f.name().toLower();
        // A format set elsewhere (cost columns the operator may see) stays.
        if (!col.displayFormat.isEmpty() && valueFormats_.value(key) != col.displayFormat)
            continue;
        QString format;
        const int type = f.metaType().id();
        // A column with decimals or a value list of its own keeps them. For other numbers the
        // driver's precision is used if it is known, else the catalogue's. A date with time loses
        // its time of day unless the name or title speaks of a time.
        if (type == QMetaType::Double && col.decimals < 0 && col.pickList.isEmpty())
            format = rootReportNumberFormat(f.name(), rootReportScaleOf(f.name(), f.precision(), catalogue));
        else if (type == QMetaType::QDateTime && !rootReportIsTimeColumn(f.name(), col.title))
            format = QStringLiteral("yyyy-MM-dd");
        if (format.isEmpty())
            continue;
        col.displayFormat = format;
        // Remembered by lower-case name so that the next query recognises the format as one set
        // here and may replace it. A format that differs from the remembered one is left
        // untouched.
        valueFormats_.insert(key, format);
    }
}

void TfrmRootReport::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    // The freeze is lifted while the columns are replaced and set again below, when the new number
    // of columns is known. It needs more than two columns, so that at least one can still scroll.
    grid->setFrozenColumns(0);
    TfrmRootMDI::initDbGrid(grid, dataNo);
    // Applies to the main grid only, because the names come from the main query's model. The field
    // name serves as the title too.
    if (grid->columnCountDefined() == 0 && grid == dbgReport) {
        // No column rows: the statement's own columns.
        for (const QString& f : dtsReport->fieldNames()) {
            TBrimGridColumn c;
            c.fieldName = f;
            c.title = f;
            grid->addColumn(c);
        }
    }
    if (grid->columnCountDefined() > 2)
        grid->setFrozenColumns(2);
    if (grid == dbgReport)
        applyColumnSettings();
}

// The footer's summed fields (the first shows "合计"; masked costs without the right
// show stars): the model reads them with its count, in one pass over the rows.
QStringList TfrmRootReport::footerSumFields() const
{
    // Starts at 1 because the first field carries the word for the total. With GoodsNo, Quantity
    // and a masked CostAmount, an operator without the right gets Quantity alone: the masked
    // column is text in the statement and has nothing to add up.
    QStringList out;
    for (int i = 1; i < slstSumFields.size(); ++i)
        if (!rootReportContains(desc_.maskedColumns, slstSumFields.at(i)) || HasModuleRight(QStringLiteral("CostPriceView")))
            out << slstSumFields.at(i);
    return out;
}

void TfrmRootReport::SetSumFooter()
{
    // Without summed fields or columns the footer is hidden altogether instead of being shown
    // empty.
    if (slstSumFields.isEmpty() || dbgReport->columnCountDefined() == 0) {
        dbgReport->setFooterVisible(false);
        return;
    }
    // Has to follow the same rule as footerSumFields: a column marked here as a sum needs a figure
    // the model was asked for. Fields the operator's layout does not contain are skipped.
    for (int i = 0; i < slstSumFields.size(); ++i) {
        const int c = dbgReport->columnIndexOf(slstSumFields.at(i));
        if (c < 0)
            continue;
        TBrimGridColumn& col = dbgReport->column(c);
        if (i == 0) {
            col.footer = TBrimGridColumn::TextFooter;
            col.footerText = TranslateText(QStringLiteral("合计"));
        } else if (rootReportContains(desc_.maskedColumns, slstSumFields.at(i))
                   && !HasModuleRight(QStringLiteral("CostPriceView"))) {
            col.footer = TBrimGridColumn::TextFooter;
            col.footerText = QStringLiteral("******");
        } else {
            col.footer = TBrimGridColumn::SumFooter;
        }
    }
    dbgReport->setColumns(dbgReport->columns());
    dbgReport->setFooterVisible(true);
}

// ---------------------------------------------------------------- queries

void TfrmRootReport::suiBtQueryClick()
{
    if (strReportSQL.isEmpty())
        return;
    if (hook_ && hook_->runOwnQuery(*this))
        return;
    const QList<TConditionRow> rows = BuildFilterRows();
    QStringList fields;
    for (const TConditionRow& r : rows)
        fields << r.FieldsName;
    const TConditionSQL where = BuildConditionSQL(rows, fields);
    // A value the server cannot be sent is named once here; nothing runs.
    if (!where.refusal.isEmpty()) {
        // Leaves before strQuerystr and the explanation are touched, so the window goes on
        // describing the rows it still shows.
        ShowInfoBox(where.refusal);
        return;
    }
    TConditionSQL condition;
    // An empty panel means no restriction by the operator: the earlier condition and its
    // explanation are dropped and the fixed condition alone remains.
    if (where.isEmpty()) {
        strQuerystr = {};
        strQueryExplain.clear();
        condition = strFixQueryStr;
    } else {
        // Stored without the fixed part. DrillDown hands this condition on to another window, and
        // the fixed part is joined afresh for each query here.
        strQuerystr = where;
        strQueryExplain = where.explanation;
        condition = {JoinConditions(strFixQueryStr.condition, where.condition), strFixQueryStr.values + where.values, {}};
    }
    if (handOver_.hasDrill()) {
        // A drill's condition replaces the panel's once; the fixed part still holds.
        condition = {JoinConditions(strFixQueryStr.condition, handOver_.drillWhere),
                     strFixQueryStr.values + handOver_.drillValues, {}};
        strQueryExplain = handOver_.drillExplain;
        // Emptied before the query runs, so the drill counts once and the next press of the button
        // goes by the panel.
        handOver_.drillWhere.clear();
        handOver_.drillValues.clear();
        handOver_.drillExplain.clear();
    }
    // Set last because the assignments above leave the explanation empty or take that of the fixed
    // part; the line on screen and refresh should both have the one that belongs to this query.
    condition.explanation = strQueryExplain;
    openQuery(condition);
}

void TfrmRootReport::RunAdvancedQuery()
{
    if (strReportSQL.isEmpty())
        return;
    QString condition, explanation;
    // Cancelling the dialog or leaving it blank keeps the present rows. It does not mean "show
    // everything".
    if (!ShowFilterDialog(condition, explanation) || condition.trimmed().isEmpty())
        return;
    // The dialog returns the condition as text with placeholders, and LastFilterValues supplies
    // the values that belong to them. Both are stored together so that a later drill-down can pass
    // them on.
    strQuerystr = {condition, LastFilterValues(this), explanation};
    strQueryExplain = explanation;
    openQuery({JoinConditions(strFixQueryStr.condition, condition), strFixQueryStr.values + strQuerystr.values,
               explanation});
}

void TfrmRootReport::N8Click()
{
    // Only switches to the panel; no query runs until its button is pressed. The caption matters,
    // since bQueryExecute reads the mode from it.
    suitbAdd->setText(TranslateText(QStringLiteral("简单查询")));
    pnlSimpleQuery->setVisible(true);
    showExplanation();
}

void TfrmRootReport::N9Click()
{
    suitbAdd->setText(TranslateText(QStringLiteral("高级查询")));
    pnlSimpleQuery->setVisible(false);
    // The panel's inputs are emptied as it is hidden, so they do not keep filters that the
    // condition dialog knows nothing about.
    ClearInputControls();
    RunAdvancedQuery();
}

void TfrmRootReport::bQueryExecute()
{
    // The caption of the button is the mode itself. It is compared with the translated text
    // because the button shows the operator's language, so caption and comparison must use the
    // same source text.
    if (suitbAdd->text() == TranslateText(QStringLiteral("高级查询"))) {
        pnlSimpleQuery->setVisible(false);
        ClearInputControls();
        RunAdvancedQuery();
    } else {
        N8Click();
    }
}

void TfrmRootReport::bOtherAExecute()
{
    // Here too the caption is the state: it names what the next click will do. showExplanation
    // reads it to learn whether the operator has hidden the line.
    if (bbtAA->text() == TranslateText(QStringLiteral("隐藏说明框")))
        bbtAA->setText(TranslateText(QStringLiteral("显示说明框")));
    else
        bbtAA->setText(TranslateText(QStringLiteral("隐藏说明框")));
    showExplanation();
}

void TfrmRootReport::showExplanation()
{
    // The text is kept up to date even while the line is hidden, so it is right when the operator
    // brings it back.
    lblExplain->setText(strQueryExplain);
    // A line the descriptor hides must stay hidden; without this test the next query would show it
    // again.
    if (desc_.hiddenButtons.contains(pnlQueryExplain->objectName()))
        return;
    const bool clerkHidIt = bbtAA->text() == TranslateText(QStringLiteral("显示说明框"));
    pnlQueryExplain->setVisible(!clerkHidIt && !strQueryExplain.trimmed().isEmpty());
}

void TfrmRootReport::bOtherBExecute()
{
    // Refresh repeats the query in force and takes no notice of what has been typed into the panel
    // since. A window whose hook ran the first query goes back to the hook.
    if (ownQueryRan_ && hook_) {
        hook_->runOwnQuery(*this);
        return;
    }
    if (!statement_.isEmpty())
        openQuery(inForce_);
}

void TfrmRootReport::periodClick(QueryPeriod period)
{
    const QueryPeriodBounds b = PeriodBounds(period, QueryServerTime()().date());
    // Asks whether the panel was hidden on purpose. isVisible would also be false while the window
    // as a whole is not on screen, and the period would then take the other route.
    ApplyPeriod(!pnlSimpleQuery->isHidden(), PeriodExplanation(period), b.begin, b.end);
}

void TfrmRootReport::ApplyPeriod(bool panelVisible, const QString& explanation, const QDate& begin, const QDate& end)
{
    const QString b = begin.toString(QString::fromLatin1(kDateFormat));
    const QString e = end.toString(QString::fromLatin1(kDateFormat));
    // With the panel open the period is written into its date boxes and the button is pressed for
    // the operator, so the other filters stay in force. Each control with code 31 or 32 is filled,
    // whatever its field.
    if (panelVisible) {
        for (const FilterControl& c : filterControls_) {
            const int code = c.control->property("Tag").toInt();
            if (code == 31)
                setFilterText(c.control, b);
            else if (code == 32)
                setFilterText(c.control, e);
        }
        if (suiBtQuery->isEnabled())
            suiBtQuery->click();
        return;
    }
    if (strReportSQL.isEmpty())
        return;
    // The advanced query: every date field of the module's condition dialog in the period.
    QList<TConditionRow> rows;
    QStringList fields;
    try {
        // The date fields come from the stored conditions of this module, in the order of their
        // serial number.
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select FieldsName from XTFCondition where DataType=3 and TypeValue=2 "
                                               "and ModuleNo=? order by SerialNo, ConditionID"),
                                {strModuleNo});
        while (q.next()) {
            const QString field = q.value(0).toString().trimmed();
            if (field.isEmpty())
                continue;
            fields << field;
            // Two rows for each field, its first and last day; a module with two date fields thus
            // gives four rows.
            AppendFilterRow(rows, field, QString(), 31, b);
            AppendFilterRow(rows, field, QString(), 32, e);
        }
    } catch (const DbError& err) {
        reportOpenFailure(err.message());
        return;
    }
    // A module without date conditions has nothing to apply the period to, so the rows on show
    // stay.
    if (rows.isEmpty())
        return;
    const TConditionSQL period = BuildConditionSQL(rows, fields);
    strQueryExplain = explanation;
    openQuery({JoinConditions(strFixQueryStr.condition, period.condition), strFixQueryStr.values + period.values,
               explanation});
}

// ---------------------------------------------------------------- drill-down

void TfrmRootReport::dbgReportDblClick()
{
    // The tests are made here because a double-click reaches this slot even when the buttons are
    // hidden or disabled.
    if (!drillAvailable() || rowCount() == 0)
        return;
    DrillDown(intViewFormType);
}

void TfrmRootReport::DrillDown(int viewType)
{
    const QueryDrill& d = desc_.drill;
    if (viewType == 1) {
        if (!drillAvailable())
            return;
        // The operator's values come first, then one value from the current row for each of
        // rowColumns, matching the joined condition. A condition with two dates and the piece
        // "GoodsNo = ?" needs three values in that order, so the piece must have as many
        // placeholders as rowColumns has names.
        QVariantList values = strQuerystr.values;
        for (const QString& column : d.rowColumns)
            values << currentValue(column);
        const WindowHandOver h = WindowHandOver::forDrill(JoinConditions(strQuerystr.condition, d.piece), values,
                                                          strQueryExplain);
        // The cast covers two cases at once: no window was opened, or the one opened is not a
        // query window and has no panel to fill.
        auto* detail = qobject_cast<TfrmRootReport*>(OpenHandedWindow(d.target, this, h));
        if (!detail)
            return;
        // The detail's panel shows the summary's period and the filters it copies.
        for (const FilterControl& c : filterControls_) {
            // Date boxes are paired by field and code, so the first day does not land in the box
            // for the last. Other filters are copied only if copiedEdits names them, and are found
            // by field alone. This fills the controls and starts no query.
            const int code = c.control->property("Tag").toInt();
            const QString field = c.control->property("Hint").toString();
            if (!rootReportIsDateCode(code) && !rootReportContains(d.copiedEdits, field))
                continue;
            if (QWidget* target = detail->filterControl(field, rootReportIsDateCode(code) ? code : 0)) {
                if (auto* from = qobject_cast<QLineEdit*>(c.control); from && qobject_cast<QLineEdit*>(target))
                    qobject_cast<QLineEdit*>(target)->setText(from->text());
                else
                    detail->setFilterText(target, filterText(c.control));
            }
        }
        // Comes after the copying, so where both concern the same field the value of the clicked
        // row wins. Each pair names the detail's filter first and this window's column second.
        for (const auto& [field, column] : d.rowEdits)
            if (QWidget* target = detail->filterControl(field, 0))
                detail->setFilterText(target, currentValue(column).toString());
        detail->raise();
        return;
    }
    if (viewType == 2) {
        // The first of rowColumns holds the document number; OrderNo is assumed when the
        // descriptor names none. A row with a blank number opens nothing.
        const QString column = d.rowColumns.value(0, QStringLiteral("OrderNo"));
        const QString billNo = currentValue(column).toString();
        if (billNo.isEmpty())
            return;
        // The kind of document is read from the row, so one list can lead to different windows.
        // Without a type column the descriptor's fixed target is opened.
        if (!d.typeColumn.isEmpty()) {
            OpenBillByTypeName(currentValue(d.typeColumn).toString(), billNo);
            return;
        }
        if (!drillAvailable())
            return;
        OpenHandedWindow(d.target, this, WindowHandOver::forBill(billNo));
    }
}

bool TfrmRootReport::OpenBillByTypeName(const QString& typeName)
{
    // Uses the number left in strOpenBillNo by the caller, which must be set before each call
    // because it is cleared afterwards.
    const bool opened = OpenBillByTypeName(typeName, strOpenBillNo);
    strOpenBillNo.clear();   // taken, or nothing opened
    return opened;
}

bool TfrmRootReport::OpenBillByTypeName(const QString& typeName, const QString& billNo)
{
    // A kind without a window class, or an empty number, gives false without opening anything.
    const QString cls = DocumentClassOfTypeName(typeName);
    if (cls.isEmpty() || billNo.isEmpty())
        return false;
    // An open window of that kind with unsaved changes asks first; No keeps it.
    return OpenHandedWindow(cls, this, WindowHandOver::forBill(billNo)) != nullptr;
}

// ---------------------------------------------------------------- printing and export

void TfrmRootReport::SetReportVariables(QVariantHash& variables)
{
    // The base fills in its variables first; an insert below replaces one of the same name.
    TfrmRootMDI::SetReportVariables(variables);
    // The values are written as quoted report expressions. A bare name or condition text would be
    // read as an expression to work out, and a quote inside it would end it early.
    variables.insert(QStringLiteral("操作员"), rootReportExpression(TranslateAdminText(GOperatorName)));
    variables.insert(QStringLiteral("打印员"), rootReportExpression(TranslateAdminText(GOperatorName)));
    variables.insert(QStringLiteral("查询条件"), rootReportExpression(strQueryExplain));
}

bool TfrmRootReport::CanPrint()
{
    if (rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可打印的数据")));
        return false;
    }
    // A template prints every row, in the order the grid shows them.
    try {
        // Closed and read again for each printout, with the model's present order and values, so
        // that a change of sorting since the last printout is followed.
        frDBDataSet1->close();
        frDBDataSet1->open(DMFM->PADOConnetion1, dtsReport->orderedStatement(), dtsReport->statementValues());
    } catch (const DbError& e) {
        reportOpenFailure(e.message());
        return false;
    }
    return true;
}

void TfrmRootReport::PrintMenuClick(QAction* item)
{
    // The grid does not repaint while the base class handles the print command, and is released as
    // soon as that returns.
    dbgReport->setUpdatesEnabled(false);
    TfrmRootMDI::PrintMenuClick(item);
    dbgReport->setUpdatesEnabled(true);
}

void TfrmRootReport::bExcelExecute()
{
    ExportGrid(dbgReport, windowTitle());
}

void TfrmRootReport::bQuitExecute()
{
    close();
}

void TfrmRootReport::NEdtColumnClick()
{
    EditModuleColumns(strMDataSQL, QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系"));
}

// ---------------------------------------------------------------- keys

bool TfrmRootReport::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    return TfrmRootMDI::FormKeyDown(focused, event);
}

void TfrmRootReport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        // F5 presses the button instead of calling the query, so a disabled button blocks the key
        // too. The event is accepted in both cases and does not reach the base class.
        if (suiBtQuery->isEnabled())
            suiBtQuery->click();
        event->accept();
        return;
    }
    TfrmRootMDI::keyPressEvent(event);
}

bool TfrmRootReport::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Only edits that buildFilters gave a picker context get past this test; events of other
    // widgets go straight to the base class.
    if ((t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress) && watched->property("pickerContext").isValid()) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Limits the picker to edits of the filter panel. Both Enter keys count, the main one and
        // the one on the number pad; other keys fall through and are typed as usual.
        if (edit && edit->parentWidget() == pnlSimpleQuery) {
            const bool enter = t == QEvent::KeyPress
                               && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                                   || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
            if (t == QEvent::MouseButtonDblClick || enter) {
                // The context is read from HelpContext at the moment of the event. Returning true
                // swallows the key or double-click, so the edit does not act on it as well.
                RunQueryPicker(*this, edit->property("HelpContext").toInt());
                return true;
            }
        }
    }
    return TfrmRootMDI::eventFilter(watched, event);
}
