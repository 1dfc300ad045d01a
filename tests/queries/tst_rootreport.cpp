// The query window base through two test members over purchase orders: a summary of
// the orders (view type 1, drilling into a detail of their lines) and the detail
// (view type 2, opening the order). Conditions, periods, drill-down, footer, sorting,
// printing, export and cost masking.
#include "BaseData.h"
#include "Select.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "DrillDown.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "ListTemplate.h"
#include "Main/MainCommands.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace report;

namespace {

// The window's object name is this class name without its leading T: frmTstQryOrderTotal. That
// shorter name is what the tests look for, and what the ModuleNo of a row in XTFCondition has to
// hold to apply to this window.
const char* const kRootReportTotal = "TfrmTstQryOrderTotal";
const char* const kRootReportDetail = "TfrmTstQryOrderDetail";

// Returns a new descriptor on every call, so a test may change a field of its copy and register it
// again. Under the same class name the later registration takes the place of the one made in
// init().
QueryDescriptor rootReportTotalMember()
{
    QueryDescriptor d;
    d.className = QLatin1String(kRootReportTotal);
    d.caption = QStringLiteral("采购订单汇总表");
    // Must equal the DataNo that rootReportMemberSql() writes: the statement template and the
    // column titles are found by it.
    d.moduleSql = QStringLiteral("SQLTstQryOrderTotal");
    d.dateField = QStringLiteral("OrderDate");
    // With the server's day fixed on 15 March 2026 this gives 1 to 31 March, which takes in CG-01
    // to CG-03 and leaves out CG-04 of 27 February.
    d.defaultPeriod = QueryPeriod::ThisMonth;
    // Type 1 shows the button tbB, which drills into another query window; type 2 shows tbC, which
    // opens a document.
    d.viewType = 1;
    // The footer writes the word for the total under OrderNo and the sum under Amount. A field
    // named here has to be a column of the statement's result.
    d.footerFields = {QStringLiteral("OrderNo"), QStringLiteral("Amount")};
    d.keyField = QStringLiteral("OrderNo");
    // The number after the field is the comparison code: 31 and 32 bound the period, 15 is at
    // least, 21 equal, 23 contains. The next number is the picker's context, and edits with the
    // same context are filled together. Two edits share the field Memo, so the second has an
    // object name of its own, by which a test can find it; it starts with code 0 and gets its code
    // from the test.
    d.filters = {
        {QStringLiteral("开始日期"), QStringLiteral("OrderDate"), 31},
        {QStringLiteral("结束日期"), QStringLiteral("OrderDate"), 32},
        {QStringLiteral("供应商"), QStringLiteral("SupplierName"), 21, 1},
        {QStringLiteral("供应商类别"), QStringLiteral("SupplierTypeCode"), 21, 8},
        {QStringLiteral("单号"), QStringLiteral("OrderNo"), 23},
        {QStringLiteral("金额"), QStringLiteral("Amount"), 15},
        {QStringLiteral("备注"), QStringLiteral("Memo"), 23},
        {QStringLiteral("备注"), QStringLiteral("Memo"), 0, 0, QueryFilter::Edit, {}, {}, QStringLiteral("edtMemo2")},
        {QStringLiteral("状态"), QStringLiteral("CheckStatus"), 21, 0, QueryFilter::Combo,
         {QStringLiteral("已审核"), QStringLiteral("未审核")}, {QStringLiteral("已审核"), QStringLiteral("未审核")}},
    };
    // The ? in the piece takes its value from the row column listed after it, so the question
    // marks and the row columns must agree in number and order. On the row of CG-01 the detail is
    // narrowed with OrderNo = 'CG-01', on top of the summary's own condition. SupplierName in the
    // last list is the filter whose text shows up again in the detail's panel.
    d.drill = {QLatin1String(kRootReportDetail), {}, QStringLiteral("OrderNo = ?"), {QStringLiteral("OrderNo")},
               {QStringLiteral("SupplierName")}};
    // Shown as ****** to an operator without the right to see costs, in cells, footer, export and
    // print alike. Amount is not listed and stays readable.
    d.maskedColumns = {QStringLiteral("BuyAmount")};
    return d;
}

// The window that the summary drills into. Its statement must offer the columns used by the
// condition handed over, such as OrderDate, SupplierName and OrderNo, or the drilled query would
// be refused by the server.
QueryDescriptor rootReportDetailMember()
{
    QueryDescriptor d;
    d.className = QLatin1String(kRootReportDetail);
    d.caption = QStringLiteral("采购订单明细表");
    d.moduleSql = QStringLiteral("SQLTstQryOrderDetail");
    d.dateField = QStringLiteral("OrderDate");
    d.defaultPeriod = QueryPeriod::ThisMonth;
    d.viewType = 2;
    d.footerFields = {QStringLiteral("OrderNo"), QStringLiteral("Quantity"), QStringLiteral("Amount")};
    // OrderNo repeats on every line of an order, so the key is number and serial joined: CG-01-1
    // and CG-01-2 for the two lines of CG-01.
    d.keyField = QStringLiteral("LineKey");
    d.filters = {
        {QStringLiteral("开始日期"), QStringLiteral("OrderDate"), 31},
        {QStringLiteral("结束日期"), QStringLiteral("OrderDate"), 32},
        {QStringLiteral("供应商"), QStringLiteral("SupplierName"), 21, 1},
        {QStringLiteral("商品"), QStringLiteral("GoodsName"), 23, 7},
    };
    // The target is a document, so there is no condition piece to add: the row's OrderNo is handed
    // over as the number of the bill to open.
    d.drill = {QStringLiteral("TfrmBuyOrder"), {}, {}, {QStringLiteral("OrderNo")}, {}};
    return d;
}

// A stand-in document window: it keeps "unsaved" changes and asks before closing.
class TfrmRootReportDocProbe : public TfrmRootMDI {
public:
    // The parent is the query window that opened it. That makes the document a child, found by
    // findChildren() and deleted together with that window.
    explicit TfrmRootReportDocProbe(const QString& billNo, QWidget* parent)
        : TfrmRootMDI(QStringLiteral("frmTstDocProbe"), parent), billNo(billNo)
    {
    }
    QString billNo;
    // Set by the test to play an edited document. While it is false the window closes without
    // asking.
    bool dirty = false;

protected:
    // Returning false keeps the window open. The question is reached only when dirty is true,
    // because || stops at the first true operand, and any answer other than mrYes counts as a
    // refusal.
    bool FormCloseQuery() override
    {
        return !dirty || AskQuestionBox(TranslateText(QStringLiteral("数据没有保存，确实要退出吗？"))) == mrYes;
    }
};

// Writes what a query window reads from the database: a statement template and its column rows. It
// needs an open connection and is called again after a switch to another account set, since the
// new set has none of these rows.
void rootReportMemberSql(const QSqlDatabase& db)
{
    // Each template wraps its joins in an outer Select, so that the condition put in place of %s
    // can name the result's columns, even a computed one such as CheckStatus. Quotes inside a
    // template are doubled because the template is itself an SQL literal. An order with no
    // CheckFlag counts as not audited through the coalesce. The closing update copies the titles,
    // widths and visible flags into the client's columns.
    ExecPlain(db,
              "insert into XTSqlData (DataNo, Name, DataType, DataSql) values "
              "('SQLTstQryOrderTotal', 't', 't', 'Select * From (Select a.OrderNo, a.OrderDate, s.SupplierName, "
              "st.AutoCode As SupplierTypeCode, a.Amount, a.BuyAmount, a.Memo, "
              "Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus "
              "From JHOrder a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo "
              "Left Join JBSupplierType st On st.SupplierTypeNo = s.SupplierTypeNo) x Where %s'),"
              "('SQLTstQryOrderDetail', 't', 't', 'Select * From (Select l.OrderNo || ''-'' || l.SerialNo As LineKey, "
              "l.OrderNo, o.OrderDate, s.SupplierName, g.GoodsName, l.Quantity, l.Amount, o.Memo "
              "From JHOrderDetail l Join JHOrder o On o.OrderNo = l.OrderNo Left Join JBSupplier s On s.SupplierNo = o.SupplierNo "
              "Left Join JBGoods g On g.GoodsNo = l.GoodsNo) x Where %s');"
              "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag) values "
              "('SQLTstQryOrderTotal', 1, 'OrderNo', '单号', 120, 1), ('SQLTstQryOrderTotal', 2, 'OrderDate', '开单日期', 100, 1),"
              "('SQLTstQryOrderTotal', 3, 'SupplierName', '供应商', 120, 1), ('SQLTstQryOrderTotal', 4, 'Amount', '金额', 90, 1),"
              "('SQLTstQryOrderTotal', 5, 'BuyAmount', '进价金额', 90, 1), ('SQLTstQryOrderTotal', 6, 'Memo', '备注', 120, 1),"
              "('SQLTstQryOrderTotal', 7, 'CheckStatus', '状态', 80, 1),"
              "('SQLTstQryOrderDetail', 1, 'OrderNo', '单号', 120, 1), ('SQLTstQryOrderDetail', 2, 'GoodsName', '商品', 120, 1),"
              "('SQLTstQryOrderDetail', 3, 'Quantity', '数量', 80, 1), ('SQLTstQryOrderDetail', 4, 'Amount', '金额', 90, 1);"
              "update XTSqlField set CClientName = SqCFieldName, ClientWidth = FieldWidth, ClientVisibleFlag = VisibleFlag "
              "where DataNo like 'SQLTstQry%'");
}

// A member with its own parameter query: it counts its runs and opens its own rows.
class RootReportOwnQueryHook : public TQueryHook {
public:
    // The counter belongs to the test and must outlive the window. A window gets a hook of its
    // own, so the count is kept outside the hook, where it adds up over all of them.
    explicit RootReportOwnQueryHook(int* runs) : runs_(runs) {}
    // Returning true tells the window that the query was dealt with, and the template is then not
    // run. Both paths return true, the one without a date as well.
    bool runOwnQuery(TfrmRootReport& window) override
    {
        // Counted before the date is looked at, so a run that opens no rows counts too.
        ++*runs_;
        const QString begin = window.filterText(window.filterControl(QStringLiteral("OrderDate"), 31));
        if (begin.isEmpty())
            return true;   // no dates: the window stays empty
        // The date goes in as a bound value and is cast by the server, so the statement text holds
        // no date. With 2026-03-10 it finds CG-02 and CG-03; the third part, the explanation, is
        // left empty.
        window.openQuery({QStringLiteral("OrderDate >= CAST(? AS date)"), {begin}, {}});
        return true;
    }

private:
    int* runs_;
};

} // namespace

