/*
 * Describes the query windows for purchases, sales, stock, money and production as data and
 * registers each with the way it runs. Plain windows filter through the base's condition; the
 * others have SQL templates with named parameters, which an OwnParameterQuery hook fills from the
 * filter controls and BindNamedParameters turns into positional marks. TfrmQryOwnDrill opens a
 * detail of that second kind: it writes the row's values into the detail's edits and leaves the
 * row's key in a property the detail's hook reads. Descriptors, specs and registrations meet
 * through field and class names, so a rename must reach them all.
 */
#include "QryAnalysis.h"

#include "DbError.h"
#include "DescriptorKit.h"
#include "FilterCondition.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "QueryPeriods.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using descriptorkit::fields;
using descriptorkit::filter;
using descriptorkit::member;
using descriptorkit::monthMember;
using descriptorkit::toBill;
using descriptorkit::toDetail;

// Both filters stand on OrderDate and differ by op alone: 31 for the begin, 32 for the end. The
// hook finds its date edits by that pair of field and op, so another beginName changes the
// control's object name and nothing in the parameter lookup.
QList<QueryFilter> period(const char* beginName = "dtBeginDate")
{
    return {filter("开始日期", "OrderDate", 31, 0, beginName), filter("结束日期", "OrderDate", 32, 0, "dtEndDate")};
}

// The row's stored document type name picks the window, in any display language.
QueryDrill byTypeName() { return {{}, QStringLiteral("OrderType"), {}, {QStringLiteral("OrderNo")}, {}}; }

// ---------------------------------------------------------------- own parameter queries

// Where a parameter's value comes from.
struct OwnParameter {
    enum Source {
        Trimmed,        // the filter edit's text, trimmed
        Untrimmed,      // the filter edit's text as typed
        Date,           // a date edit: a date, or null when empty
        Number,         // a number edit: the number as typed, or null when empty
        Checked,        // the window's check box: "1" ticked, "0" not
        GoodsTypePick,  // the AutoCode of the last goods-type pick while its edit holds text
        Empty,          // always empty text
    };
    // The name written after the colon in the template. It is matched without regard to case, so
    // BrandNAme also fits :BrandName.
    const char* name;
    Source source;
    const char* field = nullptr;
    int op = 0;
};

// Both shows one message for the pair as soon as either date is missing; Each names the missing
// date, the begin first when both are. None lets an empty date through, and valueOf then passes it
// as null.
enum class DateTest { None, Both, Each };

// What one own parameter window asks for and how its panel is altered. The factories below keep a
// copy, so each window's hook works on its own spec and a local variable may be passed in.
struct OwnQuerySpec {
    // Must list exactly the names the template uses: BindNamedParameters throws on a name without
    // a value and equally on a value without a name.
    QList<OwnParameter> parameters;
    DateTest dateTest = DateTest::None;
    QString checkBoxCaption;        // a check box "suiCheckBox1" below the filters
    QStringList hiddenFilters;      // filter controls kept but not shown (object names)
    QStringList numberFields;       // edits that take numbers only
    QString monthField;             // a month picker: shows "yyyy-MM", starts on the server's day
    bool openEmpty = false;         // the window opens without a query: its dates start empty
};

QWidget* controlOf(TfrmRootReport& w, const char* field, int op)
{
    return w.filterControl(QLatin1String(field), op);
}

// The key a drill hands an own parameter detail: field, value, the edit it stands for and
// the text that edit was given.
constexpr const char* kDrilledKey = "drilledKey";

// Runs the template with its named parameters from the panel, instead of the base's
// condition; the panel's rows only explain what was asked.
class OwnParameterQuery : public TQueryHook {
public:
    explicit OwnParameterQuery(OwnQuerySpec spec) : spec_(std::move(spec)) {}

    // Returns true on each path, also when a missing date, an empty template or a parameter error
    // stops the run, so true does not mean that rows were fetched. The order is: prepare the panel
    // once, check the dates, build the explanation, collect the values, bind the names, open.
    bool runOwnQuery(TfrmRootReport& w) override
    {
        // Done on the first run and not again, or a second check box would be added and the month
        // set back to the server's day. With openEmpty that first run stops here; the next one,
        // when the dates may be filled in, queries.
        if (!prepared_) {
            prepare(w);
            prepared_ = true;
            if (spec_.openEmpty)
                return true;
        }
        if (!datesReadable(w))
            return true;
        if (w.strReportSQL.isEmpty())
            return true;
        // The rows serve the explanation alone; the condition text built along with it is dropped,
        // as the filters reach the statement through parameters. Using it as well would apply the
        // same filters twice.
        const QList<TConditionRow> rows = w.BuildFilterRows();
        QStringList names;
        for (const TConditionRow& r : rows)
            names << r.FieldsName;
        w.strQueryExplain = rows.isEmpty() ? QString() : BuildConditionSQL(rows, names).explanation;
        w.strQuerystr = {};
        QVariantHash values;
        for (const OwnParameter& p : spec_.parameters)
            values.insert(QLatin1String(p.name), valueOf(w, p));
        QVariantList bound;
        QString sql;
        const QString keyed = drilledKey(w);
        try {
            sql = BindNamedParameters(w.strReportSQL, values, bound);
        } catch (const DbError& e) {
            // The old rows go, or they would stand beside filters they do not answer. The box
            // shows the binder's text, which names the parameter, as in "Parameter GoodsCode not
            // found". Only binding is inside the try; a failure of the query itself is not handled
            // here.
            w.dtsReport->clear();
            ShowErrorBox(TranslateText(QStringLiteral("SQL语句存在语法错误")) + QStringLiteral("！"), e.message());
            return true;
        }
        // The base opens its template; for this run the template is the bound statement.
        const QString stored = w.strReportSQL;
        w.strReportSQL = sql;
        // Values go to the ? marks by position. The template's come first, in reading order, and
        // the key's is the last: with two dates and a code bound, the key is the fourth value.
        // Element 1 of the property is that value, which may be null.
        if (!keyed.isEmpty())
            bound << w.property(kDrilledKey).toList().value(1);
        w.openQuery(TConditionSQL{keyed, bound, w.strQueryExplain});
        // The bound text has ? where the names were. Left in place, the next run would find no
        // names in it and the binder would report a parameter as not found.
        w.strReportSQL = stored;
        return true;
    }

private:
    // A drill from a summary row holds the detail to that row's key while the edit it
    // filled still shows what the drill put there; an edit the clerk changes drops it.
    static QString drilledKey(TfrmRootReport& w)
    {
        const QVariantList key = w.property(kDrilledKey).toList();
        // A window that no drill filled has no such property; an unset one converts to an empty
        // list and ends here, leaving the query unrestricted by a key.
        if (key.size() != 4)
            return {};
        QWidget* edit = w.filterControl(key.at(2).toString());
        // The edit is compared as filterText reads it, the way the drill stored it. After a run
        // with another text the key is gone for good: changing account code 1001 to 1002,
        // querying, and typing 1001 again searches by the text alone.
        if (!edit || w.filterText(edit) != key.at(3).toString()) {
            w.setProperty(kDrilledKey, QVariant());
            return {};
        }
        // A plain = is never true for null, so a row without a key would open an empty detail;
        // this form matches null with null. The column name comes from the registration, only the
        // value is bound.
        return key.at(0).toString() + QStringLiteral(" is not distinct from ?");
    }

    void prepare(TfrmRootReport& w)
    {
        auto* grid = qobject_cast<QGridLayout*>(w.pnlSimpleQuery->layout());
        if (!spec_.checkBoxCaption.isEmpty() && grid) {
            auto* box = new QCheckBox(TranslateText(spec_.checkBoxCaption), w.pnlSimpleQuery);
            box->setObjectName(QStringLiteral("suiCheckBox1"));
            grid->addWidget(box, grid->rowCount(), 1, 1, 4);
        }
        for (const QString& name : spec_.hiddenFilters)
            if (auto* c = w.pnlSimpleQuery->findChild<QWidget*>(name)) {
                // The label is found through its buddy, so a caption belonging to a hidden edit
                // goes with it and the labels of other controls stay.
                c->setVisible(false);
                for (QLabel* l : w.pnlSimpleQuery->findChildren<QLabel*>())
                    if (l->buddy() == c)
                        l->setVisible(false);
            }
        for (const QString& field : spec_.numberFields)
            if (auto* e = qobject_cast<QLineEdit*>(w.filterControl(field))) {
                auto* v = new QDoubleValidator(e);
                v->setLocale(QLocale::c());
                v->setNotation(QDoubleValidator::StandardNotation);
                e->setValidator(v);
            }
        if (!spec_.monthField.isEmpty())
            if (auto* d = qobject_cast<QDateEdit*>(w.filterControl(spec_.monthField))) {
                // Only the display drops the day; the control still holds a full date. It comes
                // from the server, so a workstation with a wrong clock still opens on the server's
                // month.
                d->setDisplayFormat(QStringLiteral("yyyy-MM"));
                d->setDate(QueryServerTime()().date());
            }
    }

