// Every query window the program registers, opened in English over the demonstration
// set and the kinds of document it lacks, shows no Chinese in any cell but the text a
// user typed: names, codes, memos and the other texts of the base data. The kinds,
// states and stamps the system writes itself read in English.
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "countersales/DayCloseService.h"
#include "KeyDates.h"
#include "DbError.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "ProgramTest.h"
#include "QtTestMain.h"
#include "QueryEveryDocument.h"
#include "RootQryChart.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TypedTexts.h"
#include "UserLog.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QDateEdit>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The kinds of document the demonstration set lacks, copied from its own: a purchase
// return and a goods received by the mobile client, a sales return, a goods delivered
// by the counter's daily close, a stock-taking entry of the second method and a cost
// adjustment. Audited, so the analyses list them.
const char* const kMoreKinds =
    "insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, RedFlag) select n.No, h.OrderDate, n.Operator, h.SupplierNo, h.StoreNo, n.Kind, h.Amount, h.CKAmount, "
    "h.Memo, 1, 0 from CKJHCheck h, (values ('EV-CGTH-1', '系统管理员', 2), ('EV-MBRK-1', '手机端用户', 1)) "
    "n(No, Operator, Kind) where h.OrderNo = 'YS-CGRK-0001';"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, "
    "BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount) select n.No, SerialNo, GoodsNo, StoreNo, Quantity, Unit, "
    "UnitRate, UnitQuantity, Price, BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount from CKJHCheckDetail, "
    "(values ('EV-CGTH-1'), ('EV-MBRK-1')) n(No) where OrderNo = 'YS-CGRK-0001';"
    "insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, RedFlag) select 'EV-XSTH-1', OrderDate, Operator, ClientNo, StoreNo, 2, Amount, CKAmount, Memo, 1, 0 "
    "from CKXSCheck where OrderNo = 'YS-XSCK-0001';"
    "insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, CheckMan, RedFlag, QTCloseFlag) select 'EV-RJ-1', OrderDate, '零售收银员', ClientNo, StoreNo, 1, "
    "Amount, CKAmount, Memo, 1, '零售收银员', 0, 1 from CKXSCheck where OrderNo = 'YS-XSCK-0001';"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, "
    "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount) select n.No, SerialNo, GoodsNo, StoreNo, "
    "Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount "
    "from CKXSCheckDetail, (values ('EV-XSTH-1'), ('EV-RJ-1')) n(No) where OrderNo = 'YS-XSCK-0001';"
    "insert into CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo, Memo, CheckFlag) "
    "select 'EV-PDLR-1', OrderDate, Operator, OrderNo, StoreNo, '', 1 from CKWholeCheck order by OrderNo limit 1;"
    "insert into CKAdjustPc (OrderNo, OrderDate, Operator, Memo, Amount, CheckFlag) "
    "values ('EV-TJ-1', localtimestamp, '系统管理员', '', 0, 1);"
    // An other receipt or issue of each kind the set is seeded with, and a purchase
    // expense the supplier paid for.
    "insert into CKOtherInOut (OrderNo, OrderDate, Operator, InOutFlag, InOutTypeNo, StoreNo, Memo, Amount, CKAmount, "
    "CheckFlag, RedFlag) select n.No, h.OrderDate, h.Operator, n.Flag, n.Kind, h.StoreNo, '', h.Amount, h.CKAmount, 1, 0 "
    "from CKOtherInOut h, (values ('EV-QT-1', 0, 1), ('EV-QT-2', 1, 2), ('EV-QT-4', 1, 4)) n(No, Flag, Kind) "
    "where h.OrderNo = 'YS-QT-0001';"
    "insert into CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, "
    "CKPrice, CKAmount) select n.No, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, "
    "CKAmount from CKOtherInOutDetail, (values ('EV-QT-1'), ('EV-QT-2'), ('EV-QT-4')) n(No) where OrderNo = 'YS-QT-0001';"
    "insert into JHExpense (OrderNo, OrderDate, Operator, SupplierNo, ExpenseType, RePayType, Amount, Memo, CheckFlag, "
    "RedFlag) select 'EV-JHFY-1', OrderDate, Operator, SupplierNo, '对方垫付', RePayType, Amount, '', 1, 0 "
    "from JHExpense where OrderNo = 'YS-JHFY-0001';"
    "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount, Memo) select 'EV-JHFY-1', SerialNo, ExpenseNo, "
    "Amount, Memo from JHExpenseDetail where OrderNo = 'YS-JHFY-0001';"
    // Every customer shared and handed over by the administrator, so that the customers'
    // progress shows both kinds of change whichever customer it opens on.
    "insert into KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, Reasons, ChangeType) "
    "select 'EV' || k.Kind || right(c.ClientNo, 10), localtimestamp, c.ClientNo, '系统管理员', k.NewOp, '', k.Kind "
    "from JBClient c, (values ('共享', '系统管理员'), ('转移', '操作员101')) k(Kind, NewOp)";