// One object serves all the slots, so members keep their values from one test to the next unless
// init() sets them anew. The four orders, the two members and the fixed day that init() lays down
// are what the expected rows in the tests are counted from.
class TestRootReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnTheMonthWithFooterAndExplanation();
    void conditionCases_data();
    void conditionCases();
    void categoryFiltersByThePickedCodeOnly();
    void dropDownFiltersByKeyAndExplainsInTranslation();
    void twoTextControlsOnOneHintMakeTwoTerms();
    void injectionStringsFindNothingAndChangeNothing();
    void anUnsendableFilterTextIsRefusedOnceNamingItsField();
    void periodBoundsOnFixedDays_data();
    void periodBoundsOnFixedDays();
    void periodMenuKeepsTheOtherFilters();
    void advancedPeriodUsesTheModuleDateFields();
    void orRowCannotEscapeTheFixedPart();
    void drillingTwiceLeavesOneDetailWithThatOrdersLines();
    void emptyFilterHandsThePieceAlone();
    void unregisteredTargetLeavesDrillDisabled();
    void documentDrillAsksForUnsavedChanges();
    void openBillByTypeNameKnowsTheTable();
    void f5RefreshAndExplanationToggle();
    void nothingToPrintSaysSo();
    void printedVariablesKeepQuotes();
    void theDefaultListPrintsAConditionLineOnlyForACondition_data();
    void theDefaultListPrintsAConditionLineOnlyForACondition();
    void twoMarkedTitlesOrderGridExportAndPrintAlike();
    void costColumnsMaskedWithoutTheRight();
    void pickersFillEveryEditOfTheirContext();
    void everyRegisteredQueryWindowWorksOnTheDemoSet();
    void ownParameterQueryRunsInsteadOfTheTemplate();

private:
    // A reference into dm, so it is usable between init() and the end of cleanup() and must not be
    // kept beyond that.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Opening already runs the default query. Whatever shapes it, such as the language, the
    // operator, the server's day or a changed descriptor, therefore has to be set before this
    // call. The window has no owner, so the returned pointer is what frees it, together with any
    // details opened under it.
    std::unique_ptr<TfrmRootReport> openTotal()
    {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QLatin1String(kRootReportTotal), nullptr));
        w->show();
        return w;
    }
    // Keeps the order of the window's rows, so comparing the list checks the sorting as well.
    // Another field can be named, as the drill test does with GoodsName.
    static QStringList orderNos(const TfrmRootReport& w, const char* field = "OrderNo")
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r)
            out << w.value(r, QLatin1String(field)).toString();
        return out;
    }
    // A failed QVERIFY2 returns from this helper and not from the test that called it, so the test
    // goes on after the failure is recorded. The helper has to return void for the macro to
    // compile.
    static void setText(TfrmRootReport& w, const QString& field, int op, const QString& text)
    {
        QWidget* c = w.filterControl(field, op);
        QVERIFY2(c, qPrintable(field));
        w.setFilterText(c, text);
    }
    // A table name cannot be bound as a value, so it is put into the text; callers pass literals.
    int tableCount(const char* table) { return ScalarQuery(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(); }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Receives whatever would have gone to the preview or the printer. It is appended to, so a
    // test that expects one report relies on the list having been cleared before.
    QList<PreparedReport> printed;
};

namespace {
// The grid shows a footer with a text in it: an export writes it as its last line.
bool ShowsFooter(TBrimGrid* grid)
{
    // A hidden footer ends the matter at once, whatever values its columns hold, since an export
    // then writes no line for it.
    if (!grid->isFooterVisible())
        return false;
    for (const TBrimGridColumn& c : grid->columns())
        if (!grid->footerValue(c.fieldName).isEmpty())
            return true;
    return false;
}
} // namespace

// Runs before every test and every data row. The order matters: the connection before the login
// and the inserts, the registrations before any window is created.
void TestRootReport::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    // The login state is global and outlives a test: one test puts O'Neil in as the operator's
    // name, another logs in a clerk without rights.
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    // The last argument makes 001 a system operator, who sees the cost columns in clear.
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    // The server's day, fixed: 15 March 2026.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); };
    rootReportMemberSql(db());
    // CG-03 at 23:00 on the month's last day shows whether the end date covers the whole day, and
    // CG-04 lies just before the month. The memo of CG-02 holds a quote and mixed case. The code
    // of type T2 begins with that of T1, so a pick of T1 takes in both. The lines of an order add
    // up to its header: 60 + 40 = 100 for CG-01.
    ExecPlain(db(),
              ""
              "insert into JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, AutoCode) values "
              "('T1', 't1', '纸品', '00000001'), ('T2', 't2', '纸品-复印', '0000000100000001'), ('T3', 't3', '文具', '00000002');"
              "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo) values "
              "('S1', 'SP01', '东方纸业', 'T1'), ('S2', 'SP02', '南方复印', 'T2'), ('S3', 'SP03', '北方文具', 'T3');"
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values "
              "('G1', 'A001', '复印纸', '包'), ('G2', 'A002', '订书机', '个');"
              "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, BuyAmount, Memo, CheckFlag) values "
              "('CG-01', '2026-03-02 09:00', 'S1', 100, 80, '急件', 1),"
              "('CG-02', '2026-03-10 16:30', 'S2', 250.50, 200, 'Memo O''Hara', 0),"
              "('CG-03', '2026-03-31 23:00', 'S3', 40, 30, '', 1),"
              "('CG-04', '2026-02-27 10:00', 'S1', 70, 60, '上月', 1);"
              "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) values "
              "('CG-01', 1, 'G1', 10, 60), ('CG-01', 2, 'G2', 2, 40), ('CG-02', 1, 'G1', 50, 250.50),"
              "('CG-03', 1, 'G2', 4, 40), ('CG-04', 1, 'G1', 7, 70)");
    // Both members are needed: the summary's drill stays disabled while the detail is not
    // registered.
    RegisterQueryWindow(rootReportTotalMember());
    RegisterQueryWindow(rootReportDetailMember());
    printed.clear();
    InstallReportHooks();
    // Preview and printer both end in the same list, so a test need not care which way the report
    // took. The functions hold this object's address, which is why cleanup() has to take them out
    // again.
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestRootReport::cleanup()
{
    // A test that failed half-way leaves its picker runner behind otherwise.
    BaseDataModalRunner() = [](QDialog* dialog) { return dialog->exec(); };
    // The hooks are global and hold a pointer to this test object, so they must not stay in place
    // after it.
    SetReportOutputHooks({});
    GPrintPreview = false;
    GLanguageFlag = 0;
    UnregisterQueryWindow(QLatin1String(kRootReportTotal));
    UnregisterQueryWindow(QLatin1String(kRootReportDetail));
    // Done after every test although a single one registers this factory; a test that failed
    // before its end leaves nothing behind this way.
    UnregisterWindowFactory(QStringLiteral("TfrmTstDocProbe"));
    QueryServerTime() = [] { return GetServerTime(); };
    // Two tests put their own function here to play the advanced filter dialog, and the next test
    // would otherwise get its condition from it.
    RootHooks().showFilterDialog = FilterDialogHook;
    // Windows given to deleteLater() are destroyed only when the event loop handles the deletion,
    // and no loop runs between tests. Sending these events here destroys them while the connection
    // is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The connection is closed before the scratch databases are released, and dm goes last because
    // db() refers into it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// The opening state before anything is clicked: rows, object name, dates in the panel,
// explanation, footer and the button that suits the view type.
void TestRootReport::opensOnTheMonthWithFooterAndExplanation()
{
    auto w = openTotal();
    QCOMPARE(w->windowTitle(), QStringLiteral("采购订单汇总表"));
    QCOMPARE(w->objectName(), QStringLiteral("frmTstQryOrderTotal"));
    // CG-03 of 31 March 23:00 belongs here: the end date counts as a whole day, not as its
    // midnight.
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-02", "CG-03"}));
    // A default period is explained by its name. Once the query button is pressed the same month
    // is written with its two dates, as the condition cases expect.
    QCOMPARE(w->strQueryExplain, QStringLiteral("【时间段:本月】"));
    QCOMPARE(w->lblExplain->text(), w->strQueryExplain);
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 31)), QStringLiteral("2026-03-01"));
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 32)), QStringLiteral("2026-03-31"));
    QVERIFY(!w->statement().contains(QStringLiteral("2026")));   // the period is bound
    QVERIFY(w->dbgReport->isFooterVisible());
    QCOMPARE(w->dbgReport->footerValue("OrderNo"), QStringLiteral("合计"));
    // 100 + 250.50 + 40; the 70 of CG-04 lies outside the month.
    QCOMPARE(w->dbgReport->footerValue("Amount"), QStringLiteral("390.50"));
    QVERIFY(w->toolButtonVisible(w->tbB));
    QVERIFY(!w->toolButtonVisible(w->tbC));
    // Captions, never raw field names.
    QCOMPARE(w->dbgReport->column(w->dbgReport->columnIndexOf("SupplierName")).title, QStringLiteral("供应商"));
}