    bool datesReadable(TfrmRootReport& w) const
    {
        const bool begin = !w.filterText(controlOf(w, "OrderDate", 31)).isEmpty();
        const bool end = !w.filterText(controlOf(w, "OrderDate", 32)).isEmpty();
        auto ask = [](const char* which) {
            ShowInfoBox(TranslateText(QStringLiteral("请选择")) + ExplanationPart(TranslateText(QString::fromUtf8(which))));
        };
        switch (spec_.dateTest) {
        case DateTest::None:
            return true;
        case DateTest::Both:
            if (begin && end)
                return true;
            ShowInfoBox(TranslateText(QStringLiteral("请选择开始日期和结束日期！")));
            return false;
        case DateTest::Each:
            if (!begin) {
                ask("开始日期");
                return false;
            }
            if (!end) {
                ask("结束日期");
                return false;
            }
            return true;
        }
        return true;
    }

    // Blank text and blank figures are different answers to a template: text filters left empty
    // give an empty string, while empty dates and numbers give a null. The control is looked up by
    // field and op together and may be absent; each case copes with a null pointer.
    QVariant valueOf(TfrmRootReport& w, const OwnParameter& p) const
    {
        QWidget* c = p.field ? controlOf(w, p.field, p.op) : nullptr;
        switch (p.source) {
        case OwnParameter::Trimmed:
            return c ? w.filterText(c) : QString();
        case OwnParameter::Untrimmed:
            if (auto* e = qobject_cast<QLineEdit*>(c))
                return e->text();
            return QString();
        case OwnParameter::Date: {
            const QString text = c ? w.filterText(c) : QString();
            // The null is typed as a date, so the driver binds a null date and not an empty
            // string. Other text must be in ISO form, year-month-day.
            return text.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate::fromString(text, Qt::ISODate));
        }
        case OwnParameter::Number: {
            const QString text = c ? w.filterText(c) : QString();
            bool ok = false;
            // Used as a test alone. 12.50 passes on as the text 12.50; blank or unreadable input
            // becomes null and not a zero, which would be a limit of its own.
            QLocale::c().toDouble(text, &ok);
            // The typed figure goes as text and the template reads it as an exact number.
            return ok ? QVariant(text) : QVariant(QMetaType(QMetaType::QString));
        }
        case OwnParameter::Checked: {
            auto* box = w.pnlSimpleQuery->findChild<QCheckBox*>(QStringLiteral("suiCheckBox1"));
            return QString::fromLatin1(box && box->isChecked() ? "1" : "0");
        }
        case OwnParameter::GoodsTypePick:
            // strGoodsTypeNo belongs to the window and may outlast the text it was picked for.
            // Testing the edit keeps a pick the clerk has wiped out from filtering on.
            return c && !w.filterText(c).isEmpty() ? w.strGoodsTypeNo : QString();
        case OwnParameter::Empty:
            return QString();
        }
        return {};
    }

    OwnQuerySpec spec_;
    bool prepared_ = false;
};

// The key of a summary row (a column of the row and of the detail's template) and the
// detail's edit it stands for.
struct OwnDrillKey {
    QString field;
    // Field of the edit that vouches for the key; it need not show the key itself. For suppliers
    // the key is SupplierNo, the edit SupplierCode.
    QString edit;
};

// A summary whose detail runs its own query: the detail opens with the summary's period
// and copied edits, takes the row's values into its edits and its key, and runs.
class TfrmQryOwnDrill : public TfrmRootReport {
public:
    TfrmQryOwnDrill(const QueryDescriptor& d, QWidget* parent, std::unique_ptr<TQueryHook> hook,
                    QList<QPair<QString, QString>> rowToEdit, OwnDrillKey key)
        : TfrmRootReport(d, parent, std::move(hook)), rowToEdit_(std::move(rowToEdit)), key_(std::move(key))
    {
    }

protected:
    // The base opens the detail but returns nothing, so the new window is found by comparing the
    // child windows before and after. Its edits are filled first, then the key is stored, then the
    // query runs; another order would store an old text or query without the key. Without a
    // current row, or for a view type other than 1, the base does it all.
    void DrillDown(int viewType) override
    {
        if (viewType != 1 || currentRow() < 0) {
            TfrmRootReport::DrillDown(viewType);
            return;
        }
        // Key and values are read before the base opens the detail, so they belong to the row the
        // clerk chose whatever happens to the current row meanwhile.
        const QVariant key = currentValue(key_.field);
        QList<QPair<QString, QString>> values;
        for (const auto& [column, field] : rowToEdit_)
            values.append({field, currentValue(column).toString()});
        const QString name = ModuleNameOfClass(desc_.drill.target);
        // Details opened earlier may still be children of this window under the same object name;
        // taking any match could refill one of them.
        const QList<TfrmRootReport*> before = findChildren<TfrmRootReport*>(name);
        TfrmRootReport::DrillDown(viewType);
        TfrmRootReport* detail = nullptr;
        for (TfrmRootReport* w : findChildren<TfrmRootReport*>(name))
            if (!before.contains(w))
                detail = w;
        if (!detail)
            return;
        for (const auto& [field, value] : values)
            if (QWidget* c = detail->filterControl(field))
                detail->setFilterText(c, value);
        // The text is read back from the edit after filling, not taken from values, as drilledKey
        // will compare what filterText gives: any change the edit made to the text is then in
        // both.
        if (QWidget* edit = detail->filterControl(key_.edit))
            detail->setProperty(kDrilledKey, QVariantList{key_.field, key, key_.edit, detail->filterText(edit)});
        detail->suiBtQueryClick();
    }

private:
    // Column of the row first, then the field of the detail's edit: GoodsCode to GoodsNo in the
    // stock movement windows, whose code edit stands on GoodsNo.
    QList<QPair<QString, QString>> rowToEdit_;
    OwnDrillKey key_;
};

// The spec is captured by value, as callers pass temporaries. Each call makes a new hook, since
// prepared_ must start false for every window.
QueryHookFactory ownQuery(const OwnQuerySpec& spec)
{
    return [spec] { return std::make_unique<OwnParameterQuery>(spec); };
}

// Like ownQuery, for a summary that also hands its row to such a detail. The maker builds the
// window with its hook inside, and the owner becomes its Qt parent.
QueryWindowMaker ownDrill(const OwnQuerySpec& spec, QList<QPair<QString, QString>> rowToEdit, OwnDrillKey key)
{
    return [spec, rowToEdit, key](const QueryDescriptor& d, QWidget* owner) -> TfrmRootReport* {
        return new TfrmQryOwnDrill(d, owner, std::make_unique<OwnParameterQuery>(spec), rowToEdit, key);
    };
}

void registerAll(const QList<QueryDescriptor>& members)
{
    for (const QueryDescriptor& d : members)
        RegisterQueryWindow(d);
}

} // namespace

