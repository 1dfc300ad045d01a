// The root form's print menu through the report engine: a small module window with a
// data set lists its module's templates and the designer item, prints a template with
// its rows and report variables (to the test's printer hook), opens the template
// manager for its module, and refuses without the print right.
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportDesign.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "ReportStore.h"
#include "RootMDI.h"
#include "SqlUtil.h"
#include "TemplateFactory.h"
#include "TestServer.h"

#include <QPrinterInfo>
#include <QTimer>
#include <QtTest>

using namespace report;

namespace {

// Compared as the whole text of the message box, so any change to the wording the program shows
// must be made here too.
const QString kRefusal = QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系");
// One name serves four uses: the window's module, the module templates are stored under, the
// ModuleNo of the rights row, and the object name the template manager's parent is expected to
// have.
const QString kModule = QStringLiteral("frmPrintProbe");

// A module window that prints its goods rows, unsorted (G2, G3, G1).
class TfrmPrintProbe : public TfrmRootMDI {
public:
    TfrmPrintProbe() : TfrmRootMDI(kModule)
    {
        setWindowTitle(QStringLiteral("打印测试"));
        dtsMain = new DataSet(this);
        dtsMain->setObjectName(QStringLiteral("dtsMain"));
        dtsMain->addField(QStringLiteral("GoodsCode"), FieldKind::Text, 20);
        dtsMain->addField(QStringLiteral("Quantity"), FieldKind::Integer);
        dtsMain->createDataSet();
        // The order G2, G3, G1 is neither ascending nor descending, so unsorted, ascending and
        // descending printing each give a different sequence and the tests can tell them apart.
        for (const auto& [code, qty] : {std::pair{"G2", 20}, {"G3", 30}, {"G1", 10}}) {
            dtsMain->append();
            dtsMain->setValue(QStringLiteral("GoodsCode"), QString::fromLatin1(code));
            dtsMain->setValue(QStringLiteral("Quantity"), qty);
            dtsMain->post();
        }
        dtsHead = new DataSet(this);
        // The template text "[dtsHead.OrderNo]" finds this data set by its object name; renaming
        // it here means changing goodsTemplate as well.
        dtsHead->setObjectName(QStringLiteral("dtsHead"));
        dtsHead->addField(QStringLiteral("OrderNo"), FieldKind::Text, 20);
        dtsHead->createDataSet();
        dtsHead->append();
        dtsHead->setValue(QStringLiteral("OrderNo"), QStringLiteral("CG-0001"));
        dtsHead->post();
        // The rows to print. CanPrint dereferences this pointer, and the manager lists its fields
        // as the first source.
        frDBDataSet1 = dtsMain;
    }

    bool CanPrint() override { return !frDBDataSet1->isEmpty(); }
    void SetReportVariables(QVariantHash& variables) override
    {
        // The base class runs first, so sortSeen records the order as it stands after the
        // inherited variables are filled in. Without an order in the template the key is missing
        // and sortSeen stays a null string.
        TfrmRootMDI::SetReportVariables(variables);
        sortSeen = variables.value(QStringLiteral("StortStr")).toString();
        // The value is a quoted text: the outer quotes delimit it and a doubled quote inside
        // stands for one, so ''甲''' at the end prints as '甲'.
        variables.insert(QStringLiteral("查询条件"), QStringLiteral("'日期：2026-12-01 供应商：''甲'''"));
    }

    DataSet* dtsMain;
    DataSet* dtsHead;
    // What the window found under StortStr during the last print, compared with the order given to
    // the template.
    QString sortSeen;
};

QStringList codesOf(const DataSet& ds)
{
    QStringList out;
    // Column 0 is GoodsCode because the probe adds that field first.
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, 0).toString();
    return out;
}

// The goods codes a prepared report printed, in print order.
QStringList printedCodes(const PreparedReport& r)
{
    QStringList out;
    // Codes are picked out by shape: two characters starting with G. "G2" passes, the quantity
    // "20" fails on its first letter and a heading such as "GoodsCode" on its length. Longer codes
    // in the probe would need a new test here.
    for (int p = 0; p < r.pageCount(); ++p)
        for (const QString& t : r.pageTexts(p))
            if (t.size() == 2 && t.startsWith(QLatin1Char('G')))
                out << t;
    return out;
}

// Flattens a menu to comparable text: an action becomes "objectName:text", as in "Designer:报表设计器",
// and a separator becomes "-".
QStringList menuNames(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + ":" + a->text());
    return names;
}

} // namespace