// The rows of a case are written in ascending order because the test sorts what it gets. CG-04
// appears in none of them: the month set on opening stays in force beside the tested condition.
void TestRootReport::conditionCases_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("explanation");
    // Ends with a space, and a following term begins with one, so two spaces stand before the
    // joining word. The texts are compared exactly, so both must be kept.
    const QString period = QStringLiteral("【时间段：2026-03-01 - 2026-03-31】 ");
    QTest::newRow("11 equal") << "Amount" << 11 << "100" << QStringList{"CG-01"} << period + " 并且 【金额 = 100】 ";
    QTest::newRow("12 not equal") << "Amount" << 12 << "100" << QStringList{"CG-02", "CG-03"} << period + " 并且 【金额 <> 100】 ";
    QTest::newRow("13 greater") << "Amount" << 13 << "100" << QStringList{"CG-02"} << period + " 并且 【金额 > 100】 ";
    QTest::newRow("14 less") << "Amount" << 14 << "100" << QStringList{"CG-03"} << period + " 并且 【金额 < 100】 ";
    QTest::newRow("15 at least") << "Amount" << 15 << "100" << QStringList{"CG-01", "CG-02"} << period + " 并且 【金额 >= 100】 ";
    QTest::newRow("16 at most") << "Amount" << 16 << "100" << QStringList{"CG-01", "CG-03"} << period + " 并且 【金额 <= 100】 ";
    // Text that is no number finds nothing and raises no message. Were it put into the statement
    // as it stands, the part after "or" would let every order through.
    QTest::newRow("11 not a number") << "Amount" << 11 << "0 or 1=1" << QStringList{} << period + " 并且 【金额 = 0 or 1=1】 ";
    QTest::newRow("15 not a number") << "Amount" << 15 << "abc" << QStringList{} << period + " 并且 【金额 >= abc】 ";
    // Letter case does not count: the stored text is Memo O'Hara. The quote shows that the value
    // reaches the server whole.
    QTest::newRow("21 equal, any case") << "Memo" << 21 << "memo o'hara" << QStringList{"CG-02"}
                                        << period + " 并且 【备注 = memo o'hara】 ";
    QTest::newRow("22 not equal") << "Memo" << 22 << "急件" << QStringList{"CG-02", "CG-03"} << period + " 并且 【备注 <> 急件】 ";
    QTest::newRow("23 contains") << "Memo" << 23 << "HAR" << QStringList{"CG-02"} << period + " 并且 【备注 包含 HAR】 ";
    QTest::newRow("24 not contains") << "Memo" << 24 << "har" << QStringList{"CG-01", "CG-03"} << period + " 并且 【备注 不包含 har】 ";
    // Code 25 matches the end of the text, whatever its wording in the explanation says; the next
    // case proves it with "memo", which stands at the beginning and finds nothing.
    QTest::newRow("25 ends with") << "Memo" << 25 << "hara" << QStringList{"CG-02"} << period + " 并且 【备注 左包含 hara】 ";
    QTest::newRow("25 not at the end") << "Memo" << 25 << "memo" << QStringList{} << period + " 并且 【备注 左包含 memo】 ";
    QTest::newRow("26 begins with") << "Memo" << 26 << "memo" << QStringList{"CG-02"} << period + " 并且 【备注 右包含 memo】 ";
    // No memo holds a percent sign. As a wildcard it would match every memo, so the empty result
    // shows that it is escaped.
    QTest::newRow("23 percent is literal") << "Memo" << 23 << "%" << QStringList{} << period + " 并且 【备注 包含 %】 ";
    QTest::newRow("23 underscore is literal") << "Memo" << 23 << "_" << QStringList{} << period + " 并且 【备注 包含 _】 ";
}

void TestRootReport::conditionCases()
{
    QFETCH(QString, field);
    QFETCH(int, code);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    QFETCH(QString, explanation);
    auto w = openTotal();
    QWidget* control = w->filterControl(field);
    QVERIFY(control);
    // The comparison is read from the edit's Tag property when the query is built, so one and the
    // same edit can be driven through all the codes.
    control->setProperty("Tag", code);
    w->setFilterText(control, value);
    w->suiBtQuery->click();
    // Looked at before the rows: a refused statement would leave rows standing, and the message
    // explains more than a wrong list.
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QStringList got = orderNos(*w);
    // The order of the rows is not the matter here, so both sides are compared sorted.
    got.sort();
    QCOMPARE(got, rows);
    QCOMPARE(w->strQueryExplain, explanation);
    QCOMPARE(w->lblExplain->text(), explanation);
    // The value must travel as a bound parameter. Finding its text in the statement would mean
    // that it had been pasted in.
    QVERIFY2(!w->statement().contains(value), qPrintable(w->statement()));
}

// The category edit shows a name, but the filter works with the code kept in strSupplierTypeNo.
// Both are needed: text in the edit switches the filter on, and the code says what to look for.
void TestRootReport::categoryFiltersByThePickedCodeOnly()
{
    auto w = openTotal();
    QLineEdit* edit = qobject_cast<QLineEdit*>(w->filterControl("SupplierTypeCode"));
    QVERIFY(edit);
    // No pick: a typed name filters nothing.
    edit->setText(QStringLiteral("纸品"));
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-02", "CG-03"}));
    // A pick of "纸品" takes its sub-category too; a name typed afterwards keeps the code.
    w->strSupplierTypeNo = QStringLiteral("00000001");
    edit->setText(QStringLiteral("文具"));
    w->suiBtQuery->click();
    // The code 00000001 is compared as a prefix, so it takes supplier S1 of that type and S2,
    // whose type has 0000000100000001, while S3 with 00000002 stays out.
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-02"}));
    // An emptied edit filters nothing even with a code held.
    edit->clear();
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-02", "CG-03"}));
    // The code is a prefix taken literally.
    w->strSupplierTypeNo = QStringLiteral("%");
    // Any text will do here, it just switches the filter on. No category code begins with a
    // percent sign, so nothing may be found; as a wildcard it would bring all three orders.
    edit->setText(QStringLiteral("x"));
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), QStringList{});
}