// Walks the template once, character by character, and replaces each :name by ?, adding its value
// to values at the same moment, so marks and values stay in step. d >= :BeginDate and d <=
// :EndDate or :BeginDate is null becomes three marks with the values begin, end, begin. Only
// single-quoted text is left alone; a colon and name inside an SQL comment counts as a parameter.
// On a throw values may be partly filled.
QString BindNamedParameters(const QString& templateSql, const QVariantHash& parameters, QVariantList& values)
{
    // Lower-case name to the name as given, for lookup without case while used keeps the given
    // spelling. Names differing in case alone would share one entry, and the one left out would be
    // reported as not found.
    QHash<QString, QString> byLower;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        byLower.insert(it.key().toLower(), it.key());
    QSet<QString> used;
    QString out;
    out.reserve(templateSql.size());
    values.clear();
    const int n = int(templateSql.size());
    for (int i = 0; i < n; ++i) {
        const QChar ch = templateSql.at(i);
        if (ch == QLatin1Char('\'')) {
            // A quoted text, doubled quotes inside, copied as it stands.
            int j = i + 1;
            // Inside quotes a doubled quote is text and is stepped over by two; a single one ends
            // the literal. In 'it''s :x' the name stays text. A literal that is never closed runs
            // to the end of the template.
            while (j < n) {
                if (templateSql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && templateSql.at(j + 1) == QLatin1Char('\''))
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            out += templateSql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (ch == QLatin1Char(':')) {
            // The cast operator, not a name: :BeginDate::date becomes ?::date. Both colons are
            // taken at once, or the second would start a parameter called date.
            if (i + 1 < n && templateSql.at(i + 1) == QLatin1Char(':')) {
                out += QStringLiteral("::");
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < n && (templateSql.at(j).isLetterOrNumber() || templateSql.at(j) == QLatin1Char('_')))
                ++j;
            // A lone colon, or one before a digit as in the slice [1:2], falls through and is
            // copied like other characters.
            if (j > i + 1 && !templateSql.at(i + 1).isDigit()) {
                const QString name = templateSql.mid(i + 1, j - i - 1);
                const auto found = byLower.constFind(name.toLower());
                if (found == byLower.cend())
                    throw DbError(QStringLiteral("Parameter %1 has no value").arg(name));
                used.insert(found.value());
                out += QLatin1Char('?');
                values << parameters.value(found.value());
                i = j - 1;
                continue;
            }
        }
        out += ch;
    }
    // Catches a template whose name was changed or removed: without this check the filter would
    // drop out without a word and the window show too many rows.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        if (!used.contains(it.key()))
            throw DbError(QStringLiteral("Parameter %1 not found").arg(it.key()));
    return out;
}

// ---------------------------------------------------------------- purchase and sales analysis

QList<QueryDescriptor> PurchaseSalesAnalysisDescriptors()
{
    // A panel is shared by a summary and its detail, so the edits the drill copies exist in both
    // windows. The fourth argument goes to helpContext, and equal numbers go with equal kinds of
    // field: 1 supplier, 2 client, 3 store, 6 employee, 7 goods, 10 goods type; the goods code has
    // 0.
    const QList<QueryFilter> supplierPanel = QList<QueryFilter>{filter("供应商", "SupplierName", 21, 1, "suiEdtSupplier"),
                                                                filter("仓库", "StoreName", 21, 3, "suiStore"),
                                                                filter("商品名称", "GoodsName", 21, 7, "suiGoodsName")};
    const QList<QueryFilter> goodsPanel = {filter("商品名称", "GoodsName", 21, 7, "suiGoodsName"),
                                           filter("仓库", "StoreName", 21, 3, "suiStore"),
                                           filter("供应商", "SupplierName", 21, 1, "suiEdtSupplier"),
                                           filter("商品编号", "GoodsCode", 23, 0, "suiEdit1")};
    const QList<QueryFilter> employeePanel = {filter("业务员", "EmployeeName", 21, 6, "suiEdtEmployee"),
                                              filter("商品名称", "GoodsName", 21, 7, "suiGoodsName"),
                                              filter("仓库", "StoreName", 21, 3, "suiStore")};
    const QList<QueryFilter> clientPanel = {filter("客户", "ClientName", 21, 2, "suiEdtClient"),
                                            filter("仓库", "StoreName", 21, 3, "suiStore"),
                                            filter("商品名称", "GoodsName", 21, 7, "suiGoodsName")};
    const QList<QueryFilter> xsGoodsPanel = {filter("商品名称", "GoodsName", 21, 7, "suiGoodsName"),
                                             filter("仓库", "StoreName", 21, 3, "suiStore"),
                                             filter("客户", "ClientName", 21, 2, "suiEdtClient"),
                                             filter("商品编号", "GoodsCode", 23, 0, "suiEdit1")};
    const QList<QueryFilter> xsEmployeePanel = {filter("业务员", "EmployeeName", 21, 6, "suiEdtEmployee"),
                                                filter("仓库", "StoreName", 21, 3, "suiStore"),
                                                filter("商品名称", "GoodsName", 21, 7, "suiGoods")};
    auto jhSums = [](const char* first) { return fields({first, "BuyAmount", "Quantity", "TaxAmount", "Amount"}); };
    auto jhLineSums = [](const char* first) { return fields({first, "Quantity", "BuyAmount", "TaxAmount", "Amount"}); };
    auto xsSums = [](const char* first) { return fields({first, "SaleAmount", "Quantity", "TaxAmount", "Amount"}); };
    auto xsLineSums = [](const char* first) { return fields({first, "Quantity", "SaleAmount", "TaxAmount", "Amount"}); };
    QList<QueryDescriptor> out;
    // Reused for every window below. Each block begins by assigning a whole new descriptor, so a
    // drill or translated column set for one window does not leak into the next.
    QueryDescriptor d;

    // In the tables of this file view type 1 goes with a drill to a detail window, 2 with a drill
    // to a document and 0 with no drill.
    d = monthMember("TfrmQryCKSupplierTotal", "供应商采购汇总表", "SQLQryCKSupplierTotal", 1, jhSums("SupplierCode"));
    d.filters = period() << supplierPanel;
    // The ? takes the row's SupplierNo. As the comparison matches null with null, a row for
    // purchases without a supplier opens just those lines. The three copied edits narrow the
    // detail to what the summary counted.
    d.drill = toDetail("TfrmQryCKSupplierDetail", "SupplierNo is not distinct from ?", {QStringLiteral("SupplierNo")},
                       fields({"SupplierName", "StoreName", "GoodsName"}));
    out << d;
    d = monthMember("TfrmQryCKSupplierDetail", "供应商采购明细表", "SQLQryCKSupplierDetail", 2, jhLineSums("SupplierCode"), "LineKey");
    d.filters = period() << supplierPanel;
    d.drill = toBill("TfrmCKJHOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKGoodsTotal", "商品采购汇总表", "SQLQryCKGoodsTotal", 1, jhSums("GoodsCode"));
    d.filters = period() << goodsPanel;
    d.drill = toDetail("TfrmQryCKGoodsDetail", "GoodsNo is not distinct from ?", {QStringLiteral("GoodsNo")},
                       fields({"SupplierName", "StoreName", "GoodsName"}));
    out << d;
    d = monthMember("TfrmQryCKGoodsDetail", "商品采购明细表", "SQLQryCKGoodsDetail", 2, jhLineSums("GoodsCode"), "LineKey");
    d.filters = period() << goodsPanel;
    d.drill = toBill("TfrmCKJHOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKEmployeeTotal", "业务员采购汇总表", "SQLQryCKEmployeeTotal", 1, jhSums("EmployeeCode"));
    d.filters = period() << employeePanel;
    d.drill = toDetail("TfrmQryCKEmployeeDetail", "EmployeeNo is not distinct from ?",
                       {QStringLiteral("EmployeeNo")}, fields({"EmployeeName", "StoreName", "GoodsName"}));
    out << d;
    d = monthMember("TfrmQryCKEmployeeDetail", "业务员采购明细表", "SQLQryCKEmployeeDetail", 2,
                    fields({"EmployeeCode", "Quantity", "TaxAmount", "BuyAmount", "Amount"}), "LineKey");
    d.filters = period() << employeePanel;
    d.drill = toBill("TfrmCKJHOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKGoodsTypeTotal", "商品类别采购汇总表", "SQLQryCKGoodsTypeTotal", 0, jhSums("GoodsTypeCode"));
    // Object names are no guide to content: suiEdtSupplier holds the goods type here, the goods
    // name in the store summaries. Field and op decide what is filtered.
    d.filters = period() << filter("商品类别", "GoodsTypeName", 21, 10, "suiEdtSupplier")
                         << filter("仓库", "StoreName", 21, 3, "suiEdit1");
    out << d;
    d = monthMember("TfrmQryCKJHStoreTotal", "仓库采购汇总表", "SQLQryCKJHStoreTotal", 0, jhSums("StoreCode"));
    d.filters = period() << filter("商品名称", "GoodsName", 21, 7, "suiEdtSupplier") << filter("仓库", "StoreName", 21, 3, "suiEdit1")
                         << filter("供应商", "SupplierName", 21, 1, "suiEdit2");
    out << d;

    d = monthMember("TfrmQryCKXSClientTotal", "客户销售汇总表", "SQLQryCKXSClientTotal", 1, xsSums("ClientCode"));
    d.filters = period() << clientPanel;
    d.drill = toDetail("TfrmQryCKXSClientDetail", "ClientNo is not distinct from ?", {QStringLiteral("ClientNo")},
                       fields({"ClientName", "GoodsName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryCKXSClientDetail", "客户销售明细表", "SQLQryCKXSClientDetail", 2, xsLineSums("ClientCode"), "LineKey");
    d.filters = period() << clientPanel;
    d.drill = toBill("TfrmCKXSOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKXSGoodsTotal", "商品销售汇总表", "SQLQryCKXSGoodsTotal", 1, xsSums("GoodsCode"));
    d.filters = period() << xsGoodsPanel;
    d.drill = toDetail("TfrmQryCKXSGoodsDetail", "GoodsNo is not distinct from ?", {QStringLiteral("GoodsNo")},
                       fields({"ClientName", "GoodsName", "StoreName"}));
    out << d;
    d = monthMember("TfrmQryCKXSGoodsDetail", "商品销售明细表", "SQLQryCKXSGoodsDetail", 2, xsLineSums("GoodsCode"), "LineKey");
    d.filters = period() << xsGoodsPanel;
    d.drill = toBill("TfrmCKXSOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKXSEmployeeTotal", "业务员销售汇总表", "SQLQryCKXSEmployeeTotal", 1, xsSums("EmployeeCode"));
    d.filters = period() << xsEmployeePanel;
    d.drill = toDetail("TfrmQryCKXSEmployeeDetail", "EmployeeNo is not distinct from ?",
                       {QStringLiteral("EmployeeNo")}, fields({"EmployeeName", "StoreName", "GoodsName"}));
    out << d;
    d = monthMember("TfrmQryCKXSEmployeeDetail", "业务员销售明细表", "SQLQryCKXSEmployeeDetail", 2, xsLineSums("GoodsCode"),
                    "LineKey");
    d.filters = period() << xsEmployeePanel;
    d.drill = toBill("TfrmCKXSOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryCKXSGoodsTypeTotal", "商品类别销售汇总表", "SQLQryCKXSGoodsType", 0, xsSums("GoodsTypeCode"));
    d.filters = period() << filter("商品类别", "GoodstypeAutoCode", 21, 10, "suiEdtSupplier")
                         << filter("仓库", "StoreName", 21, 3, "suiEdit1");
    out << d;
    d = monthMember("TfrmQryCKXSStoreTotal", "仓库销售汇总表", "SQLQryCKXSStoreTotal", 0, xsSums("StoreCode"));
    d.filters = period() << filter("仓库", "StoreName", 21, 3, "suiEdit1") << filter("商品名称", "GoodsName", 21, 7, "suiEdtSupplier")
                         << filter("客户", "ClientName", 21, 2, "suiEdit2");
    out << d;
    return out;
}

void InstallPurchaseSalesAnalysisWindows()
{
    registerAll(PurchaseSalesAnalysisDescriptors());
}

// ---------------------------------------------------------------- stock movement and current stock

namespace {

// Summary and detail share this panel, hidden filters included, so the drill finds each copied
// edit. The code edit stands on the field GoodsNo though it takes the goods code; movementQuery
// and the drill's pairs address it by that field.
QList<QueryFilter> movementPanel()
{
    return period() << filter("仓库名称", "StoreName", 21, 3, "suiEdtStoreName") << filter("商品编号", "GoodsNo", 23, 0, "suiEdtGoodsCode")
                    << filter("商品名称", "GoodsName", 23, 0, "suiEdtGoodsName")
                    << filter("商品类别", "GoodsTypeCode", 23, 10, "suiEdtGoodsTypeName")
                    << filter("部门", "DepartmentName", 21, 5, "suiEdtDepartmentName")
                    << filter("业务员", "EmployeeName", 21, 6, "suiEdtEmployeeName")
                    << filter("类别名称", "GoodsTypeName", 23, 0, "suiEdtGoodsTypeCode");
}

// Nearly one spec for both windows: the summary adds the check box with its parameter ShowExecute
// and asks for dates one by one. A new parameter belongs in the shared list only if both templates
// name it.
OwnQuerySpec movementQuery(bool summary)
{
    OwnQuerySpec s;
    s.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {"GoodsTypeCode", OwnParameter::GoodsTypePick, "GoodsTypeCode", 23},
                    {"GoodsTypeName", OwnParameter::Empty},
                    {"BrandNAme", OwnParameter::Empty},
                    {"GoodsCode", OwnParameter::Trimmed, "GoodsNo", 23},
                    {"GoodsName", OwnParameter::Trimmed, "GoodsName", 23},
                    {"DepartmentName", OwnParameter::Trimmed, "DepartmentName", 21},
                    {"EmployeeName", OwnParameter::Trimmed, "EmployeeName", 21},
                    {"StoreName", OwnParameter::Trimmed, "StoreName", 21}};
    if (summary) {
        s.parameters.append({"ShowExecute", OwnParameter::Checked});
        s.checkBoxCaption = QStringLiteral("只显示本期发生过业务的商品");
    }
    s.dateTest = summary ? DateTest::Each : DateTest::Both;
    // These are object names, not fields. suiEdtGoodsTypeCode is the edit on GoodsTypeName; the
    // goods type picker that stays visible is named suiEdtGoodsTypeName. Department and employee
    // are hidden but still read as parameters.
    s.hiddenFilters = fields({"suiEdtDepartmentName", "suiEdtEmployeeName", "suiEdtGoodsTypeCode"});
    return s;
}

QueryDescriptor movementSummary()
{
    QueryDescriptor d = monthMember("TfrmQryCKTotal", "仓库出入库汇总表", "SQLQryCKTotal", 1,
                                    fields({"GoodsCode", "BeginQuantity", "BeginAmount", "TBuyQuantity", "TBuyAmount",
                                            "TNotBuyQuantity", "TNotBuyAmount", "TSaleQuantity", "TSaleAmount",
                                            "TNotSaleQuantity", "TNotSaleAmount", "EndQuantity", "EndAmount"}),
                                    "GoodsNo");
    d.filters = movementPanel();
    // The piece is empty because the row's key reaches the detail through TfrmQryOwnDrill. The
    // goods' code and name are missing from the copied edits, as they are filled from the row and
    // not from the summary's panel.
    d.drill = toDetail("TfrmQryCKDetail", "", fields({"GoodsCode", "GoodsName"}),
                       fields({"StoreName", "DepartmentName", "EmployeeName", "GoodsTypeCode", "GoodsTypeName"}));
    d.hiddenButtons = fields({"suitbAdd", "bbtBB"});
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    return d;
}

QueryDescriptor movementDetail()
{
    QueryDescriptor d = monthMember("TfrmQryCKDetail", "仓库出入库明细表", "SQLQryCKDetail", 2, fields({"OrderDate"}), "RowKey");
    d.filters = movementPanel();
    // A double click opens the row's document; there is no document button.
    d.drill = byTypeName();
    d.hiddenButtons = fields({"suitbAdd", "tbC"});
    d.noTitleSort = true;
    d.translatedColumns = fields({"Type"});
    // The key begins with the date and the number: the rows come in the order they moved.
    return d;
}

} // namespace

// Current stock must stay last: InstallStockMovementWindows fetches it with last(), while it
// builds the first two anew to register them with their hooks.
QList<QueryDescriptor> StockMovementDescriptors()
{
    QList<QueryDescriptor> out{movementSummary(), movementDetail()};
    QueryDescriptor d = member("TfrmQryCKCurrStoreDetail", "库存明细表", "SQLQryCKCurrStore", 0,
                               fields({"GoodsCode", "Quantity", "LoseQty", "Amount"}), "RowKey");
    d.filters = {filter("仓库名称", "StoreName", 21, 3, "suiEdtInStore"), filter("商品名称", "GoodsName", 21, 7, "suiEdtGoodsName"),
                 filter("商品编号", "GoodsCode", 23, 0, "suiEdtOrderNo")};
    d.maskedColumns = fields({"CostPrice", "Amount"});
    d.hiddenButtons = fields({"bbtCC"});
    out << d;
    return out;
}

void InstallStockMovementWindows()
{
    // The row's GoodsCode goes into the edit on GoodsNo, and that edit also vouches for the key. A
    // row with GoodsNo 17 and code A1 shows A1 there, while the detail is held to GoodsNo 17.
    RegisterQueryWindow(movementSummary(), {},
                        ownDrill(movementQuery(true),
                                 {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsNo")},
                                  {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}},
                                 {QStringLiteral("GoodsNo"), QStringLiteral("GoodsNo")}));
    RegisterQueryWindow(movementDetail(), ownQuery(movementQuery(false)));
    RegisterQueryWindow(StockMovementDescriptors().last());
}

// ---------------------------------------------------------------- monthly sales, new and slow-moving goods

namespace {

QueryDescriptor monthlySales()
{
    QueryDescriptor d = member("TfrmQryCKXSMonthTotal", "销售月报表", "SQLQryCKXSMonthTotal", 0,
                               fields({"GoodsCode", "BeQuantity", "BeAmount", "SaleQuantity", "SaleCKAmount", "SaleReQuantity",
                                       "SaleReCKAmount", "RealSaleQuantity", "RealSaleCKAmount", "EnQuantity", "EnAmount"}),
                               "GoodsNo");
    QueryFilter month = filter("月  份", "MonthDate", 0, 0, "DBBeginDateTime");
    // Set by hand, as filter does not touch the kind. prepare casts this control to a date edit;
    // any other control would get no month.
    month.kind = QueryFilter::Date;
    d.filters = {month, filter("商品名称", "GoodsName", 23, 0, "suiEdtGoodsName"), filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode"),
                 filter("商品类别", "GoodsTypeName", 23, 0, "suiEdtGoodsTypeName")};
    d.hiddenButtons = fields({"suitbAdd"});
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    return d;
}

OwnQuerySpec monthlyQuery()
{
    OwnQuerySpec s;
    // The fourth value repeats the op of the filter in monthlySales: 0 for the month, 23 for the
    // texts. The goods type goes untrimmed, the goods code and name trimmed.
    s.parameters = {{"MonthDate", OwnParameter::Date, "MonthDate", 0},
                    {"GoodsTypeName", OwnParameter::Untrimmed, "GoodsTypeName", 23},
                    {"GoodsCode", OwnParameter::Trimmed, "GoodsCode", 23},
                    {"GoodsName", OwnParameter::Trimmed, "GoodsName", 23}};
    s.monthField = QStringLiteral("MonthDate");
    return s;
}

QueryDescriptor slowMoving()
{
    QueryDescriptor d = monthMember("TfrmQryXSZSTotal", "滞销商品统计表", "SQLQryXSZSTotal", 0,
                                    fields({"GoodsCode", "Quantity", "Amount", "OutQuantity", "OutCKAmount"}), "GoodsNo");
    // The last two edits are limits, sold less than and in stock more than. The comparison is the
    // template's, since both values go to it as parameters; the op 23 serves here to find the
    // control.
    d.filters = period() << filter("仓库", "StoreName", 21, 3, "suiEdtStore")
                         << filter("部门", "DepartmentName", 21, 5, "suiEdtDepartmentName")
                         << filter("业务员", "EmployeeName", 21, 6, "suiEdtEmployeeName")
                         << filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode")
                         << filter("商品名称", "GoodsName", 23, 0, "suiEdtGoodsName")
                         << filter("商品类别", "GoodsTypeName", 23, 10, "suiEdtGoodsTypeName")
                         << filter("客户名称", "ClientName", 21, 2, "suiEdtClientName")
                         << filter("客户编号", "ClientCode", 23, 0, "suiEdtClientCode")
                         << filter("实销数量小于", "OutQuantity", 23, 0, "suiEditOutQuantity")
                         << filter("库存数量大于", "Quantity", 23, 0, "suiEditQuantity");
    d.hiddenButtons = fields({"suitbAdd"});
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    return d;
}

OwnQuerySpec slowMovingQuery()
{
    OwnQuerySpec s;
    s.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {"GoodsTypeName", OwnParameter::Untrimmed, "GoodsTypeName", 23},
                    {"GoodsCode", OwnParameter::Trimmed, "GoodsCode", 23},
                    {"GoodsName", OwnParameter::Trimmed, "GoodsName", 23},
                    {"ClientCode", OwnParameter::Trimmed, "ClientCode", 23},
                    {"ClientName", OwnParameter::Trimmed, "ClientName", 21},
                    {"DepartmentName", OwnParameter::Trimmed, "DepartmentName", 21},
                    {"EmployeeName", OwnParameter::Trimmed, "EmployeeName", 21},
                    {"OutQuantity", OwnParameter::Number, "OutQuantity", 23},
                    {"Quantity", OwnParameter::Number, "Quantity", 23},
                    {"StoreName", OwnParameter::Trimmed, "StoreName", 21}};
    // The same two fields are sent as Number. The validator keeps letters out while typing;
    // valueOf turns what is still no number, such as a lone minus sign, into null.
    s.numberFields = fields({"OutQuantity", "Quantity"});
    return s;
}

} // namespace

QList<QueryDescriptor> MonthlyGoodsDescriptors()
{
    QueryDescriptor d = member("TfrmQryNewGoodsTotal", "新商品进销存统计", "SQLQryNewGoodsTotal", 0,
                               fields({"GoodsCode", "InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"}),
                               "GoodsNo");
    // This window runs on the base's condition, unlike the two around it. That condition is SQL
    // text, so the code field carries its alias, a.GoodsCode.
    d.filters = {filter("商品名称", "GoodsName", 23, 0, "suiEdtGoodsName"), filter("商品编号", "a.GoodsCode", 23, 0, "suiEdtGoodsCode")};
    return {monthlySales(), d, slowMoving()};
}

void InstallMonthlyGoodsWindows()
{
    // Taken by position: 0 monthly sales, 1 new goods, 2 slow-moving goods. Changing the order of
    // the list above would give the hooks to the wrong windows.
    const QList<QueryDescriptor> members = MonthlyGoodsDescriptors();
    RegisterQueryWindow(members.at(0), ownQuery(monthlyQuery()));
    RegisterQueryWindow(members.at(1));
    RegisterQueryWindow(members.at(2), ownQuery(slowMovingQuery()));
}

// ---------------------------------------------------------------- payables and receivables

namespace {

// The names in which the supplier and client windows differ, so one set of functions builds both.
// OwnParameter keeps the bare pointers code and name inside the registered specs, so they must
// point to texts that live as long as the program, as literals do.
struct PartnerSide {
    const char* total;
    const char* detail;
    const char* totalCaption;
    const char* detailCaption;
    const char* totalSql;
    const char* detailSql;
    const char* no;
    const char* code;
    const char* name;
    const char* codeEdit;
    const char* nameEdit;
    int picker;
    const char* advance;
    const char* paid;
};

const PartnerSide kPayables{"TfrmQryPayTotal", "TfrmQryPayDetail", "应付款汇总表", "应付款明细表", "SQLQryPayTotal", "SQLQryPayDetail",
                            "SupplierNo", "SupplierCode", "SupplierName", "suiedtSupplierCode", "suiEdtSupplierName", 1,
                            "YFAmount", "FKAmount"};
const PartnerSide kReceivables{"TfrmQryRecTotal", "TfrmQryRecDetail", "应收款汇总表", "应收款明细表", "SQLQryRecTotal", "SQLQryRecDetail",
                               "ClientNo", "ClientCode", "ClientName", "suiedtClientCode", "suiEdtClientName", 2,
                               "YSAmount", "SKAmount"};

QList<QueryFilter> partnerPanel(const PartnerSide& s)
{
    // The side is recognised by the text of its code field, compared as a string and not by
    // pointer. Any other code counts as the client side, so a third kind of partner would need
    // more than a new table.
    return period("DBBeginDateTime") << filter(s.code == QLatin1String("SupplierCode") ? "供应商编号" : "客户编号", s.code, 21, 0, s.codeEdit)
                                     << filter(s.code == QLatin1String("SupplierCode") ? "供应商名称" : "客户名称", s.name, 21, s.picker,
                                               s.nameEdit);
}

OwnQuerySpec partnerQuery(const PartnerSide& s, bool detail)
{
    OwnQuerySpec q;
    q.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {s.code, OwnParameter::Untrimmed, s.code, 21},
                    {s.name, OwnParameter::Untrimmed, s.name, 21}};
    q.dateTest = detail ? DateTest::Each : DateTest::Both;
    return q;
}

QueryDescriptor partnerTotal(const PartnerSide& s)
{
    QueryDescriptor d = monthMember(s.total, s.totalCaption, s.totalSql, 1,
                                    fields({s.code, "BeAmount", "HKAmount", "FYAmount", s.advance, s.paid, "AdjustAmount", "EnAmount"}),
                                    s.no);
    d.filters = partnerPanel(s);
    d.drill = toDetail(s.detail, "", fields({s.code, s.name}), {});
    d.hiddenButtons = fields({"suitbAdd"});
    d.defaultOrder = {PagedQueryModel::SortField{QLatin1String(s.code)}};
    return d;
}

QueryDescriptor partnerDetail(const PartnerSide& s)
{
    QueryDescriptor d = monthMember(s.detail, s.detailCaption, s.detailSql, 2,
                                    fields({s.code, "HKAmount", "FYAmount", s.advance, s.paid, "AdjustAmount"}), "RowKey");
    d.filters = partnerPanel(s);
    d.drill = byTypeName();
    d.hiddenButtons = fields({"suitbAdd", "tbC"});
    d.translatedColumns = fields({"Type"});
    // Each partner's opening row first, then its documents by date: the order the
    // running balance is worked out in.
    d.defaultOrder = {PagedQueryModel::SortField{QLatin1String(s.no)}, PagedQueryModel::SortField{QStringLiteral("OrderByFlag")},
                      PagedQueryModel::SortField{QStringLiteral("OrderDate")}, PagedQueryModel::SortField{QStringLiteral("OrderType")},
                      PagedQueryModel::SortField{QStringLiteral("OrderNo")}};
    d.noTitleSort = s.no == QLatin1String("SupplierNo");
    return d;
}

} // namespace

void InstallPayablesReceivablesWindows()
{
    // Code and name are put in the detail's edits, but the key is the partner's number, with the
    // code edit vouching for it. The rows are then those of one partner even if the texts would
    // match several. The total is paired with ownDrill and the detail with ownQuery on the same
    // panel.
    for (const PartnerSide* s : {&kPayables, &kReceivables}) {
        RegisterQueryWindow(partnerTotal(*s), {},
                            ownDrill(partnerQuery(*s, false),
                                     {{QLatin1String(s->code), QLatin1String(s->code)},
                                      {QLatin1String(s->name), QLatin1String(s->name)}},
                                     {QLatin1String(s->no), QLatin1String(s->code)}));
        RegisterQueryWindow(partnerDetail(*s), ownQuery(partnerQuery(*s, true)));
    }
}

// ---------------------------------------------------------------- gross margin

QList<QueryDescriptor> GrossMarginDescriptors()
{
    // store and client are shared by several panels of this function. goodsPanel serves the goods
    // summary and the line detail, so all four edits the drill copies, GoodsCode included, have a
    // counterpart.
    const QueryFilter store = filter("仓库名称", "StoreName", 21, 3, "suiEdtStoreName");
    const QueryFilter client = filter("客户名称", "ClientName", 21, 2, "suiEdtClient");
    const QList<QueryFilter> goodsPanel = period() << store << filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode")
                                                   << filter("商品名称", "GoodsName", 23, 7, "suiEdtGoodsName") << client;
    QList<QueryDescriptor> out;
    QueryDescriptor d = monthMember("TfrmQryXSMLClientTotal", "客户销售毛利汇总表", "SQLQryXSMLClientTotal", 0,
                                    fields({"ClientCode", "Amount", "CKAmount", "ProfitAmount"}));
    d.filters = period() << store << client << filter("客户编号", "ClientCode", 21, 0, "suiEdit1");
    out << d;
    // A double click opens the goods' lines; there is no detail button.
    d = monthMember("TfrmQryXSMLGoosTotal", "商品销售毛利汇总表", "SQLQryXSGoodsTotal", 1,
                    fields({"GoodsCode", "Amount", "CKAmount", "ProfitAmount"}));
    d.filters = goodsPanel;
    d.drill = toDetail("TfrmQryXSMLDetail", "GoodsNo is not distinct from ?", fields({"GoodsNo"}),
                       fields({"StoreName", "GoodsCode", "GoodsName", "ClientName"}));
    d.hiddenButtons = fields({"tbB"});
    out << d;
    d = monthMember("TfrmQryXSMLOrderDetail", "按单销售毛利汇总表", "SQLQryXSMLOrderDetail", 2,
                    fields({"Type", "Amount", "CKAmount", "ProfitAmount"}), "OrderNo");
    d.filters = period() << store << client;
    d.drill = toBill("TfrmCKXSOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQryXSMLDetail", "销售毛利明细表", "SQLQryXSMLDetail", 2,
                    fields({"GoodsCode", "Quantity", "Amount", "CKAmount", "ProfitAmount"}), "LineKey");
    d.filters = goodsPanel;
    d.drill = toBill("TfrmCKXSOrder");
    d.translatedColumns = fields({"Type"});
    out << d;
    return out;
}

void InstallGrossMarginWindows()
{
    registerAll(GrossMarginDescriptors());
}

// ---------------------------------------------------------------- finance

namespace {

QList<QueryFilter> cwDocumentPanel(const char* orderNoField)
{
    return period() << filter("单据编号", orderNoField, 23, 0, "suiEdtOrderNo")
                    << filter("账户编号", "AccSubjectCode", 23, 0, "suiEdtAccCode")
                    << filter("账户名称", "AccSubjectName", 21, 4, "suiEdtAccName");
}

QList<QueryFilter> itemPanel(bool detail)
{
    const QueryFilter item = filter("费用项目", "ExpenseName", 23, 0, "suiEdtExpense");
    const QueryFilter employee = filter("业务员名称", "EmployeeName", 21, 6, "suiEdtEmployee");
    const QueryFilter department = filter("部门名称", "DepartmentName", 21, 5, "suiEdtDepartment");
    return detail ? period() << department << item << employee : period() << item << employee << department;
}

QList<QueryFilter> accountPanel()
{
    return period() << filter("账户编号", "AccSubjectCode", 23, 0, "suiEdtAccCode")
                    << filter("账户名称", "AccSubjectName", 21, 4, "suiEdtAccName");
}

OwnQuerySpec accountQuery()
{
    OwnQuerySpec q;
    q.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {"AccSubjectCode", OwnParameter::Trimmed, "AccSubjectCode", 23},
                    {"AccSubjectName", OwnParameter::Empty}};
    q.dateTest = DateTest::Each;
    return q;
}

OwnQuerySpec priceQuery(bool purchase)
{
    OwnQuerySpec q;
    // The goods filters of the price windows have op 21, so code and name are looked up with 21;
    // the other own queries find their goods code under 23.
    q.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {"GoodsCode", OwnParameter::Trimmed, "GoodsCode", 21},
                    {"GoodsName", OwnParameter::Trimmed, "GoodsName", 21}};
    q.dateTest = purchase ? DateTest::Both : DateTest::Each;
    return q;
}

} // namespace

