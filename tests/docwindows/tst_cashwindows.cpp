// The other-expense and other-income windows over a fresh account set, cash (001) at
// 1000: the header's settlement account loses (expense) or gains (income) the total of
// the lines with an item, the red reversal and un-audit give it back, the save refuses
// in the order of its checks, the item picker opens on the window's category, and the
// menu commands open the handed number.
#include "ActionRun.h"
#include "BaseData.h"
#include "SelectStore.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "Select.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "finance/FinanceBill.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

class TestCwExpense : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowSetUp_data();
    void windowSetUp();
    void auditRedAndUnAudit_data();
    void auditRedAndUnAudit();
    void linesWithoutAnItemAreNotSaved_data();
    void linesWithoutAnItemAreNotSaved();
    void saveRefusals_data();
    void saveRefusals();
    void itemPickerOpensOnTheWindowsCategory_data();
    void itemPickerOpensOnTheWindowsCategory();
    void menuCommandsOpenTheHandedNumber();
    void pickersByWindow();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"); }
    std::unique_ptr<TfrmFinanceBill> openWindow(const QString& module, const QString& number = {})
    {
        std::unique_ptr<TfrmFinanceBill> w;
        if (module == QLatin1String("frmCWIncome"))
            w = std::make_unique<TfrmCWIncome>();
        else
            w = std::make_unique<TfrmCWExpense>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    void setAccount(TfrmFinanceBill& w)
    {
        {
            FieldSignalHold hold(*w.dtsMain);
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
        w.loadControls();
    }
    // A line typed into the grid by keys: the item's name (the lookup fills the item),
    // then the amount. Without an item the line holds a name that never resolved.
    void typeLine(TfrmFinanceBill& w, int row, const char* expenseNo, const char* amount)
    {
        if (expenseNo) {
            const QString name = ScalarQuery(db(), "select ExpenseName from JBExpense where ExpenseNo = ?", {QString::fromLatin1(expenseNo)}).toString();
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("ExpenseName"), name));
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QString::fromLatin1(expenseNo));
        } else {
            FieldSignalHold hold(*w.dtsDetail);
            w.dtsDetail->setRecNo(row);
            w.dtsDetail->edit();
            w.dtsDetail->setValue(QStringLiteral("ExpenseName"), QStringLiteral("房租"));
            w.dtsDetail->post();
        }
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Amount"), QString::fromLatin1(amount)));
    }
    // A saved document of 100 (60 + 40) on cash.
    QString saveDocument(TfrmFinanceBill& w)
    {
        RUN_ACTION(w.bAdd);
        setAccount(w);
        typeLine(w, 0, "E1", "60");
        typeLine(w, 1, "E2", "40");
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<std::function<void(QDialog*)>> scripts;
};

void TestCwExpense::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallBaseDataWindows();
    InstallDocumentWindows();
    scripts.clear();
    BaseDataModalRunner() = [this](QDialog* d) {
        d->setResult(QDialog::Rejected);
        d->show();
        if (!scripts.isEmpty())
            scripts.takeFirst()(d);
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('E1', 'e1', '房租', '00000002'), ('E2', 'e2', '利息收入', '00000001');"
                    "update JBAccountDetail set Amount = 1000 where AccSubjectNo = '0000000001'");
}

void TestCwExpense::cleanup()
{
    QVERIFY2(scripts.isEmpty(), "a queued dialog step never ran");
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GLanguageFlag = 0;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestCwExpense::windowSetUp_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("counter");
    QTest::newRow("expense") << "frmCWExpense" << "其他费用单" << "CWExpense" << "CWExpense";
    QTest::newRow("income") << "frmCWIncome" << "其他收入单" << "CWInCome" << "CWInCome";
}

void TestCwExpense::windowSetUp()
{
    QFETCH(QString, module);
    QFETCH(QString, title);
    QFETCH(QString, table);
    QFETCH(QString, counter);
    auto w = openWindow(module);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->MTableName(), table);
    QCOMPARE(w->DTableName(), table + QStringLiteral("Detail"));
    QCOMPARE(w->strJBBillName, counter);
    QCOMPARE(w->slstFieldNames, (QStringList{"ExpenseName", "Amount"}));
    QVERIFY(w->suidbRePayType && w->btSelectRePay && !w->suiDbAmount);
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    QCOMPARE(w->buttonFields(), QStringList{"ExpenseName"});
    QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("ExpenseName")), QStringLiteral("合计"));
}

