// The material issue and return windows over a fresh account set: lines chosen from
// an audited manufacturing order of the workshop ("选生产单") beside a line typed by
// keys, saved, audited and taken back; the return proposes what was issued; the
// command's refusals.
#include "ActionRun.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridTyping.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootSelectOrder.h"
#include "BaseData.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "stock/MaterialBills.h"
#include "stock/ProductionReceipt.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/ProductionPostings.h"

#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <tuple>

class TestProductionWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void issueFromTheOrderAndTypedSavedAuditedTakenBack();
    void returnProposesTheIssuedQuantities();
    void chooseOrderRefusals_data();
    void chooseOrderRefusals();
    void receiptFromTheCompletedOrderScaledSavedAndAudited();
    void receiptLinesWithoutCostStoredAsTheWindowStoresThem();
    void issueStaysWhileItsReceiptStandsThenTheChainGoesBack();
    void receiptOverTheIssuedMaterialIsRefusedUntilTheLinesAreTyped();
    void issueAboveWhatTheOrderNeedsAsksBeforeSaving_data();
    void issueAboveWhatTheOrderNeedsAsksBeforeSaving();
    void receiptSaveRefusesWhatTheAuditWould_data();
    void receiptSaveRefusesWhatTheAuditWould();
    void defaultPrintoutsPrint_data();
    void defaultPrintoutsPrint();

private:
    // The connection belongs to dm, so this can be called only between init and cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Reads one value as text. Numbers lose their trailing zeros, so a stored 35.0000 equals "35";
    // what does not parse as a number is returned as it stands, such as "140/35". A null becomes
    // the word "null" and cannot pass for 0 or for empty text.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Gives empty text when no box has been raised, so it can serve as the failure message of a
    // check whether or not the window said anything.
    QString lastBox() const { return boxes->asked.isEmpty() ? QString() : boxes->asked.last().message; }
    // Sets header fields in the data set itself, without going through the input controls, then
    // loads the controls so that the window shows the same values. Tests of the typing itself use
    // TypeIntoHeader instead.
    static void setHeader(TfrmRootOrder& w, const QList<QPair<const char*, QVariant>>& values)
    {
        // The hold lasts to the end of the method, so loadControls runs under it too.
        FieldSignalHold hold(*w.dtsMain);
        // A data set that is already being edited or appended keeps its state; one in Browse has
        // to be switched to editing before values can be set.
        if (w.dtsMain->state() == DataSet::State::Browse)
            w.dtsMain->edit();
        for (const auto& [field, value] : values)
            w.dtsMain->setValue(QLatin1String(field), value);
        w.loadControls();
    }
    // The next picker: the row of this number chosen (none there: cancelled).
    void chooseInNextPicker(const QString& orderNo)
    {
        // The order number is captured by value because the runner outlives this call: it stays
        // installed until another is set or cleanup restores the real one. Every dialog that
        // reaches it is counted in ran, so a test can tell whether a picker was opened at all.
        BaseDataModalRunner() = [this, orderNo](QDialog* d) {
            ++ran;
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
            // A dialog of another kind is counted and rejected at once, so the test does not wait
            // for a user.
            if (!picker)
                return int(QDialog::Rejected);
            // show returns immediately, where exec would wait in an event loop for a click that no
            // one makes.
            d->show();
            pickerCaption = d->windowTitle();
            bool chosen = false;
            for (int r = 0; r < picker->rowCount(); ++r) {
                picker->setCurrentRow(r);
                if (picker->currentValue(QStringLiteral("OrderNo")).toString() == orderNo) {
                    // The picker's own selection code runs here; the Accepted returned below is
                    // what tells the calling window that a row was chosen.
                    picker->btSelectClick();
                    chosen = true;
                    break;
                }
            }
            d->hide();
            return int(chosen ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    // A new document of the window in store S1 for workshop D1, its lines chosen from the
    // order `orderNo` through its picker (each window has its own 选生产单 button).
    template <class Window>
    void startFromOrder(Window& w, const QString& orderNo)
    {
        // The order of steps matters: the window refuses to choose an order while it is not
        // editing or has no workshop, so the new document and its header come before the button.
        w.show();
        RUN_ACTION(w.bAdd);
        setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")},
                      {"DepartmentNo", QStringLiteral("D1")}, {"DepartmentName", QStringLiteral("一车间")}});
        // Installed before the click, since the click runs the picker before it returns.
        chooseInNextPicker(orderNo);
        w.btBB->click();
    }
    // The receipt's quantity typed over what it shows, then Tab on to the next field.
    static void typeQuantity(TfrmSCInStoreOrder& w, const QString& quantity)
    {
        w.suidbQuantity->setFocus();
        // With the old text selected, the digits replace it; otherwise 35 typed into a field
        // showing 70 would be added to those digits.
        w.suidbQuantity->selectAll();
        QTest::keyClicks(w.suidbQuantity, quantity);
        QTest::keyClick(w.suidbQuantity, Qt::Key_Tab);
    }
    // Joins one field of the lines with commas, in grid order, numbers normalised as in scalar:
    // quantities 70.0 and 17.5 give "70,17.5". A document without goods gives empty text.
    QString lineValues(TfrmRootOrder& w, const char* field)
    {
        QStringList out;
        const int goods = w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
        const int f = w.dtsDetail->fieldIndex(QLatin1String(field));
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            // A row without goods is an empty entry row and not a line of the document, so it must
            // not add an empty item to the list.
            if (w.dtsDetail->valueAt(r, goods).toString().isEmpty())
                continue;
            const QVariant v = w.dtsDetail->valueAt(r, f);
            bool ok = false;
            const Decimal d = Decimal::fromVariant(v, &ok);
            // A null is written as empty text, so that a missing value is not mistaken for 0.
            out << (ok && !v.isNull() ? d.normalized().toNormalizedString() : v.toString());
        }
        return out.join(QLatin1Char(','));
    }
    // The quantities issued for MO1, in line order, as "140/35" for A and B. Null counts as 0, and
    // the cast rounds to whole numbers, so a test that expects halves needs a query of its own.
    QString taken() { return scalar("select string_agg(coalesce(TakeQuantity, 0)::numeric(18,0)::text, '/' order by SerialNo) "
                                    "from SCManuOrderDetail where OrderNo = 'MO1'"); }
    // The sum turns a missing stock row into 0, which is needed for P: it has no row in S1 until a
    // receipt brings it in.
    QString stock(const char* goods)
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = 'S1'",
                      {QString::fromLatin1(goods)});
    }

    // Reports caught by the output hooks. One test object serves all the data rows, so the
    // printing test empties the list before it prints.
    QList<report::PreparedReport> printed;
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QString pickerCaption;
    // How many dialogs the runner was asked to run since init.
    int ran = 0;
};