QList<QueryDescriptor> FinanceQueryDescriptors()
{
    const QStringList docSums = fields({"OrderNo", "Amount"});
    const QStringList itemSums = fields({"ExpenseCode", "Amount"});
    QList<QueryDescriptor> out;
    QueryDescriptor d;

    struct CwDoc { const char* total; const char* detail; const char* totalCaption; const char* detailCaption;
                   const char* totalSql; const char* detailSql; const char* bill; };
    for (const CwDoc& c : {CwDoc{"TfrmQryCWExpenseTotal", "TfrmQryCWExpenseDetail", "其他费用单汇总表", "其他费用单明细表",
                                 "SQLQryCWExpenseTotal", "SQLQryCWExpenseDetail", "TfrmCWExpense"},
                           CwDoc{"TfrmQryCWInComeTotal", "TfrmQryCWInComeDetail", "其他收入单汇总表", "其他收入单明细表",
                                 "SQLQryCWInComeTotal", "SQLQryCWInComeDetail", "TfrmCWIncome"}}) {
        d = monthMember(c.total, c.totalCaption, c.totalSql, 1, docSums, "OrderNo");
        d.filters = cwDocumentPanel("a.OrderNo");
        // Here = is enough, as OrderNo is the summary's key. Nothing is copied: the number alone
        // settles which lines belong to the row.
        d.drill = toDetail(c.detail, "OrderNo = ?", {QStringLiteral("OrderNo")}, {});
        out << d;
        d = monthMember(c.detail, c.detailCaption, c.detailSql, 2, docSums, "LineKey");
        d.filters = cwDocumentPanel("a.OrderNo");
        d.drill = toBill(c.bill);
        out << d;
    }

    // By expense item: the detail opens each line's document by the type the template
    // names, so purchase, sales and other expenses open whatever their numbers look like.
    // A line may name no item: its row drills into the lines without one.
    d = monthMember("TfrmQryExpenseTotal", "费用汇总表", "SQLExpenseTotal", 1, itemSums, "ExpenseCode");
    d.filters = itemPanel(false);
    d.drill = toDetail("TfrmQryExpenseDetail", "ExpenseCode is not distinct from ?", {QStringLiteral("ExpenseCode")},
                       fields({"EmployeeName", "DepartmentName"}));
    out << d;
    d = monthMember("TfrmQryExpenseDetail", "费用明细表", "SQLExpenseDetail", 2, docSums, "LineKey");
    d.filters = itemPanel(true);
    d.drill = byTypeName();
    d.translatedColumns = fields({"OrderType"});
    out << d;
    d = monthMember("TfrmQryInComeTotal", "其他收入汇总表", "SQLCWIncomeTotal", 1, itemSums, "ExpenseCode");
    d.filters = itemPanel(false);
    d.drill = toDetail("TfrmQryInComeDetail", "ExpenseCode is not distinct from ?", {QStringLiteral("ExpenseCode")},
                       fields({"EmployeeName", "DepartmentName"}));
    out << d;
    d = monthMember("TfrmQryInComeDetail", "其他收入明细表", "SQLIncomeDetail", 2, docSums, "LineKey");
    d.filters = itemPanel(true);
    // All lines open TfrmCWIncome; the expense detail above has to ask each line for its type, as
    // its lines come from several kinds of document.
    d.drill = toBill("TfrmCWIncome");
    d.translatedColumns = fields({"OrderType"});
    out << d;

    d = monthMember("TfrmQryAccountTotal", "现金银行汇总表", "SqlQryAccountTotal", 1,
               fields({"AccSubjectCode", "BeginAmount", "NowInAmount", "NowOutAmount", "EndAmount"}), "AccSubjectNo");
    d.filters = accountPanel();
    d.drill = toDetail("TfrmQryAccountDetail", "", fields({"AccSubjectCode"}), {});
    d.hiddenButtons = fields({"suitbAdd"});
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("AccSubjectCode")}};
    out << d;
    d = monthMember("TfrmQryAccountDetail", "现金银行明细表", "SqlQryAccountDetail", 2,
               fields({"OrderNo", "NowInAmount", "NowOutAmount"}), "RowKey");
    d.filters = accountPanel();
    // The opening row has no document type: it opens nothing.
    d.drill = byTypeName();
    d.hiddenButtons = fields({"suitbAdd"});
    d.translatedColumns = fields({"Type"});
    // Each account's opening row first, then its movements by date: the order the
    // balance is worked out in, which titles do not change.
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("Seq")}};
    d.noTitleSort = true;
    out << d;

    // The debts: each row opens its document by its type; "欠款天数" compares the days
    // since the document's date with the number typed.
    d = monthMember("TfrmQryClientTotal", "客户催款统计表", "SqlQryClientQKTotal", 2,
                    fields({"OrderNo", "Amount", "PayAmount", "QKAmount", "AdjustAmount"}), "OrderNo");
    d.filters = period() << filter("客户名称", "ClientName", 21, 2, "suiEdtClient") << filter("客户编号", "ClientCode", 21, 0, "suiEdtClientCode")
                         << filter("业务员名称", "EmployeeName", 21, 6, "suiEdtEmployee") << filter("欠款天数", "QKDays", 15, 0, "suiEdtDays");
    // Though the class name says total, each row is a document, so view type 2 and a drill by type
    // fit.
    d.drill = byTypeName();
    d.translatedColumns = fields({"Type"});
    out << d;
    d = monthMember("TfrmQrySupplierTotal", "供应商欠款统计", "SqlQrySupplierTotal", 2,
                    fields({"OrderNo", "Amount", "PayAmount", "FKAmount", "AdjustAmount"}), "OrderNo");
    d.filters = period() << filter("业务员名称", "EmployeeName", 21, 6, "suiEdtEmployee")
                         << filter("供应商编号", "SupplierCode", 21, 0, "suiEdtSupplierCode")
                         << filter("供应商名称", "SupplierName", 21, 1, "suiEdtSupplier") << filter("欠款天数", "QKDays", 15, 0, "suiEdtDays");
    d.drill = byTypeName();
    d.translatedColumns = fields({"Type"});
    out << d;

    for (const bool purchase : {true, false}) {
        d = monthMember(purchase ? "TfrmQryCKJHCheckAlas" : "TfrmQryCKXSCheckAlas", purchase ? "商品采购价格分析表" : "商品销售价格分析表",
                   purchase ? "SqlQryCKJHCheckAlas" : "SqlQryCKXSCheckAlas", 0, fields({"GoodsCode"}), "LineKey");
        d.filters = period() << filter("商品名称", "GoodsName", 21, 7, "suiGoodsName") << filter("商品编号", "GoodsCode", 21, 0, "suiEdtGoodsCode");
        d.hiddenButtons = fields({"suitbAdd"});
        d.noTitleSort = true;
        out << d;
    }
    return out;
}