class TestReportHooks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printMenuListsTheModulesTemplatesAndTheDesigner();
    void templateItemPrintsTheWindowsRowsAndVariables_data();
    void templateItemPrintsTheWindowsRowsAndVariables();
    void missingPrintRightRefuses();
    void unreadableTemplateSaysWhy();
    void noPrinterIsToldInTheOperatorsLanguage_data();
    void noPrinterIsToldInTheOperatorsLanguage();
    void designerItemOpensTheManagerOfTheModule();

private:
    // The connection lives inside dm, so this works only between init, which creates dm, and
    // cleanup, which releases it.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    void login(const QString& no, const QString& code, bool system) { testsupport::LogInOperator(db(), no, code, system); }
    // Returns the stored template's number, from which the tests build the menu item's object
    // name: number 7 gives "Pm7".
    int addTemplate(const QString& name, const QString& module, const ReportTemplate& t)
    {
        return ReportStore(db()).insert(name, module, t.toXml());
    }
    // The list template of the goods rows with the operator and the order number.
    static ReportTemplate goodsTemplate(const QString& order)
    {
        ReportTemplate t = MakeListTemplate(QStringLiteral("商品清单"), {QStringLiteral("GoodsCode"), QStringLiteral("Quantity")});
        // The two extra texts sit side by side in the summary band, at 60 to 120 and 120 to 180,
        // and so print after the rows.
        for (ReportBand& b : t.bands)
            if (b.type == BandType::Summary)
                b.objects << MakeText(QRectF(60, 0, 60, 7), QStringLiteral("制单：[操作员]"))
                          << MakeText(QRectF(120, 0, 60, 7), QStringLiteral("单号：[dtsHead.OrderNo]"));
        // Null and empty differ on purpose: a null order leaves StortStr out of the template,
        // while an empty one stores it with no content. Testing isEmpty() here would merge two of
        // the data rows.
        if (!order.isNull())
            t.setVariable(QStringLiteral("StortStr"), order);
        return t;
    }
    QStringList logLines()
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ActionContent from XTUserLog order by LogNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Filled by the output hooks set in init, so a report that reaches either one can be inspected
    // after the menu item returns.
    QList<PreparedReport> printed, previewed;
};

