// Every kind of document printed in English over the demonstration set (and the kinds
// it lacks): its print menu lists the Chinese and the English print-out, each by its
// name in English; the English one, chosen there and written to PDF, holds no Chinese
// but the texts a user typed, its title in English and the amount in English words. The
// fixed texts of every English print-out are English and fit their boxes. The default
// list of every query window prints its kinds, states and stamps as its grid shows them.
#include "AmountWords.h"
#include "DataRoutines.h"
#include "Decimal.h"
#include "Grid/BrimGrid.h"
#include "KeyDates.h"
#include "Language.h"
#include "ListWindows.h"
#include "Main/MainCommands.h"
#include "MenuClicks.h"
#include "PdfText.h"
#include "QueryEveryDocument.h"
#include "ProgramTest.h"
#include "QtTestMain.h"
#include "ReportEngine.h"
#include "ReportOutput.h"
#include "ReportTemplate.h"
#include "RootBaseInfo.h"
#include "RootOrder.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TextBoxes.h"
#include "TypedTexts.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace englishprints {

// The kinds of document the demonstration set lacks: a count entry of the second
// stock-taking method and a cost adjustment, each with two lines.
const char* const kMoreKinds =
    "insert into CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo, Memo, CheckFlag) "
    "select 'EP-PDLR-1', OrderDate, Operator, OrderNo, StoreNo, '', 0 from CKWholeCheck order by OrderNo limit 1;"
    "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit) "
    "select 'EP-PDLR-1', row_number() over (order by GoodsNo), GoodsNo, 12, BaseUnit from "
    "(select GoodsNo, BaseUnit from JBGoods order by GoodsNo limit 2) g;"
    "insert into CKAdjustPc (OrderNo, OrderDate, Operator, Memo, Amount, CheckFlag) "
    "values ('EP-TJ-1', localtimestamp, '系统管理员', '', 0, 0);"
    "insert into CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, CKOPrice, CkNPrice, Price, Quantity, Amount) "
    "select 'EP-TJ-1', row_number() over (order by GoodsNo), GoodsNo, 10, 12.5, 2.5, 40, 100.25 from "
    "(select GoodsNo from JBGoods order by GoodsNo limit 2) g;"
    // A goods received stamped by the mobile client.
    "insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, RedFlag) select 'EP-MBRK-1', OrderDate, '手机端用户', SupplierNo, StoreNo, 1, Amount, CKAmount, Memo, 1, 0 "
    "from CKJHCheck order by OrderNo limit 1;"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, "
    "BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount) select 'EP-MBRK-1', SerialNo, GoodsNo, StoreNo, Quantity, "
    "Unit, UnitRate, UnitQuantity, Price, BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount from CKJHCheckDetail "
    "where OrderNo = (select min(OrderNo) from CKJHCheck where OrderNo <> 'EP-MBRK-1');"
    // A goods delivered by the counter's daily close, stamped by it.
    "insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, CheckMan, RedFlag, QTCloseFlag) select 'EP-RJ-1', OrderDate, '零售收银员', ClientNo, StoreNo, 1, Amount, "
    "CKAmount, Memo, 1, '零售收银员', 0, 1 from CKXSCheck order by OrderNo limit 1;"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, "
    "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount) select 'EP-RJ-1', SerialNo, GoodsNo, StoreNo, Quantity, "
    "Unit, UnitRate, UnitQuantity, Price, SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount from CKXSCheckDetail "
    "where OrderNo = (select min(OrderNo) from CKXSCheck where OrderNo <> 'EP-RJ-1')";

// Goods names of both scripts standing in the same columns: an English one of 30
// letters, which prints wider than the Chinese one of 12 characters (36 bytes); and sums
// wider than any value they add up (two counter sales and two deliveries of 60000).
const char* const kLongValues =
    "update JBGoods set GoodsName = 'Industrial Air Compressor 500L' where GoodsNo = '1001000001';"
    "update JBGoods set GoodsName = '工业用空气压缩机储气罐组' where GoodsNo = '1001000002';"
    "update QTSaleOrderDetail set Amount = 60000 where (OrderNo, SerialNo) in (('LS-0001', 1), ('LS-0003', 1));"
    "update CKXSCheckDetail set Amount = 60000, SaleAmount = 60000 "
    "where (OrderNo, SerialNo) in (select OrderNo, SerialNo from CKXSCheckDetail order by OrderNo, SerialNo limit 2)";