void InstallFinanceQueryWindows()
{
    const QList<QueryDescriptor> members = FinanceQueryDescriptors();
    // Hooks are tied to class names, not to positions, so the list may be reordered. A class name
    // changed in FinanceQueryDescriptors but not here falls to the last branch and is registered
    // without a hook, leaving the :names of its template unbound.
    for (const QueryDescriptor& d : members) {
        if (d.className == QLatin1String("TfrmQryAccountTotal"))
            // The row's account by its number: the code edit the detail shows reads "contains",
            // which would take in every account whose code begins with the row's.
            RegisterQueryWindow(d, {}, ownDrill(accountQuery(), {{QStringLiteral("AccSubjectCode"), QStringLiteral("AccSubjectCode")}},
                                                {QStringLiteral("AccSubjectNo"), QStringLiteral("AccSubjectCode")}));
        else if (d.className == QLatin1String("TfrmQryAccountDetail"))
            RegisterQueryWindow(d, ownQuery(accountQuery()));
        else if (d.className == QLatin1String("TfrmQryCKJHCheckAlas"))
            RegisterQueryWindow(d, ownQuery(priceQuery(true)));
        else if (d.className == QLatin1String("TfrmQryCKXSCheckAlas"))
            RegisterQueryWindow(d, ownQuery(priceQuery(false)));
        else
            RegisterQueryWindow(d);
    }
}

