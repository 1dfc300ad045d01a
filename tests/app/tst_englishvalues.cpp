// Every query window the program registers, opened in English over the demonstration
// set and the kinds of document it lacks, shows no Chinese in any cell but the text a
// user typed: names, codes, memos and the other texts of the base data. The kinds,
// states and stamps the system writes itself read in English.
#include "DataRoutines.h"
#include "KeyDates.h"
#include "DbError.h"
#include "Grid/BrimGrid.h"
#include "ProgramTest.h"
#include "QtTestMain.h"
#include "RootReport.h"
#include "SqlUtil.h"

#include <QAbstractProxyModel>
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
    "values ('EV-TJ-1', localtimestamp, '系统管理员', '', 0, 1)";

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

bool isChinese(QChar c)
{
    const char16_t u = c.unicode();
    // Han characters, and the full-width punctuation that comes with them ("（", "：", "【").
    return c.script() == QChar::Script_Han || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool hasChinese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isChinese);
}

// What a user typed: every text of the base data (names, codes, units, addresses, the
// categories and accounts a firm keeps), and of the documents only the texts a clerk
// types into them (memos, units). Kinds and stamps the system writes are not among them.
struct TypedTexts {
    QSet<QString> whole;
    QStringList parts;   // longest first: a cell may join two of them ("name/name")

    bool holdsOnly(QString cell) const
    {
        cell = cell.trimmed();
        if (whole.contains(cell))
            return true;
        for (const QString& p : parts)
            cell.replace(p, QStringLiteral(" "));
        return !hasChinese(cell);
    }
};

TypedTexts typedTexts(const QSqlDatabase& db)
{
    static const QStringList documentTyped = {QStringLiteral("memo"), QStringLiteral("unit"),
                                              QStringLiteral("baseunit"), QStringLiteral("model")};
    TypedTexts t;
    QSqlQuery columns = ExecQuery(
        db, QStringLiteral("select c.table_name, c.column_name, exists (select 1 from information_schema.columns o "
                           "where o.table_schema = c.table_schema and o.table_name = c.table_name and "
                           "o.column_name = 'orderno') from information_schema.columns c join information_schema.tables "
                           "t on t.table_schema = c.table_schema and t.table_name = c.table_name where c.table_schema = "
                           "current_schema() and t.table_type = 'BASE TABLE' and c.data_type in ('character varying', "
                           "'text', 'character') and c.table_name not like 'xt%'"));
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(1).toString();
        if (columns.value(2).toBool() && !documentTyped.contains(column))
            continue;
        QSqlQuery values = ExecQuery(db, QStringLiteral("select distinct %2::text from %1 where %2 is not null")
                                             .arg(QuoteIdent(table), QuoteIdent(column)));
        while (values.next()) {
            const QString v = values.value(0).toString().trimmed();
            if (!hasChinese(v))
                continue;
            t.whole.insert(v);
            if (v.size() > 1)
                t.parts << v;
        }
    }
    std::sort(t.parts.begin(), t.parts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    t.parts.removeDuplicates();
    return t;
}

// A date typed into a period's edit as the clerk types it: section by section into a date
// edit, or the whole text into a text edit.
void typeDate(QWidget* control, const QDate& date)
{
    if (auto* d = qobject_cast<QDateEdit*>(control)) {
        testsupport::KeyDate(d, date);
        QCOMPARE(d->date(), date);
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, date.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(e->text(), date.toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        QFAIL("a period's control is neither a date edit nor a text edit");
    }
}

} // namespace

class TestEnglishValues : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase() { installWindows(); }
    void cleanup() { closeSet(); }
    void everyQueryWindowShowsSystemValuesInEnglish();
};

void TestEnglishValues::everyQueryWindowShowsSystemValuesInEnglish()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshDemoSet()));
    testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
    ExecPlain(db(), kMoreKinds);
    const TypedTexts typed = typedTexts(db());
    QVERIFY(!typed.whole.isEmpty());

    GLanguageFlag = 1;
    const QStringList windows = RegisteredQueryWindows();
    QVERIFY(windows.size() > 50);
    QStringList found;
    int cells = 0;
    for (const QString& cls : windows) {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(cls, nullptr));
        QVERIFY2(w, qPrintable(cls));
        w->show();
        // Every document of the set: the widest period the date edits hold.
        bool dated = false;
        for (const QueryFilter& f : w->descriptor().filters)
            if (f.op == 31 || f.op == 32)
                if (QWidget* c = w->filterControl(f.field, f.op)) {
                    typeDate(c, f.op == 31 ? QDate(2000, 1, 1) : QDate(2099, 12, 31));
                    dated = true;
                }
        if (dated || w->statement().isEmpty())
            QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
        while (w->dtsReport->canFetchMore(QModelIndex()))
            w->dtsReport->fetchMore(QModelIndex());
        TBrimGrid* grid = w->dbgReport;
        auto* proxy = qobject_cast<QAbstractProxyModel*>(grid->model());
        for (int c = 0; c < grid->columnCountDefined(); ++c) {
            const TBrimGridColumn& col = grid->column(c);
            const int field = w->dtsReport->fieldIndex(col.fieldName);
            if (!col.visible || field < 0 || keepsTemplateWords(cls, col.fieldName))
                continue;
            const auto check = [&](const QString& text, const QString& where) {
                ++cells;
                if (hasChinese(text) && !typed.holdsOnly(text) && found.size() < 60)
                    found << QStringLiteral("%1 %2 %3: %4").arg(cls, col.fieldName, where, text);
            };
            for (int r = 0; r < w->rowCount(); ++r) {
                QModelIndex i = w->dtsReport->index(r, field);
                if (proxy)
                    i = proxy->mapFromSource(i);
                check(i.data(Qt::DisplayRole).toString(), QString::number(r));
            }
            check(grid->footerValue(col.fieldName), QStringLiteral("footer"));
        }
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QVERIFY(cells > 1000);
}

BRIMTEK_QTEST_MAIN(TestEnglishValues)
#include "tst_englishvalues.moc"
