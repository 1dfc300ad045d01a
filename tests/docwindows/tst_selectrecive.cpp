// The receivables picker over a fresh account set: which documents it offers and what
// it proposes, the period and the advanced query, choosing and closing, and the typed
// number as plain data.
#include "DataRoutines.h"
#include "DataSet.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "InjectionStrings.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "Root.h"
#include "RootOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "sales/SelectReciveDetail.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Checks which open deliveries and expenses the receivables picker offers for a customer, and what
// it hands back to the caller. Each test writes documents straight into the tables, opens the
// picker with openPicker, and works its fields and buttons. Chosen rows are appended to a DataSet
// that the test owns and the picker only points to, so that set must outlive the window. The
// window hooks are global, so tests that replace them have to put them back.
class TestSelectRecive : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offersOpenDocumentsWithWhatIsLeft();
    void olderDocumentNeedsAWiderPeriodOrTheAdvancedQuery();
    void choosingAppendsEveryChosenRowClosingNone();
    void typedNumberIsPlainData_data();
    void typedNumberIsPlainData();
    void columnEditorOnlyForSystemOperators_data();
    void columnEditorOnlyForSystemOperators();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    void delivery(const QString& no, const QString& amount, int type = 1, const QString& paid = "0",
                  const QString& adjust = "0", int daysBack = 0, const QString& client = QStringLiteral("C"))
    {
        // Inserts an audited document directly, without a posting run, so only the columns named
        // here are filled. Amounts go in as text and are cast to numeric, which keeps them exact,
        // and the date counts back from the database clock.
        ExecQuery(db(),
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, PayAmount, AdjustAmount, "
                  "CheckFlag, CheckMan, Operator) values (?, now() - make_interval(days => ?), ?, 'W', ?, cast(? as numeric), "
                  "cast(? as numeric), cast(? as numeric), 1, '系统管理员', '系统管理员')",
                  {no, daysBack, client, type, amount, paid, adjust});
    }
    // The picker on customer C's open documents, its lines going into `lines`.
    std::unique_ptr<TfrmSelectReciveDetail> openPicker(DataSet& lines)
    {
        QString sql;
        GetModuleSQL(QStringLiteral("SQLXSPayDetail"), sql);
        // The condition 1=2 matches no row, so the set starts empty but already has the columns
        // the picker fills.
        lines.open(db(), ModuleStatementWhere(sql, QStringLiteral("1=2")));
        auto d = std::make_unique<TfrmSelectReciveDetail>();
        // Customer, target set and condition are assigned before show, so they are in place when
        // the window first loads its list.
        d->ClientNo = QStringLiteral("C");
        d->dtsReturn = &lines;
        d->strWhere = TfrmSelectReciveDetail::openDocumentsCondition();
        d->show();
        return d;
    }
    static QStringList column(DataSet& set, const char* field)
    {
        QStringList out;
        for (int r = 0; r < set.recordCount(); ++r)
            out << DocWindowFixture::valueText(set.valueAt(r, set.fieldIndex(QLatin1String(field))));
        return out;
    }

    PurchasingFixture fx;
    // An alias for the fixture's own pointer, not a copy, so it follows whatever the fixture puts
    // there. It must be declared after fx.
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    std::function<bool(TfrmRoot*, QString&, QString&)> savedFilterHook;
};

void TestSelectRecive::init()
{
    QVERIFY(fx.open());
    // Saved before any test can replace it; cleanup puts it back so that one test's lambda does
    // not reach the next.
    savedFilterHook = RootHooks().showFilterDialog;
    fx.addStore();
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C', 'c', '甲客户'), ('D', 'd', '乙客户')");
}

void TestSelectRecive::cleanup()
{
    RootHooks().showFilterDialog = savedFilterHook;
    fx.close();
}