void TestRootReport::dropDownFiltersByKeyAndExplainsInTranslation()
{
    // Set before the window is opened, because its captions and the entries of the drop-down are
    // made then.
    GLanguageFlag = 1;
    auto w = openTotal();
    auto* combo = qobject_cast<QComboBox*>(w->filterControl("CheckStatus"));
    QVERIFY(combo);
    combo->setCurrentIndex(2);   // "未审核", shown translated
    QCOMPARE(combo->currentText(), TranslateText(QStringLiteral("未审核")));
    // Makes sure that a translation exists at all. If both texts were equal, the checks below
    // would pass even with a filter that used the shown text.
    QVERIFY(combo->currentText() != QStringLiteral("未审核"));
    w->suiBtQuery->click();
    // The database holds the untranslated word, so the row is found only if the entry's key is
    // compared and not what the list shows.
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    QVERIFY2(w->strQueryExplain.contains(TranslateText(QStringLiteral("未审核"))), qPrintable(w->strQueryExplain));
}

void TestRootReport::twoTextControlsOnOneHintMakeTwoTerms()
{
    auto w = openTotal();
    setText(*w, "Memo", 23, QStringLiteral("memo"));
    auto* second = w->findChild<QLineEdit*>(QStringLiteral("edtMemo2"));
    QVERIFY(second);
    // Code 26 is "begins with". The edit came with code 0, so it gets its comparison here.
    second->setProperty("Tag", 26);
    second->setText(QStringLiteral("x"));
    w->suiBtQuery->click();
    // The first text alone would find CG-02. The terms are joined by And, so the second one, which
    // no memo begins with, empties the list.
    QCOMPARE(orderNos(*w), QStringList{});
    // The begin and end dates make one row together, and the two edits on Memo make one each.
    QCOMPARE(w->BuildFilterRows().size(), 3);   // the range and the two texts
    second->setText(QStringLiteral("MEMO"));
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    // A begin date without an end matches nothing and raises nothing.
    setText(*w, "OrderDate", 32, QString());
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), QStringList{});
    QVERIFY(boxes->messages().isEmpty());
    // The period is the first of the rows, and its missing end leaves the text open after the
    // dash.
    QCOMPARE(w->BuildFilterRows().first().CValue, QStringLiteral("2026-03-01 - "));
}

void TestRootReport::injectionStringsFindNothingAndChangeNothing()
{
    // One order carries such a string as its real memo; the doubled quote is stored as a single
    // one. It proves that the text is searched for literally, where an empty result alone could
    // also come from a filter that failed.
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, Memo) values "
                    "('CG-X', '2026-03-05', 'S1', 1, 'x''; drop table JBUser; --')");
    auto w = openTotal();
    // Counted after the extra order is in, so that the comparison at the end sees just what the
    // queries did.
    const int orders = tableCount("JHOrder"), users = tableCount("JBUser"), sqls = tableCount("XTSqlData");
    for (const QString& bad : testsupport::InjectionStrings()) {
        // The four fields go through different comparisons: equal text, contained text and a
        // number.
        for (const auto& [field, code] : QList<QPair<QString, int>>{{"SupplierName", 21}, {"OrderNo", 23}, {"Memo", 23}, {"Amount", 15}}) {
            // Each round empties what an earlier one typed. Terms are joined by And, so a leftover
            // text would keep the list empty whatever the tested field does.
            w->SetEditsByHint(QString(), "SupplierName");
            w->SetEditsByHint(QString(), "OrderNo");
            w->SetEditsByHint(QString(), "Memo");
            w->SetEditsByHint(QString(), "Amount");
            setText(*w, field, code, bad);
            w->suiBtQuery->click();
            const QStringList rows = orderNos(*w);
            // The one pair of field and text that has to find something: the order whose memo is
            // exactly this string.
            const bool itself = field == QLatin1String("Memo") && bad == QStringLiteral("x'; drop table JBUser; --");
            QVERIFY2(rows == (itself ? QStringList{"CG-X"} : QStringList{}), qPrintable(field + ": " + bad + " -> " + rows.join(',')));
        }
        // A drill piece carries the row's value bound as well.
        w->SetEditsByHint(QString(), "Memo");
    }
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(tableCount("JHOrder"), orders);
    QCOMPARE(tableCount("JBUser"), users);
    QCOMPARE(tableCount("XTSqlData"), sqls);
}

// A NUL or half a character pasted into a filter box cannot be sent as typed: the query
// is refused once, naming the box's field, before any statement runs (no "SQL语句存在语法
// 错误", the clerk wrote no SQL), and the rows shown stay.
void TestRootReport::anUnsendableFilterTextIsRefusedOnceNamingItsField()
{
    auto w = openTotal();
    // Kept to show later that a refused query leaves the rows already on screen as they were.
    const QStringList shown = orderNos(*w);
    QCOMPARE(shown.size(), 3);
    auto* memo = qobject_cast<QLineEdit*>(w->filterControl("Memo"));
    QVERIFY(memo);
    int tried = 0;
    for (const auto& [texts, words] : {std::pair{testsupport::NulStrings(), QStringLiteral("不能含有空字符")},
                                       std::pair{testsupport::HalfCharacterStrings(), QStringLiteral("含有无法保存的字符")}}) {
        for (const QString& text : texts) {
            memo->clear();
            // Pasted as a clerk would do it, since a NUL or half a surrogate pair cannot be typed.
            // The check after the key press makes sure the edit really took the text; otherwise
            // the query would be judged on something else.
            QGuiApplication::clipboard()->setText(text);
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(memo->text(), text);
            boxes->clear();
            w->suiBtQuery->click();
            ++tried;
            // Exactly one message, and it begins with the caption of the field. A second one would
            // mean that the statement was sent after all or that the check ran twice.
            QCOMPARE(boxes->messages(), QStringList{QStringLiteral("【备注】") + words});
            QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
            QCOMPARE(orderNos(*w), shown);
        }
    }
    // Without this count an empty list of strings would let the loops pass without having tried
    // anything.
    QCOMPARE(tried, int(testsupport::NulStrings().size() + testsupport::HalfCharacterStrings().size()));
    // Put right, the query runs.
    memo->clear();
    QTest::keyClicks(memo, QStringLiteral("memo o'hara"));
    boxes->clear();
    w->suiBtQuery->click();
    QVERIFY(boxes->messages().isEmpty());
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
}

// The server's clock plays no part: today is given with each row, and the week runs from Sunday to
// Saturday.
void TestRootReport::periodBoundsOnFixedDays_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    // 13 December 2026 is a Sunday, the first day of its own week. QDate numbers Sunday as 7, so
    // counting back from that number would land in the week before.
    QTest::newRow("this week on Sunday") << int(QueryPeriod::ThisWeek) << QDate(2026, 12, 13) << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    QTest::newRow("this week on Saturday") << int(QueryPeriod::ThisWeek) << QDate(2026, 12, 19) << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    QTest::newRow("last week") << int(QueryPeriod::LastWeek) << QDate(2026, 12, 19) << QDate(2026, 12, 6) << QDate(2026, 12, 12);
    // From the 31st, going back one month meets a February without that day. The bounds must still
    // be its first and last day, 28 here and 29 in the leap year of the next row.
    QTest::newRow("last month, 2026") << int(QueryPeriod::LastMonth) << QDate(2026, 3, 31) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("last month, leap year") << int(QueryPeriod::LastMonth) << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("this month") << int(QueryPeriod::ThisMonth) << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("this year") << int(QueryPeriod::ThisYear) << QDate(2026, 7, 4) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    QTest::newRow("last year") << int(QueryPeriod::LastYear) << QDate(2026, 7, 4) << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    QTest::newRow("today") << int(QueryPeriod::Today) << QDate(2026, 7, 4) << QDate(2026, 7, 4) << QDate(2026, 7, 4);
}

void TestRootReport::periodBoundsOnFixedDays()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    // The period travels as an int in the data column and is turned back here. The function
    // depends on nothing but its two arguments, so no window is opened.
    const QueryPeriodBounds b = PeriodBounds(QueryPeriod(period), today);
    QCOMPARE(b.begin, begin);
    QCOMPARE(b.end, end);
}