using testsupport::HasChinese;

// What a user typed: every text of the base data (names, codes, units, the firm's name,
// the categories and accounts a firm keeps), and of the documents the texts a clerk
// types into them (memos, units, models). The system's own rows (SysFlag 1: the seeded
// kinds and accounts), and the kinds and stamps the system writes, are not among them.
struct TypedTexts : testsupport::TypedTexts {
    // The Chinese a text holds that no typed text accounts for.
    QStringList untyped(QString text) const
    {
        for (const QString& p : parts)
            text.replace(p, QStringLiteral(" "));
        QStringList out;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (HasChinese(word) && !whole.contains(word))
                out << word;
        return out;
    }
};

TypedTexts typedTexts(const QSqlDatabase& db)
{
    TypedTexts t;
    static_cast<testsupport::TypedTexts&>(t) = testsupport::CollectTypedTexts(
        db, [](const QString&, const QString&) { return false; },
        [](const QString&, bool hasSysFlag) { return hasSysFlag; });
    return t;
}

// The fixed text of a template object: its text without the bracketed expressions.
QString FixedText(const QString& text)
{
    QString out;
    int depth = 0;
    for (QChar c : text) {
        if (c == u'[')
            ++depth;
        if (depth == 0)
            out += c;
        if (c == u']' && depth > 0)
            --depth;
    }
    return out;
}

using testsupport::TextsOutOfTheirBoxes;

// The query window opened, shown and queried over every document of the set (null where
// the class makes none), and its default list's print action: null where it has none or
// no rows to list.
std::unique_ptr<TfrmRootReport> OpenQueryList(const QString& cls, QAction*& list)
{
    list = nullptr;
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(cls, nullptr));
    if (!w)
        return w;
    w->show();
    testsupport::QueryEveryDocument(*w);
    QAction* action = w->suiPrintMenu->findChild<QAction*>(QStringLiteral("PmDefaultList"));
    if (action && w->rowCount() > 0)
        list = action;
    return w;
}

} // namespace englishprints

using namespace englishprints;

class TestEnglishPrints : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyDocumentPrintsInEnglish_data();
    void everyDocumentPrintsInEnglish();
    void theEnglishTextsFitTheirBoxes();
    void queryListsPrintWhatTheGridShows();
    void everyQueryListFitsItsWords_data();
    void everyQueryListFitsItsWords();
    void everyBaseDataListFitsItsWords_data();
    void everyBaseDataListFitsItsWords();

private:
    // The query window's default list printed: one report in printed, or false and the
    // fault told.
    bool printsItsList(const QString& cls, TfrmRootReport& w, QAction* list, QStringList& faults);

    QList<report::PreparedReport> printed;
    TypedTexts typed;
};

bool TestEnglishPrints::printsItsList(const QString& cls, TfrmRootReport& w, QAction* list, QStringList& faults)
{
    printed.clear();
    w.PrintMenuClick(list);
    if (printed.size() == 1)
        return true;
    faults << cls + QStringLiteral(": no default list printed ") + boxes->messages().join(QLatin1Char('|'));
    return false;
}

void TestEnglishPrints::initTestCase()
{
    installWindows();
}

void TestEnglishPrints::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshDemoSet()));
    testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
    ExecPlain(db(), kMoreKinds);
    typed = typedTexts(db());
    QVERIFY(!typed.whole.isEmpty());
    printed.clear();
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestEnglishPrints::cleanup()
{
    report::SetReportOutputHooks({});
    GPrintPreview = false;
    closeSet();
}