// Columns that keep the words of their template in either language, each for its reason.
const QList<QPair<const char*, const char*>> kTemplateWords = {
    // The sales returns' completion state, as the template words it (the other three
    // completion windows translate theirs).
    {"TfrmQryXSReOrderFinish", "FinishStatus"},
};

bool keepsTemplateWords(const QString& window, const QString& field)
{
    for (const auto& [w, f] : kTemplateWords)
        if (window == QLatin1String(w) && field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

using testsupport::HasChinese;

// Columns of the base data that hold what the program writes, not what a user typed: the
// stamps of who did something, the fixed choices of the card editor and the kind of
// change the customers' log notes.
bool programWritten(const QString& table, const QString& column)
{
    static const QStringList stamps = {QStringLiteral("operator"), QStringLiteral("checkman"),
                                       QStringLiteral("redman")};
    static const QStringList cardChoices = {QStringLiteral("cardtype"), QStringLiteral("salestype"),
                                            QStringLiteral("sex")};
    return stamps.contains(column) || (table == QLatin1String("qtcards") && cardChoices.contains(column))
           || (table == QLatin1String("khopchange") && column == QLatin1String("changetype"));
}

} // namespace

// What a user typed: every text of the base data (names, codes, units, addresses, the
// categories and accounts a firm keeps), and of the documents only the texts a clerk
// types into them (memos, units). Kinds and stamps the system writes are not among them,
// nor the kinds and accounts the set is seeded with.
struct EnglishTypedTexts : testsupport::TypedTexts {

    bool holdsOnly(QString cell) const
    {
        cell = cell.trimmed();
        if (whole.contains(cell))
            return true;
        for (const QString& p : parts)
            cell.replace(p, QStringLiteral(" "));
        return !HasChinese(cell);
    }
};

namespace {

EnglishTypedTexts typedTexts(const QSqlDatabase& db, const QSet<QString>& seeded)
{
    // The kinds and accounts a set starts with (SysFlag 1) are the program's words, and so
    // are the entries its lookups start with where a firm kept them as they were.
    static const QStringList seededKinds = {QStringLiteral("jbstinouttype"), QStringLiteral("jbexpensetype"),
                                            QStringLiteral("jbaccountdetail")};
    EnglishTypedTexts t;
    static_cast<testsupport::TypedTexts&>(t) = testsupport::CollectTypedTexts(
        db, programWritten, [](const QString& table, bool) { return seededKinds.contains(table); }, seeded);
    // The names of the system's own users stamp rows wherever they stand; nobody typed them.
    for (const QString& user : {QStringLiteral("系统管理员"), QStringLiteral("手机端用户"), QStringLiteral("零售收银员")}) {
        t.whole.remove(user);
        t.parts.removeAll(user);
    }
    return t;
}

} // namespace

class TestEnglishValues : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase() { installWindows(); }
    void cleanup() { closeSet(); }
    void everyQueryWindowShowsSystemValuesInEnglish();
    void storedValueWindowsShowSystemValuesInEnglish_data();
    void storedValueWindowsShowSystemValuesInEnglish();

private:
    // The demonstration set with the kinds it lacks, what its users typed read off it,
    // then the language English and the day closed: whatever the close writes is the
    // program's own.
    void openEnglishSet();
    EnglishTypedTexts typed_;
};