void TestRootReport::periodMenuKeepsTheOtherFilters()
{
    // Set before the window opens, since the default month is worked out then. The 31st also makes
    // the step back to February a short month.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 3, 31), QTime(8, 0)); };
    auto w = openTotal();
    setText(*w, "SupplierName", 21, QStringLiteral("东方纸业"));
    // Choosing a period writes its two dates into the panel and runs the query at once, with the
    // other filters still in their edits.
    w->periodAction(QueryPeriod::LastMonth)->trigger();
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 31)), QStringLiteral("2026-02-01"));
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 32)), QStringLiteral("2026-02-28"));
    // Of the supplier's two orders the one in February. Had the supplier been dropped, the list
    // would look the same, so the explanation below and the year's result matter too.
    QCOMPARE(orderNos(*w), QStringList{"CG-04"});
    QCOMPARE(w->strQueryExplain, QStringLiteral("【时间段：2026-02-01 - 2026-02-28】  并且 【供应商 = 东方纸业】 "));
    w->periodAction(QueryPeriod::ThisYear)->trigger();
    // CG-02 and CG-03 lie in the same year but belong to other suppliers, so their absence shows
    // that the filter held.
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-04"}));
}

void TestRootReport::advancedPeriodUsesTheModuleDateFields()
{
    auto w = openTotal();
    // Hidden panel, no date fields in the module's condition rows: nothing changes.
    RootHooks().showFilterDialog = [](TfrmRoot* win, QString& condition, QString& explanation) {
        condition = QStringLiteral("(CAST(Memo AS text) ILIKE ?)");
        explanation = QStringLiteral("【备注 = 急件】 ");
        // One value for the one ? in the condition above. The dialog hands its values over apart
        // from the text, and their number has to match the question marks.
        SetLastFilterValues(win, {QStringLiteral("急件")});
        return true;
    };
    w->N9Click();
    // While the simple panel is hidden its dates are not part of the query, which is why the month
    // set on opening plays no role in the rows below.
    QVERIFY(w->pnlSimpleQuery->isHidden());
    QCOMPARE(orderNos(*w), QStringList{"CG-01"});
    QCOMPARE(w->strQueryExplain, QStringLiteral("【备注 = 急件】 "));
    w->periodAction(QueryPeriod::LastMonth)->trigger();
    QCOMPARE(orderNos(*w), QStringList{"CG-01"});
    QCOMPARE(w->strQueryExplain, QStringLiteral("【备注 = 急件】 "));
    // With a date field the period replaces the advanced condition; the variable part stays.
    ExecPlain(db(), "insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo) values "
                    "('frmTstQryOrderTotal', 'OrderDate', '开单日期', 3, 2, 1)");
    w->periodAction(QueryPeriod::LastMonth)->trigger();
    // The memo of CG-04 is not the one asked for in the advanced condition, so finding it shows
    // that the period came in its place and was not added to it.
    QCOMPARE(orderNos(*w), QStringList{"CG-04"});
    QCOMPARE(w->strQueryExplain, QStringLiteral("【时间段:上月】"));
    QCOMPARE(w->strQuerystr.explanation, QStringLiteral("【备注 = 急件】 "));
}

void TestRootReport::orRowCannotEscapeTheFixedPart()
{
    // A member of its own name, with a condition that belongs to the window and that no user input
    // may widen.
    QueryDescriptor d = rootReportTotalMember();
    d.className = QStringLiteral("TfrmTstQryFixed");
    d.fixedCondition = QStringLiteral("SupplierName = ?");
    d.fixedValues = {QStringLiteral("南方复印")};
    RegisterQueryWindow(d);
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmTstQryFixed"), nullptr));
    w->show();
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    RootHooks().showFilterDialog = [](TfrmRoot* win, QString& condition, QString& explanation) {
        // Both halves are true for every order. And binds tighter than Or in SQL, so without
        // brackets around this text the second half would stand free of the fixed supplier and
        // bring in all orders.
        condition = QStringLiteral("Amount > CAST(? AS numeric) Or Amount > CAST(? AS numeric)");
        explanation = QStringLiteral("或者");
        SetLastFilterValues(win, {QStringLiteral("0"), QStringLiteral("0")});
        return true;
    };
    w->N9Click();
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    // cleanup() does not know this name, so the test takes it out itself.
    UnregisterQueryWindow(QStringLiteral("TfrmTstQryFixed"));
}

void TestRootReport::drillingTwiceLeavesOneDetailWithThatOrdersLines()
{
    // Kept as a raw window under a QPointer, not through openTotal(), because the test deletes it
    // itself further down to see what becomes of the detail.
    QPointer<TfrmRootReport> total = CreateQueryWindow(QLatin1String(kRootReportTotal), nullptr);
    total->show();
    setText(*total, "SupplierName", 21, QStringLiteral("东方纸业"));
    total->suiBtQuery->click();
    QCOMPARE(orderNos(*total), QStringList{"CG-01"});
    const QString explanation = total->strQueryExplain;
    total->setCurrentRow(0);
    total->tbB->click();
    QCOMPARE(total->findChildren<TfrmRootReport*>().size(), 1);
    total->setCurrentRow(0);
    total->dbgReportDblClick();
    // The detail replaced by the second drill is given to deleteLater(). Without sending these
    // events here it would still be among the children and be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<TfrmRootReport*> details = total->findChildren<TfrmRootReport*>();
    QCOMPARE(details.size(), 1);
    QPointer<TfrmRootReport> detail = details.first();
    QCOMPARE(detail->objectName(), QStringLiteral("frmTstQryOrderDetail"));
    QCOMPARE(orderNos(*detail), (QStringList{"CG-01", "CG-01"}));
    QCOMPARE(orderNos(*detail, "GoodsName"), (QStringList{"复印纸", "订书机"}));
    // The explanation is handed on as it was in the summary; the narrowing to one order is not
    // written into it.
    QCOMPARE(detail->strQueryExplain, explanation);
    QCOMPARE(detail->filterText(detail->filterControl("SupplierName")), QStringLiteral("东方纸业"));
    QCOMPARE(detail->filterText(detail->filterControl("OrderDate", 31)), QStringLiteral("2026-03-01"));
    // A quantity shows the places it needs, in its cells and its footer alike.
    QCOMPARE(detail->dbgReport->footerValue("Quantity"), QStringLiteral("12"));
    // The hand-over is taken once: F5 in the detail queries its own panel.
    detail->setFilterText(detail->filterControl("SupplierName"), QStringLiteral("南方复印"));
    detail->suiBtQuery->click();
    // The panel's supplier and month now decide alone. Had the piece with CG-01 stayed in force,
    // the list would be empty, since that order is from another supplier.
    QCOMPARE(orderNos(*detail), QStringList{"CG-02"});
    // Closing the summary frees the detail.
    delete total.data();
    QVERIFY(detail.isNull());
}

void TestRootReport::emptyFilterHandsThePieceAlone()
{
    auto w = openTotal();
    setText(*w, "OrderDate", 31, QString());
    setText(*w, "OrderDate", 32, QString());
    w->suiBtQuery->click();
    // With both dates gone there is no condition left at all, which is the case the joining word
    // has to cope with.
    QVERIFY(w->strQuerystr.isEmpty());
    QVERIFY(w->strQueryExplain.isEmpty());
    // All four orders, CG-04 of February among them.
    QCOMPARE(w->rowCount(), 4);
    // Looked up by its number, because without a chosen sorting the server may return the rows in
    // any order.
    w->setCurrentRow(w->dtsReport->findRow("OrderNo", "CG-04"));
    w->dbgReportDblClick();
    auto details = w->findChildren<TfrmRootReport*>();
    QCOMPARE(details.size(), 1);
    // A piece that is joined to nothing must not begin with And, or the Where would be followed by
    // it and the statement refused.
    QCOMPARE(details.first()->conditionInForce().condition.trimmed().startsWith(QStringLiteral("And"), Qt::CaseInsensitive), false);
    QCOMPARE(orderNos(*details.first()), QStringList{"CG-04"});
}

void TestRootReport::unregisteredTargetLeavesDrillDisabled()
{
    // Done before the window is opened. The button still shows for the view type but is disabled,
    // and a double click, which goes past the button, has to do nothing as well.
    UnregisterQueryWindow(QLatin1String(kRootReportDetail));
    auto w = openTotal();
    QVERIFY(w->toolButtonVisible(w->tbB));
    QVERIFY(!w->tbB->isEnabled());
    w->dbgReportDblClick();
    QVERIFY(w->findChildren<TfrmRootReport*>().isEmpty());
    RegisterQueryWindow(rootReportDetailMember());
}

