// The cost-price adjustment window over a fresh account set: a goods put on a line
// takes its cost and its stock over all stores; the new cost and the change per unit
// follow each other; the save's refusals; audit and un-audit through the window, a
// failing audit keeping the document as it was; no red reversal offered; letters in
// a price cell; the picker, the menu command and the default print-out.
#include "ActionRun.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "PdfText.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootSelectOrder.h"
#include "BaseData.h"
#include "SqlUtil.h"
#include "StockFixture.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "stock/CKAdjPrice.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Qt Test uses one object of this class for the whole run and puts init() and cleanup() around
// each test function and each data row, so the members live on while the account set is opened
// afresh. The tests read back both the window's datasets and the tables, because a right figure on
// screen says nothing about what was stored.
class TestCKAdjPrice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goodsLineTakesCostAndStock();
    void lineArithmetic_data();
    void lineArithmetic();
    void lettersInAPriceCellChangeNothing();
    void saveRefusals_data();
    void saveRefusals();
    void savedAuditedAndUnAudited();
    void failingAuditKeepsTheDocument();
    void noRedReversalOffered();
    void pickerOpensTheChosenDocument();
    void menuCommandOpensTheWindow();
    void defaultPrintoutPrints();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    QString lastBox() const { return fx.lastBox(); }
    // Reads from the current line, so a test has to set the line first. A null comes back as the
    // word null and a number loses its trailing zeros, which keeps an unfilled field apart from a
    // real 0 and lets 12.000000 compare equal to 12.
    QString line(TfrmCKAdjPrice& w, const char* field)
    {
        const QVariant v = w.dtsDetail->value(QLatin1String(field));
        return v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString();
    }
    // The goods' stock rows as "store cost amount, ...".
    QString rows(const char* goods)
    {
        QSqlQuery q = ExecQuery(db(), "select StoreNo, CostPrice, Amount from CKCurrStore where GoodsNo = ? order by StoreNo",
                                {QString::fromLatin1(goods)});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ')
                       + Decimal::fromVariant(q.value(1)).normalized().toNormalizedString() + QLatin1Char(' ')
                       + Decimal::fromVariant(q.value(2)).normalized().toNormalizedString();
        return out.join(QStringLiteral(", "));
    }
    // A new document with the goods codes typed into the first lines by keys; the goods
    // entry fills them. The last typed line stays current.
    void typeGoods(TfrmCKAdjPrice& w, const QStringList& codes)
    {
        // An empty code list is allowed: the document is then opened for entry without goods,
        // which the save refusal for an empty document needs.
        RUN_ACTION(w.bAdd);
        int row = 0;
        for (const QString& code : codes)
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row++, QStringLiteral("GoodsCode"), code));
    }
    // Types a value into a field of the current line by keys (the field's handlers run).
    void type(TfrmCKAdjPrice& w, const char* field, const char* value)
    {
        // The row is remembered and made current again afterwards, because typing may move the
        // grid on and the callers read or post this same line next.
        const int row = w.dtsDetail->recNo();
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QLatin1String(field), QLatin1String(value)));
        w.dtsDetail->setRecNo(row);
    }
    // A saved adjustment of G to the new cost; its number (empty: not saved).
    QString saveAdjustment(TfrmCKAdjPrice& w, const char* newCost)
    {
        // The line is posted first, so that the typed cost is no longer a pending edit when the
        // save runs. Success is read from the button: a save that went through disables bSave,
        // while a refusal leaves it enabled and gives the empty result.
        typeGoods(w, {QStringLiteral("g")});
        type(w, "CkNPrice", newCost);
        w.dtsDetail->post();
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    // Writes straight into the tables, so the tests that open a finished document do not depend on
    // the window's own save. The figures have to agree with each other and with the stock of
    // init(): 12 - 10 = 2 per unit, 5 + 3 = 8 in stock, 2 × 8 = 16 on the line and in the header.
    void insertDocument()
    {
        ExecPlain(db(), "insert into CKAdjustPc (OrderNo, OrderDate, Amount, Operator, Memo) values "
                        "('TJ-1', now(), 16, '操作员001', '年末调价');"
                        "insert into CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, CKOPrice, CkNPrice, Price, Quantity, Amount) "
                        "values ('TJ-1', 1, 'G', 10, 12, 2, 8, 16)");
    }

    // Declared ahead of the two references, since members are initialised in this order and dm and
    // boxes bind to members of fx.
    StockFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    QList<report::PreparedReport> printed;
    int ran = 0;
};

