// The counter queries over counter sales of their own: the goods summary in figures and
// its drill (a second drill replaces the open detail), the category summary taking the
// categories below the one picked in the category tree, the cashier summary's payment
// sums, and the top-up points opening on every top-up, its dates showing this month,
// before they apply.
#include "BaseData.h"
#include "DataRoutines.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "QueryFixture.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SelectStore.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "TypeBase.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

class TestCounterQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goodsSummaryAndItsDetail();
    void categorySummaryTakesTheCategoriesBelow();
    void cashierSummarySumsThePayments();
    void topUpPointsOpenOnEveryTopUp();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TfrmRootReport> open(const QString& className)
    {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(className, nullptr));
        if (w)
            w->show();
        return w;
    }
    static QStringList column(const TfrmRootReport& w, const char* field)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r) {
            const QVariant v = w.value(r, QLatin1String(field));
            out << (v.typeId() == QMetaType::QString || v.isNull() ? v.toString()
                                                                    : Decimal::fromVariant(v).normalized().toNormalizedString());
        }
        return out;
    }
    static int rowOf(const TfrmRootReport& w, const char* field, const QString& value)
    {
        for (int r = 0; r < w.rowCount(); ++r)
            if (w.value(r, QLatin1String(field)).toString() == value)
                return r;
        return -1;
    }
    static void doubleClickRow(TfrmRootReport& w, int row)
    {
        QVERIFY(row >= 0);
        QString field;
        for (int c = w.dbgReport->columnCountDefined() - 1; c >= 0 && field.isEmpty(); --c)
            if (w.dbgReport->column(c).visible)
                field = w.dbgReport->column(c).fieldName;
        QModelIndex i = w.dtsReport->index(row, w.dtsReport->fieldIndex(field));
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(w.dbgReport->model()))
            i = proxy->mapFromSource(i);
        w.dbgReport->scrollTo(i);
        const QPoint at = w.dbgReport->visualRect(i).center();
        QTest::mouseClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void type(TfrmRootReport& w, const char* field, int op, const QString& text)
    {
        auto* e = qobject_cast<QLineEdit*>(w.filterControl(QLatin1String(field), op));
        QVERIFY2(e, field);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestCounterQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallBaseDataWindows();   // the category tree among them
    InstallDocumentWindows();
    InstallQueryWindows();
    ExecPlain(db(), queryfixture::kCounterSales);
}