void TestEnglishValues::openEnglishSet()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshDemoSet()));
    // Not the administrator: the name he stamps rows with is the program's, and would pass
    // as the logged-in clerk's typed name.
    testsupport::LogInOperator(db(), QStringLiteral("101"), QStringLiteral("101"), true);
    ExecPlain(db(), kMoreKinds);
    QSet<QString> seeded;
    {
        testsupport::OwnConnection fresh(scratch->freshAccountSet());
        QVERIFY(fresh.ok());
        seeded = testsupport::SeededTexts(fresh.db());
    }
    // The customer-relations lookups' entries among them.
    QVERIFY(seeded.contains(testsupport::ColumnText(QStringLiteral("khbstatus"), QStringLiteral("khstatusname"),
                                                    QStringLiteral("意向客户"))));
    typed_ = typedTexts(db(), seeded);
    QVERIFY(!typed_.whole.isEmpty());
    // The name the clerk logged in under, which stamps what the clerk does (the close).
    typed_.whole.insert(GOperatorName);
    // A line of the operation log, written while the language was Chinese.
    QCOMPARE(WriteUserLog(db(), QStringLiteral("001"), EnterLogLine(QStringLiteral("采购订单"))), DbFailure::None);

    GLanguageFlag = 1;
    const DayCloseResult closed = DayCloseService(CurrentSession()).close();
    QVERIFY2(closed.ok, qPrintable(closed.text));
    QVERIFY(closed.salesOrders > 0 && closed.returnOrders > 0);
}

void TestEnglishValues::everyQueryWindowShowsSystemValuesInEnglish()
{
    openEnglishSet();
    if (QTest::currentTestFailed())
        return;
    const EnglishTypedTexts& typed = typed_;
    GLanguageFlag = 1;
    const QStringList windows = RegisteredQueryWindows();
    QVERIFY(windows.size() > 50);
    QStringList found;
    QSet<QString> seen;
    int cells = 0;
    for (const QString& cls : windows) {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(cls, nullptr));
        QVERIFY2(w, qPrintable(cls));
        w->show();
        // Every document of the set: the widest period the date edits hold.
        const QString undated = testsupport::QueryEveryDocument(*w);
        QVERIFY2(undated.isEmpty(), qPrintable(cls + ": " + undated));
        TBrimGrid* grid = w->dbgReport;
        auto* proxy = qobject_cast<QAbstractProxyModel*>(grid->model());
        for (int c = 0; c < grid->columnCountDefined(); ++c) {
            const TBrimGridColumn& col = grid->column(c);
            const int field = w->dtsReport->fieldIndex(col.fieldName);
            if (!col.visible || field < 0 || keepsTemplateWords(cls, col.fieldName))
                continue;
            const auto check = [&](const QString& text, const QString& where) {
                ++cells;
                // Each value once per column, at the first place it shows.
                if (HasChinese(text) && !typed.holdsOnly(text) && !seen.contains(cls + col.fieldName + text)) {
                    seen.insert(cls + col.fieldName + text);
                    found << QStringLiteral("%1 %2 %3: %4").arg(cls, col.fieldName, where, text);
                }
            };
            for (int r = 0; r < w->rowCount(); ++r) {
                QModelIndex i = w->dtsReport->index(r, field);
                if (proxy)
                    i = proxy->mapFromSource(i);
                check(i.data(Qt::DisplayRole).toString(), QString::number(r));
            }
            check(grid->footerValue(col.fieldName), QStringLiteral("footer"));
        }
        // A chart's bars are named as the grid's rows.
        if (auto* chart = qobject_cast<TfrmRootQryChart*>(w.get()); chart && chart->pnlChart)
            for (const QString& label : chart->pnlChart->labels()) {
                ++cells;
                if (HasChinese(label) && !typed.holdsOnly(label) && !seen.contains(cls + QStringLiteral("#bar") + label)) {
                    seen.insert(cls + QStringLiteral("#bar") + label);
                    found << QStringLiteral("%1 bar: %2").arg(cls, label);
                }
            }
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const QString& f : found)
        qWarning("%s", qPrintable(f));   // a failure's message is cut short; each value is told here
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QVERIFY(cells > 1000);
}