void TestReportHooks::init()
{
    // Comes first because db() dereferences dm; the connection must then be open before login uses
    // it.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    login("001", "001", true);
    // Assigning a fresh set drops whatever hooks were there, so the ones tested are those
    // InstallReportHooks puts in.
    RootHooks() = TRootHooks();
    InstallReportHooks();
    printed.clear();
    previewed.clear();
    // The first function receives previews, the second printed reports. Both capture this fixture,
    // which is why cleanup takes them out again.
    SetReportOutputHooks({[this](const PreparedReport& r) { previewed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = false;
}

void TestReportHooks::cleanup()
{
    SetReportOutputHooks({});
    RootHooks() = TRootHooks();
    GPrintPreview = false;
    // Teardown order matters: the connection closes before the scratch databases go, and dm goes
    // last because db() reaches through it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestReportHooks::printMenuListsTheModulesTemplatesAndTheDesigner()
{
    TfrmPrintProbe w;
    w.LoadPrintMenu();
    // With no templates stored, the menu still has its separator and the designer item.
    QCOMPARE(menuNames(w.suiPrintMenu), (QStringList{"-", "Designer:报表设计器"}));

    const int a = addTemplate(QStringLiteral("商品清单"), kModule, goodsTemplate({}));
    const int b = addTemplate(QStringLiteral("商品清单(横)"), kModule, goodsTemplate({}));
    // Stored under another module, so it must not appear in the list expected below.
    addTemplate(QStringLiteral("别的模块"), QStringLiteral("frmOther"), goodsTemplate({}));
    // Second load on the same window: the expected list has a single separator and designer item,
    // so loading must replace the old entries and not add to them.
    w.LoadPrintMenu();
    QCOMPARE(menuNames(w.suiPrintMenu), (QStringList{QStringLiteral("Pm%1:商品清单").arg(a), QStringLiteral("Pm%1:商品清单(横)").arg(b),
                                                     "-", "Designer:报表设计器"}));
}

void TestReportHooks::templateItemPrintsTheWindowsRowsAndVariables_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("codes");
    // A null order: the template has no StortStr at all and the rows print as the window holds
    // them.
    QTest::newRow("printer, rows as shown") << false << QString() << QStringList{"G2", "G3", "G1"};
    QTest::newRow("preview") << true << QString() << QStringList{"G2", "G3", "G1"};
    QTest::newRow("empty order") << false << QString("") << QStringList{"G2", "G3", "G1"};
    QTest::newRow("template orders descending") << false << QString("GoodsCode DESC") << QStringList{"G3", "G2", "G1"};
    // The quotes are taken off for sorting, giving G1, G2, G3, yet the window still reads the
    // order with its quotes, since sortSeen is compared with this very text.
    QTest::newRow("order as a quoted text") << false << QString("'GoodsCode ASC'") << QStringList{"G1", "G2", "G3"};
}

void TestReportHooks::templateItemPrintsTheWindowsRowsAndVariables()
{
    QFETCH(bool, preview);
    QFETCH(QString, order);
    QFETCH(QStringList, codes);
    const int no = addTemplate(QStringLiteral("商品清单"), kModule, goodsTemplate(order));
    GPrintPreview = preview;
    TfrmPrintProbe w;
    w.show();
    w.LoadPrintMenu();
    QAction* item = w.suiPrintMenu->findChild<QAction*>(QStringLiteral("Pm%1").arg(no));
    // Stops the test here if the item was not found, before the pointer is used.
    QVERIFY(item);
    item->trigger();

    QVERIFY(boxes->asked.isEmpty());
    // Exactly one of the two lists gets the report. These checks also guard the first() call
    // below, which needs a list that is not empty.
    QCOMPARE(printed.size(), preview ? 0 : 1);
    QCOMPARE(previewed.size(), preview ? 1 : 0);
    const PreparedReport& r = preview ? previewed.first() : printed.first();
    QCOMPARE(r.title, QStringLiteral("商品清单"));
    QCOMPARE(printedCodes(r), codes);
    // Three rows fit on one page, so the summary texts are looked for on page 0 too.
    const QStringList texts = r.pageTexts(0);
    QVERIFY2(texts.contains(QStringLiteral("日期：2026-12-01 供应商：'甲'")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("制单：操作员001")));     // the window's "'name'" printed without quotes
    QVERIFY(texts.contains(QStringLiteral("打印员：操作员001")));
    QVERIFY(texts.contains(QStringLiteral("单号：CG-0001")));       // another data set of the window by its name
    QCOMPARE(w.sortSeen, order.isNull() ? QString() : order);        // the template's order, read back by the window
    // The window's rows are back in their own order.
    QCOMPARE(codesOf(*w.dtsMain), (QStringList{"G2", "G3", "G1"}));
    w.close();
}

void TestReportHooks::missingPrintRightRefuses()
{
    // The right below refers to the module by ModuleId 9201, and this row ties that number to the
    // window's module name.
    ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9201, ?, '打印测试', 1)", {kModule});
    // The third argument is false, unlike the login in init, so this operator depends on the
    // rights rows.
    login("101", "u101", false);
    ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) values ('101', 9201, 1)");   // view only
    const int no = addTemplate(QStringLiteral("商品清单"), kModule, goodsTemplate({}));
    TfrmPrintProbe w;
    w.show();
    // With only right type 1 granted, the print button carries Tag 0.
    QCOMPARE(w.bPrint->Tag, 0);
    w.LoadPrintMenu();
    int opened = 0;
    // The installed function is copied before it is replaced, so the counter can pass the call on.
    // A count of 0 then shows that the refusal comes before the hook is reached.
    const auto designer = RootHooks().openReportDesigner;
    RootHooks().openReportDesigner = [&](TfrmRoot* owner) { ++opened; designer(owner); };
    for (const QString& name : {QStringLiteral("Pm%1").arg(no), QStringLiteral("Designer")}) {
        // Cleared for each item so that each must produce its own single refusal.
        boxes->clear();
        w.suiPrintMenu->findChild<QAction*>(name)->trigger();
        QCOMPARE(boxes->messages(), QStringList{kRefusal});
    }
    QVERIFY(printed.isEmpty());
    QCOMPARE(opened, 0);
    w.close();
}

void TestReportHooks::unreadableTemplateSaysWhy()
{
    // Two kinds of failure: this one cannot be read as a template, while the next reads well but
    // orders by a field the rows lack.
    const int bad = ReportStore(db()).insert(QStringLiteral("坏模板"), kModule, QByteArray("not a template"));
    ReportTemplate unknown = goodsTemplate(QStringLiteral("NoSuchField"));
    const int badOrder = addTemplate(QStringLiteral("错排序"), kModule, unknown);
    TfrmPrintProbe w;
    w.LoadPrintMenu();
    for (int no : {bad, badOrder}) {
        boxes->clear();
        w.suiPrintMenu->findChild<QAction*>(QStringLiteral("Pm%1").arg(no))->trigger();
        QCOMPARE(boxes->messagesOfKind(mbkError).size(), 1);
        QVERIFY(!boxes->messagesOfKind(mbkError).first().isEmpty());
    }
    QVERIFY(printed.isEmpty());
    // A failed sort must leave the window's own row order as it was.
    QCOMPARE(codesOf(*w.dtsMain), (QStringList{"G2", "G3", "G1"}));
}

void TestReportHooks::noPrinterIsToldInTheOperatorsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("told");
    QTest::newRow("中文") << 0 << QStringLiteral("没有可用的打印机");
    QTest::newRow("English") << 1 << QStringLiteral("No printer is available");
}