void TestCKAdjPrice::init()
{
    QVERIFY(fx.open());
    // G: cost 10, 5 in S1 and 3 in S2; N: no cost, no stock.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                    "('G', 'g', '商品甲', 10, '个'), ('N', 'n', '商品乙', null, '个');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '一号仓'), ('S2', 's2', '二号仓');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) values "
                    "('G', 'S1', 5, 10, 50), ('G', 'S2', 3, 10, 30)");
    ran = 0;
}

void TestCKAdjPrice::cleanup()
{
    fx.close();
}

void TestCKAdjPrice::goodsLineTakesCostAndStock()
{
    TfrmCKAdjPrice w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("成本调价单"));
    typeGoods(w, {QStringLiteral("g"), QStringLiteral("n")});
    w.dtsDetail->setRecNo(0);
    QCOMPARE(w.dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G"));
    QCOMPARE(line(w, "CKOPrice"), QStringLiteral("10"));
    QCOMPARE(line(w, "CkNPrice"), QStringLiteral("10"));
    QCOMPARE(line(w, "Quantity"), QStringLiteral("8"));   // over all stores
    // A goods without cost or stock: 0 for both.
    w.dtsDetail->setRecNo(1);
    QCOMPARE(w.dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("N"));
    // N has a null cost and no stock row at all, yet the line has to hold a real 0, as line()
    // would report an unfilled field as null.
    QCOMPARE(line(w, "CKOPrice"), QStringLiteral("0"));
    QCOMPARE(line(w, "CkNPrice"), QStringLiteral("0"));
    QCOMPARE(line(w, "Quantity"), QStringLiteral("0"));
}

// The rows start from G's line with cost 10 and stock 8. The new cost and the change per unit are
// two ways to enter the same thing, and the amount is the change times the stock.
void TestCKAdjPrice::lineArithmetic_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");   // CkNPrice Price Amount
    // 12 - 10 gives the change 2, and 2 × 8 gives 16.
    QTest::newRow("new cost 12") << "CkNPrice" << "12" << "12 2 16";
    // Entered the other way round: 10 - 1.5 gives the new cost 8.5, and -1.5 × 8 gives -12.
    QTest::newRow("change -1.5") << "Price" << "-1.5" << "8.5 -1.5 -12";
    // 9.75 - 10 = -0.25 and -0.25 × 8 = -2, so a lowered cost carries its minus sign through to
    // the amount.
    QTest::newRow("new cost below the old") << "CkNPrice" << "9.75" << "9.75 -0.25 -2";
    // The framework's arithmetic does not run: a changed stock recomputes nothing.
    QTest::newRow("quantity") << "Quantity" << "20" << "10 null null";
}

void TestCKAdjPrice::lineArithmetic()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TfrmCKAdjPrice w;
    w.show();
    typeGoods(w, {QStringLiteral("g")});
    if (field == QLatin1String("Quantity")) {
        // The stock quantity takes no typing; it changes when the stock is read again.
        const int row = w.dtsDetail->recNo();
        QVERIFY(!testsupport::TypeIntoCell(w.dbgDetail, row, field, typed));
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        // Setting the field on the dataset goes round the grid. Price and Amount are still null on
        // a line whose cost was not touched, and they have to stay null, not turn into 0.
        w.dtsDetail->setValue(field, Decimal::fromString(typed).toVariant());
    } else {
        type(w, field.toLatin1().constData(), typed.toLatin1().constData());
    }
    QCOMPARE(line(w, "CkNPrice") + QLatin1Char(' ') + line(w, "Price") + QLatin1Char(' ') + line(w, "Amount"), expected);
}