void TestCounterQueries::cleanup()
{
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    RootHooks().showFilterDialog = FilterDialogHook;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestCounterQueries::goodsSummaryAndItsDetail()
{
    auto w = open(QStringLiteral("TfrmQryQTXSGoodsTotal"));
    QVERIFY(w);
    // This month only: November's 50 cans stay out.
    const int g1 = rowOf(*w, "GoodsCode", QStringLiteral("g1"));
    QVERIFY(g1 >= 0);
    QCOMPARE(column(*w, "Quantity").at(g1), QStringLiteral("5"));
    QCOMPARE(column(*w, "AmountIncludeTax").at(g1), QStringLiteral("10"));
    QCOMPARE(column(*w, "TaxAmount").at(g1), QStringLiteral("0.6"));
    QCOMPARE(column(*w, "Amount").at(g1), QStringLiteral("9.4"));
    QCOMPARE(w->rowCount(), 3);

    doubleClickRow(*w, g1);
    auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryQTXSGoodsDetail"));
    QVERIFY(detail);
    QStringList orders = column(*detail, "OrderNo");
    orders.sort();
    QCOMPARE(orders, (QStringList{"LS-1", "LS-2"}));
    // A second drill replaces the open detail.
    doubleClickRow(*w, rowOf(*w, "GoodsCode", QStringLiteral("g3")));
    const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>(QStringLiteral("frmQryQTXSGoodsDetail"));
    QCOMPARE(details.size(), 1);
    QCOMPARE(column(*details.first(), "OrderNo"), QStringList{"LS-2"});
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

void TestCounterQueries::categorySummaryTakesTheCategoriesBelow()
{
    auto w = open(QStringLiteral("TfrmQryQTDay"));
    QVERIFY(w);
    QCOMPARE(w->rowCount(), 4);   // 饮料 and 果汁 in the north, 饮料 and 零食 in the south
    auto* category = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("AutoCode"), 4));
    QVERIFY(category);
    // The clerk double-clicks the category input; in the tree that opens a click marks 饮料
    // and a double-click on it takes it.
    int treesOpened = 0;
    QString treeShown;
    const ModalRunner previous = BaseDataModalRunner();
    BaseDataModalRunner() = [&treesOpened, &treeShown](QDialog* d) {
        ++treesOpened;
        auto* tree = qobject_cast<TfrmTypeBase*>(d);
        if (!tree)
            return int(QDialog::Rejected);
        tree->show();
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree->suitreeBase); *it && !node; ++it)
            if ((*it)->text(0).trimmed() == QStringLiteral("饮料"))
                node = *it;
        if (!node)
            return int(QDialog::Rejected);
        tree->suitreeBase->scrollToItem(node);
        QCoreApplication::processEvents();   // the expanded tree lays its rows out
        const QPoint at = tree->suitreeBase->visualItemRect(node).center();
        QTest::mouseClick(tree->suitreeBase->viewport(), Qt::LeftButton, {}, at);
        treeShown = tree->suitreeBase->currentItem() ? tree->suitreeBase->currentItem()->text(0).trimmed() : QString();
        QTest::mouseDClick(tree->suitreeBase->viewport(), Qt::LeftButton, {}, at);
        return tree->result();
    };
    QTest::mouseDClick(category, Qt::LeftButton);
    BaseDataModalRunner() = previous;
    QCOMPARE(treesOpened, 1);
    QCOMPARE(treeShown, QStringLiteral("饮料"));   // the click marked the node
    QCOMPARE(category->text(), QStringLiteral("饮料"));
    w->suiBtQuery->click();
    QStringList kinds = column(*w, "GoodsTypeName");
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"果汁", "饮料", "饮料"}));
    type(*w, "ShopName", 23, QStringLiteral("north"));
    w->suiBtQuery->click();
    QCOMPARE(w->rowCount(), 2);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

void TestCounterQueries::cashierSummarySumsThePayments()
{
    auto w = open(QStringLiteral("TfrmQryQTXSCashierTotal"));
    QVERIFY(w);
    const int c1 = rowOf(*w, "CashierCode", QStringLiteral("c1"));
    const int c2 = rowOf(*w, "CashierCode", QStringLiteral("c2"));
    QVERIFY(c1 >= 0 && c2 >= 0);
    QCOMPARE(column(*w, "CashAmount").at(c1), QStringLiteral("10"));
    QCOMPARE(column(*w, "AdjustAmount").at(c1), QStringLiteral("0.5"));
    QCOMPARE(column(*w, "CardAmount").at(c2), QStringLiteral("9"));
    QCOMPARE(w->dbgReport->footerValue(QStringLiteral("Amount")), QStringLiteral("19.50"));
}

void TestCounterQueries::topUpPointsOpenOnEveryTopUp()
{
    auto w = open(QStringLiteral("TfrmQryQTAddCardPoint"));
    QVERIFY(w);
    // The dates show this month of the server's day (15 December), yet every top-up is read.
    auto* begin = qobject_cast<QDateEdit*>(w->filterControl(QStringLiteral("AddDate"), 31));
    auto* end = qobject_cast<QDateEdit*>(w->filterControl(QStringLiteral("AddDate"), 32));
    QVERIFY(begin && end);
    QCOMPARE(begin->text(), QStringLiteral("2026-12-01"));
    QCOMPARE(end->text(), QStringLiteral("2026-12-31"));
    QCOMPARE(w->rowCount(), 2);
    QVERIFY(w->lblExplain->text().isEmpty());
    // The next query applies the dates shown.
    w->suiBtQuery->click();
    QCOMPARE(column(*w, "AddCardNo"), QStringList{"A2"});
}

BRIMTEK_QTEST_MAIN(TestCounterQueries)
#include "tst_counterqueries.moc"