// Runs before each test and each data row. dm has to exist before db() is used, and the connection
// must be open before the operator logs in and the goods are inserted. The figures fit together:
// 70 P need 70 × 2 = 140 A and 70 × 0.5 = 35 B, which the stock of 200 and 50 covers. P starts at
// cost 10, so that the 8 its materials come to shows up as a change.
void TestProductionWindows::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // A global setting, so it is set anew here and no test depends on what ran before it.
    GMinusStorage = false;
    InstallDocumentWindows();
    // P made of 2 A (cost 3) and 0.5 B (cost 4); G a plain goods. MO1: 70 P in the
    // workshop D1, audited; MO2 of another workshop; MO3 not audited.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                    "('P', 'p', '成品甲', 10, '台', 1), ('A', 'a', '零件甲', 3, '个', 0), ('B', 'b', '零件乙', 4, '米', 0), "
                    "('G', 'g', '商品甲', 5, '个', 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '一号仓');"
                    "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values "
                    "('D1', 'd1', '一车间'), ('D2', 'd2', '二车间');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 200), ('B', 'S1', 50), ('G', 'S1', 10);"
                    "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, CheckFlag) values "
                    "('MO1', now(), 'D1', 'P', 70, 1), ('MO2', now(), 'D2', 'P', 10, 1), ('MO3', now(), 'D1', 'P', 10, 0);"
                    "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice) values "
                    "('MO1', 1, 'A', 140, 3), ('MO1', 2, 'B', 35, 4), ('MO2', 1, 'A', 20, 3), ('MO3', 1, 'A', 20, 3)");
    // Back to zero, because the refusal tests expect that no picker was opened.
    ran = 0;
}

// Runs after a failed test as well. The runner and the hooks go first, since they hold this object
// and would reach into the next test. The connection is closed before the scratch databases are
// released, and dm, which owns the connection, goes last.
void TestProductionWindows::cleanup()
{
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    report::SetReportOutputHooks({});
    GPrintPreview = false;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// Follows one issue through its life. Lines come first from the picker and then from the keyboard;
// the audit must move the stock and the order's issued quantities, and the un-audit must put both
// back.
void TestProductionWindows::issueFromTheOrderAndTypedSavedAuditedTakenBack()
{
    TfrmSCTakeMaterial w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")},
                  {"DepartmentNo", QStringLiteral("D1")}, {"DepartmentName", QStringLiteral("一车间")}});
    // Only MO1 is offered: MO2 is another workshop's, MO3 not audited.
    chooseInNextPicker(QStringLiteral("MO2"));
    w.btBB->click();
    QCOMPARE(ran, 1);
    QCOMPARE(pickerCaption, QStringLiteral("选择生产单"));
    QCOMPARE(lineValues(w, "GoodsNo"), QString());
    chooseInNextPicker(QStringLiteral("MO3"));
    w.btBB->click();
    QCOMPARE(lineValues(w, "GoodsNo"), QString());
    chooseInNextPicker(QStringLiteral("MO1"));
    w.btBB->click();
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    // Each line's amount is its quantity times the cost: 140 × 3 = 420 for A and 35 × 4 = 140 for
    // B.
    QCOMPARE(lineValues(w, "CKAmount"), QStringLiteral("420,140"));
    QCOMPARE(lineValues(w, "RelatedOrderNo"), QStringLiteral("MO1,MO1"));
    // Choosing the same order again must be refused and leave the two lines as they are; otherwise
    // its materials would be issued twice in one document.
    chooseInNextPicker(QStringLiteral("MO1"));
    w.btBB->click();
    QCOMPARE(lastBox(), QStringLiteral("该单已被选过！"));
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B"));
    // A line typed by keys under the order's lines.
    QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, 2, QStringLiteral("g"), QStringLiteral("2")));
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B,G"));
    RUN_ACTION(w.bSave);
    // A disabled save button is how these tests see that a save went through. If it is still
    // enabled, the last message box explains why.
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    // The stored document is shown again, lines and all.
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B,G"));
    QVERIFY2(boxes->asked.isEmpty() || !lastBox().contains(QStringLiteral("SQL")), qPrintable(lastBox()));
    // Two of the three lines carry the order's number; the line typed for G belongs to no order.
    QCOMPARE(scalar("select count(*) from SCTakeMaterialDetail where OrderNo = ? and RelatedOrderNo = 'MO1'", {no}),
             QStringLiteral("2"));
    // The audit takes the lines out of stock: 200 - 140 = 60 A, 50 - 35 = 15 B and 10 - 2 = 8 G.
    // Only A and B also count as issued on the order.
    RUN_ACTION(w.bCheck);
    QCOMPARE(taken(), QStringLiteral("140/35"));
    QCOMPARE(stock("A"), QStringLiteral("60"));
    QCOMPARE(stock("B"), QStringLiteral("15"));
    QCOMPARE(stock("G"), QStringLiteral("8"));
    // The un-audit must undo both sides, the order's issued quantities and the stock, including G,
    // which has no order behind it.
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(taken(), QStringLiteral("0/0"));
    QCOMPARE(stock("A"), QStringLiteral("200"));
    QCOMPARE(stock("G"), QStringLiteral("10"));
}