void TestSelectRecive::offersOpenDocumentsWithWhatIsLeft()
{
    // What is left is amount less paid less adjusted, here 100 - 60 - 40 = 0, so the document is
    // not offered.
    delivery("XS-FULL", "100", 1, "60", "40");        // settled in full
    delivery("XS-PART", "100", 1, "60", "30");        // 10 open
    // A return counts with the opposite sign: -80 less the -30 already settled leaves -50.
    delivery("XS-RET", "80", 2, "-30");               // a return: asks -80, -50 open
    delivery("XS-RETDONE", "80", 2, "-80");           // a return settled in full
    delivery("XS-D", "70", 1, "0", "0", 0, "D");      // another customer
    delivery("XS-NEW", "70");
    delivery("XS-REVD", "70");
    delivery("XS-REDC", "-70");
    // Takes three deliveries out of the offer, one unaudited and two marked by HasRed or RedFlag.
    // Of the three expenses the first two types are offered and the third is not.
    ExecPlain(db(), "update CKXSCheck set CheckFlag = 0 where OrderNo = 'XS-NEW';"
                    "update CKXSCheck set HasRed = 1 where OrderNo = 'XS-REVD';"
                    "update CKXSCheck set RedFlag = 1 where OrderNo = 'XS-REDC';"
                    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) values "
                    "('XF-A', now(), 'C', '我方垫付', 25, 1), ('XF-B', now(), 'C', '对方垫付', 15, 1), "
                    "('XF-C', now(), 'C', '自营费用', 35, 1)");
    DataSet lines;
    auto d = openPicker(lines);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // Every value travels bound: the customer and the period.
    QVERIFY(!d->lastStatement().contains(QLatin1String("'C'")));
    QVERIFY(d->lastValues().contains(QVariant(QStringLiteral("C"))));
    QCOMPARE(d->dbtEndDate->date(), GetServerTime().date());
    // The period starts 15 days before the server's date, not the local one.
    QCOMPARE(d->dbtBeginDate->date(), GetServerTime().date().addDays(-15));
    QStringList offered;
    for (int r = 0; r < d->dtsMain->recordCount(); ++r)
        offered << d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("PDOrderNo"))).toString();
    // Sorted on both sides, because this test is about which documents appear and not about their
    // order.
    offered.sort();
    QCOMPARE(offered, (QStringList{"XF-A", "XF-B", "XS-PART", "XS-RET"}));
    QList<int> all;
    for (int r = 0; r < d->dtsMain->recordCount(); ++r)
        all << r;
    d->selectRows(all);
    d->btSelectClick();
    QStringList proposed;
    const QStringList nos = column(lines, "PayOrderNo"), need = column(lines, "NeedPayAmount"),
                      real = column(lines, "RealPayAmount"), now = column(lines, "NowCollated"),
                      type = column(lines, "TableType");
    for (int i = 0; i < nos.size(); ++i)
        proposed << nos.at(i) + QLatin1Char(' ') + need.at(i) + QLatin1Char(' ') + real.at(i) + QLatin1Char(' ') + now.at(i)
                        + QLatin1Char(' ') + type.at(i);
    proposed.sort();
    // Each text reads number, due, settled so far, proposed now and table type. XS-PART has 60 +
    // 30 = 90 settled of 100, so 10 is proposed. Expense XF-B counts against the customer's debt
    // and comes out as -15. Type 1 marks deliveries and type 2 expenses.
    QCOMPARE(proposed, (QStringList{"XF-A 25 0 25 2", "XF-B -15 0 -15 2", "XS-PART 100 90 10 1", "XS-RET -80 -30 -50 1"}));
    QCOMPARE(column(lines, "Adjust"), (QStringList{"0", "0", "0", "0"}));
}

void TestSelectRecive::olderDocumentNeedsAWiderPeriodOrTheAdvancedQuery()
{
    // 20 days back lies outside the default 15 days but inside the 30 set further down.
    delivery("XS-OLD", "100", 1, "0", "0", 20);
    delivery("XS-NOW", "100");
    DataSet lines;
    auto d = openPicker(lines);
    QCOMPARE(column(*d->dtsMain, "PDOrderNo"), QStringList{"XS-NOW"});
    d->dbtBeginDate->setDate(GetServerTime().date().addDays(-30));
    d->btQueryClick();
    // The list is compared unsorted here, so the older document has to come first.
    QCOMPARE(column(*d->dtsMain, "PDOrderNo"), (QStringList{"XS-OLD", "XS-NOW"}));

    d->dbtBeginDate->setDate(GetServerTime().date().addDays(-15));
    d->btQueryClick();
    QCOMPARE(column(*d->dtsMain, "PDOrderNo"), QStringList{"XS-NOW"});
    int asked = 0;
    // Stands in for the filter dialog. The condition carries only a placeholder and its value is
    // handed over separately for that window; returning true means the operator confirmed.
    RootHooks().showFilterDialog = [&](TfrmRoot* window, QString& condition, QString& explanation) {
        ++asked;
        condition = QStringLiteral("(PDOrderNo = ?)");
        explanation = QStringLiteral("【单据编号 = XS-OLD】");
        SetLastFilterValues(window, {QStringLiteral("XS-OLD")});
        return true;
    };
    d->suiButton3->click();
    QCOMPARE(asked, 1);
    // The document is found although it is 20 days old and the period was just set back to 15
    // days.
    QCOMPARE(column(*d->dtsMain, "PDOrderNo"), QStringList{"XS-OLD"});
    // The advanced condition replaces the period.
    QVERIFY(d->dbtBeginDate->date() <= d->dbtBeginDate->minimumDate());
}