void TestCwExpense::auditRedAndUnAudit_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("audited");   // cash after the audit
    QTest::newRow("expense") << "frmCWExpense" << "CWExpense" << "900";
    QTest::newRow("income") << "frmCWIncome" << "CWInCome" << "1100";
}

void TestCwExpense::auditRedAndUnAudit()
{
    QFETCH(QString, module);
    QFETCH(QString, table);
    QFETCH(QString, audited);
    auto w = openWindow(module);
    const QString no = saveDocument(*w);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(cash(), audited);
    QCOMPARE(scalar(QStringLiteral("select CheckFlag from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("1"));

    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(cash(), QStringLiteral("1000"));
    const QString red = scalar(QStringLiteral("select OrderNo from %1 where RedFlag = 1").arg(table));
    QCOMPARE(w->shownOrderNo(), red);
    QCOMPARE(scalar(QStringLiteral("select Amount || ':' || Memo || ':' || CheckFlag from %1 where OrderNo = ?").arg(table), {red}),
             QStringLiteral("-100.00:冲红单据[") + no + QStringLiteral("]:1"));
    QCOMPARE(scalar(QStringLiteral("select HasRed from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("1"));
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("冲红单据[") + no + QStringLiteral("]"));

    // Another one un-audited instead.
    auto other = openWindow(module);
    const QString second = saveDocument(*other);
    RUN_ACTION(other->bCheck);
    QCOMPARE(cash(), audited);
    RUN_ACTION(other->bUnCheck);
    QCOMPARE(cash(), QStringLiteral("1000"));
    QCOMPARE(scalar(QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(table), {second}),
             QStringLiteral("0"));
    QVERIFY(other->bEdit->isEnabled() && other->bCheck->isEnabled());
}

void TestCwExpense::linesWithoutAnItemAreNotSaved_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("expense") << "frmCWExpense" << "CWExpense" << "QF";
    QTest::newRow("income") << "frmCWIncome" << "CWInCome" << "QS";
}

void TestCwExpense::linesWithoutAnItemAreNotSaved()
{
    QFETCH(QString, module);
    QFETCH(QString, table);
    QFETCH(QString, prefix);
    auto w = openWindow(module);
    RUN_ACTION(w->bAdd);
    setAccount(*w);
    typeLine(*w, 0, "E1", "150");
    typeLine(*w, 1, nullptr, "5");   // typed but never resolved
    typeLine(*w, 2, "E2", "50");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar(QStringLiteral("select string_agg(ExpenseNo || '=' || Amount::numeric(18,0), ',' order by SerialNo) "
                                   "from %1Detail where OrderNo = ?")
                        .arg(table),
                    {no}),
             QStringLiteral("E1=150,E2=50"));
    QCOMPARE(scalar(QStringLiteral("select Amount from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("200"));
    QVERIFY2(no.contains(prefix), qPrintable(no));
}

void TestCwExpense::saveRefusals_data()
{
    QTest::addColumn<QString>("gaps");
    QTest::addColumn<QString>("box");
    QTest::newRow("order date") << "date" << "开单日期不能为空！";
    QTest::newRow("settlement account") << "account" << "【结算帐户】不能为空！";
    QTest::newRow("lines") << "lines" << "单据明细不能为空！";
    // The checks run in order: the first gap is named.
    QTest::newRow("date and account") << "date,account" << "开单日期不能为空！";
    QTest::newRow("account and lines") << "account,lines" << "【结算帐户】不能为空！";
}

void TestCwExpense::saveRefusals()
{
    QFETCH(QString, gaps);
    QFETCH(QString, box);
    for (const QString module : {QStringLiteral("frmCWExpense"), QStringLiteral("frmCWIncome")}) {
        auto w = openWindow(module);
        RUN_ACTION(w->bAdd);
        if (gaps.contains("date")) {
            FieldSignalHold hold(*w->dtsMain);
            w->dtsMain->setValue(QStringLiteral("OrderDate"), QVariant());
        }
        if (!gaps.contains("account"))
            setAccount(*w);
        typeLine(*w, 0, gaps.contains("lines") ? nullptr : "E1", "100");
        boxes->clear();
        RUN_ACTION(w->bSave);
        QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
        QCOMPARE(w->toolbarKind(), 1);
    }
    QCOMPARE(scalar("select (select count(*) from CWExpense) + (select count(*) from CWInCome)"), QStringLiteral("0"));
}

void TestCwExpense::itemPickerOpensOnTheWindowsCategory_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("item");   // the item of the window's category picked
    QTest::addColumn<QString>("name");
    QTest::newRow("expense") << "frmCWExpense" << false << "E1" << "房租";
    QTest::newRow("income") << "frmCWIncome" << true << "E2" << "利息收入";
}

void TestCwExpense::itemPickerOpensOnTheWindowsCategory()
{
    QFETCH(QString, module);
    QFETCH(bool, income);
    QFETCH(QString, item);
    QFETCH(QString, name);
    auto w = openWindow(module);
    RUN_ACTION(w->bAdd);
    bool offered = !income;
    bool opened = false;
    scripts << [&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        QVERIFY(s);
        opened = true;
        offered = s->handOver().pickIncomeItems;
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            if (s->currentText(QStringLiteral("ExpenseCode")) == item.toLower()) {
                s->suibtSelect->click();
                return;
            }
        }
    };
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    w->dtsDetail->setValue(QStringLiteral("ExpenseName"), QStringLiteral("nothing like it"));
    w->dtsDetail->post();
    QVERIFY(opened);
    QCOMPARE(offered, income);
    w->dtsDetail->setRecNo(0);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseNo")).toString(), item);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseName")).toString(), name);
}

void TestCwExpense::menuCommandsOpenTheHandedNumber()
{
    ExecPlain(db(), "insert into CWExpense (OrderNo, OrderDate, RePayType, Amount) values ('QF-9', now(), '0000000001', 70);"
                    "insert into CWInCome (OrderNo, OrderDate, RePayType, Amount) values ('QS-9', now(), '0000000001', 80);"
                    "insert into CWBank (OrderNo, OrderDate, Amount) values ('YH-9', now(), 90)");
    const struct {
        const char* command;
        const char* number;
        const char* title;
    } cases[] = {{"NCWExpense", "QF-9", "其他费用单"}, {"NCWInCome", "QS-9", "其他收入单"}, {"NCWBank", "YH-9", "银行存取款单"}};
    for (const auto& c : cases) {
        const MainCommand* command = FindMainCommand(QLatin1String(c.command));
        QVERIFY2(command, c.command);
        const WindowFactory factory = WindowFactoryFor(QLatin1String(command->target));
        QVERIFY2(bool(factory), c.command);
        std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(QLatin1String(c.number))));
        auto* w = qobject_cast<TfrmFinanceBill*>(opened.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->shownOrderNo(), QLatin1String(c.number));
        QCOMPARE(w->windowTitle(), QString::fromUtf8(c.title));
    }
}