void TestEnglishPrints::everyDocumentPrintsInEnglish_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("amount");   // the lines' field the amount in words sums; empty: none
    QTest::addColumn<QString>("title");
    const struct {
        const char* module; const char* header; const char* lines; const char* amount; const char* title;
    } kinds[] = {
        {"frmBuyOrder", "JHOrder", "JHOrderDetail", "Amount", "Purchase Order"},
        {"frmCKJHOrder", "CKJHCheck", "CKJHCheckDetail", "Amount", "Goods Received"},
        {"frmBuyReturnOrder", "JHReOrder", "JHReOrderDetail", "Amount", "Purchase Return"},
        {"frmJHExpense", "JHExpense", "JHExpenseDetail", "Amount", "Purchase Expense"},
        {"frmJHPay", "JHPay", "JHPayDetail", "NowCollated", "Supplier Payment"},
        {"frmSaleOrder", "XSOrder", "XSOrderDetail", "Amount", "Sales Order"},
        {"frmSaleReturnOrder", "XSReOrder", "XSReOrderDetail", "Amount", "Sales Return"},
        {"frmCKXSOrder", "CKXSCheck", "CKXSCheckDetail", "Amount", "Sales Delivery"},
        {"frmXSExpense", "XSExpense", "XSExpenseDetail", "Amount", "Sales Expense"},
        {"frmXSPay", "XSReceive", "XSReceiveDetail", "NowCollated", "Sales Receipt"},
        {"frmCWExpense", "CWExpense", "CWExpenseDetail", "Amount", "Other Expense"},
        {"frmCWIncome", "CWInCome", "CWInComeDetail", "Amount", "Other Income"},
        {"frmCWBank", "CWBank", "CWBankDetail", "Amount", "Bank Deposit and Withdrawal"},
        {"frmInitStoreGoods", "CKInitStore", "CKInitStoreDetail", "CKAmount", "Opening Stock Entry"},
        {"frmCKMove", "CKMove", "CKMoveDetail", "Amount", "Stock Transfer"},
        {"frmCKOtherInOut", "CKOtherInOut", "CKOtherInOutDetail", "CKAmount", "Other Goods In/Out"},
        {"frmCKCombine", "CKCombine", "CKCombineDetail", "CKAmount", "Assembly"},
        {"frmCKDepart", "CKDepart", "CKDepartDetail", "CKAmount", "Disassembly"},
        {"frmCKLose", "CKLose", "CKLoseDetail", "CKAmount", "Damage Report"},
        {"frmCKCheck", "CKCheck", "CKCheckDetail", "CKAmount", "Stock-taking"},
        {"frmCKAllCheck", "CKWholeCheck", "CKWholeCheckDetail", "CKAmount", "Stock-taking (Method 2)"},
        {"frmCKInputCheck", "CKSaveCheck", "CKSaveCheckDetail", "", "Count Entry (Method 2)"},
        {"frmCKAdjPrice", "CKAdjustPc", "CKAdjustPcDetail", "Amount", "Cost Adjustment"},
        {"frmSCManuOrder", "SCManuOrder", "SCManuOrderDetail", "CKAmount", "Work Order"},
        {"frmSCTakeMaterial", "SCTakeMaterial", "SCTakeMaterialDetail", "CKAmount", "Material Requisition"},
        {"frmReturnMaterial", "SCReturnMaterial", "SCReturnMaterialDetail", "CKAmount", "Material Return"},
        {"frmSCInStoreOrder", "SCInStoreOrder", "SCInStoreOrderDetail", "CKAmount", "Production Receipt"},
        {"frmSCMPlan", "SCMPlan", "", "", "Master Production Schedule"},
        {"frmQTSaleOrder", "QTSaleORder", "QTSaleOrderDetail", "", "Counter Sale"},
    };
    for (const auto& k : kinds)
        QTest::newRow(k.module) << k.module << k.header << k.lines << k.amount << k.title;
}