void TestCKAdjPrice::lettersInAPriceCellChangeNothing()
{
    TfrmCKAdjPrice w;
    w.show();
    typeGoods(w, {QStringLiteral("g")});
    // A valid cost goes in first, so the final comparison shows 12 2 16 surviving and not merely a
    // line that was never priced.
    type(w, "CkNPrice", "12");
    w.dtsDetail->post();
    const int column = w.dtsDetail->fieldIndex(QStringLiteral("CkNPrice"));
    const QModelIndex cell = w.dsDetail->index(w.dtsDetail->recNo(), column);
    // The grid's model is asked directly, as its return value tells whether the text was taken.
    // Reading abc as 0 would make the change -10 and the amount -80.
    QVERIFY(!w.dsDetail->setData(cell, QStringLiteral("abc"), Qt::EditRole));
    w.dtsDetail->first();
    QCOMPARE(line(w, "CkNPrice") + QLatin1Char(' ') + line(w, "Price") + QLatin1Char(' ') + line(w, "Amount"),
             QStringLiteral("12 2 16"));
}

void TestCKAdjPrice::saveRefusals_data()
{
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("text");
    QTest::newRow("no date") << false << true << "开单日期不能为空！";
    QTest::newRow("no line") << true << false << "单据明细不能为空！";
}

void TestCKAdjPrice::saveRefusals()
{
    QFETCH(bool, withDate);
    QFETCH(bool, withLine);
    QFETCH(QString, text);
    TfrmCKAdjPrice w;
    w.show();
    typeGoods(w, withLine ? QStringList{QStringLiteral("g")} : QStringList{});
    // The date is emptied by hand to bring about the refusal. The inner block ends the
    // FieldSignalHold before the save runs.
    if (!withDate) {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("OrderDate"), QVariant());
    }
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), text);
    QVERIFY(w.bSave->isEnabled());
    QCOMPARE(scalar("select count(*) from CKAdjustPc"), QStringLiteral("0"));
    QWidget* focus = withDate ? static_cast<QWidget*>(w.dbgDetail) : static_cast<QWidget*>(w.dbOrderDate);
    // The focus may rest on an inner widget of the grid or of the date field, so a descendant
    // counts too. The window's own focusWidget() answers even when the window is not the active
    // one.
    QCOMPARE(w.focusWidget() == focus || focus->isAncestorOf(w.focusWidget()), true);
}

void TestCKAdjPrice::savedAuditedAndUnAudited()
{
    TfrmCKAdjPrice w;
    w.show();
    const QString no = saveAdjustment(w, "12");
    QVERIFY2(!no.isEmpty(), qPrintable(lastBox()));
    QVERIFY(no.startsWith(QStringLiteral("TJ")));   // the document's own counter
    QCOMPARE(scalar("select Amount from CKAdjustPc where OrderNo = ?", {no}), QStringLiteral("16"));
    // The casts to text check the stored scale as well: six decimals for the prices, four for the
    // quantity, two for the amount.
    QCOMPARE(scalar("select CKOPrice::text || ' ' || CkNPrice::text || ' ' || Price::text || ' ' || Quantity::text || ' ' "
                    "|| Amount::text from CKAdjustPcDetail where OrderNo = ?",
                    {no}),
             QStringLiteral("10.000000 12.000000 2.000000 8.0000 16.00"));

    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from CKAdjustPc where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'G'"), QStringLiteral("12"));
    // The audit revalues the stock of both stores at the new cost: 5 × 12 = 60 and 3 × 12 = 36.
    // The un-audit below has to bring back 50 and 30.
    QCOMPARE(rows("G"), QStringLiteral("S1 12 60, S2 12 36"));
    QVERIFY(w.imgCheck->isVisibleTo(&w));
    QVERIFY(w.bUnCheck->isEnabled());
    QVERIFY(!w.bEdit->isEnabled());

    RUN_ACTION(w.bUnCheck);
    QCOMPARE(scalar("select CheckFlag from CKAdjustPc where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'G'"), QStringLiteral("10"));
    QCOMPARE(rows("G"), QStringLiteral("S1 10 50, S2 10 30"));
    QCOMPARE(w.shownOrderNo(), no);
    QVERIFY(w.bEdit->isEnabled());

    // Edited and saved again: the lines are replaced, the header's sum follows.
    RUN_ACTION(w.bEdit);
    w.dtsDetail->first();
    // The old cost is 10 again, so -1.5 gives 8.5, and 8 × -1.5 gives the header's -12. The single
    // detail row checked below shows that the line saved at 12 did not stay beside the new one.
    type(w, "Price", "-1.5");
    w.dtsDetail->post();
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    QCOMPARE(scalar("select count(*) from CKAdjustPcDetail where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select CkNPrice from CKAdjustPcDetail where OrderNo = ?", {no}), QStringLiteral("8.5"));
    QCOMPARE(scalar("select Amount from CKAdjustPc where OrderNo = ?", {no}), QStringLiteral("-12"));
}