void TestRootReport::documentDrillAsksForUnsavedChanges()
{
    QueryDescriptor d = rootReportDetailMember();
    d.drill.target = QStringLiteral("TfrmTstDocProbe");
    RegisterQueryWindow(d);
    // The window receives its number through the hand-over and its owner as parent; findChildren()
    // on the query window depends on that parent.
    RegisterWindowFactory(QStringLiteral("TfrmTstDocProbe"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        return new TfrmRootReportDocProbe(h.openBillNo, owner);
    });
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QLatin1String(kRootReportDetail), nullptr));
    w->show();
    QVERIFY(w->toolButtonVisible(w->tbC));
    QVERIFY(w->tbC->isEnabled());
    w->setCurrentRow(0);
    w->tbC->click();
    auto docs = w->findChildren<TfrmRootReportDocProbe*>();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs.first()->billNo, w->value(0, "OrderNo").toString());
    // A QPointer turns null when the document is deleted, which is how the test can tell a
    // document that was kept from one that was replaced.
    QPointer<TfrmRootReportDocProbe> first = docs.first();
    first->dirty = true;
    boxes->answerNext(mrNo);
    // The last row is of another order, so the drill has to replace the open document and must
    // first ask it to close.
    w->setCurrentRow(w->rowCount() - 1);
    w->dbgReportDblClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes->messages(), QStringList{"数据没有保存，确实要退出吗？"});
    // After No the edited document stays and no second one opens beside it.
    QVERIFY(!first.isNull());
    QCOMPARE(w->findChildren<TfrmRootReportDocProbe*>().size(), 1);
    // Yes replaces it.
    boxes->answerNext(mrYes);
    w->dbgReportDblClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    docs = w->findChildren<TfrmRootReportDocProbe*>();
    QCOMPARE(docs.size(), 1);
    // The rows have not changed since, so the current row is still the last one, and the new
    // document carries its number.
    QCOMPARE(docs.first()->billNo, w->value(w->rowCount() - 1, "OrderNo").toString());
}

void TestRootReport::openBillByTypeNameKnowsTheTable()
{
    // Has to be raised with each document type that is added to the table.
    QCOMPARE(DocumentTypeWindows().size(), 30);
    QCOMPARE(DocumentClassOfTypeName(QStringLiteral("成本调价单")), QStringLiteral("TfrmCKAdjPrice"));
    QCOMPARE(DocumentClassOfTypeName(QStringLiteral("采购退货出库单")), QStringLiteral("TfrmCKJHOrder"));
    QCOMPARE(DocumentClassOfTypeName(QStringLiteral("盘点单（方法二）")), QStringLiteral("TfrmCKAllCheck"));
    // An unknown name gives an empty class name, which OpenBillByTypeName() below turns into false
    // without opening anything.
    QCOMPARE(DocumentClassOfTypeName(QStringLiteral("不存在的单")), QString());
    // The names above are resolved without the windows; opening one needs them to be registered.
    InstallDocumentWindows();
    auto w = openTotal();
    QVERIFY(!w->OpenBillByTypeName(QStringLiteral("不存在的单"), QStringLiteral("CG-01")));
    QVERIFY(w->OpenBillByTypeName(QStringLiteral("进货订单"), QStringLiteral("CG-01")));
    QWidget* doc = w->findChild<QWidget*>(QStringLiteral("frmBuyOrder"));
    QVERIFY(doc);
}

void TestRootReport::f5RefreshAndExplanationToggle()
{
    auto w = openTotal();
    setText(*w, "Memo", 23, QStringLiteral("急"));
    // F5 does the work of the query button, reading the filters from the panel.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(orderNos(*w), QStringList{"CG-01"});
    // Changed behind the window's back, so the new row can appear only if the refresh asks the
    // server again.
    ExecPlain(db(), "update JHOrder set Memo = '急急' where OrderNo = 'CG-03'");
    w->bbtBB->click();
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-03"}));
    w->bbtAA->click();
    QVERIFY(w->pnlQueryExplain->isHidden());
    // The button's text names what the next press will do, not the present state.
    QCOMPARE(w->bbtAA->text(), QStringLiteral("显示说明框"));
    w->bbtAA->click();
    QVERIFY(!w->pnlQueryExplain->isHidden());
    QCOMPARE(w->bbtAA->text(), QStringLiteral("隐藏说明框"));
    // F5 follows the state of the button. The memo is emptied next, so a query that ran all the
    // same would show three orders instead of the two.
    w->suiBtQuery->setEnabled(false);
    setText(*w, "Memo", 23, QString());
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(orderNos(*w), (QStringList{"CG-01", "CG-03"}));
}

void TestRootReport::nothingToPrintSaysSo()
{
    auto w = openTotal();
    setText(*w, "Memo", 23, QStringLiteral("没有这样的"));
    w->suiBtQuery->click();
    QCOMPARE(w->rowCount(), 0);
    w->LoadPrintMenu();
    // Both the list and the designer must refuse an empty result, each with its own message; the
    // boxes are cleared between them.
    for (const char* item : {"PmDefaultList", "Designer"}) {
        boxes->clear();
        // An action shown in a menu need not be its child object, so the menu's own list of
        // actions is searched when this finds nothing.
        QAction* a = w->suiPrintMenu->findChild<QAction*>(QLatin1String(item));
        if (!a)
            for (QAction* x : w->suiPrintMenu->actions())
                if (x->objectName() == QLatin1String(item))
                    a = x;
        QVERIFY2(a, item);
        w->PrintMenuClick(a);
        QCOMPARE(boxes->messages(), QStringList{"没有可打印的数据"});
    }
    QVERIFY(printed.isEmpty());
}

void TestRootReport::printedVariablesKeepQuotes()
{
    // Set before the window is made and put back by the reset in the next init().
    GOperatorName = QStringLiteral("O'Neil");
    auto w = openTotal();
    setText(*w, "Memo", 23, QStringLiteral("o'h"));
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("PmDefaultList"))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("q.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // In the printed page the quote stands once, as it was typed.
    QVERIFY2(text.contains(QStringLiteral("备注 包含 o'h")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("O'Neil")), qPrintable(text));
    // The report variables are handed over as quoted literals: outer quotes added and inner ones
    // doubled, so O'Neil becomes 'O''Neil'. The engine reads them as expressions, which explains
    // why the page above shows a single quote.
    QVariantHash vars;
    w->SetReportVariables(vars);
    QCOMPARE(vars.value("查询条件").toString(), QStringLiteral("'【时间段：2026-03-01 - 2026-03-31】  并且 【备注 包含 o''h】 '"));
    QCOMPARE(vars.value("打印员").toString(), QStringLiteral("'O''Neil'"));
    QCOMPARE(vars.value("操作员").toString(), QStringLiteral("'O''Neil'"));
}

void TestRootReport::theDefaultListPrintsAConditionLineOnlyForACondition_data()
{
    // Two things vary besides the condition: whether the window reads all rows at once or in
    // pages, and whether the condition comes from the period or from an edit.
    QTest::addColumn<bool>("period");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("readAll");
    QTest::addColumn<QString>("line");
    // The window shows no condition line without a condition; its printout neither.
    QTest::newRow("no condition, paged rows") << false << QString() << false << QString();
    QTest::newRow("no condition, rows read whole") << false << QString() << true << QString();
    QTest::newRow("the month") << true << QString() << false << QStringLiteral("查询条件：【时间段:本月】");
    QTest::newRow("the month, rows read whole") << true << QString() << true << QStringLiteral("查询条件：【时间段:本月】");
    QTest::newRow("a filter alone") << false << QStringLiteral("急") << false << QStringLiteral("查询条件：【备注 包含 急】");
}

void TestRootReport::theDefaultListPrintsAConditionLineOnlyForACondition()
{
    QFETCH(bool, period);
    QFETCH(QString, memo);
    QFETCH(bool, readAll);
    QFETCH(QString, line);
    QueryDescriptor d = rootReportTotalMember();
    // Without a default period the window opens with empty dates and no explanation, and shows all
    // orders.
    if (!period)
        d.defaultPeriod = QueryPeriod::None;
    d.readAll = readAll;
    // Takes the place of the member that init() registered under this name, so openTotal() opens
    // the changed one.
    RegisterQueryWindow(d);
    auto w = openTotal();
    if (!memo.isEmpty()) {
        setText(*w, "Memo", 23, memo);
        w->suiBtQuery->click();
    }
    // An empty list would be refused by the print menu, and no report would be there to look at.
    QVERIFY(w->rowCount() > 0);
    // Screen and paper follow the same rule, so the expected line also tells whether the panel is
    // seen.
    QCOMPARE(w->pnlQueryExplain->isVisible(), !line.isEmpty());
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("PmDefaultList"))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(printed.size(), 1);
    QStringList conditionLines;
    for (const QString& t : printed.first().pageTexts(0))
        if (t.contains(QStringLiteral("查询条件")))
            conditionLines << t.trimmed();
    // Compared as a list, so a line printed twice is noticed too. The text is trimmed because an
    // explanation made from a filter ends in a space.
    QCOMPARE(conditionLines, line.isEmpty() ? QStringList() : QStringList{line});
    // The rows print all the same.
    QVERIFY(printed.first().pageTexts(0).contains(QStringLiteral("CG-01")));
}

