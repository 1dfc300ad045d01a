// The production plan and manufacturing order windows and the conversion of sales-order
// lines into plans, over a fresh account set, typed and clicked as a clerk does: a plan
// entered, saved and audited; an order made from an open plan (its open quantity and the
// materials at it), rescaled by a typed quantity, saved, audited into the plan, completed
// ("完工") and taken back; the checks before a save; the plan's print-out; the production
// documents in the stock-movement view.
#include "ActionRun.h"
#include "BaseData.h"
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
#include "SelectStore.h"
#include "TypeBase.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "production/AutoCreatePlan.h"
#include "production/ProductionOrders.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

class TestProductionOrders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void planTypedSavedAndAudited();
    void orderFromTheOpenPlanScaledAuditedCompletedAndTakenBack();
    void orderOfTypedGoodsWithATypedMaterialLine();
    void orderRefusedBeforeSaving_data();
    void orderRefusedBeforeSaving();
    void completionRefusals();
    void salesOrderLinesTickedBecomePlans();
    void planPrintsItsDefaultPrintout();
    void productionDocumentsMoveInTheStockMoveView();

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
    QString lastBox() const { return boxes->asked.isEmpty() ? QString() : boxes->asked.last().message; }
    QString header(TfrmRootOrder& w, const char* field)
    {
        const QVariant v = w.dtsMain->value(QLatin1String(field));
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok && !v.isNull() ? d.normalized().toNormalizedString() : v.toString();
    }
    // The next picker: the row of this number chosen (none there: cancelled); the
    // numbers it offered are kept.
    void chooseInNextPicker(const QString& orderNo)
    {
        offered.clear();
        BaseDataModalRunner() = [this, orderNo](QDialog* d) {
            ++ran;
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
            if (!picker)
                return int(QDialog::Rejected);
            d->show();
            pickerCaption = d->windowTitle();
            pickerHasLines = picker->dbgDetail->isVisible();
            bool chosen = false;
            for (int r = 0; r < picker->rowCount(); ++r) {
                picker->setCurrentRow(r);
                offered << picker->currentValue(QStringLiteral("OrderNo")).toString();
            }
            for (int r = 0; r < picker->rowCount(); ++r) {
                picker->setCurrentRow(r);
                if (picker->currentValue(QStringLiteral("OrderNo")).toString() == orderNo) {
                    picker->btSelectClick();
                    chosen = true;
                    break;
                }
            }
            d->hide();
            return int(chosen ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    QString lineValues(TfrmRootOrder& w, const char* field)
    {
        QStringList out;
        const int goods = w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
        const int f = w.dtsDetail->fieldIndex(QLatin1String(field));
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            if (w.dtsDetail->valueAt(r, goods).toString().isEmpty())
                continue;
            const QVariant v = w.dtsDetail->valueAt(r, f);
            bool ok = false;
            const Decimal d = Decimal::fromVariant(v, &ok);
            out << (ok && !v.isNull() ? d.normalized().toNormalizedString() : v.toString());
        }
        return out.join(QLatin1Char(','));
    }
    // Typed over what the edit holds, then Tab: as a clerk changes a figure.
    static void typeOver(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // A name or code typed into a lookup edit and Enter.
    static void typeAndEnter(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        testsupport::TypeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The workshop chosen as a clerk does: Enter in its edit opens the department tree,
    // where the first department is taken.
    void chooseWorkshop(TfrmSCManuOrder& w)
    {
        const ModalRunner previous = BaseDataModalRunner();
        BaseDataModalRunner() = [](QDialog* d) {
            auto* tree = qobject_cast<TfrmTypeBase*>(d);
            if (!tree || !tree->rootNode() || tree->rootNode()->childCount() == 0)
                return int(QDialog::Rejected);
            tree->suitreeBase->setCurrentItem(tree->rootNode()->child(0));
            tree->ReturnSelectedType();
            return int(QDialog::Accepted);
        };
        w.suidbDepartment->setFocus();
        QTest::keyClick(w.suidbDepartment, Qt::Key_Return);
        BaseDataModalRunner() = previous;
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<report::PreparedReport> printed;
    QStringList offered;
    QString pickerCaption;
    bool pickerHasLines = true;
    int ran = 0;
};

void TestProductionOrders::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GMinusStorage = false;
    InstallDocumentWindows();
    InstallBaseDataWindows();
    // P made of 2 A (cost 3) and 0.5 B (cost 4); G a plain goods. PL1: 100 P, 30 of it
    // ordered, audited; PL2 not audited; PL3 stopped; PL4 ordered in full.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                    "('P', 'p', '成品甲', 10, '台', 1), ('A', 'a', '零件甲', 3, '个', 0), ('B', 'b', '零件乙', 4, '米', 0), "
                    "('G', 'g', '商品甲', 5, '个', 0);"
                    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 2), ('P', 'B', 0.5);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '一号仓');"
                    "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'd1', '一车间', 0, '11110001');"
                    "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, StopFlag, CheckFlag) "
                    "values ('PL1', now(), 'P', 100, 30, date '2026-12-31', 0, 1), "
                    "('PL2', now(), 'P', 50, 0, date '2026-12-31', 0, 0), "
                    "('PL3', now(), 'P', 50, 0, date '2026-12-31', 1, 1), "
                    "('PL4', now(), 'P', 20, 20, date '2026-12-31', 0, 1)");
    // A picker nobody expects is cancelled (and counted), never left waiting.
    BaseDataModalRunner() = [this](QDialog*) {
        ++ran;
        return int(QDialog::Rejected);
    };
    ran = 0;
}

