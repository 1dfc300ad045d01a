// A set made by a build of the first schema version, holding a purchase order and the
// goods received on it, upgraded at login through the package the build writes: its old
// documents open in their windows, and a new order typed into the window saves and,
// audited with its goods received, moves the stock of the upgraded set.
#include "ActionRun.h"
#include "AccountUpgrade.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "GridTyping.h"
#include "IniFile.h"
#include "Main/MainCommands.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "purchasing/BuyOrder.h"
#include "purchasing/CKJHOrder.h"
#include "production/ProductionOrders.h"
#include "BaseData.h"
#include "SelectStore.h"
#include "TypeBase.h"
#include "stock/MaterialBills.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Checks an account set upgraded from an old schema by driving the real document windows against
// it. Qt Test runs init before each test slot and cleanup after it, so every test starts from its
// own old set, filled by plain inserts and then upgraded. The tests share the connection held by
// dm, the recorder of message boxes and the scratch databases. They type into a window, run its
// actions, and then read the tables back through scalar to see what saving and auditing wrote.
class TestUpgradedSet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oldDocumentsOpenInTheirWindows();
    void aNewOrderSavesAndPostsOnTheUpgradedSet();
    void productionDocumentsTypedOnTheUpgradedSet();

private:
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    std::unique_ptr<QTemporaryDir> tmp;
    // Goes through dm, so it may be called only between the first line of init and the last of
    // cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values).toString(); }
    // Opens a window the way a hand-over from another window does, by class name and document
    // number. The caller owns the result. It is empty when no factory is known for the class, so a
    // test has to check it before use.
    std::unique_ptr<QWidget> openOn(const char* windowClass, const QString& no)
    {
        const WindowFactory factory = WindowFactoryFor(QString::fromLatin1(windowClass));
        if (!factory)
            return {};
        std::unique_ptr<QWidget> w(factory(nullptr, WindowHandOver::forBill(no)));
        if (w)
            w->show();
        return w;
    }
};

void TestUpgradedSet::init()
{
    // Comes first because db() dereferences it further down.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    tmp = std::make_unique<QTemporaryDir>();
    ResetLoginState();
    GRegistryDBName = scratch->freshRegistry();
    // The ini file lives in the temporary directory, so tmp has to exist already, and the name has
    // to be set before the server name is written to it.
    GIniFileName = tmp->filePath(QStringLiteral("ConfigServer.ini"));
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), testsupport::ServerName());

    // The package as the build writes it, from a set made new.
    const QString package = tmp->filePath(QStringLiteral("Upgrade.dat"));
    {
        // The block ends this connection as soon as the package is written; only the file is
        // needed from the new set.
        testsupport::OwnConnection fresh(scratch->freshAccountSet());
        QVERIFY(fresh.ok());
        WriteUpgradePackage(fresh.db(), package);
    }
    // The old set and the clerk's work in it.
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSetAt(QStringLiteral("3.00"))));
    testsupport::LogInOperator(db(), "001", "001", true);
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                    "('G1', 'g1', '商品一', 8, '个')");
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓')");
    // NeedPay of 80 matches the one old receipt, 10 pieces at 8. A later purchase is expected to
    // add to it.
    ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 's', '甲供应商', 80)");
    // The order is already audited and finished, and names its receipt CG-OLD-1, which points back
    // through BillOrderNo.
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, Amount, BuyAmount, CheckFlag, "
                    "FinishFlag, CKJHCheckOrderNo, RecordCount) values ('CD-OLD-1', '2026-12-01 10:00', '系统管理员', 'S', "
                    "'W', 80, 80, 1, 1, 'CG-OLD-1', 1)");
    // InStoreQty equals Quantity, so the line counts as fully received.
    ExecPlain(db(), "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, Price, BuyAmount, "
                    "Amount, InStoreQty) values ('CD-OLD-1', 1, 'G1', 'W', 10, '个', 8, 80, 80, 10)");
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, "
                    "Amount, CKAmount, CheckFlag, RecordCount) values ('CG-OLD-1', '2026-12-02 11:00', '系统管理员', 'S', "
                    "'W', 1, 'CD-OLD-1', 80, 80, 1, 1)");
    ExecPlain(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, Price, BuyAmount, "
                    "Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values ('CG-OLD-1', 1, 'G1', 'W', 10, '个', "
                    "8, 80, 80, 8, 80, 'CD-OLD-1', 1)");
    // The stock is inserted directly to agree with the receipt of 10, and is the starting point
    // for the sum in the new order test.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)");

    UpgradeHooks hooks;
    hooks.packageFile = package;
    // The answer has to be queued before the upgrade starts, because the question comes up inside
    // the call.
    boxes->answerNext(mrYes);
    QCOMPARE(UpdateOldAccount(nullptr, hooks), int(kUpgradeDone));
    // The target is worked out from the account scripts, so a newly added script version moves the
    // expected value along with it.
    QCOMPARE(GetSchemaVersion(db()), NewestSchemaVersion(testsupport::AccountScriptVersions()));
    // Drops what the upgrade asked, so the message checks in the tests see only what their own
    // windows raise.
    boxes->clear();
    InstallDocumentWindows();
}