void TestRootReport::twoMarkedTitlesOrderGridExportAndPrintAlike()
{
    // Gives one supplier two orders, 100 and 40. Without such a tie the second sort column would
    // have nothing to decide.
    ExecPlain(db(), "update JHOrder set SupplierNo = 'S1' where OrderNo = 'CG-03'");
    auto w = openTotal();
    const int supplier = w->dtsReport->fieldIndex("SupplierName");
    const int amount = w->dtsReport->fieldIndex("Amount");
    // The second argument says whether earlier marks are kept. This first call begins a new
    // sorting; the two below add Amount behind the supplier and then turn its direction.
    w->dbgReport->markSortColumn(supplier, false);   // ascending
    w->dbgReport->markSortColumn(amount, true);
    w->dbgReport->markSortColumn(amount, true);      // turned round: descending
    const QStringList expected{"CG-01", "CG-03", "CG-02"};   // 东方纸业 100, 40; 南方复印
    QCOMPARE(orderNos(*w), expected);
    // The server sorted: the grid shows its rows as they come, none sorted in memory.
    QVERIFY(w->dbgReport->proxy()->passesThrough());
    QStringList shown;
    for (int r = 0; r < w->dbgReport->model()->rowCount(); ++r)
        shown << w->dbgReport->model()->index(r, w->dtsReport->fieldIndex("OrderNo")).data().toString();
    QCOMPARE(shown, expected);

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("q.xlsx"));
    ExportGridToFile(w->dbgReport, xlsx, w->windowTitle());
    const auto sheet = report::ReadWorkbook(xlsx);
    QStringList exported;
    // Starts at 1 because row 0 holds the titles. The order number is the first column, as set by
    // its SerialNo in the column rows.
    for (int r = 1; r < sheet.rows.size(); ++r)
        exported << sheet.rows.at(r).value(0).toString();
    // The grid's footer is the file's last line.
    if (ShowsFooter(w->dbgReport))
        exported.removeLast();
    QCOMPARE(exported, expected);

    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("PmDefaultList"))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    const QString pdf = dir.filePath(QStringLiteral("q.pdf"));
    QVERIFY(WriteReportPdf(printed.first(), pdf));
    const QString text = testsupport::PdfText(pdf);
    // The extracted text runs in page order, so the positions of the three numbers give the order
    // in which they were printed.
    const qsizetype a = text.indexOf("CG-01"), b = text.indexOf("CG-03"), c = text.indexOf("CG-02");
    QVERIFY2(a >= 0 && a < b && b < c, qPrintable(text));
}

void TestRootReport::costColumnsMaskedWithoutTheRight()
{
    QueryDescriptor d = rootReportTotalMember();
    // Adds the cost column to the footer, where its sum would tell as much as the cells.
    d.footerFields << QStringLiteral("BuyAmount");
    RegisterQueryWindow(d);
    // The false makes this operator one without special rights. The login comes before the window
    // is opened, as the masking depends on who is logged in.
    testsupport::LogInOperator(db(), "002", "clerk", false);
    auto w = openTotal();
    QCOMPARE(w->value(0, "BuyAmount").toString(), QStringLiteral("******"));
    QCOMPARE(w->value(0, "Amount").toString(), QStringLiteral("100"));
    QCOMPARE(w->dbgReport->footerValue("BuyAmount"), QStringLiteral("******"));
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("q.xlsx"));
    ExportGridToFile(w->dbgReport, xlsx, w->windowTitle());
    const auto sheet = report::ReadWorkbook(xlsx);
    // The column is found by its title in the first row, so the check does not depend on its
    // position in the sheet.
    const int col = int(sheet.rows.first().indexOf(QVariant(QStringLiteral("进价金额"))));
    QVERIFY(col >= 0);
    for (int r = 1; r < sheet.rows.size(); ++r)
        QCOMPARE(sheet.rows.at(r).value(col).toString(), QStringLiteral("******"));
    // Called before the print data is read, and true here: masking costs does not forbid printing,
    // it just prints asterisks.
    QVERIFY(w->CanPrint());
    for (int r = 0; r < w->frDBDataSet1->recordCount(); ++r)
        QCOMPARE(w->frDBDataSet1->valueAt(r, w->frDBDataSet1->fieldIndex("BuyAmount")).toString(), QStringLiteral("******"));
    // A system operator sees the costs.
    testsupport::LogInOperator(db(), "001", "001", true);
    // A new window for the new operator. The first one was opened under the clerk's login and is
    // not reused.
    auto v = openTotal();
    QCOMPARE(v->value(0, "BuyAmount").toString(), QStringLiteral("80"));
}

void TestRootReport::pickersFillEveryEditOfTheirContext()
{
    QueryDescriptor d = rootReportTotalMember();
    // Same picker context 1 as the first supplier edit but another comparison, 23. The pick has to
    // fill both, since they are joined by the context and not by the code.
    d.filters << QueryFilter{QStringLiteral("供应商"), QStringLiteral("SupplierName"), 23, 1, QueryFilter::Edit, {}, {},
                             QStringLiteral("edtSupplier2")};
    RegisterQueryWindow(d);
    auto w = openTotal();
    auto* first = qobject_cast<QLineEdit*>(w->filterControl("SupplierName", 21));
    auto* second = w->findChild<QLineEdit*>(QStringLiteral("edtSupplier2"));
    QVERIFY(first && second);
    // What to do in each dialog that is going to open, in order. A step is taken out when used, so
    // an empty list at the end shows that every planned dialog came.
    QList<std::function<void(QDialog*)>> steps;
    int shown = 0;
    // Replaces exec(), which would wait for a user. It captures locals of this test by reference,
    // so it has to be taken out again before they go.
    BaseDataModalRunner() = [&](QDialog* dialog) {
        ++shown;
        // A step that presses nothing counts as a cancel.
        dialog->setResult(QDialog::Rejected);
        dialog->show();
        if (!steps.isEmpty())
            steps.takeFirst()(dialog);
        dialog->hide();
        return dialog->result();
    };
    // A double click opens the supplier picker whatever is typed; the pick fills both edits.
    first->setText(QStringLiteral("typed"));
    steps << [](QDialog* dialog) {
        auto* s = qobject_cast<TfrmSelect*>(dialog);
        QVERIFY(s);
        // There are three suppliers, in no assumed order; the loop stops with S2 as the current
        // row, which the button then takes.
        for (int r = 0; r < 3; ++r) {
            s->setCurrentRow(r);
            if (s->currentText("SupplierNo") == QLatin1String("S2"))
                break;
        }
        s->suibtSelect->click();
    };
    QTest::mouseDClick(first, Qt::LeftButton);
    QCOMPARE(shown, 1);
    // The typed text is replaced by the picked supplier's name; it did not narrow the picker's
    // list.
    QCOMPARE(first->text(), QStringLiteral("南方复印"));
    QCOMPARE(second->text(), QStringLiteral("南方复印"));
    w->suiBtQuery->click();
    QCOMPARE(orderNos(*w), QStringList{"CG-02"});
    // Enter opens it too; a cancel empties the edits of that context.
    steps << [](QDialog* dialog) { dialog->reject(); };
    // Opened from the second edit this time, to show that either edit of the context empties both
    // when the picker is cancelled.
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(shown, 2);
    QVERIFY(first->text().isEmpty());
    QVERIFY(second->text().isEmpty());
    // An edit without a picker opens nothing.
    QTest::mouseDClick(qobject_cast<QLineEdit*>(w->filterControl("Memo", 23)), Qt::LeftButton);
    // The count has not moved: Memo has no picker context.
    QCOMPARE(shown, 2);
    QVERIFY(steps.isEmpty());
    BaseDataModalRunner() = [](QDialog* dialog) { return dialog->exec(); };
}