// ---------------------------------------------------------------- production

namespace {

// The two material summaries: dates required one at a time, goods and workshop texts
// trimmed.
OwnQuerySpec materialQuery(bool byWorkshop)
{
    OwnQuerySpec q;
    // The goods name filter has op 23 in the goods summary and 21 in the workshop summary, so
    // neither number would fit both windows.
    q.parameters = {{"BeginDate", OwnParameter::Date, "OrderDate", 31},
                    {"EndDate", OwnParameter::Date, "OrderDate", 32},
                    {"GoodsCode", OwnParameter::Trimmed, "GoodsCode", 23},
                    {"GoodsName", OwnParameter::Trimmed, "GoodsName", 0}};
    if (byWorkshop)
        q.parameters << OwnParameter{"DepartmentCode", OwnParameter::Trimmed, "DepartmentCode", 23}
                     << OwnParameter{"DepartmentName", OwnParameter::Trimmed, "DepartmentName", 21};
    q.dateTest = DateTest::Each;
    // The descriptors set no default period, so both dates start empty. Without this the first
    // run, made on opening, would greet the clerk with a box asking for the begin date.
    q.openEmpty = true;
    return q;
}

// Pairs each name with itself, for columns called the same in the row and on the detail's panel.
// Where the names differ the pairs are written out, as for the receipts below.
QList<QPair<QString, QString>> rowToEdits(std::initializer_list<const char*> columns)
{
    QList<QPair<QString, QString>> out;
    for (const char* c : columns)
        out.append({QLatin1String(c), QLatin1String(c)});
    return out;
}

} // namespace