// Checks that the return starts from what was issued, not from what the order needs, and that its
// audit takes the issued quantities down again.
void TestProductionWindows::returnProposesTheIssuedQuantities()
{
    // Ten less than needed, 130 A and 25 B, so that a proposal made from the needed 140 and 35
    // would be noticed.
    ExecPlain(db(), "update SCManuOrderDetail set TakeQuantity = Quantity - 10 where OrderNo = 'MO1'");
    TfrmReturnMaterial w;
    startFromOrder(w, QStringLiteral("MO1"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("130,25"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    RUN_ACTION(w.bCheck);
    QCOMPARE(taken(), QStringLiteral("0/0"));
    // The issued quantity was written straight into the order and no stock left for it, so the
    // return adds to the full 200: 200 + 130 = 330.
    QCOMPARE(stock("A"), QStringLiteral("330"));
}

// One row for each condition the window checks before it opens the picker. In the first row the
// department is not used, because no document is started.
void TestProductionWindows::chooseOrderRefusals_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("said");
    QTest::newRow("not editing") << false << "D1" << "单据不在编辑状态！";
    QTest::newRow("no workshop") << true << "" << "请选择【部门车间】！";
}

// The message alone would not show when the check was made; ran staying at 0 proves that the
// window refused before opening the picker.
void TestProductionWindows::chooseOrderRefusals()
{
    QFETCH(bool, editing);
    QFETCH(QString, department);
    QFETCH(QString, said);
    TfrmSCTakeMaterial w;
    w.show();
    // Without this step the window stays as it was first shown, outside editing, and its header is
    // left untouched.
    if (editing) {
        RUN_ACTION(w.bAdd);
        setHeader(w, {{"DepartmentNo", department}});
    }
    chooseInNextPicker(QStringLiteral("MO1"));
    w.btBB->click();
    QCOMPARE(lastBox(), said);
    QCOMPARE(ran, 0);
}

// The receipt takes a completed order of the workshop: its open quantity, the
// materials issued less consumed, the cost from them; a quantity typed lower scales
// the materials; the audit brings the goods in at that cost and records the progress.
void TestProductionWindows::receiptFromTheCompletedOrderScaledSavedAndAudited()
{
    // Puts the order into the state that an audited issue and its completion would leave, without
    // running them. Stock is not touched, which is why this test looks only at the stock of P.
    ExecPlain(db(), "update SCManuOrder set InAllFlag = 1 where OrderNo = 'MO1';"
                    "update SCManuOrderDetail set TakeQuantity = Quantity where OrderNo = 'MO1'");
    TfrmSCInStoreOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")},
                  {"DepartmentNo", QStringLiteral("D1")}, {"DepartmentName", QStringLiteral("一车间")}});
    chooseInNextPicker(QStringLiteral("MO3"));   // not offered: neither audited nor completed
    w.btBB->click();
    QVERIFY(w.dtsMain->value(QStringLiteral("ManuOrderNo")).toString().isEmpty());
    chooseInNextPicker(QStringLiteral("MO1"));
    w.btBB->click();
    QCOMPARE(w.suidbManuOrderNo->text(), QStringLiteral("MO1"));
    QCOMPARE(Decimal::fromVariant(w.dtsMain->value(QStringLiteral("Quantity"))).normalized().toNormalizedString(),
             QStringLiteral("70"));
    // The receipt's lines are what was issued and not yet consumed: 140 A and 35 B, as nothing has
    // been received so far.
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    // The materials are worth 140 × 3 + 35 × 4 = 560, and 560 / 70 gives the unit cost of 8
    // checked next.
    QCOMPARE(Decimal::fromVariant(w.dtsMain->value(QStringLiteral("CKAmount"))).normalized().toNormalizedString(),
             QStringLiteral("560"));
    QCOMPARE(Decimal::fromVariant(w.dtsMain->value(QStringLiteral("CKPrice"))).normalized().toNormalizedString(),
             QStringLiteral("8"));
    // 35 typed into the quantity: the materials halve.
    typeQuantity(w, QStringLiteral("35"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("70,17.5"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("70,17.5"));
    QCOMPARE(scalar("select Quantity from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("35"));
    // After scaling, 70 × 3 + 17.5 × 4 = 280, and 280 / 35 is again 8: a smaller quantity with
    // materials in proportion keeps the unit cost.
    QCOMPARE(scalar("select CKAmount from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("280"));
    QCOMPARE(scalar("select CKPrice from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("8"));
    RUN_ACTION(w.bCheck);
    QCOMPARE(stock("P"), QStringLiteral("35"));
    // P had no stock before, so its cost moves from 10 to the 8 of this receipt.
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'P'"), QStringLiteral("8"));
    QCOMPARE(scalar("select InStoreQty from SCManuOrder where OrderNo = 'MO1'"), QStringLiteral("35"));
    // Cast to one decimal so that the 17.5 B consumed stays visible.
    QCOMPARE(scalar("select string_agg(UsedQty::numeric(18,1)::text, '/' order by SerialNo) from SCManuOrderDetail "
                    "where OrderNo = 'MO1'"),
             QStringLiteral("70.0/17.5"));
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(stock("P"), QStringLiteral("0"));
    QCOMPARE(scalar("select InStoreQty from SCManuOrder where OrderNo = 'MO1'"), QStringLiteral("0"));
}

// A receipt saved through the store by a caller that gives only the goods, quantities
// and order lines is stored as the window stores it when the clerk chooses the order
// and types the quantity: each material at its goods' cost (A's 3.333 makes 233.31 for
// 70), the goods received at the materials' value.
void TestProductionWindows::receiptLinesWithoutCostStoredAsTheWindowStoresThem()
{
    // A's cost is changed on the goods while the order's line keeps its price of 3, so a 3.333 on
    // the receipt can only have come from the goods.
    ExecPlain(db(), "update SCManuOrder set InAllFlag = 1 where OrderNo = 'MO1';"
                    "update SCManuOrderDetail set TakeQuantity = Quantity where OrderNo = 'MO1';"
                    "update JBGoods set CostPrice = 3.333 where GoodsNo = 'A'");
    TfrmSCInStoreOrder w;
    startFromOrder(w, QStringLiteral("MO1"));
    typeQuantity(w, QStringLiteral("35"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    // This receipt is left unaudited, so it has consumed nothing and the second one can be saved
    // against the same issued materials.
    const QString byWindow = w.shownOrderNo();

    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmSCInStoreOrder"));
    DocumentStore store(CurrentSession(), kind);
    DataSet header, lines;
    // Opened for no document number, which readies the header and line data sets for a new
    // document to be appended.
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    // No price or amount is set on the header or the lines; filling them in is the store's part,
    // and what this test is about.
    for (const auto& [field, value] : {std::pair{"StoreNo", "S1"}, std::pair{"DepartmentNo", "D1"},
                                       std::pair{"ManuOrderNo", "MO1"}, std::pair{"GoodsNo", "P"}})
        header.setValue(QLatin1String(field), QString::fromLatin1(value));
    header.setValue("Quantity", 35);
    header.post();
    // The quantities go through Decimal so that they are stored exactly as written. The serial
    // number serves twice, as the line's own number and as the number of the order line it
    // consumes.
    for (const auto& [goods, quantity, serial] : {std::tuple{"A", "70", 1}, std::tuple{"B", "17.5", 2}}) {
        lines.append();
        lines.setValue("SerialNo", serial);
        lines.setValue("GoodsNo", QString::fromLatin1(goods));
        lines.setValue("Quantity", Decimal::fromString(QString::fromLatin1(quantity)).toVariant());
        lines.setValue("RelatedOrderNo", QStringLiteral("MO1"));
        lines.setValue("OrderSerialNo", serial);
        lines.post();
    }
    const StoreResult byStore = store.save(header, lines, true);
    QVERIFY2(byStore.ok, qPrintable(byStore.text));

    // The price and amount of all lines are gathered into one text, with trailing zeros removed in
    // SQL, so that two receipts can be compared in a single step.
    const QString linesOf = QStringLiteral("select string_agg(GoodsNo || ' ' || trim_scale(CKPrice)::text || ' ' || "
                                           "trim_scale(CKAmount)::text, ',' order by SerialNo) from SCInStoreOrderDetail "
                                           "where OrderNo = ?");
    const QString headerOf = QStringLiteral("select trim_scale(CKAmount)::text || ' ' || trim_scale(CKPrice)::text "
                                            "from SCInStoreOrder where OrderNo = ?");
    // A comes to 70 × 3.333 = 233.31 and B to 17.5 × 4 = 70. The header adds them to 303.31, and
    // 303.31 / 35 = 8.666. These fixed figures come first, so that the two receipts cannot agree
    // on a wrong value.
    QCOMPARE(scalar(linesOf, {byWindow}), QStringLiteral("A 3.333 233.31,B 4 70"));
    QCOMPARE(scalar(headerOf, {byWindow}), QStringLiteral("303.31 8.666"));
    QCOMPARE(scalar(linesOf, {byStore.orderNo}), scalar(linesOf, {byWindow}));
    QCOMPARE(scalar(headerOf, {byStore.orderNo}), scalar(headerOf, {byWindow}));
}

// Order MO1 of 70 P (P = 2 A + 0.5 B): issue 140 A / 35 B, the order completed, the
// receipt of 70 P at 140 × 3 + 35 × 4 = 560, 8 each. With the receipt standing the
// issue is neither un-audited nor reversed (the materials are in P's cost); the chain
// then goes back in reverse, receipt first, and every figure returns.
void TestProductionWindows::issueStaysWhileItsReceiptStandsThenTheChainGoesBack()
{
    // Here the issue is saved and audited through its window instead of being written into the
    // tables, because its un-audit and its reversal are what is tested.
    TfrmSCTakeMaterial issue;
    startFromOrder(issue, QStringLiteral("MO1"));
    RUN_ACTION(issue.bSave);
    QVERIFY2(!issue.bSave->isEnabled(), qPrintable(lastBox()));
    const QString issueNo = issue.shownOrderNo();
    RUN_ACTION(issue.bCheck);
    QCOMPARE(taken(), QStringLiteral("140/35"));
    // Empty text means that the order was completed; otherwise the reason would be returned and
    // shown as the difference. The receipt can take the order only after this.
    QCOMPARE(FinishManuOrder(CurrentSession(), QStringLiteral("MO1")), QString());

    TfrmSCInStoreOrder receipt;
    startFromOrder(receipt, QStringLiteral("MO1"));
    QCOMPARE(lineValues(receipt, "Quantity"), QStringLiteral("140,35"));
    RUN_ACTION(receipt.bSave);
    QVERIFY2(!receipt.bSave->isEnabled(), qPrintable(lastBox()));
    RUN_ACTION(receipt.bCheck);
    // One text for everything the chain touches, in this order: stock of A, B and P, cost of P,
    // issued A/B, consumed A/B, P received. Comparing it before and after a refusal shows that
    // nothing moved.
    const auto figures = [this] {
        return QStringList{stock("A"), stock("B"), stock("P"), scalar("select CostPrice from JBGoods where GoodsNo = 'P'"),
                           taken(),
                           scalar("select string_agg(coalesce(UsedQty, 0)::numeric(18,0)::text, '/' order by SerialNo) "
                                  "from SCManuOrderDetail where OrderNo = 'MO1'"),
                           scalar("select coalesce(InStoreQty, 0) from SCManuOrder where OrderNo = 'MO1'")}
            .join(QLatin1Char(' '));
    };
    // 200 - 140 A, 50 - 35 B, 70 P at 560 / 70.
    const QString standing = QStringLiteral("60 15 70 8 140/35 140/35 70");
    QCOMPARE(figures(), standing);

    // Both materials are consumed, but the message names only A, the order's first line.
    const QString consumed = QStringLiteral("加工单《MO1》的物料【零件甲】已入库耗用140，领料数量不能少于它，");
    boxes->clear();
    RUN_ACTION(issue.bUnCheck);
    QCOMPARE(boxes->messages(), QStringList{consumed + QStringLiteral("不能反审核！")});
    QCOMPARE(figures(), standing);
    QCOMPARE(scalar("select CheckFlag from SCTakeMaterial where OrderNo = ?", {issueNo}), QStringLiteral("1"));
    boxes->clear();
    boxes->answerNext(mrYes);   // the question before a reversal
    RUN_ACTION(issue.bRed);
    // Only the information boxes are compared, since the question answered above is recorded as
    // well.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{consumed + QStringLiteral("不能冲红！")});
    QCOMPARE(figures(), standing);
    // One issue and no reversal mark: the refusal neither added a reversing document nor flagged
    // this one.
    QCOMPARE(scalar("select count(*) || ' ' || coalesce(max(HasRed), 0) from SCTakeMaterial"), QStringLiteral("1 0"));

    // In reverse: the receipt (P, whose only receipt it was, back at its cost before, 10),
    // then the issue.
    RUN_ACTION(receipt.bUnCheck);
    // Stock of A and B stays at 60 and 15, because the receipt consumes material already issued to
    // the workshop. It is the consumed quantities that return to 0, and this frees the issue to be
    // un-audited.
    QCOMPARE(figures(), QStringLiteral("60 15 0 10 140/35 0/0 0"));
    boxes->clear();
    RUN_ACTION(issue.bUnCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('\n')));
    QCOMPARE(figures(), QStringLiteral("200 50 0 10 0/0 0/0 0"));
    QCOMPARE(scalar("select string_agg(trim_scale(CostPrice)::text, '/' order by GoodsNo) from JBGoods where GoodsNo in ('A', 'B')"),
             QStringLiteral("3/4"));
}

// MO1's 140 A and 35 B issued, the order completed: the receipt proposes 70 P. Typed up
// to 105, the lines scale to 210 / 52.5, more than was issued: the save is refused with
// the audit's words and stores nothing. The clerk types the lines back to what was
// issued and saves; when less is left by the audit (material taken back meanwhile) the
// audit refuses the same way and moves nothing. Once it is there again, 105 P come in
// at 560 / 105 = 5.333333.
void TestProductionWindows::receiptOverTheIssuedMaterialIsRefusedUntilTheLinesAreTyped()
{
    ExecPlain(db(), "update SCManuOrder set InAllFlag = 1 where OrderNo = 'MO1';"
                    "update SCManuOrderDetail set TakeQuantity = Quantity where OrderNo = 'MO1'");
    TfrmSCInStoreOrder w;
    startFromOrder(w, QStringLiteral("MO1"));
    typeQuantity(w, QStringLiteral("105"));
    // 105 is one and a half times the 70 proposed, so 140 becomes 210 and 35 becomes 52.5.
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("210,52.5"));
    // The placeholder takes the quantity still available: 140 when the save is refused, 100 when
    // the audit is.
    const QString overA = QStringLiteral("加工单《MO1》的物料【零件甲】已领未耗用的数量只有%1，耗用数量不能超过它！");
    boxes->clear();
    RUN_ACTION(w.bSave);
    // B is over its 35 as well, yet a single message is expected, naming the first material.
    QCOMPARE(boxes->messages(), QStringList{overA.arg(140)});
    QVERIFY(w.bSave->isEnabled());
    QCOMPARE(scalar("select count(*) from SCInStoreOrder"), QStringLiteral("0"));

    // The lines typed back to what was issued.
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Quantity"), QStringLiteral("140")));
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 1, QStringLiteral("Quantity"), QStringLiteral("35")));
    // Typing a line changes that line alone; the quantity of P stays at 105, as the stock shows
    // after the audit.
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    boxes->clear();
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    // Material taken back meanwhile: the audit refuses in the same words.
    ExecPlain(db(), "update SCManuOrderDetail set TakeQuantity = 100 where OrderNo = 'MO1' and SerialNo = 1");
    boxes->clear();
    RUN_ACTION(w.bCheck);
    // The saved receipt consumes 140 A, but only 100 count as issued now.
    QCOMPARE(boxes->messages(), QStringList{overA.arg(100)});
    // From here to the consumed quantities, each table the audit would write is read, to show that
    // a refusal leaves no part of it behind.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("P"), QStringLiteral("0"));
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'P'"), QStringLiteral("10"));
    QCOMPARE(scalar("select coalesce(InStoreQty, 0) from SCManuOrder where OrderNo = 'MO1'"), QStringLiteral("0"));
    QCOMPARE(scalar("select string_agg(coalesce(UsedQty, 0)::numeric(18,1)::text, '/' order by SerialNo) "
                    "from SCManuOrderDetail where OrderNo = 'MO1'"),
             QStringLiteral("0.0/0.0"));
    ExecPlain(db(), "update SCManuOrderDetail set TakeQuantity = 140 where OrderNo = 'MO1' and SerialNo = 1");
    // Edited and saved again with the issued quantities typed: the cost is theirs.
    RUN_ACTION(w.bEdit);
    QVERIFY(w.bSave->isEnabled());
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Quantity"), QStringLiteral("140")));
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 1, QStringLiteral("Quantity"), QStringLiteral("35")));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    // 140 × 3 + 35 × 4 = 560 is now spread over 105 P, which gives 560 / 105 = 5.333333 at six
    // decimals.
    QCOMPARE(scalar("select CKAmount from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("560"));
    QCOMPARE(scalar("select CKPrice from SCInStoreOrder where OrderNo = ?", {no}), QStringLiteral("5.333333"));
    boxes->clear();
    RUN_ACTION(w.bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('\n')));
    QCOMPARE(stock("P"), QStringLiteral("105"));
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'P'"), QStringLiteral("5.333333"));
    QCOMPARE(scalar("select string_agg(coalesce(UsedQty, 0)::numeric(18,1)::text, '/' order by SerialNo) "
                    "from SCManuOrderDetail where OrderNo = 'MO1'"),
             QStringLiteral("140.0/35.0"));
    // More than the 70 ordered: the limit lies on the materials consumed, not on the quantity of P
    // received.
    QCOMPARE(scalar("select InStoreQty from SCManuOrder where OrderNo = 'MO1'"), QStringLiteral("105"));
}

// MO2 (workshop D2) needs 20 A. The issue proposes what is still to issue; a quantity
// typed above it is saved only when the clerk answers the question with yes.
void TestProductionWindows::issueAboveWhatTheOrderNeedsAsksBeforeSaving_data()
{
    // "proposed" is the need of 20 less what was issued before, and "asked" is the question
    // expected, empty when there should be none.
    QTest::addColumn<QString>("issuedBefore");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("saved");
    // Each arg call fills the lowest placeholder left, so the first gives what was issued before
    // and the second what this document issues.
    const QString over = QStringLiteral("加工单《MO2》的物料【零件甲】需领20，已领%1，本单领%2，超过了需领的数量。\n是否继续保存？");
    // 5 + 15 reaches exactly the 20 needed, which is not above it, so nothing is asked and the
    // answer is not used.
    QTest::newRow("within what is needed") << "5" << "15" << "15" << int(mrNo) << QString() << true;
    QTest::newRow("above, the clerk stops") << "0" << "20" << "30" << int(mrNo) << over.arg(0).arg(30) << false;
    QTest::newRow("above, the clerk goes on") << "0" << "20" << "30" << int(mrYes) << over.arg(0).arg(30) << true;
    // 20 alone would be within the need; with the 5 issued before it makes 25, so the earlier
    // issue has to be counted.
    QTest::newRow("above with what was issued before") << "5" << "15" << "20" << int(mrYes) << over.arg(5).arg(20) << true;
}

// Types the quantity into the first line, saves, and checks three things together: the question
// asked, whether the document was stored, and that a refused one keeps what was typed.
void TestProductionWindows::issueAboveWhatTheOrderNeedsAsksBeforeSaving()
{
    QFETCH(QString, issuedBefore);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, saved);
    // The value is bound as text, so the statement has to cast it for the numeric column.
    ExecQuery(db(), QStringLiteral("update SCManuOrderDetail set TakeQuantity = cast(? as numeric) where OrderNo = 'MO2'"),
              {issuedBefore});
    TfrmSCTakeMaterial w;
    w.show();
    RUN_ACTION(w.bAdd);
    // The store is typed by its code, s1; the check that follows shows that the header received
    // the store's number, S1.
    QVERIFY(testsupport::TypeIntoHeader(w.suidbStoreName, QStringLiteral("s1")));
    QCOMPARE(w.dtsMain->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("S1"));
    // The workshop comes from the department tree, a window of its own.
    setHeader(w, {{"DepartmentNo", QStringLiteral("D2")}, {"DepartmentName", QStringLiteral("二车间")}});
    chooseInNextPicker(QStringLiteral("MO2"));
    w.btBB->click();
    QCOMPARE(lineValues(w, "Quantity"), proposed);
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Quantity"), typed));
    QCOMPARE(lineValues(w, "Quantity"), typed);
    boxes->clear();
    // An answer is queued only for rows that expect a question, so none is left waiting when no
    // box appears.
    if (!asked.isEmpty())
        boxes->answerNext(answer);
    RUN_ACTION(w.bSave);
    QCOMPARE(boxes->messages(), asked.isEmpty() ? QStringList() : QStringList{asked});
    if (!asked.isEmpty())
        QCOMPARE(boxes->asked.first().kind, int(mbkQuestion));
    QCOMPARE(!w.bSave->isEnabled(), saved);
    QCOMPARE(scalar("select count(*) from SCTakeMaterial"), saved ? QStringLiteral("1") : QStringLiteral("0"));
    if (saved)
        QCOMPARE(scalar("select Quantity from SCTakeMaterialDetail where RelatedOrderNo = 'MO2'"), typed);
    else
        QCOMPARE(lineValues(w, "Quantity"), typed);   // still there to mend
}

// MO2 completed, 10 P ordered, 30 A and 5 B issued (a B line added to it). The receipt
// proposes 10 P with 30 A / 5 B; 15 typed scales them to 45 A / 7.5 B, 45 × 3 + 7.5 × 4
// = 165 shown. The save refuses it with the audit's words and stores nothing; what was
// issued is received.
void TestProductionWindows::receiptSaveRefusesWhatTheAuditWould_data()
{
    // "cost" is the text of the window's amount field and is compared as shown, hence the two
    // decimals, as in 165.00.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("more than was issued") << "15" << "45,7.5" << "165.00"
                                          << "加工单《MO2》的物料【零件甲】已领未耗用的数量只有30，耗用数量不能超过它！";
    // Consuming exactly the 30 A and 5 B issued is within the limit: 30 × 3 + 5 × 4 = 110. An
    // empty refusal marks the row that goes on to the audit.
    QTest::newRow("what was issued") << "10" << "30,5" << "110.00" << QString();
}

// Both rows run the same steps up to the save and part there: a refused receipt must leave the
// lines on screen and the table empty, an accepted one is audited down to the consumed quantities.
void TestProductionWindows::receiptSaveRefusesWhatTheAuditWould()
{
    QFETCH(QString, typed);
    QFETCH(QString, lines);
    QFETCH(QString, cost);
    QFETCH(QString, refusal);
    // MO2 needs 20 A but 30 are recorded as issued, so the 30 proposed later can only come from
    // the issued quantity.
    ExecPlain(db(), "update SCManuOrder set InAllFlag = 1 where OrderNo = 'MO2';"
                    "update SCManuOrderDetail set TakeQuantity = 30 where OrderNo = 'MO2';"
                    "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, TakeQuantity) values "
                    "('MO2', 2, 'B', 5, 4, 5)");
    TfrmSCInStoreOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    QVERIFY(testsupport::TypeIntoHeader(w.suidbStoreName, QStringLiteral("s1")));
    QCOMPARE(w.dtsMain->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("S1"));
    // The workshop comes from the department tree, a window of its own.
    setHeader(w, {{"DepartmentNo", QStringLiteral("D2")}, {"DepartmentName", QStringLiteral("二车间")}});
    chooseInNextPicker(QStringLiteral("MO2"));
    w.btBB->click();
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("30,5"));
    QVERIFY(testsupport::TypeIntoHeader(w.suidbQuantity, typed));
    QCOMPARE(lineValues(w, "Quantity"), lines);
    QCOMPARE(w.suidbCKAmount->text(), cost);
    boxes->clear();
    RUN_ACTION(w.bSave);
    // The refused row ends inside this branch, as there is no stored document to audit.
    if (!refusal.isEmpty()) {
        QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
        QVERIFY(w.bSave->isEnabled());
        QCOMPARE(scalar("select count(*) from SCInStoreOrder"), QStringLiteral("0"));
        QCOMPARE(lineValues(w, "Quantity"), lines);
        return;
    }
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('\n')));
    QVERIFY(!w.bSave->isEnabled());
    RUN_ACTION(w.bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('\n')));
    QCOMPARE(stock("P"), typed);
    // All that was issued is now consumed, line by line.
    QCOMPARE(scalar("select string_agg(coalesce(UsedQty, 0)::numeric(18,0)::text, '/' order by SerialNo) "
                    "from SCManuOrderDetail where OrderNo = 'MO2'"),
             QStringLiteral("30/5"));
}