void TestProductionOrders::cleanup()
{
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    report::SetReportOutputHooks({});
    GPrintPreview = false;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestProductionOrders::planTypedSavedAndAudited()
{
    TfrmSCMPlan w;
    w.show();
    QVERIFY(!w.pnlDetail->isVisible());
    RUN_ACTION(w.bAdd);
    // The goods by its code and Enter: only a goods made of materials is taken.
    typeAndEnter(w.suidbGoodsName, QStringLiteral("p"));
    QCOMPARE(header(w, "GoodsNo"), QStringLiteral("P"));
    QCOMPARE(w.suidbBaseUnit->text(), QStringLiteral("台"));
    QCOMPARE(header(w, "Quantity"), QStringLiteral("1"));
    QCOMPARE(header(w, "CKPrice"), QStringLiteral("10"));
    typeOver(w.suidbQuantity, QStringLiteral("120"));
    QCOMPARE(header(w, "Quantity"), QStringLiteral("120"));
    // Without its completion date the plan is refused, focus on the date.
    w.bSave->run();
    QCOMPARE(lastBox(), QStringLiteral("【计划完工日期】不能为空！"));
    QVERIFY(w.bSave->isEnabled());
    w.dbFinishDate->setDate(QDate(2026, 12, 20));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select GoodsNo || ' ' || trim_scale(Quantity) || ' ' || to_char(FinishDate, 'YYYY-MM-DD') "
                    "from SCMPlan where OrderNo = ?",
                    {no}),
             QStringLiteral("P 120 2026-12-20"));
    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from SCMPlan where OrderNo = ?", {no}), QStringLiteral("1"));
    // Nothing ordered from it yet: the un-audit goes through.
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(scalar("select CheckFlag from SCMPlan where OrderNo = ?", {no}), QStringLiteral("0"));
    QVERIFY(!w.suitbRed->isVisible());
}