QList<QueryDescriptor> ProductionQueryDescriptors()
{
    const QList<QueryFilter> goodsPanel = period() << filter("商品编号", "GoodsCode", 21, 0, "suiEdtGoodsCode")
                                                   << filter("商品名称", "GoodsName", 21, 7, "suiGoodsName");
    const QStringList progress = fields({"GoodsCode", "JGQuantity", "InStoreQty", "UnFinishQty"});
    QList<QueryDescriptor> out;
    QueryDescriptor d;

    d = monthMember("TfrmQrySCMPDetail", "主生产计划单汇总表", "SqlQrySCMPDetail", 2,
                    fields({"GoodsCode", "Quantity", "ManuQuantity"}), "OrderNo");
    d.filters = goodsPanel;
    d.drill = toBill("TfrmSCMPlan");
    out << d;
    d = monthMember("TfrmQrySCMPTotal", "主生产计划商品汇总表", "SqlQrySCMPTotal", 0,
                    fields({"GoodsCode", "Quantity", "ManuQuantity"}), "GoodsCode");
    d.filters = goodsPanel;
    out << d;

    // Orders with their progress, and their material lines.
    d = monthMember("TfrmQrySCManuDetail", "加工单汇总表", "SqlQrySCManuDetail", 1,
                    fields({"OrderNo", "JGQuantity", "InStoreQty", "UnFinishQty"}), "OrderNo");
    d.filters = period() << filter("商品编号", "GoodsCode", 21, 0, "suiEdtGoodsCode") << filter("商品名称", "GoodsName", 21, 7, "suiGoodsName")
                         << filter("部门车间", "DepartmentName", 21, 5, "suiEdtDepartment") << filter("单据编号", "a.OrderNo", 21, 0, "suiEdit1");
    // The row's OrderNo fills the ?, and the edit on a.OrderNo is copied from panel to panel. Both
    // use the alias, the one as SQL, the other because the filter's field is spelled that way.
    d.drill = toDetail("TfrmQrySCManuDetail_TT", "a.OrderNo = ?", fields({"OrderNo"}), fields({"a.OrderNo"}));
    out << d;
    d = monthMember("TfrmQrySCManuDetail_TT", "加工单明细表", "SqlQrySCManuDetail_TT", 2,
                    fields({"OrderNo", "Quantity", "TakeQuantity", "UsedQty"}), "LineKey");
    d.filters = period() << filter("单据编号", "a.OrderNo", 21, 0, "suiEdit1");
    d.drill = toBill("TfrmSCManuOrder");
    out << d;

    // Receipts by goods and by workshop: the goods' orders of the period, the row's goods
    // (and workshop) shown in the detail's edits.
    d = monthMember("TfrmQrySCInStoreGoodsTotal", "商品生产入库汇总表", "SqlQrySCInStoreGoodsTotal", 1, progress, "GoodsCode");
    d.filters = goodsPanel;
    // The target is itself a summary of view type 1, so the clerk can go on from goods to orders,
    // to material lines, to the document.
    d.drill = toDetail("TfrmQrySCManuDetail", "GoodsCode = ?", fields({"GoodsCode"}), {});
    d.drill.rowEdits = rowToEdits({"GoodsCode", "GoodsName"});
    out << d;
    d = monthMember("TfrmQrySCInStoreDepTotal", "部门生产入库汇总表", "SqlQrySCInStoreDepTotal", 1, progress, "RowKey");
    d.filters = period() << filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode") << filter("商品名称", "GoodsName", 21, 7, "suiGoodsName")
                         << filter("部门车间名称", "DepartmentName", 21, 5, "suiEdtDepartment")
                         << filter("部门车间编号", "DepartmentCode", 23, 0, "suiEdtDepartmentCode");
    // The row is a goods of a workshop: the detail lists that workshop's orders (by its
    // code, none for orders without one), not every workshop's orders of the goods.
    d.drill = toDetail("TfrmQrySCManuDetail", "GoodsCode = ? And DepartmentCode is not distinct from ?",
                       fields({"GoodsCode", "DepartmentCode"}), {});
    // The workshop shows by name, while the condition goes by its code; DepartmentCode has no edit
    // in the target's panel.
    d.drill.rowEdits = rowToEdits({"GoodsCode", "GoodsName", "DepartmentName"});
    out << d;

    // Production receipts.
    const auto receiptPanel = [](const char* number) {
        // The two receipt windows name the document number differently: OrderNo in the summary,
        // a.OrderNo in the lines. The field goes into the condition as spelled, so the caller has
        // to choose.
        return period() << filter("单据编号", number, 23, 0, "suiEdtOrderNo") << filter("入库仓库名称", "StoreName", 21, 3, "suiEdtStore")
                        << filter("部门车间", "DepartmentName", 21, 5, "suiEdtDepartmentName");
    };
    d = monthMember("TfrmQrySCInStoreTotal", "生产验收入库汇总表", "SqlQrySCInStoreTotal", 1,
                    fields({"OrderNo", "Quantity", "CKAmount"}), "OrderNo");
    d.filters = receiptPanel("OrderNo");
    d.drill = toDetail("TfrmQrySCInStoreDetail", "a.OrderNo = ?", fields({"OrderNo"}), {});
    // Each pair names the detail's filter field first and the row's column second, the reverse of
    // the pairs ownDrill takes. The first pair shows it: the detail has an edit on a.OrderNo, the
    // summary a column OrderNo.
    d.drill.rowEdits = {{QStringLiteral("a.OrderNo"), QStringLiteral("OrderNo")},
                        {QStringLiteral("StoreName"), QStringLiteral("StoreName")},
                        {QStringLiteral("DepartmentName"), QStringLiteral("DepartmentName")}};
    out << d;
    d = monthMember("TfrmQrySCInStoreDetail", "生产验收入库明细表", "SqlSqySCInStoreDetail", 2, fields({"OrderNo", "Quantity"}),
                    "LineKey");
    d.filters = receiptPanel("a.OrderNo");
    d.drill = toBill("TfrmSCInStoreOrder");
    out << d;

    // Materials issued, returned and consumed in a period: own parameter queries.
    d = member("TfrmQrySCTakeGoodsTotal", "商品领料汇总表", "SqlQrySCTakeGoodsTotal", 0,
               fields({"GoodsCode", "TakeQty", "ReturnQty", "UsedQty"}), "GoodsCode");
    d.filters = period() << filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode") << filter("商品名称", "GoodsName", 23, 7, "suiGoodsName");
    d.hiddenButtons = fields({"suitbAdd"});
    out << d;
    // A row is one goods in one workshop, so neither code alone tells rows apart; RowKey does.
    d = member("TfrmQrySCTakeDepGoodsTotal", "部门车间领料汇总表", "SqlQrySCTakeDepGoodsTotal", 0,
               fields({"DepartmentName", "TakeQty", "ReturnQty", "UsedQty"}), "RowKey");
    d.filters = period() << filter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode") << filter("商品名称", "GoodsName", 21, 7, "suiGoodsName")
                         << filter("部门车间名称", "DepartmentName", 21, 5, "suiEdtDepartment")
                         << filter("部门车间编号", "DepartmentCode", 23, 0, "suiEdtDepartmentCode");
    d.hiddenButtons = fields({"suitbAdd"});
    out << d;

    // Material issues and returns: documents, then their lines.
    struct MaterialDoc { const char* total; const char* detail; const char* totalCaption; const char* detailCaption;
                         const char* totalSql; const char* detailSql; const char* bill; };
    for (const MaterialDoc& m :
         {MaterialDoc{"TfrmQryTakeMateriTotal", "TfrmQryTakeMaterialDetail", "领料单汇总表", "领料单明细表", "SQLQryTakeMateriTotal",
                      "SQLQryTakeMaterialDetail", "TfrmSCTakeMaterial"},
          MaterialDoc{"TfrmQryTakeReMaterialTotal", "TfrmQryTakeReMaterialDetail", "退料单汇总表", "退料单明细表",
                      "QryTakeReMaterialTotal", "SQLQryTakeReMaterialDetail", "TfrmReturnMaterial"}}) {
        const auto panel = [](const char* number) {
            return period() << filter("单据编号", number, 23, 0, "suiEdtOrderNo") << filter("仓库名称", "StoreName", 21, 3, "suiEdtStore")
                            << filter("部门名称", "DepartmentName", 21, 5, "suiEdtDepartment");
        };
        d = monthMember(m.total, m.totalCaption, m.totalSql, 1, {}, "OrderNo");
        d.filters = panel("OrderNo");
        d.drill = toDetail(m.detail, "a.OrderNo = ?", fields({"OrderNo"}), {});
        out << d;
        d = monthMember(m.detail, m.detailCaption, m.detailSql, 2, {}, "LineKey");
        d.filters = panel("a.OrderNo");
        d.drill = toBill(m.bill);
        out << d;
    }
    return out;
}

void InstallProductionQueryWindows()
{
    for (const QueryDescriptor& d : ProductionQueryDescriptors()) {
        // As with finance, the hook follows the class name. Only these two get one, and the flag
        // must match the window, as the workshop variant sends two parameters more.
        if (d.className == QLatin1String("TfrmQrySCTakeGoodsTotal"))
            RegisterQueryWindow(d, ownQuery(materialQuery(false)));
        else if (d.className == QLatin1String("TfrmQrySCTakeDepGoodsTotal"))
            RegisterQueryWindow(d, ownQuery(materialQuery(true)));
        else
            RegisterQueryWindow(d);
    }
}