void TestRootReport::everyRegisteredQueryWindowWorksOnTheDemoSet()
{
    // The connection made in init() points to the empty set. Its login and the members' statements
    // have to be set up anew on the demo set.
    db().close();
    QVERIFY(testsupport::Connect(db(), scratch->freshDemoSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    rootReportMemberSql(db());
    // An order in March of the test's own, so that the two test members have a row there. It
    // borrows the smallest goods number of the demo set, as the goods of init() do not exist here.
    ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('SX', 'sx-harness', '演示供应商');"
                    "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount) values ('HX-1', '2026-03-03', 'SX', 12);"
                    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) "
                    "select 'HX-1', 1, min(GoodsNo), 1, 12 from JBGoods");
    // The demonstration documents into the month the windows open on, so that every
    // summary has a row to drill from and every detail a document to open.
    ExecPlain(db(), "do $$ declare t text; begin foreach t in array array['jhorder', 'jhreorder', 'xsorder', 'xsreorder', "
                    "'jhexpense', 'jhpay', 'xsexpense', 'xsreceive', 'ckjhcheck', 'ckxscheck', 'ckmove', 'ckotherinout', "
                    "'ckcombine', 'ckdepart', 'cklose', 'ckcheck', 'ckwholecheck', 'cwexpense', 'cwincome', 'cwbank', 'scmplan', "
                    "'scmanuorder', 'sctakematerial', 'screturnmaterial', 'scinstoreorder'] loop "
                    "execute format('update %I set OrderDate = %L where OrderNo like %L', t, '2026-03-05', 'YS-%'); "
                    "end loop; end $$");
    InstallDocumentWindows();
    InstallQueryWindows();
    // Includes the two test members beside the installed ones, so they pass through the same
    // checks.
    const QStringList members = RegisteredQueryWindows();
    QVERIFY(members.contains(QLatin1String(kRootReportTotal)));
    QTemporaryDir dir;
    // Both languages, because captions, drop-down entries and footers are built from translated
    // texts.
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        for (const QString& cls : members) {
            // Put before every failure text, as one test covers all windows and would otherwise
            // not say which one failed, or in which language.
            const QString where = cls + QStringLiteral(" / ") + QString::number(language) + QStringLiteral(": ");
            boxes->clear();
            printed.clear();
            std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(cls, nullptr));
            QVERIFY2(w, qPrintable(where));
            w->show();
            QVERIFY2(!w->strReportSQL.isEmpty(), qPrintable(where + "no template"));
            QVERIFY2(boxes->messages().isEmpty(), qPrintable(where + boxes->messages().join('|')));
            // A window that opens empty (its own query asks for a period first) is given
            // the month and queried.
            if (w->statement().isEmpty()) {
                // Only a date edit that exists and is empty is filled, so a begin or end the
                // window has set itself is respected.
                for (int code : {31, 32})
                    if (QWidget* c = w->filterControl(QStringLiteral("OrderDate"), code); c && w->filterText(c).isEmpty())
                        w->setFilterText(c, code == 31 ? QStringLiteral("2026-03-01") : QStringLiteral("2026-03-31"));
                w->suiBtQuery->click();
                QVERIFY2(!w->statement().isEmpty() && boxes->messages().isEmpty(),
                         qPrintable(where + "no query: " + boxes->messages().join('|')));
            }
            // Every column row, footer field and drill column is a column of the result.
            QStringList needed;
            // A column row whose field the statement does not return would leave a title without
            // values, so every one of them is looked up in the result.
            QSqlQuery q = ExecQuery(db(), "select SqFieldName from XTSqlField where DataNo = ?", {w->descriptor().moduleSql});
            while (q.next())
                needed << q.value(0).toString();
            needed << w->descriptor().footerFields << w->descriptor().drill.rowColumns;
            if (!w->descriptor().drill.typeColumn.isEmpty())
                needed << w->descriptor().drill.typeColumn;
            for (const QString& f : needed)
                QVERIFY2(w->dtsReport->fieldIndex(f) >= 0, qPrintable(where + f + " missing"));
            // Each filter once.
            for (const QueryFilter& f : w->descriptor().filters) {
                QWidget* c = w->filterControl(f.field, f.op);
                QVERIFY2(c, qPrintable(where + f.field));
                // Entry 0 filters nothing, so the first real value is taken where there is one.
                if (auto* combo = qobject_cast<QComboBox*>(c))
                    combo->setCurrentIndex(combo->count() > 1 ? 1 : 0);
                else if (qobject_cast<QDateEdit*>(c))
                    w->setFilterText(c, QStringLiteral("2026-03-01"));
                else
                    w->setFilterText(c, QStringLiteral("1"));
                // What matters is that the statement is accepted with this filter, not how many
                // rows it finds; the 1 is a number, a text and a prefix at once.
                w->suiBtQuery->click();
                QVERIFY2(boxes->messages().isEmpty(), qPrintable(where + f.field + ": " + boxes->messages().join('|')));
                // Dates are left in place, while other filters are emptied again so that the next
                // one is tried alone.
                if (!qobject_cast<QDateEdit*>(c))
                    w->setFilterText(c, QString());
            }
            // The loop left the end date on 1 March. It is opened to the month's end again, so
            // that there are rows to drill from and to print.
            w->setFilterText(w->filterControl(w->descriptor().dateField, 32), QStringLiteral("2026-03-31"));
            w->suiBtQuery->click();
            // The first row drills into its target, or the drill is disabled.
            if (w->intViewFormType == 1 || w->intViewFormType == 2) {
                QToolButton* b = w->intViewFormType == 1 ? w->tbB : w->tbC;
                // The button and the double click must agree on whether the drill can be used.
                QCOMPARE(b->isEnabled(), w->drillAvailable());
                if (w->drillAvailable() && w->rowCount() > 0) {
                    w->setCurrentRow(0);
                    w->dbgReportDblClick();
                    QVERIFY2(boxes->messages().isEmpty(), qPrintable(where + "drill: " + boxes->messages().join('|')));
                    // Empty when the descriptor names no fixed target; then the absence of
                    // messages is all that is checked.
                    const QString target = ModuleNameOfClass(w->descriptor().drill.target);
                    QVERIFY2(target.isEmpty() || w->findChild<QWidget*>(target), qPrintable(where + "drill opened nothing"));
                }
            }
            // The default printout and the export.
            if (w->rowCount() > 0) {
                QAction* item = nullptr;
                for (QAction* a : w->suiPrintMenu->actions())
                    if (a->objectName() == QStringLiteral("PmDefaultList"))
                        item = a;
                QVERIFY2(item, qPrintable(where));
                w->PrintMenuClick(item);
                QCOMPARE(printed.size(), 1);
                QVERIFY2(WriteReportPdf(printed.first(), dir.filePath(QStringLiteral("h.pdf"))), qPrintable(where));
            }
            const QString xlsx = dir.filePath(QStringLiteral("h.xlsx"));
            ExportGridToFile(w->dbgReport, xlsx, w->windowTitle());
            // One line for the titles, one for each row, and one for the footer where it shows a
            // text.
            QCOMPARE(report::ReadWorkbook(xlsx).rows.size(), w->rowCount() + 1 + (ShowsFooter(w->dbgReport) ? 1 : 0));
            QVERIFY2(boxes->messages().isEmpty(), qPrintable(where + boxes->messages().join('|')));
        }
    }
}

void TestRootReport::ownParameterQueryRunsInsteadOfTheTemplate()
{
    // Lives in the test and is counted up by whichever hook a window holds, so the window must not
    // be used after this function ends.
    int runs = 0;
    QueryDescriptor d = rootReportTotalMember();
    // With the usual month the window would open with dates, and the branch without them would not
    // be reached.
    d.defaultPeriod = QueryPeriod::None;
    // The function makes a new hook for each window that is created, and all of them count into
    // the same variable.
    RegisterQueryWindow(d, [&runs] { return std::make_unique<RootReportOwnQueryHook>(&runs); });
    auto w = openTotal();
    // Opening asks the hook once, although it has no dates yet and finds nothing.
    QCOMPARE(runs, 1);
    QCOMPARE(w->rowCount(), 0);   // no dates: empty
    setText(*w, "OrderDate", 31, QStringLiteral("2026-03-10"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(runs, 2);
    // CG-02 of 10 March 16:30 is later than the midnight the date stands for, so the begin day
    // itself is included. The hook looks at no end date.
    QCOMPARE(orderNos(*w), (QStringList{"CG-02", "CG-03"}));
    // A refresh goes through the hook as well and does not simply repeat the last statement.
    w->bbtBB->click();
    QCOMPARE(runs, 3);
    // The date is bound here too, even though the hook supplies the condition.
    QVERIFY(!w->statement().contains(QStringLiteral("2026")));
}

BRIMTEK_QTEST_MAIN(TestRootReport)
#include "tst_rootreport.moc"