void TestEnglishPrints::everyDocumentPrintsInEnglish()
{
    QFETCH(QString, module);
    QFETCH(QString, header);
    QFETCH(QString, lines);
    QFETCH(QString, amount);
    QFETCH(QString, title);
    // A document of the kind, with lines where the kind has them.
    const QString number =
        ScalarQuery(db(), lines.isEmpty()
                              ? QStringLiteral("select min(OrderNo) from %1").arg(header)
                              : QStringLiteral("select min(h.OrderNo) from %1 h where exists (select 1 from %2 d where "
                                               "d.OrderNo = h.OrderNo)")
                                    .arg(header, lines))
            .toString();
    QVERIFY2(!number.isEmpty(), qPrintable(header));

    GLanguageFlag = 1;
    std::unique_ptr<QWidget> shown(WindowFactoryFor(QStringLiteral("T") + module)(nullptr, WindowHandOver::forBill(number)));
    auto* w = qobject_cast<TfrmRootOrder*>(shown.get());
    QVERIFY2(w, qPrintable(module));
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // The stamps of the system's own users (the administrator, the mobile client, the
    // daily close) read in English in the header, as the print-out prints them.
    for (const QLineEdit* stamp : {w->suidbOperator, w->suidbCheckMan})
        if (stamp)
            QVERIFY2(typed.untyped(stamp->text()).isEmpty(), qPrintable(stamp->text()));

    // Both print-outs in the menu, each by its name in English.
    QSqlQuery q = ExecQuery(db(), QStringLiteral("select ReportNo, ReportName from XTReport where ModuleNo = ? and "
                                                 "IsDefault = 1 order by ReportNo"),
                            {module});
    QStringList names, expectedNames;
    QString englishItem;
    while (q.next()) {
        const QString item = QStringLiteral("Pm") + q.value(0).toString();
        const QAction* a = w->suiPrintMenu->findChild<QAction*>(item);
        QVERIFY2(a, qPrintable(item));
        names << a->text();
        const QString name = q.value(1).toString();
        if (name.endsWith(QStringLiteral("（英文）"))) {
            englishItem = item;
            expectedNames << title + QStringLiteral(" (English)");
        } else {
            expectedNames << LookupTranslation(name, 1);
        }
    }
    QCOMPARE(names, expectedNames);
    QCOMPARE(names.size(), 2);
    QVERIFY(!englishItem.isEmpty());

    // Chosen as a clerk chooses it: the print button, then the item.
    QAbstractButton* printButton = testsupport::MenuButton(w, w->suiPrintMenu);
    QVERIFY(printButton);
    QVERIFY(testsupport::ClickMenuItem(printButton, [&](const QAction* a) { return a->objectName() == englishItem; }));
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(printed.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(module + QStringLiteral(".pdf"));
    QString error;
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    // The pages, to look at.
    if (const QString keep = qEnvironmentVariable("BRIMTEK_ENGLISH_PRINT_DIR"); !keep.isEmpty()) {
        QFile::remove(QDir(keep).filePath(QFileInfo(pdf).fileName()));
        QFile::copy(pdf, QDir(keep).filePath(QFileInfo(pdf).fileName()));
    }
    const QString text = testsupport::PdfText(pdf);
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY2(text.contains(number), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
    const QStringList untyped = typed.untyped(text);
    QVERIFY2(untyped.isEmpty(), qPrintable(untyped.join(QLatin1Char(' ')) + QStringLiteral("\n") + text));

    if (!amount.isEmpty()) {
        const Decimal total = Decimal::fromVariant(
            ScalarQuery(db(), QStringLiteral("select coalesce(sum(%1), 0) from %2 where OrderNo = ?").arg(amount, lines),
                        {number}));
        QVERIFY2(!total.isZero(), qPrintable(number));
        QString words;
        MoneyInEnglish(QStringLiteral("Yuan"), QStringLiteral("Cents"), words, total);
        const QString expected = QStringLiteral("Amount in words: ") + words;
        QVERIFY2(text.simplified().contains(expected.simplified()), qPrintable(expected + QStringLiteral("\n") + text));
    }
}

void TestEnglishPrints::theEnglishTextsFitTheirBoxes()
{
    QSqlQuery q = ExecQuery(db(), QStringLiteral("select ModuleNo, ReportName, Report from XTReport where IsDefault = 1 "
                                                 "and ReportName like '%（英文）' order by ReportNo"));
    QStringList modules;
    QStringList faults;
    while (q.next()) {
        const QString module = q.value(0).toString();
        modules << module;
        // The Chinese print-out it stands beside.
        QCOMPARE(ScalarQuery(db(), QStringLiteral("select count(*) from XTReport where ModuleNo = ? and IsDefault = 1 "
                                                  "and ReportName = ?"),
                             {module, q.value(1).toString().chopped(4)})
                     .toInt(),
                 1);
        report::ReportTemplate tmpl;
        QString error;
        QVERIFY2(tmpl.fromXml(q.value(2).toByteArray(), &error), qPrintable(module + QStringLiteral(": ") + error));
        QVERIFY2(!HasChinese(tmpl.name), qPrintable(module));
        report::PreparedReport page;
        page.fontFamily = tmpl.fontFamily;
        for (const report::ReportBand& band : tmpl.bands)
            for (const report::ReportObject& o : band.objects) {
                if (o.kind != report::ObjectKind::Text)
                    continue;
                const QString fixed = FixedText(o.text);
                if (HasChinese(fixed))
                    faults << module + QStringLiteral(": ") + o.text;
                if (o.wordWrap)
                    continue;
                // Within the box less its padding (0.5 mm each side), in the font it prints in.
                const double width = QFontMetricsF(report::StyleFont(page, o)).horizontalAdvance(fixed.trimmed()) / 100.0;
                if (width > o.rect.width() - 1.0)
                    faults << QStringLiteral("%1: \"%2\" needs %3 mm of %4").arg(module, fixed.trimmed()).arg(width).arg(o.rect.width() - 1.0);
            }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Every document kind, the bill-of-materials list and the goods label.
    QCOMPARE(modules.size(), 31);
    QCOMPARE(modules.size(), QSet<QString>(modules.cbegin(), modules.cend()).size());
}

void TestEnglishPrints::queryListsPrintWhatTheGridShows()
{
    GLanguageFlag = 1;
    const QStringList windows = RegisteredQueryWindows();
    QVERIFY(windows.size() > 50);
    QStringList faults;
    QSet<QString> shownTexts;   // every translated value found printed
    int listed = 0;
    QTemporaryDir dir;
    QString receivedList;       // the PDF's text of a list of goods received
    for (const QString& cls : windows) {
        QAction* list;
        std::unique_ptr<TfrmRootReport> w = OpenQueryList(cls, list);
        QVERIFY2(w, qPrintable(cls));
        if (!list)
            continue;
        // What the grid shows where it shows a stored value in other words.
        TBrimGrid* grid = w->dbgReport;
        auto* proxy = qobject_cast<QAbstractProxyModel*>(grid->model());
        QList<QPair<QString, QString>> shown;   // stored, shown
        for (int c = 0; c < grid->columnCountDefined(); ++c) {
            const TBrimGridColumn& col = grid->column(c);
            const int field = w->dtsReport->fieldIndex(col.fieldName);
            if (!col.visible || field < 0 || col.pickList.isEmpty())
                continue;
            for (int r = 0; r < w->rowCount(); ++r) {
                QModelIndex i = w->dtsReport->index(r, field);
                const QString stored = i.data(Qt::EditRole).toString();
                if (proxy)
                    i = proxy->mapFromSource(i);
                const QString text = i.data(Qt::DisplayRole).toString();
                if (text != stored && !shown.contains({stored, text}))
                    shown.append({stored, text});
            }
        }
        if (shown.isEmpty())
            continue;
        if (!printsItsList(cls, *w, list, faults))
            continue;
        ++listed;
        // The first list that shows a goods received's kind, to PDF.
        const QString received = LookupTranslation(QStringLiteral("采购收货"), 1);
        if (receivedList.isEmpty() && std::any_of(shown.cbegin(), shown.cend(), [&](const auto& s) { return s.second == received; })) {
            const QString pdf = dir.filePath(cls + QStringLiteral(".pdf"));
            QVERIFY(report::WriteReportPdf(printed.first(), pdf));
            receivedList = testsupport::PdfText(pdf);
            if (const QString keep = qEnvironmentVariable("BRIMTEK_ENGLISH_PRINT_DIR"); !keep.isEmpty()) {
                QFile::remove(QDir(keep).filePath(QFileInfo(pdf).fileName()));
                QFile::copy(pdf, QDir(keep).filePath(QFileInfo(pdf).fileName()));
            }
            for (const auto& [stored, text] : shown) {
                QVERIFY2(receivedList.contains(text), qPrintable(cls + QStringLiteral(": ") + text + QStringLiteral("\n") + receivedList));
                QVERIFY2(!receivedList.contains(stored), qPrintable(cls + QStringLiteral(": ") + stored + QStringLiteral("\n") + receivedList));
            }
        }
        QSet<QString> cells;
        for (int p = 0; p < printed.first().pageCount(); ++p)
            for (const QString& t : printed.first().pageTexts(p))
                cells.insert(t);
        for (const auto& [stored, text] : shown) {
            if (!cells.contains(text))
                faults << QStringLiteral("%1: \"%2\" not printed").arg(cls, text);
            else
                shownTexts.insert(text);
            if (cells.contains(stored))
                faults << QStringLiteral("%1: \"%2\" printed as stored").arg(cls, stored);
        }
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(listed > 10);
    QVERIFY(!receivedList.isEmpty());
    // The kinds, states and stamps the system writes, in English.
    for (const char* chinese : {"采购收货", "已审核", "系统管理员", "手机端用户", "零售收银员"}) {
        const QString english = LookupTranslation(QString::fromUtf8(chinese), 1);
        QVERIFY2(shownTexts.contains(english), chinese);
    }
}

void TestEnglishPrints::everyQueryListFitsItsWords_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("中文") << 0;
    QTest::newRow("English") << 1;
}

// The default list of every query window with rows, printed in either language over long
// names of both scripts and wide sums: each caption, value, sum and fixed text stands
// whole within its box.
void TestEnglishPrints::everyQueryListFitsItsWords()
{
    QFETCH(int, language);
    ExecPlain(db(), kLongValues);
    GLanguageFlag = language;
    const QStringList windows = RegisteredQueryWindows();
    QVERIFY(windows.size() > 50);
    QStringList faults;
    int listed = 0;
    const QString keep = qEnvironmentVariable("BRIMTEK_LIST_PRINT_DIR");
    for (const QString& cls : windows) {
        QAction* list;
        std::unique_ptr<TfrmRootReport> w = OpenQueryList(cls, list);
        QVERIFY2(w, qPrintable(cls));
        if (!list)
            continue;
        if (!printsItsList(cls, *w, list, faults))
            continue;
        ++listed;
        const report::PreparedReport& r = printed.first();
        for (int p = 0; p < r.pageCount(); ++p)
            for (const QString& f : TextsOutOfTheirBoxes(r, p))
                faults << QStringLiteral("%1 page %2: %3").arg(cls).arg(p + 1).arg(f);
        // The pages, to look at.
        if (!keep.isEmpty())
            report::WriteReportPdf(r, QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(cls).arg(language)));
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GLanguageFlag = 0;
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));   // a failure's message is cut short; each text is told here
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" texts out of their boxes")));
    QVERIFY(listed > 50);
}

