#pragma once
// TfrmRootReport: the window every query and analysis derives from. A member is not a
// class but a QueryDescriptor: its module statement (one %s where the condition goes),
// fixed condition, default period, footer, filter controls, drill target and the
// columns it masks or translates. Registering the descriptor registers the window's
// factory, so its menu command and the base-data "报表" items enable. A hook class is
// written only for what a descriptor cannot say: an own parameter query, or a pass over
// the rows after they were read (running balances, charts).
//
// Every condition is code with '?' placeholders and its values; fixed and variable
// parts are joined bracketed, so no "或者" of one part escapes into the other.
#include "FilterCondition.h"
#include "PagedQueryModel.h"
#include "RootMDI.h"
#include "WindowHandOver.h"

#include <QAction>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <memory>

class DataSet;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class QFrame;
class QPushButton;
class TBrimGrid;
class TfrmRootReport;

// The periods of the "时间段" menu; None: the window opens without a period.
enum class QueryPeriod { None, Today, ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear, LastYear };

// One filter control of the simple panel: caption (HelpKeyword), field (Hint: the SQL
// expression the template names), operator code (Tag) and picker (HelpContext).
struct QueryFilter {
    enum Kind { Edit, Combo, Date };
    QString caption;
    QString field;
    int op = 0;
    int helpContext = 0;
    Kind kind = Edit;           // a 31/32 code makes a date control whatever the kind
    QStringList keyItems = {};  // a drop-down: stored keys ...
    QStringList items = {};     // ... and the texts shown for them (translated)
    QString name = {};          // component name; empty: made from the field and code
};

// Where a drill-down goes. View type 1: a detail query window, handed the summary's
// variable condition and the piece ("OrderNo = ?") with the current row's values of
// rowColumns bound in order; copiedEdits are fields whose filter texts the detail's
// edits of the same field receive. View type 2: a document window opened on the row's
// rowColumns.first() (OrderNo when empty).
struct QueryDrill {
    QString target;
    QString typeColumn;          // view type 2: the column whose type name picks the document window
    QString piece;
    QStringList rowColumns;
    QStringList copiedEdits;
    // Detail filter fields given the current row's value of a column (field, column).
    QList<QPair<QString, QString>> rowEdits = {};
    bool isEmpty() const { return target.isEmpty(); }
};

struct QueryDescriptor {
    QString className;           // "TfrmQryJHOrderTotal"; its module number drops the T
    QString caption;             // window caption (Chinese)
    QString moduleSql;           // XTSqlData key of the template and its column rows
    QString fixedCondition;      // code with '?'; its values below
    QVariantList fixedValues;
    QString dateField;           // the default period's column ("OrderDate")
    QueryPeriod defaultPeriod = QueryPeriod::None;
    // The date edits show the default period, but the first opening reads every row;
    // the dates apply from the next query on.
    bool firstOpenUnlimited = false;
    int viewType = 0;            // 0 nothing, 1 detail query, 2 document
    QStringList footerFields;    // first carries "合计", the others are summed
    QList<QueryFilter> filters;
    QueryDrill drill;
    QStringList hiddenButtons;   // component names of tool buttons the member hides
    bool noTitleSort = false;    // titles do not sort (rows whose order is their meaning)
    QStringList maskedColumns;   // cost columns: "******" without the right "CostPriceView"
    QStringList translatedColumns;  // stored Chinese values shown translated
    QString keyField;            // unique key of the rows: pages read by key, ends every order
    QList<PagedQueryModel::SortField> defaultOrder;
    bool readAll = false;        // rows read into a DataSet (members that walk their rows)
    // Charts: the column that labels bars and slices, the one that sizes them, the
    // label text column (empty: strXvalue), and the chart shown first (0 bars, 1 pie).
    QString strXvalue;
    QString strYvalue;
    QString strRlblValueField;
    int chartViewType = 0;

    QString moduleNo() const;
};