void TestUpgradedSet::cleanup()
{
    // Closed while dm still exists, since db() goes through it, and before scratch gives up the
    // databases the connection is using. The temporary directory is left alone here; the next init
    // replaces it.
    db().close();
    GIniFileName.clear();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestUpgradedSet::oldDocumentsOpenInTheirWindows()
{
    {
        std::unique_ptr<QWidget> shown = openOn("TfrmBuyOrder", QStringLiteral("CD-OLD-1"));
        // The cast gives null both when no window came back and when it is of another class, so
        // the one check below covers both. The pointer is borrowed from shown.
        auto* w = qobject_cast<TfrmBuyOrder*>(shown.get());
        QVERIFY(w);
        QCOMPARE(w->shownOrderNo(), QStringLiteral("CD-OLD-1"));
        // The order row stores only the key S; the name has to come from the supplier table.
        QCOMPARE(w->suidbSupplier->text(), QStringLiteral("甲供应商"));
        // The stored line first, then the window's empty lines.
        w->dtsDetail->setRecNo(0);
        QCOMPARE(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G1"));
        // Compared in normalized form, so trailing zeros from the column's scale do not matter.
        QCOMPARE(Decimal::fromVariant(w->dtsDetail->value(QStringLiteral("Quantity"))).toNormalizedString(),
                 QStringLiteral("10"));
        w->dtsDetail->setRecNo(1);
        QVERIFY(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString().isEmpty());
    }
    {
        std::unique_ptr<QWidget> shown = openOn("TfrmCKJHOrder", QStringLiteral("CG-OLD-1"));
        auto* w = qobject_cast<TfrmCKJHOrder*>(shown.get());
        QVERIFY(w);
        QCOMPARE(w->shownOrderNo(), QStringLiteral("CG-OLD-1"));
        // The stored line first, then the window's empty lines.
        w->dtsDetail->setRecNo(0);
        QCOMPARE(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G1"));
        QCOMPARE(Decimal::fromVariant(w->dtsDetail->value(QStringLiteral("Quantity"))).toNormalizedString(),
                 QStringLiteral("10"));
        w->dtsDetail->setRecNo(1);
        QVERIFY(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString().isEmpty());
    }
    // Stricter than a check for errors: a box of any kind while opening the old documents fails
    // the test.
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(boxes->messages().join('\n')));
}

void TestUpgradedSet::aNewOrderSavesAndPostsOnTheUpgradedSet()
{
    TfrmBuyOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    w.chkSelectStore->click();   // the goods are received at audit
    // Supplier and store by their codes and Enter, as a clerk names them.
    QTest::keyClicks(w.suidbSupplier, QStringLiteral("s"));
    QTest::keyClick(w.suidbSupplier, Qt::Key_Return);
    // The code typed is the small s, while the record must hold the supplier's key, the capital S.
    QCOMPARE(w.dtsMain->value(QStringLiteral("SupplierNo")).toString(), QStringLiteral("S"));
    QTest::keyClicks(w.suidbStoreName, QStringLiteral("w"));
    QTest::keyClick(w.suidbStoreName, Qt::Key_Return);
    QCOMPARE(w.dtsMain->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("W"));
    // The line typed by keys into the grid, on the upgraded set's column rows.
    QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, 0, QStringLiteral("g1"), QStringLiteral("5"), QStringLiteral("10")));
    QCOMPARE(w.dtsDetail->valueAt(0, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("G1"));
    RUN_ACTION(w.bSave);
    // Read after saving; an empty number is taken as a save that failed, and the recorded messages
    // then tell why.
    const QString no = w.shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('\n')));
    QVERIFY(no != QLatin1String("CD-OLD-1"));
    RUN_ACTION(w.bCheck);
    QVERIFY2(scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}) == QLatin1String("1"),
             qPrintable(boxes->messages().join('\n')));
    // 10 from the old receipt plus the 5 just received. trim_scale drops trailing zeros, so the
    // text compares equal whatever the scale of the column.
    QCOMPARE(scalar("select trim_scale(Quantity)::text from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"),
             QStringLiteral("15"));
    // 80 owed before plus 5 times 10 gives 130; the goods' cost price of 8 would have given 120.
    QCOMPARE(scalar("select trim_scale(NeedPay)::text from JBSupplier where SupplierNo = 'S'"), QStringLiteral("130"));
    // Auditing the order must have written exactly one receipt for it, itself audited.
    QCOMPARE(scalar("select count(*) from CKJHCheck where BillOrderNo = ? and CheckFlag = 1", {no}), QStringLiteral("1"));
    // The old documents are still as they were.
    QCOMPARE(scalar("select count(*) from JHOrderDetail where OrderNo = 'CD-OLD-1' and InStoreQty = 10"), QStringLiteral("1"));
}