// A plan of 100 with 30 ordered: the order proposes 70 and the materials of 70; 35 typed
// halves them; audited, the plan is ordered in full and no longer offered; the plan
// cannot be un-audited then; completed, then un-audited: the plan is back at 30.
void TestProductionOrders::orderFromTheOpenPlanScaledAuditedCompletedAndTakenBack()
{
    TfrmSCManuOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    chooseWorkshop(w);
    QCOMPARE(header(w, "DepartmentNo"), QStringLiteral("11110001"));
    QCOMPARE(w.suidbDepartment->text(), QStringLiteral("一车间"));
    chooseInNextPicker(QStringLiteral("PL1"));
    RUN_ACTION(w.bOtherB);
    QCOMPARE(ran, 1);
    QCOMPARE(pickerCaption, QStringLiteral("选择主生产计划单"));
    QVERIFY(!pickerHasLines);
    // Unaudited, stopped and fully ordered plans are not offered.
    QCOMPARE(offered, QStringList{QStringLiteral("PL1")});
    QCOMPARE(header(w, "MPlanOrderNo"), QStringLiteral("PL1"));
    QCOMPARE(header(w, "Quantity"), QStringLiteral("70"));
    QCOMPARE(w.dbEndDate->date(), QDate(2026, 12, 31));
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    typeOver(w.suidbQuantity, QStringLiteral("35"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("70,17.5"));
    // 80 is more than the plan has open: the audit refuses it, naming the plan.
    typeOver(w.suidbQuantity, QStringLiteral("80"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("160,40"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    QCOMPARE(scalar("select string_agg(GoodsNo || ' ' || trim_scale(Quantity), ',' order by SerialNo) "
                    "from SCManuOrderDetail where OrderNo = ?",
                    {no}),
             QStringLiteral("A 160,B 40"));
    w.bCheck->run();
    QVERIFY2(lastBox().contains(QStringLiteral("PL1")), qPrintable(lastBox()));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from SCManuOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select ManuQuantity from SCMPlan where OrderNo = 'PL1'"), QStringLiteral("30"));
    // Edited back to 70 and audited.
    RUN_ACTION(w.bEdit);
    typeOver(w.suidbQuantity, QStringLiteral("70"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("140,35"));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from SCManuOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select ManuQuantity from SCMPlan where OrderNo = 'PL1'"), QStringLiteral("100"));
    {
        TfrmSCManuOrder other;
        other.show();
        RUN_ACTION(other.bAdd);
        chooseInNextPicker(QStringLiteral("PL1"));
        RUN_ACTION(other.bOtherB);
        QVERIFY(offered.isEmpty());
        QVERIFY(other.dtsMain->value(QStringLiteral("MPlanOrderNo")).toString().isEmpty());
    }
    {
        TfrmSCMPlan plan;
        plan.strMTableIDValue = QStringLiteral("PL1");
        plan.show();
        QCOMPARE(plan.shownOrderNo(), QStringLiteral("PL1"));
        plan.bUnCheck->run();
        QCOMPARE(lastBox(), QStringLiteral("该单已加工，不能反审核！"));
        QCOMPARE(scalar("select CheckFlag from SCMPlan where OrderNo = 'PL1'"), QStringLiteral("1"));
    }
    // "完工", asked first.
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bOtherA);
    QCOMPARE(lastBox(), QStringLiteral("确实要做完工处理吗？"));
    QCOMPARE(scalar("select InAllFlag from SCManuOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QVERIFY(w.chkInAllFlag->isChecked());
    RUN_ACTION(w.bOtherA);
    QCOMPARE(lastBox(), QStringLiteral("该单已完工，不需再完工"));
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from SCManuOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select ManuQuantity from SCMPlan where OrderNo = 'PL1'"), QStringLiteral("30"));
    QVERIFY(!w.suitbRed->isVisible());
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('\n')));
}

// Without a plan: the goods typed brings its bill of materials at quantity 1 (no store
// is asked for), a quantity of two digits typed by keys scales it, a material typed
// into the grid joins them.
void TestProductionOrders::orderOfTypedGoodsWithATypedMaterialLine()
{
    TfrmSCManuOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    chooseWorkshop(w);
    typeAndEnter(w.suidbGoodsName, QStringLiteral("成品甲"));
    QCOMPARE(header(w, "GoodsNo"), QStringLiteral("P"));
    QCOMPARE(w.suidbGoodsCode->text(), QStringLiteral("p"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("2,0.5"));
    typeOver(w.suidbQuantity, QStringLiteral("12"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("24,6"));
    QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, 2, QStringLiteral("g"), QStringLiteral("3")));
    QCOMPARE(lineValues(w, "GoodsNo"), QStringLiteral("A,B,G"));
    w.dbEndDate->setDate(w.dbBeginDate->date().addDays(5));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    QCOMPARE(scalar("select string_agg(GoodsNo || ' ' || trim_scale(Quantity), ',' order by SerialNo) "
                    "from SCManuOrderDetail where OrderNo = ?",
                    {no}),
             QStringLiteral("A 24,B 6,G 3"));
    QCOMPARE(scalar("select trim_scale(Quantity) || ' ' || coalesce(MPlanOrderNo, '-') from SCManuOrder where OrderNo = ?", {no}),
             QStringLiteral("12 -"));
}

void TestProductionOrders::orderRefusedBeforeSaving_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("endDays");   // the end date, days after the start
    QTest::addColumn<QString>("said");
    QTest::newRow("no workshop") << false << "5" << 1 << "【部门车间】不能为空！";
    QTest::newRow("quantity 0") << true << "0" << 1 << "【成品数量】不能为0！";
    QTest::newRow("end before start") << true << "5" << -1 << "开工日期不能大于完工日期！";
}

void TestProductionOrders::orderRefusedBeforeSaving()
{
    QFETCH(bool, department);
    QFETCH(QString, quantity);
    QFETCH(int, endDays);
    QFETCH(QString, said);
    TfrmSCManuOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    if (department)
        chooseWorkshop(w);
    typeAndEnter(w.suidbGoodsName, QStringLiteral("p"));
    typeOver(w.suidbQuantity, quantity);
    w.dbEndDate->setDate(w.dbBeginDate->date().addDays(endDays));
    w.bSave->run();
    QCOMPARE(lastBox(), said);
    QVERIFY(w.bSave->isEnabled());
    QCOMPARE(scalar("select count(*) from SCManuOrder"), QStringLiteral("0"));
    // What was typed stays.
    QCOMPARE(header(w, "GoodsNo"), QStringLiteral("P"));
}

void TestProductionOrders::completionRefusals()
{
    ExecPlain(db(), "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, CheckFlag) values "
                    "('MO9', now(), '11110001', 'P', 5, 0)");
    TfrmSCManuOrder w;
    w.strMTableIDValue = QStringLiteral("MO9");
    w.show();
    QCOMPARE(w.shownOrderNo(), QStringLiteral("MO9"));
    RUN_ACTION(w.bOtherA);
    QCOMPARE(lastBox(), QStringLiteral("该单未审核"));
    QCOMPARE(scalar("select InAllFlag from SCManuOrder where OrderNo = 'MO9'"), QStringLiteral("0"));
    // Asked and answered No: nothing changes.
    ExecPlain(db(), "update SCManuOrder set CheckFlag = 1 where OrderNo = 'MO9'");
    w.ReloadBill();
    boxes->answerNext(mrNo);
    RUN_ACTION(w.bOtherA);
    QCOMPARE(lastBox(), QStringLiteral("确实要做完工处理吗？"));
    QCOMPARE(scalar("select InAllFlag from SCManuOrder where OrderNo = 'MO9'"), QStringLiteral("0"));
    // "主生产计划" only while an order is entered.
    boxes->clear();
    RUN_ACTION(w.bOtherB);
    QCOMPARE(lastBox(), QStringLiteral("单据不在编辑状态"));
}

// Two lines ticked (a click on the tick, the space bar), one with its quantity typed:
// two unaudited plans with consecutive numbers carrying their sales order; the lines are
// marked planned and are no longer listed. A period without a date is refused.
void TestProductionOrders::salesOrderLinesTickedBecomePlans()
{
    ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
                    "('SO1', now(), now() + interval '3 days', 1);"
                    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
                    "('SO1', 1, 'P', 12), ('SO1', 2, 'A', 5), ('SO1', 3, 'G', 1)");
    TfrmAutoCreatePlan d;
    d.show();
    QCOMPARE(d.dtsAutoPlan->recordCount(), 3);
    QCOMPARE(d.windowTitle(), QStringLiteral("销售订单转生产主计划单"));
    const auto cell = [&](int row, const char* field) { return testsupport::GridCell(d.dbgAutoPlan, row, QLatin1String(field)); };
    QTest::mouseClick(d.dbgAutoPlan->viewport(), Qt::LeftButton, {}, d.dbgAutoPlan->visualRect(cell(0, "btSelect")).center());
    QCOMPARE(d.tickedCount(), 1);
    d.dbgAutoPlan->setFocus();
    d.dbgAutoPlan->setCurrentIndex(cell(1, "OrderNo"));
    QTest::keyClick(d.dbgAutoPlan, Qt::Key_Space);
    QCOMPARE(d.tickedCount(), 2);
    QVERIFY(testsupport::TypeIntoCell(d.dbgAutoPlan, 0, QStringLiteral("PQuantity"), QStringLiteral("15")));
    d.suiButton2->click();
    QCOMPARE(lastBox(), QStringLiteral("转主计划单完毕！"));
    QCOMPARE(scalar("select string_agg(SaleORder || ' ' || GoodsNo || ' ' || trim_scale(Quantity) || ' ' || "
                    "trim_scale(SOQuantity) || ' ' || coalesce(CheckFlag, 0), ',' order by OrderNo) from SCMPlan "
                    "where SaleORder is not null"),
             QStringLiteral("SO1 P 15 12 0,SO1 A 5 5 0"));
    const QStringList numbers = ScalarQuery(db(), "select string_agg(OrderNo, ',' order by OrderNo) from SCMPlan "
                                                  "where SaleORder is not null")
                                    .toString()
                                    .split(u',');
    QCOMPARE(numbers.size(), 2);
    QCOMPARE(numbers.at(1).right(3).toInt(), numbers.at(0).right(3).toInt() + 1);
    QCOMPARE(scalar("select string_agg(SerialNo || '/' || coalesce(PlanFlag, 0), ' ' order by SerialNo) from XSOrderDetail"),
             QStringLiteral("1/1 2/1 3/0"));
    // The list is read again: only the unticked line is left.
    QCOMPARE(d.dtsAutoPlan->recordCount(), 1);
    boxes->clear();
    d.dtBeginDate->setDate(d.dtBeginDate->minimumDate());
    d.suiButton1->click();
    QCOMPARE(lastBox(), QStringLiteral("请选择【送货日期】"));
}

void TestProductionOrders::planPrintsItsDefaultPrintout()
{
    // The Chinese default and the English one beside it.
    QCOMPARE(scalar("select count(*) from XTReport where IsDefault = 1 and ModuleNo = 'frmSCMPlan'"), QStringLiteral("2"));
    InstallReportHooks();
    printed.clear();
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    TfrmSCMPlan w;
    w.strMTableIDValue = QStringLiteral("PL1");
    w.show();
    QCOMPARE(w.shownOrderNo(), QStringLiteral("PL1"));
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmSCMPlan' and IsDefault = 1 order by ReportNo limit 1").toInt();
    w.LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QVERIFY2(printed.size() == 1, qPrintable(boxes->messages().join('\n')));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    QString error;
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    for (const QString& e : {QStringLiteral("主生产计划单"), QStringLiteral("PL1"), QStringLiteral("成品甲"),
                             QStringLiteral("100"), QStringLiteral("2026-12-31")})
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

// Audited issues, returns and receipts are stock movements of their store; unaudited
// ones are not.
void TestProductionOrders::productionDocumentsMoveInTheStockMoveView()
{
    ExecPlain(db(), "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CheckFlag) values "
                    "('LL1', now(), 'S1', '11110001', 1), ('LL2', now(), 'S1', '11110001', 0);"
                    "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('LL1', 1, 'A', 140, 3, 420), ('LL2', 1, 'A', 7, 3, 21);"
                    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CheckFlag) values "
                    "('TL1', now(), 'S1', '11110001', 1);"
                    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('TL1', 1, 'A', 10, 3, 30);"
                    "insert into SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, GoodsNo, Quantity, CKPrice, "
                    "CKAmount, CheckFlag) values ('RK1', now(), 'S1', '11110001', 'P', 65, 6, 390, 1);"
                    "insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('RK1', 1, 'A', 130, 3, 390)");
    QCOMPARE(scalar("select string_agg(OrderType || ' ' || Type || ' ' || GoodsNo || ' ' || StoreNo || ' ' || "
                    "trim_scale(InQuantity) || '/' || trim_scale(OutQuantity) || ' ' || trim_scale(InAmount) || '/' || "
                    "trim_scale(OutAmount) || ' ' || DepartmentNo, ', ' order by OrderNo) from V_QryStockMoves"),
             QStringLiteral("领料单 领料出库 A S1 0/140 0/420 11110001, 生产验收入库单 生产入库 P S1 65/0 390/0 11110001, "
                            "退料单 退料入库 A S1 10/0 30/0 11110001"));
    // The stock-movement detail report lists them among the store's movements.
    QCOMPARE(scalar("select count(*) from V_QryStockMoves where OrderNo in ('LL2')"), QStringLiteral("0"));
}

BRIMTEK_QTEST_MAIN(TestProductionOrders)
#include "tst_productionorders.moc"