// Each row names a window, the module its reports are stored under, a document to open and texts
// that must appear on paper. 420.00 is 140 A at 3, in the form the printout gives it.
void TestProductionWindows::defaultPrintoutsPrint_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("issue") << "TfrmSCTakeMaterial" << "frmSCTakeMaterial" << "LL-1"
                           << QStringList{"领料单", "一号仓", "一车间", "零件甲", "420.00"};
    QTest::newRow("return") << "TfrmReturnMaterial" << "frmReturnMaterial" << "TL-1"
                            << QStringList{"退料单", "一号仓", "一车间", "零件甲", "420.00"};
    QTest::newRow("receipt") << "TfrmSCInStoreOrder" << "frmSCInStoreOrder" << "RK-1"
                             << QStringList{"生产验收入库单", "一号仓", "MO1", "成品甲", "零件甲", "420.00"};
}

// Prints a stored document through the window's own print menu, catches the prepared report,
// writes it as a PDF and searches the text of that PDF.
void TestProductionWindows::defaultPrintoutsPrint()
{
    QFETCH(QString, className);
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    // All three documents are inserted for every row, straight into the tables; each row then
    // opens the one its number names.
    ExecPlain(db(), "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount, Operator) values "
                    "('LL-1', now(), 'S1', 'D1', 420, '操作员001');"
                    "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('LL-1', 1, 'A', 140, 3, 420);"
                    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount, Operator) values "
                    "('TL-1', now(), 'S1', 'D1', 420, '操作员001');"
                    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('TL-1', 1, 'A', 140, 3, 420);"
                    "insert into SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, ManuOrderNo, GoodsNo, Quantity, "
                    "CKPrice, CKAmount, Operator) values ('RK-1', now(), 'S1', 'D1', 'MO1', 'P', 70, 6, 420, '操作员001');"
                    "insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, "
                    "RelatedOrderNo, OrderSerialNo) values ('RK-1', 1, 'A', 140, 3, 420, 'MO1', 1)");
    // The Chinese default and the English one beside it.
    QCOMPARE(scalar("select count(*) from XTReport where IsDefault = 1 and ModuleNo = ?", {module}), QStringLiteral("2"));
    InstallReportHooks();
    // Left over from the row before, a report would spoil the check that exactly one was produced.
    printed.clear();
    // Both hooks collect into the same list, so the report is caught whichever of the two outputs
    // is used. They hold this object, and cleanup takes them away.
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    // The common base type lets the steps below run unchanged for all three windows.
    std::unique_ptr<TfrmRootOrderBill> w;
    if (className == QLatin1String("TfrmSCTakeMaterial"))
        w = std::make_unique<TfrmSCTakeMaterial>();
    else if (className == QLatin1String("TfrmReturnMaterial"))
        w = std::make_unique<TfrmReturnMaterial>();
    else
        w = std::make_unique<TfrmSCInStoreOrder>();
    // The number has to be in place before the window is shown, as that is when it opens the
    // document; the next check confirms it.
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // Of the two defaults the one with the lower number is taken. The expected texts are Chinese,
    // so that one has to be the Chinese report.
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1", {module}).toInt();
    // The menu must be filled first, since its actions are searched just below.
    w->LoadPrintMenu();
    QAction* item = nullptr;
    // The entry is recognised by its object name, built from the report number, so the wording and
    // order of the menu do not matter. Without a match item stays null and the test stops before
    // using it.
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    // The handler is called directly, so the menu need not be opened on screen.
    w->PrintMenuClick(item);
    // If no report arrived, the recorded messages say what the window objected to.
    QVERIFY2(printed.size() == 1, qPrintable(boxes->messages().join('\n')));
    // The directory and the PDF in it are removed when the test leaves this scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // The document's own number is expected on paper too, which shows that the right document was
    // printed.
    expected << number;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

// The class is declared in this source file, so the code moc generates for it has to be included
// here, after the declaration.
BRIMTEK_QTEST_MAIN(TestProductionWindows)
#include "tst_productionwindows.moc"