// The production documents came after the set's version: on the upgraded set a plan and
// a manufacturing order made from it are typed, saved and audited, a material issue of
// the order's materials takes a line typed into its grid, and the five windows open.
void TestUpgradedSet::productionDocumentsTypedOnTheUpgradedSet()
{
    // One call carries several statements. P1 is a combined product that takes 3 of M1 each, and
    // M1 starts with 100 in store W.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                    "('P1', 'p1', '成品一', 0, '台', 1), ('M1', 'm1', '材料一', 2, '个', 0);"
                    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P1', 'M1', 3);"
                    "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'd', '车间', 0, '11110001');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('M1', 'W', 100)");
    InstallBaseDataWindows();
    // The workshop by Enter in its edit: the department tree opens, its department is taken.
    const auto chooseWorkshop = [](QLineEdit* edit) {
        const ModalRunner previous = BaseDataModalRunner();
        // The runner is swapped for one that works the dialog itself, as a real modal run would
        // wait for a user. It takes the first department under the root. With no tree or no
        // department it rejects, and the edit is left without a choice.
        BaseDataModalRunner() = [](QDialog* d) {
            auto* tree = qobject_cast<TfrmTypeBase*>(d);
            if (!tree || !tree->rootNode() || tree->rootNode()->childCount() == 0)
                return int(QDialog::Rejected);
            tree->suitreeBase->setCurrentItem(tree->rootNode()->child(0));
            tree->ReturnSelectedType();
            return int(QDialog::Accepted);
        };
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // Put back so that dialogs opened later run as before; nothing between the swap and this
        // line returns early.
        BaseDataModalRunner() = previous;
    };
    // Kept outside the block because the loop at the end opens the saved plan again by this
    // number.
    QString planNo;
    {
        TfrmSCMPlan w;
        w.show();
        RUN_ACTION(w.bAdd);
        QTest::keyClicks(w.suidbGoodsName, QStringLiteral("p1"));
        QTest::keyClick(w.suidbGoodsName, Qt::Key_Return);
        QCOMPARE(w.dtsMain->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P1"));
        // Selects what the edit already shows, so the typed digits replace it instead of joining
        // it.
        w.suidbQuantity->selectAll();
        QTest::keyClicks(w.suidbQuantity, QStringLiteral("10"));
        w.dbFinishDate->setDate(QDate(2026, 12, 31));
        RUN_ACTION(w.bSave);
        planNo = w.shownOrderNo();
        QVERIFY2(!planNo.isEmpty(), qPrintable(boxes->messages().join('\n')));
        RUN_ACTION(w.bCheck);
        QCOMPARE(scalar("select CheckFlag from SCMPlan where OrderNo = ?", {planNo}), QStringLiteral("1"));
    }
    QString orderNo;
    {
        TfrmSCManuOrder w;
        w.show();
        RUN_ACTION(w.bAdd);
        chooseWorkshop(w.suidbDepartment);
        QCOMPARE(w.dtsMain->value(QStringLiteral("DepartmentNo")).toString(), QStringLiteral("11110001"));
        QTest::keyClicks(w.suidbGoodsName, QStringLiteral("p1"));
        QTest::keyClick(w.suidbGoodsName, Qt::Key_Return);
        // Nobody typed this line: entering P1 brings in its material M1 from the combination
        // table.
        QCOMPARE(w.dtsDetail->valueAt(0, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("M1"));
        w.suidbQuantity->selectAll();
        QTest::keyClicks(w.suidbQuantity, QStringLiteral("10"));
        // The material follows the quantity typed in the header, before any save: 10 products
        // times 3 each gives 30.
        QCOMPARE(Decimal::fromVariant(w.dtsDetail->valueAt(0, w.dtsDetail->fieldIndex(QStringLiteral("Quantity"))))
                     .normalized()
                     .toNormalizedString(),
                 QStringLiteral("30"));
        // Set relative to the window's own begin date, so the end falls after it on whatever day
        // the test runs.
        w.dbEndDate->setDate(w.dbBeginDate->date().addDays(3));
        RUN_ACTION(w.bSave);
        orderNo = w.shownOrderNo();
        QVERIFY2(!orderNo.isEmpty(), qPrintable(boxes->messages().join('\n')));
        RUN_ACTION(w.bCheck);
        QCOMPARE(scalar("select CheckFlag from SCManuOrder where OrderNo = ?", {orderNo}), QStringLiteral("1"));
    }
    {
        TfrmSCTakeMaterial w;
        w.show();
        RUN_ACTION(w.bAdd);
        QTest::keyClicks(w.suidbStoreName, QStringLiteral("w"));
        QTest::keyClick(w.suidbStoreName, Qt::Key_Return);
        chooseWorkshop(w.suidbDepartment);
        QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, 0, QStringLiteral("m1"), QStringLiteral("4")));
        RUN_ACTION(w.bSave);
        const QString no = w.shownOrderNo();
        QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('\n')));
        RUN_ACTION(w.bCheck);
        // 100 less the 4 issued gives 96. It also shows that auditing the manufacturing order,
        // which calls for 30, took nothing from stock.
        QCOMPARE(scalar("select trim_scale(Quantity)::text from CKCurrStore where GoodsNo = 'M1' and StoreNo = 'W'"),
                 QStringLiteral("96"));
    }
    for (const char* windowClass :
         {"TfrmSCMPlan", "TfrmSCManuOrder", "TfrmSCTakeMaterial", "TfrmReturnMaterial", "TfrmSCInStoreOrder"}) {
        // The plan and the manufacturing order open on the documents saved above; the other
        // windows get an empty number and must show none.
        const QString no = QLatin1String(windowClass) == QLatin1String("TfrmSCMPlan")       ? planNo
                           : QLatin1String(windowClass) == QLatin1String("TfrmSCManuOrder") ? orderNo
                                                                                              : QString();
        std::unique_ptr<QWidget> shown = openOn(windowClass, no);
        // Cast to the base shared by these windows, which is enough to ask for the number shown.
        // On failure the class name is printed, since the loop would otherwise hide which window
        // it was.
        auto* w = qobject_cast<TfrmRootOrder*>(shown.get());
        QVERIFY2(w, windowClass);
        QCOMPARE(w->shownOrderNo(), no);
    }
    // Only errors count here; questions and notices raised during the typing are allowed.
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('\n')));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it, or
// its meta-object code would be missing at link time.
BRIMTEK_QTEST_MAIN(TestUpgradedSet)
#include "tst_upgradedset.moc"