void TestEnglishValues::storedValueWindowsShowSystemValuesInEnglish_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("pager");   // the control that turns its pages; empty: one page
    QTest::newRow("cards") << "TfrmCardsInfo" << QString() << QString();
    QTest::newRow("top-ups") << "TfrmAddCardAmount" << QString() << QString();
    QTest::newRow("kinds of other receipts and issues") << "TfrmInOutTypeInFo" << QString() << QString();
    QTest::newRow("other receipt") << "TfrmCKOtherInOut" << "EV-QT-1" << QString();
    QTest::newRow("other issue") << "TfrmCKOtherInOut" << "EV-QT-2" << QString();
    QTest::newRow("gift receipt") << "TfrmCKOtherInOut" << "YS-QT-0001" << QString();
    QTest::newRow("gift issue") << "TfrmCKOtherInOut" << "EV-QT-4" << QString();
    QTest::newRow("system log") << "TfrmSystemLog" << QString() << QString();
    // Customer relations: the customers' progress with every tab, and the lookups' lists.
    QTest::newRow("customers' progress") << "TfrmClientManage" << QString() << "suiPageControl1";
    QTest::newRow("customer-relations lookups") << "TfrmKHBaseData" << QString() << "suicmbDataType";
    // The documents the day's close wrote, stamped by the counter's cashier.
    QTest::newRow("closed day's sales order") << "TfrmSaleOrder" << "select min(OrderNo) from XSOrder where QTCloseFlag = 1" << QString();
    QTest::newRow("closed day's delivery") << "TfrmCKXSOrder" << "select min(OrderNo) from CKXSCheck where QTCloseFlag = 1" << QString();
    QTest::newRow("closed day's receipt") << "TfrmXSPay" << "select min(OrderNo) from XSReceive where QTCloseFlag = 1" << QString();
}

// The windows that show stored system values outside the query windows: every cell of
// their grids as its delegate draws it, every edit and every item of every drop-down.
void TestEnglishValues::storedValueWindowsShowSystemValuesInEnglish()
{
    QFETCH(QString, window);
    QFETCH(QString, document);
    QFETCH(QString, pager);
    openEnglishSet();
    if (QTest::currentTestFailed())
        return;
    if (document.startsWith(QLatin1String("select")))
        document = ScalarQuery(db(), document).toString();
    const WindowFactory make = WindowFactoryFor(window);
    QVERIFY2(make, qPrintable(window));
    std::unique_ptr<QWidget> w(make(nullptr, WindowHandOver::forBill(document)));
    QVERIFY(w);
    w->show();
    QCoreApplication::processEvents();

    QStringList shown;
    const auto read = [&] {
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = view->model();
            // A header views the same model; a drop-down's list is read through its box.
            if (!model || !view->isVisible() || qobject_cast<QHeaderView*>(view)
                || qobject_cast<QComboBox*>(view->parentWidget()))
                continue;
            while (model->canFetchMore(QModelIndex()))
                model->fetchMore(QModelIndex());
            const auto* table = qobject_cast<QTableView*>(view);
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (table && table->isColumnHidden(c))
                        continue;
                    const QModelIndex i = model->index(r, c);
                    const QVariant value = i.data(Qt::DisplayRole);
                    auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(i));
                    shown << (delegate ? delegate->displayText(value, view->locale()) : value.toString());
                }
        }
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                shown << e->text();
        for (QComboBox* b : w->findChildren<QComboBox*>())
            for (int i = 0; i < b->count(); ++i)
                shown << b->itemText(i);
    };
    read();
    // Every page of a window of pages, as the clerk turns to it.
    if (!pager.isEmpty()) {
        QWidget* turner = w->findChild<QWidget*>(pager);
        QVERIFY2(turner, qPrintable(pager));
        auto* tabs = qobject_cast<QTabWidget*>(turner);
        auto* box = qobject_cast<QComboBox*>(turner);
        QVERIFY(tabs || box);
        const int count = tabs ? tabs->count() : box->count();
        QVERIFY(count > 1);
        for (int i = 1; i < count; ++i) {
            if (tabs)
                tabs->setCurrentIndex(i);
            else
                box->setCurrentIndex(i);
            QCoreApplication::processEvents();
            read();
        }
    }
    QVERIFY(shown.size() > 5);

    QStringList found;
    for (const QString& text : shown)
        if (HasChinese(text) && !typed_.holdsOnly(text))
            found << text;
    found.removeDuplicates();
    for (const QString& f : found)
        qWarning("%s", qPrintable(f));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

BRIMTEK_QTEST_MAIN(TestEnglishValues)
#include "tst_englishvalues.moc"