// What a member adds beyond its descriptor.
class TQueryHook {
public:
    virtual ~TQueryHook() = default;
    // An own parameter query: true when the hook ran the query itself (the base does
    // nothing more); the base then never puts the condition into the template.
    virtual bool runOwnQuery(TfrmRootReport& window) { (void)window; return false; }
    // After the rows were read: a pass over them (members with readAll).
    virtual void afterOpen(TfrmRootReport& window, DataSet& rows) { (void)window; (void)rows; }
};
using QueryHookFactory = std::function<std::unique_ptr<TQueryHook>()>;
// The window a descriptor makes; empty: a TfrmRootReport (a chart member gives its own).
using QueryWindowMaker = std::function<TfrmRootReport*(const QueryDescriptor&, QWidget* owner)>;

// Registers the member: its descriptor under its class name and the window factory.
void RegisterQueryWindow(const QueryDescriptor& descriptor, QueryHookFactory hookFactory = {},
                         QueryWindowMaker maker = {});
void UnregisterQueryWindow(const QString& className);
// The descriptor of a registered member (null when none).
const QueryDescriptor* QueryDescriptorFor(const QString& className);
QStringList RegisteredQueryWindows();
// Creates (does not show) the window of a registered member, handed `handOver`.
TfrmRootReport* CreateQueryWindow(const QString& className, QWidget* owner, const WindowHandOver& handOver = {});

class TfrmRootReport : public TfrmRootMDI {
    Q_OBJECT
public:
    TfrmRootReport(const QueryDescriptor& descriptor, QWidget* parent = nullptr,
                   std::unique_ptr<TQueryHook> hook = {}, const WindowHandOver& handOver = {});
    ~TfrmRootReport() override;

    const QueryDescriptor& descriptor() const { return desc_; }

    // Category codes of the last picks (supplier, customer, goods categories).
    QString strGoodsTypeNo;
    QString strClientTypeNo;
    QString strSupplierTypeNo;
    QString strReportSQL;             // the template
    TConditionSQL strQuerystr;        // the variable part of the condition
    TConditionSQL strFixQueryStr;     // the fixed part
    QString strQueryExplain;          // readable text of the condition in force
    QStringList slstSumFields;
    int intViewFormType = 0;

    // Components.
    PagedQueryModel* dtsReport = nullptr;
    DataSet* dtsRows = nullptr;       // the rows of a readAll member
    TBrimGrid* dbgReport = nullptr;
    QWidget* pnlSimpleQuery = nullptr;
    QPushButton* suiBtQuery = nullptr;
    QFrame* pnlQueryExplain = nullptr;
    QLabel* lblExplain = nullptr;
    QWidget* suitbHead = nullptr;
    QToolButton* suitbAdd = nullptr;
    QToolButton* bbtCC = nullptr;
    QToolButton* bbtBB = nullptr;
    QToolButton* bbtAA = nullptr;
    QToolButton* suitbPrint = nullptr;
    QToolButton* suitbExcel = nullptr;
    QToolButton* tbB = nullptr;
    QToolButton* tbC = nullptr;
    QToolButton* suitbQuit = nullptr;
    QMenu* suiQaueryType = nullptr;
    QMenu* suipopDateTime = nullptr;
    QWidget* pnlReport = nullptr;     // the grid's panel (a chart member puts it under a splitter)