void TestCKAdjPrice::failingAuditKeepsTheDocument()
{
    TfrmCKAdjPrice w;
    w.show();
    // The cost is large but still fits the document, with a change of 999989 and an amount of
    // 999989 × 8 = 7999912. So the save succeeds and the failure is left to the audit.
    const QString no = saveAdjustment(w, "999999");
    QVERIFY2(!no.isEmpty(), qPrintable(lastBox()));
    // S2 took stock since: its new value cannot be stored, so the audit fails as a
    // whole and S1 keeps its cost too.
    ExecPlain(db(), "update CKCurrStore set Quantity = 100000000000 where StoreNo = 'S2'");
    // The update names just the quantity, and the amount is expected to follow: 100000000000 × 10
    // = 1000000000000. At cost 999999 it would have to become 99999900000000000.
    QCOMPARE(rows("G"), QStringLiteral("S1 10 50, S2 10 1000000000000"));
    // Emptied so that the box found below has to come from this audit.
    boxes->clear();
    RUN_ACTION(w.bCheck);
    QVERIFY(!lastBox().isEmpty());
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKAdjustPc where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'G'"), QStringLiteral("10"));
    QCOMPARE(rows("G"), QStringLiteral("S1 10 50, S2 10 1000000000000"));
    QCOMPARE(w.shownOrderNo(), no);
    QVERIFY(w.bCheck->isEnabled());
}