void TestSelectRecive::choosingAppendsEveryChosenRowClosingNone()
{
    delivery("XS-1", "100");
    delivery("XS-2", "200");
    delivery("XS-3", "300");
    delivery("XS-4", "400");
    {
        DataSet lines;
        auto d = openPicker(lines);
        // Row 1 is left out on purpose, so the result shows that a selection with a gap is carried
        // over exactly.
        d->selectRows({0, 2, 3});
        d->btSelectClick();
        QCOMPARE(lines.recordCount(), 3);
        QStringList chosen = column(lines, "PayOrderNo");
        chosen.sort();
        QCOMPARE(chosen, (QStringList{"XS-1", "XS-3", "XS-4"}));
    }
    {
        DataSet lines;
        auto d = openPicker(lines);
        d->selectRows({0, 1});
        // The rows are selected, but closing must not hand them over.
        d->suiButton6Click();
        QCOMPARE(lines.recordCount(), 0);
    }
}

void TestSelectRecive::typedNumberIsPlainData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("case-insensitive") << "xs-a" << QStringList{"XS-ABC"};
    // A percent sign taken as a wildcard would also find XS-ABC.
    QTest::newRow("percent literal") << "%" << QStringList{"XS-10%"};
    // An underscore taken as a wildcard would match the dash in XS-ABC, so an empty result shows
    // it is taken literally.
    QTest::newRow("underscore literal") << "S_A" << QStringList{};
    // Every such string becomes a row of its own, and none may find a document.
    for (const QString& s : testsupport::InjectionStrings())
        QTest::newRow(qPrintable(QStringLiteral("injection ") + s)) << s << QStringList{};
}

void TestSelectRecive::typedNumberIsPlainData()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    delivery("XS-ABC", "100");
    delivery("XS-10%", "100");
    DataSet lines;
    auto d = openPicker(lines);
    // The row counts of three tables are compared before and after the query, so a typed text that
    // ran as a statement and added or removed rows there would show.
    const QString before = scalar("select count(*) from CKXSCheck") + QLatin1Char('/') + scalar("select count(*) from JBUser")
                           + QLatin1Char('/') + scalar("select count(*) from XTSqlData");
    boxes->clear();
    d->edtOrderNo->setText(typed);
    d->btQueryClick();
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(column(*d->dtsMain, "PDOrderNo"), found);
    // The typed text must travel as a bound value. In the percent row this also means that the
    // statement itself contains no percent sign.
    QVERIFY(!d->lastStatement().contains(typed));
    QCOMPARE(scalar("select count(*) from CKXSCheck") + QLatin1Char('/') + scalar("select count(*) from JBUser")
                 + QLatin1Char('/') + scalar("select count(*) from XTSqlData"),
             before);
}

void TestSelectRecive::columnEditorOnlyForSystemOperators_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QStringList>("edited");
    QTest::addColumn<QStringList>("told");
    // A clerk is told off before the editor opens, so the hook's answer plays no part in this row.
    QTest::newRow("clerk") << false << true << QStringList{}
                           << QStringList{QStringLiteral("对不起，只有系统管理员有该权限！")};
    QTest::newRow("system, saved") << true << true << QStringList{QStringLiteral("SQLSelectReciveDetail")}
                                   << QStringList{QStringLiteral("模块列已保存，重新打开此窗体可改变列设置！")};
    // Closing the editor without saving gives no message, since no column setting has changed.
    QTest::newRow("system, closed") << true << false << QStringList{QStringLiteral("SQLSelectReciveDetail")}
                                    << QStringList{};
}

void TestSelectRecive::columnEditorOnlyForSystemOperators()
{
    QFETCH(bool, system);
    QFETCH(bool, saves);
    QFETCH(QStringList, edited);
    QFETCH(QStringList, told);
    testsupport::LogInOperator(db(), QStringLiteral("009"), QStringLiteral("boss"), system);
    QStringList opened;
    const auto savedEditor = RootHooks().openColumnEditor;
    // Replaces the column editor: it notes which module's columns were asked for and answers
    // whether they were saved.
    RootHooks().openColumnEditor = [&](TfrmRoot*, const QString& dataNo) {
        opened << dataNo;
        return saves;
    };
    DataSet lines;
    auto d = openPicker(lines);
    QAction* columns = d->suiDetailMenu->findChild<QAction*>(QStringLiteral("NEdtColumn"));
    QVERIFY(columns);
    QCOMPARE(columns->text(), QStringLiteral("修改模块列设置"));
    boxes->clear();
    columns->trigger();
    // Put back before the comparisons, since a failing one returns from the test while the hook
    // still refers to its local variables.
    RootHooks().openColumnEditor = savedEditor;
    QCOMPARE(opened, edited);
    QCOMPARE(boxes->messages(), told);
}

BRIMTEK_QTEST_MAIN(TestSelectRecive)
#include "tst_selectrecive.moc"