void TestCwExpense::pickersByWindow()
{
    const struct {
        const char* module;
        const char* caption;
        const char* master;
        const char* detail;
    } cases[] = {{"frmCWExpense", "选择其他费用单", "SQLSelectCWExpense", "SQLSelectCWExpenseDetail"},
                 {"frmCWIncome", "选择其他收入单", "SelectSQLCWIncome", "SelectSQLCWIncomeDetail"},
                 {"frmCWBank", "选择银行存取款单", "SQLSelectCWBank", "SQLSelectCWBankDetail"}};
    auto w = openWindow(QStringLiteral("frmCWIncome"));
    const QString no = saveDocument(*w);
    QVERIFY(!no.isEmpty());
    for (const auto& c : cases) {
        std::unique_ptr<TfrmRootSelectOrder> picker(CreateDocumentPicker(QLatin1String(c.module), nullptr));
        QVERIFY2(picker, c.module);
        QCOMPARE(picker->windowTitle(), QString::fromUtf8(c.caption));
        QCOMPARE(picker->MDataSQL(), QLatin1String(c.master));
        QCOMPARE(picker->DDataSQL(), QLatin1String(c.detail));
        picker->show();
        picker->btQueryClick();
        QCOMPARE(picker->rowCount(), QLatin1String(c.module) == QLatin1String("frmCWIncome") ? 1 : 0);
    }
}

BRIMTEK_QTEST_MAIN(TestCwExpense)
#include "tst_cashwindows.moc"