void TestCKAdjPrice::noRedReversalOffered()
{
    insertDocument();
    TfrmCKAdjPrice w;
    // Set before show(), because the window opens this document as it is shown.
    w.strMTableIDValue = QStringLiteral("TJ-1");
    w.show();
    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from CKAdjustPc where OrderNo = 'TJ-1'"), QStringLiteral("1"));
    QVERIFY(w.bUnCheck->isEnabled());
    QVERIFY(!w.bRed->isEnabled());
    QVERIFY(!w.suitbRed->isVisibleTo(&w));
    QVERIFY(w.suitbUnCheck->isVisibleTo(&w));
    // Collects the texts a user would see in the menu. Finding 反审核 among them proves that the list
    // was really filled, which gives the absence of 冲红 its meaning.
    QStringList shown;
    for (QAction* a : w.suiOrderMenu->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    QVERIFY2(!shown.contains(QStringLiteral("冲红")), qPrintable(shown.join(',')));
    QVERIFY2(shown.contains(QStringLiteral("反审核")), qPrintable(shown.join(',')));
}

void TestCKAdjPrice::pickerOpensTheChosenDocument()
{
    insertDocument();
    TfrmCKAdjPrice w;
    w.show();
    QString seenCaption;
    int rows = -1;
    // Takes the place of a modal exec(): it shows the dialog, acts on it and returns a result
    // without waiting for a user. It holds seenCaption and rows by reference, so it must run while
    // this function is still active. A dialog of another class is rejected but still counted in
    // ran.
    BaseDataModalRunner() = [&](QDialog* d) {
        ++ran;
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        if (!picker)
            return int(QDialog::Rejected);
        d->show();
        seenCaption = d->windowTitle();
        rows = picker->rowCount();
        picker->setCurrentRow(0);
        picker->btSelectClick();
        d->hide();
        return int(QDialog::Accepted);
    };
    RUN_ACTION(w.bQuery);
    QCOMPARE(ran, 1);
    QCOMPARE(seenCaption, QStringLiteral("选择成本调价单"));
    QCOMPARE(rows, 1);
    QCOMPARE(w.shownOrderNo(), QStringLiteral("TJ-1"));
    w.dtsDetail->first();
    QCOMPARE(line(w, "CkNPrice"), QStringLiteral("12"));
    QCOMPARE(w.dtsDetail->value(QStringLiteral("GoodsName")).toString(), QStringLiteral("商品甲"));
    QVERIFY(w.bCheck->isEnabled());
}

void TestCKAdjPrice::menuCommandOpensTheWindow()
{
    const MainCommand* c = FindMainCommand(QStringLiteral("NCKAdirice"));
    QVERIFY(c);
    QCOMPARE(QLatin1String(c->target), QLatin1String("TfrmCKAdjPrice"));
    QVERIFY(!MissingWindowClasses().contains(QStringLiteral("TfrmCKAdjPrice")));
    WindowHandOver handOver;
    insertDocument();
    handOver.openBillNo = QStringLiteral("TJ-1");
    // The window gets no parent, so the unique_ptr owns it. The document number travels in
    // handOver and is not set on the window.
    std::unique_ptr<QWidget> w(WindowFactoryFor(QStringLiteral("TfrmCKAdjPrice"))(nullptr, handOver));
    QVERIFY(w);
    // This check also backs the static_cast below, which would be undefined behaviour on a window
    // of another class.
    QCOMPARE(QLatin1String(w->metaObject()->className()), QLatin1String("TfrmCKAdjPrice"));
    w->show();
    QCOMPARE(static_cast<TfrmCKAdjPrice*>(w.get())->shownOrderNo(), QStringLiteral("TJ-1"));
}

void TestCKAdjPrice::defaultPrintoutPrints()
{
    insertDocument();
    // The Chinese default and the English one beside it.
    QCOMPARE(scalar("select count(*) from XTReport where IsDefault = 1 and ModuleNo = 'frmCKAdjPrice'"), QStringLiteral("2"));
    InstallReportHooks();
    printed.clear();
    // Both hooks add to the same list, so the count of 1 below also shows that they did not both
    // fire.
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    TfrmCKAdjPrice w;
    w.strMTableIDValue = QStringLiteral("TJ-1");
    w.show();
    QCOMPARE(w.shownOrderNo(), QStringLiteral("TJ-1"));
    // Two reports are marked as default, so taking the lowest number makes the choice repeatable.
    // The print menu names its items Pm plus this number.
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmCKAdjPrice' and IsDefault = 1 order by ReportNo limit 1").toInt();
    w.LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    // The report is turned into a PDF and its text searched, so the checks reach the finished
    // page. 12.00 and 16.00 are the new cost and the amount from insertDocument().
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    for (const QString& e : {QStringLiteral("成本调价单"), QStringLiteral("TJ-1"), QStringLiteral("商品甲"),
                             QStringLiteral("12.00"), QStringLiteral("16.00"), QStringLiteral("年末调价")})
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

// Q_OBJECT is used inside a .cpp, so moc's output is included below, where the class is already
// complete.
BRIMTEK_QTEST_MAIN(TestCKAdjPrice)
#include "tst_ckadjprice.moc"