void TestEnglishPrints::everyBaseDataListFitsItsWords_data()
{
    everyQueryListFitsItsWords_data();
}

// The default list of every list of base data (the goods, and every row of the list
// table), printed in either language over the same long names: each text whole in its box.
void TestEnglishPrints::everyBaseDataListFitsItsWords()
{
    QFETCH(int, language);
    ExecPlain(db(), kLongValues);
    GLanguageFlag = language;
    QStringList windows{QStringLiteral("TfrmGoodsInfo")};
    for (const ListWindowRow& row : BaseDataListWindows())
        windows << QString::fromLatin1(row.className);
    // A row's window as the list table builds it (some commands open theirs once, in place).
    const auto open = [](const QString& cls) -> std::unique_ptr<QWidget> {
        if (const ListWindowRow* row = FindListWindowRow(cls))
            return std::unique_ptr<QWidget>(CreateListWindow(*row, nullptr));
        const WindowFactory make = WindowFactoryFor(cls);
        return std::unique_ptr<QWidget>(make ? make(nullptr, {}) : nullptr);
    };
    QStringList faults;
    int listed = 0;
    for (const QString& cls : windows) {
        std::unique_ptr<QWidget> shown = open(cls);
        auto* w = qobject_cast<TfrmRootBaseInfo*>(shown.get());
        QVERIFY2(w, qPrintable(cls));
        w->show();
        QAction* list = w->suiPrintMenu->findChild<QAction*>(QStringLiteral("PmDefaultList"));
        QVERIFY2(list, qPrintable(cls));
        printed.clear();
        w->PrintMenuClick(list);
        if (printed.size() != 1) {
            faults << cls + QStringLiteral(": no default list printed ") + boxes->messages().join(QLatin1Char('|'));
            continue;
        }
        ++listed;
        for (const QString& f : TextsOutOfTheirBoxes(printed.first()))
            faults << QStringLiteral("%1: %2").arg(cls, f);
        shown.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GLanguageFlag = 0;
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" texts out of their boxes")));
    QCOMPARE(listed, windows.size());
}

BRIMTEK_QTEST_MAIN(TestEnglishPrints)
#include "tst_englishprints.moc"