// Printing straight to the printer where the machine has none: one error box, in the
// operator's language.
void TestReportHooks::noPrinterIsToldInTheOperatorsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, told);
    // With a printer present the job would really be sent, because the printer hook is left empty
    // below.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    const int no = addTemplate(QStringLiteral("商品清单"), kModule, goodsTemplate({}));
    // The preview hook stays in place to show that a failed print does not turn into a preview.
    SetReportOutputHooks({[this](const PreparedReport& r) { previewed << r; }, {}});
    GLanguageFlag = language;
    TfrmPrintProbe w;
    w.LoadPrintMenu();
    w.suiPrintMenu->findChild<QAction*>(QStringLiteral("Pm%1").arg(no))->trigger();
    // Reset before the checks, because a failing QCOMPARE returns at once and would leave the
    // language set for later tests.
    GLanguageFlag = 0;
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{told});
    QVERIFY(previewed.isEmpty());
}

void TestReportHooks::designerItemOpensTheManagerOfTheModule()
{
    // Gives the manager's module the name that the two log lines checked below show in brackets.
    ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9202, 'frmReportDesign', '报表设计', 1)");
    addTemplate(QStringLiteral("商品清单"), kModule, goodsTemplate({}));
    TfrmPrintProbe w;
    w.LoadPrintMenu();
    QCOMPARE(w.suiPrintMenu->actions().size(), 3);

    QString module, firstSource, parentName, operatorVar;
    // Stays -1 if the timer never meets the manager, which keeps that case apart from an empty
    // list.
    int rowsListed = -1;
    QTimer poll;
    poll.setInterval(10);
    // The designer item does not return while the manager is open, so the checks inside it run
    // from this timer in the manager's own event loop, trying every 10 ms until it is the active
    // modal window.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* manager = qobject_cast<TfrmReportDesign*>(QApplication::activeModalWidget());
        if (!manager)
            return;
        // Stopped first, so the values are read and the extra template inserted only once.
        poll.stop();
        module = manager->strPrintModule;
        rowsListed = manager->dtsRept->rowCount();
        parentName = manager->parentWidget() ? manager->parentWidget()->objectName() : QString();
        const ReportInputs& in = manager->frDBDataSet1;
        firstSource = in.sources.isEmpty() ? QString() : in.sources.first().second->fieldNames().join(',');
        for (const auto& [name, value] : in.variables)
            if (name == QStringLiteral("操作员"))
                operatorVar = value.toString();
        // A template made while the manager is open shows in the menu when it closes.
        ReportStore(DMFM->PADOConnetion1).insert(QStringLiteral("新样式"), kModule);
        // Closes the manager, which lets the trigger() call below return.
        manager->suitbQuit->trigger();
    });
    poll.start();
    w.suiPrintMenu->findChild<QAction*>(QStringLiteral("Designer"))->trigger();
    poll.stop();

    QCOMPARE(module, kModule);
    QCOMPARE(rowsListed, 1);
    QCOMPARE(parentName, kModule);
    QCOMPARE(firstSource, QStringLiteral("GoodsCode,Quantity"));
    QCOMPARE(operatorVar, QStringLiteral("操作员001"));
    QCOMPARE(logLines(), (QStringList{"进入 [报表设计]", "退出 [报表设计]"}));
    // Was 3 (template, separator, designer); the template added meanwhile makes 4 without the test
    // calling LoadPrintMenu again.
    QCOMPARE(w.suiPrintMenu->actions().size(), 4);
}

BRIMTEK_QTEST_MAIN(TestReportHooks)
#include "tst_report_hooks.moc"