    // The statement and values of the rows shown (for tests, printing and export).
    QString statement() const { return statement_; }
    QVariantList statementValues() const { return statementValues_; }
    // The condition in force (bracketed fixed and variable parts, or a drill's).
    TConditionSQL conditionInForce() const { return inForce_; }
    int rowCount() const;
    QVariant value(int row, const QString& field) const;
    QVariant currentValue(const QString& field) const;
    int currentRow() const;
    void setCurrentRow(int row);
    // A filter control by field and operator code (null when none; code 0: any).
    QWidget* filterControl(const QString& field, int op = 0) const;
    // Its text as the condition reads it ("" for an empty or unreadable date).
    QString filterText(const QWidget* control) const;
    void setFilterText(QWidget* control, const QString& text);
    // Writes text into every filter edit with that HelpContext (that Hint); true when
    // there was one.
    bool SetEditsByHelpContext(const QString& text, int helpContext);
    bool SetEditsByHint(const QString& text, const QString& field);
    // Sets the operator code of every filter edit with that Hint.
    bool SetOperatorByHint(const QString& field, int code);
    // The condition rows of the filled filter controls, in panel order.
    QList<TConditionRow> BuildFilterRows() const;
    // Opens the document window of a type name on a document (the caller's number);
    // false when the name opens nothing or the open window kept its unsaved changes.
    bool OpenBillByTypeName(const QString& typeName, const QString& billNo);
    // The period menu's commands.
    QAction* periodAction(QueryPeriod period) const;
    // Shows or hides a tool button of the tool bar (through its action).
    void setToolButtonVisible(QToolButton* button, bool visible);
    // Hides the buttons (or other widgets) of these object names.
    void hideNamedButtons(const QStringList& names);
    bool toolButtonVisible(const QToolButton* button) const;
    // The drill target is registered (the drill buttons are enabled).
    bool drillAvailable() const;

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    void SetReportVariables(QVariantHash& variables) override;
    bool CanPrint() override;
    void PrintMenuClick(QAction* item) override;

    // Runs a condition as the window's query: the template with `condition` in its %s.
    // Throws DbError when the server refuses the statement.
    void openQuery(const TConditionSQL& condition);

public slots:
    void suiBtQueryClick();           // "查 询 [F5]"
    void bQueryExecute();             // "高级查询"/"简单查询" button
    void N8Click();                   // "简单查询"
    void N9Click();                   // "高级查询"
    void bOtherAExecute();            // "隐藏说明框"/"显示说明框"
    void bOtherBExecute();            // "刷新"
    void bExcelExecute();             // "导    出"
    void bQuitExecute();              // "退 出"
    void dbgReportDblClick();         // double click, "明  细", "单据"
    void periodClick(QueryPeriod period);
    // "修改模块列": the column editor for a system operator, a refusal for others.
    void NEdtColumnClick();

protected:
    // ---- virtual operations, in slot order
    virtual void SetSumFooter();
    QStringList footerSumFields() const;
    virtual void RunAdvancedQuery();
    virtual void ApplyPeriod(bool panelVisible, const QString& explanation, const QDate& begin, const QDate& end);
    virtual void DrillDown(int viewType);
    virtual bool OpenBillByTypeName(const QString& typeName);
    // The document number OpenBillByTypeName(typeName) opens; set by the caller.
    QString strOpenBillNo;

    bool FormKeyDown(QWidget* focused, QKeyEvent* event);
    void keyPressEvent(QKeyEvent* event) override;
    // Double-click and Enter on a filter edit with a picker run its picker.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the rows were read: translations of stored values, the hook's pass.
    virtual void dtsReportAfterOpen();
    // Asked before a query replaces the rows shown; false keeps them (a window whose
    // rows hold edits not stored yet asks its operator).
    virtual bool RowsMayBeReplaced() { return true; }

    QueryDescriptor desc_;
    std::unique_ptr<TQueryHook> hook_;
    WindowHandOver handOver_;

private:
    void buildWindow();
    void buildFilters();
    void setDefaultPeriod();
    // A handed drill that is just a drop-down's choice: the box takes it (true).
    bool takeDrillIntoDropDown();
    // Statement of the template with `where` in its %s; cost columns masked.
    QString statementFor(const QString& where, const QVariantList& values);
    void applyColumnSettings();
    // One format per column of the statement shown: numbers to their scale, points in
    // time as dates unless the column is a time.
    void applyValueFormats();
    // The condition line, shown only when there is a condition to read (and the clerk
    // has not hidden it).
    void showExplanation();
    void reportOpenFailure(const QString& message);
    QToolButton* newToolButton(const char* name, const QString& caption);

    struct FilterControl {
        QueryFilter filter;
        QWidget* control;
    };
    QList<FilterControl> filterControls_;
    QStringList maskedNow_;          // masked columns of the statement shown
    QHash<QString, QString> valueFormats_;   // formats applyValueFormats() gave, by field
    bool ownQueryRan_ = false;

    QString statement_;
    QVariantList statementValues_;
    TConditionSQL inForce_;
};
