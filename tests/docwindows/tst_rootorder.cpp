// The document window and its commands, on a goods-received test window over a fresh
// account set: tool-bar states and rights, save, audit, red reversal, un-audit,
// delete, copy, navigation, print, export and the close question, with their boxes
// and operation-log lines.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "ReportStore.h"
#include "ReportTemplate.h"
#include "RootOrderBill.h"
#include "tst_rootorder_kind.h"
#include "SqlUtil.h"
#include "TemplateFactory.h"
#include "TestServer.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace report;

namespace {

// The same window with the settlement choice of orders and the settle-at-once box.
class TfrmRootOrderSettleProbe : public TfrmRootOrderProbe {
public:
    // The test controls go into the grid the base probe has already laid out in pnlMainFields.
    // Object names matter more than position here: box(), on() and the test rows look the widgets
    // up by these names, so renaming one here breaks the lookups.
    TfrmRootOrderSettleProbe()
    {
        // The cast is unchecked, so pnlMainFields must carry a QGridLayout by the time the base
        // constructor returns.
        auto* grid = static_cast<QGridLayout*>(pnlMainFields->layout());
        auto* group = new QGroupBox(QStringLiteral("结算方式"), pnlMainFields);
        group->setObjectName(QStringLiteral("grbSelectType"));
        auto* row = new QHBoxLayout(group);
        // The first entry spells out std::pair so that the list has an element type; the plain
        // braces after it are converted to that type. Dropping std::pair from the first entry
        // stops the loop from compiling.
        for (const auto& [name, caption] : {std::pair{"chkSelectPayNStore", "货款结清"}, {"chkSelectPay", "预付"}, {"chkSelectStore", "清货"}}) {
            auto* box = new QCheckBox(QString::fromUtf8(caption), group);
            box->setObjectName(QLatin1String(name));
            row->addWidget(box);
        }
        // Row 1, spanning columns 0 to 3. The settlement controls below take row 2, columns 0 to
        // 5.
        grid->addWidget(group, 1, 0, 1, 4);
        // Names a widget and places it in row 2 in one step, so a control cannot end up in the
        // grid without the name it is looked up by.
        auto add = [this, grid](QWidget* w, const char* name, int column) {
            w->setObjectName(QLatin1String(name));
            grid->addWidget(w, 2, column);
        };
        add(new QLabel(QStringLiteral("预付金额"), pnlMainFields), "lblPreAmount", 0);
        auto* pre = new QLineEdit(pnlMainFields);
        add(pre, "suidbPreAmount", 1);
        bindField(pre, QStringLiteral("PreAmount"));
        add(new QLabel(QStringLiteral("结算帐户"), pnlMainFields), "lblRePayType", 2);
        auto* account = new QLineEdit(pnlMainFields);
        add(account, "suidbRePayType", 3);
        bindField(account, QStringLiteral("RePayName"));
        add(new QPushButton(QStringLiteral("..."), pnlMainFields), "btSelectRePay", 4);
        add(new QCheckBox(QStringLiteral("结款"), pnlMainFields), "chkCollateMoney", 5);
        // These five start disabled, so a test that finds one enabled knows the window's own code
        // switched it on. chkCollateMoney is left out, because its state follows entry and browse
        // rather than a choice. A misspelt name would make findChild return null and crash here.
        for (const char* n : {"lblPreAmount", "suidbPreAmount", "lblRePayType", "suidbRePayType", "btSelectRePay"})
            findChild<QWidget*>(QLatin1String(n))->setEnabled(false);
    }
    // Null when no check box has that name. The callers use the result unchecked, so pass only
    // names created in the constructor.
    QCheckBox* box(const QString& name) const { return findChild<QCheckBox*>(name); }
    // QWidget::isEnabled is the effective state: a control also counts as off while a parent such
    // as its group box or panel is disabled.
    bool on(const char* name) const { return findChild<QWidget*>(QLatin1String(name))->isEnabled(); }
};

// A window that derives from the document window directly and overrides nothing.
class TfrmRootOrderPlain : public TfrmRootOrder {
public:
    // Takes the same module, title and document kind as the goods-received window, so the log
    // lines expected of it can carry the same caption while its operations stay those of the base.
    TfrmRootOrderPlain() : TfrmRootOrder(kRootOrderModule)
    {
        setWindowTitle(QStringLiteral("采购入库单"));
        setDocumentKind(kRootOrderModule);
    }
};

// One line to type into the grid, as Latin-1 literals. Quantity and price stay text up to the data
// set, so no floating-point value enters the sums. The goods number also serves, in lower case, as
// the goods code: "G1" is typed with code "g1".
struct RootOrderLine {
    const char* goods;
    const char* quantity;
    const char* price;
};

// Collects the names of the enabled actions in the fixed order of the list below. The result of
// actionByName is used unchecked, so the window must own an action for each listed name. It takes
// the root class, not the probe, as it needs nothing but actions.
QStringList RootOrderEnabled(const TfrmRoot& w)
{
    QStringList out;
    for (const char* n : {"bAdd", "bEdit", "bDeleteLine", "bDeleteOrder", "bSave", "bCancel", "bPrint", "bExcel", "bRed",
                          "bCheck", "bUnCheck", "bCopy", "bQuery", "bQuit", "bFirOrder", "bPreOrder", "bNextOrder", "bLastOrder"})
        if (w.actionByName(QLatin1String(n))->isEnabled())
            out << QLatin1String(n);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. init and cleanup run around each row as well, so a row starts with a new data
// module, message recorder and account set, and no test may rely on what another one stored.
class TestRootOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuOpeningShowsAnEmptyDocumentWithBlankLines();
    void handedNumberOpensThatDocument();
    void toolbarFollowsStateAndStamps_data();
    void toolbarFollowsStateAndStamps();
    void missingRightAlwaysWins_data();
    void missingRightAlwaysWins();
    void addPreviewsNumberDateAndOperator();
    void addWithNumbersByHandLeavesTheNumberToType();
    void saveShowsTheSavedDocumentInBrowse();
    void editSaveReplacesTheLines();
    void failedSaveKeepsTypedDataAndState_data();
    void failedSaveKeepsTypedDataAndState();
    void auditPostsAndRefusesAgain();
    void redQuestionEscWritesNothing();
    void redReversalWritesTheRedCopy();
    void unAuditTakesTheAuditBack();
    void unAuditFailureIsWordedAndLogged();
    void deleteAsksThenRemoves_data();
    void deleteAsksThenRemoves();
    void deleteOfAnAuditedDocumentIsRefused();
    void copyOfAnAuditedDocumentSavesUnaudited();
    void copyOnlyInBrowseWithTheAddRight();
    void navigationFollowsTextOrder();
    void navigationAfterDeleteAndInAnEmptyModule();
    void printingDropsBlankLines();
    void exportProposesCaptionAndNumber();
    void closeAsksOnlyDuringEntry_data();
    void closeAsksOnlyDuringEntry();
    void sortingByTitleOnlyInBrowse();
    void cancelGoesBackToTheShownDocument();
    void deleteLineRemovesTheCurrentLine();
    void lineNumbersContinueAfterTheHighest();
    void lineGridSetUp();
    void plainWindowRefusesWhatOnlyAKindCanDo_data();
    void plainWindowRefusesWhatOnlyAKindCanDo();
    void footerShowsTotalAndSums();
    void settlementChoice_data();
    void settlementChoice();
    void settleAtOnceBox_data();
    void settleAtOnceBox();
    void settlementControlsOnlyDuringEntry();

private:
    // Goes through dm, so it may be used only between the first line of init and the last line of
    // cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Reads one value as comparable text. Numbers lose their trailing zeros, so a stored 32.0000
    // compares equal to "32"; SQL NULL becomes "null"; text that is not a number, such as a
    // document number or an ISO date, comes back unchanged.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        // Parsing decides the form: whatever Decimal accepts is normalized, even if the column is
        // text. A goods number made of digits with leading zeros would therefore not come back as
        // stored.
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Sorting by LogNo keeps the oldest line first. newLogLines depends on this, since it treats
    // everything after a counted prefix as new.
    QStringList logLines()
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ActionContent from XTUserLog order by LogNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Returns the log lines written since the previous call and moves the mark to the end. With 3
    // lines seen and 4 in the table, mid(3) gives the one new line and the mark becomes 4. Tests
    // call it once and drop the result so that lines from their preparation do not count.
    QStringList newLogLines()
    {
        const QStringList all = logLines();
        const QStringList out = all.mid(logSeen_);
        logSeen_ = int(all.size());
        return out;
    }
    // A window shown as the menu opens it (or on a number handed over).
    std::unique_ptr<TfrmRootOrderProbe> openWindow(const QString& number = {})
    {
        // The number has to be in place before show(), because the window opens its document while
        // it is being shown.
        auto w = std::make_unique<TfrmRootOrderProbe>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // Types the lines into the window's blank lines from the first.
    void typeLines(TfrmRootOrder& w, const QList<RootOrderLine>& lines)
    {
        // Record numbers start at 0, so the first typed line replaces whatever stands in the first
        // row. On a stored document that is its first line, which the cancel test makes use of.
        // The window must have at least as many rows as lines given.
        int row = 0;
        for (const RootOrderLine& l : lines) {
            w.dtsDetail->setRecNo(row++);
            w.dtsDetail->edit();
            const QString goods = QString::fromLatin1(l.goods);
            // GoodsNo is set before GoodsCode on purpose: a code arriving on a line that names no
            // goods would open the goods picker. Amount is not typed, yet the tests expect sums
            // such as 2 x 5 = 10, so the window has to work it out from quantity and price.
            w.dtsDetail->setValue(QStringLiteral("GoodsNo"), goods);
            w.dtsDetail->setValue(QStringLiteral("GoodsCode"), goods.toLower());
            w.dtsDetail->setValue(QStringLiteral("Quantity"), QString::fromLatin1(l.quantity));
            w.dtsDetail->setValue(QStringLiteral("Price"), QString::fromLatin1(l.price));
            w.dtsDetail->post();
        }
    }
    // A new document with these lines, saved; its number.
    QString saveNew(TfrmRootOrderProbe& w, const QList<RootOrderLine>& lines)
    {
        // Runs the real commands in the order an operator would: new document, header, lines,
        // save. The header is filled after bAdd, as that command starts a fresh document. The
        // number is read back after saving, so callers get the one the window shows for the stored
        // document and not the preview.
        RUN_ACTION(w.bAdd);
        w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("P1"));
        w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("S1"));
        w.dtsMain->setValue(QStringLiteral("InOutTypeNo"), 1);   // goods in
        typeLines(w, lines);
        RUN_ACTION(w.bSave);
        return w.shownOrderNo();
    }
    // A non-system operator holding these right types on the module (1 view ... 13 settle at once).
    void logInWithRights(const QList<int>& grants)
    {
        // Must run before the window under test is created, so that the window meets the rights
        // already in place. The right rows are inserted by a select on XTModule: if the module row
        // were absent, nothing would be inserted and no error raised, which is why init installs
        // the module rows first.
        testsupport::LogInOperator(db(), "101", "u101", false);
        for (int right : grants)
            ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '101', ModuleId, ? from XTModule where ModuleNo = ?",
                      {right, kRootOrderModule});
    }
    // Writes a header and one line straight into the tables, past the window: 1 x 10 = 10. With
    // checkFlag 1 the document looks audited, but this code posts no stock and no payable for it.
    // Use saveNew and bCheck when a test looks at those.
    QString insertDocument(const QString& no, int checkFlag = 0)
    {
        ExecQuery(db(), "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                        "values (?, now(), 'P1', 'S1', 1, 10, ?)",
                  {no, checkFlag});
        ExecQuery(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) values (?, 1, 'G1', 1, 10, 10)",
                  {no});
        return no;
    }

    // Owns the connection behind db(), so it is created first and released last.
    std::unique_ptr<TDMFM> dm;
    // Stands in for the message boxes: it records what was asked or told and answers from the
    // queue filled by answerNext.
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Reports caught by the output hooks, in the order they were sent out.
    QList<PreparedReport> printed;
    // Number of log rows already looked at; the next call to newLogLines starts behind them.
    int logSeen_ = 0;
};

// Order matters: db() needs dm, the login and the base data need the open connection, and the
// module rows must be there before a window opens or rights are granted on the module. The log
// mark is set last so that lines written during this preparation are not taken for the work of a
// test.
void TestRootOrder::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // A goods code typed on a line that names no goods opens the goods picker: here it
    // closes without a choice, as an operator who cancels it.
    BaseDataModalRunner() = [](QDialog*) { return int(QDialog::Rejected); };
    // The supplier starts with NeedPay 0, so after the audit of 10 pieces at 8 the payable must
    // read exactly 80. No stock is entered here, which makes the quantities in the audit tests
    // equally easy to predict.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                    "('G1', 'g1', '商品一', 0, '个'), ('G2', 'g2', '商品二', 0, '个'), ('G3', 'g3', '商品三', 0, '个');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '总仓');"
                    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('P1', 'p1', '甲供应商', 0)");
    RootOrderInstallModuleRows(db());
    RootHooks() = TRootHooks();
    InstallReportHooks();
    printed.clear();
    // Both output hooks append to the same list, so a report is caught whichever of the two it
    // goes through, and nothing reaches a printer.
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = false;
    logSeen_ = int(logLines().size());
}

// Undoes the process-wide settings first, since they outlive this test. The print hooks capture
// this object and the export dialog of one test captures its local variables, so neither may stay
// installed.
void TestRootOrder::cleanup()
{
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    SetReportOutputHooks({});
    SetExportFileDialog({});
    RootHooks() = TRootHooks();
    // The test for numbers typed by hand sets this to 2; without the reset, later tests would get
    // no number preview.
    GGetBillType = 0;
    // The connection is closed before the scratch databases are given up, and dm goes last because
    // db() still needs it here.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// A window opened without a number has an active but empty header, in contrast to one whose data
// set was never opened. The grid already holds its blank rows at that point.
void TestRootOrder::menuOpeningShowsAnEmptyDocumentWithBlankLines()
{
    auto w = openWindow();
    QVERIFY(w->dtsMain->isActive());
    QVERIFY(w->dtsMain->isEmpty());
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    // Kind 3 is browse. The other tests show kind 1 after bAdd or bCopy and kind 2 after bEdit.
    QCOMPARE(w->toolbarKind(), 3);
    QVERIFY(w->dbgDetail->isReadOnly());
    // The counter shows 0 although the grid has its full set of blank rows: it counts lines with
    // goods, not rows.
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("0"));
    QVERIFY(!w->imgCheck->isVisible() && !w->imgRed->isVisible() && !w->imgHasRed->isVisible());
    QVERIFY(boxes->asked.isEmpty());
}

// The document is stored before the window opens and is found by the number set on it beforehand.
void TestRootOrder::handedNumberOpensThatDocument()
{
    insertDocument(QStringLiteral("CG-A"));
    auto w = openWindow(QStringLiteral("CG-A"));
    QCOMPARE(w->shownOrderNo(), QStringLiteral("CG-A"));
    QCOMPARE(w->dbOrderNo->text(), QStringLiteral("CG-A"));
    // The stored header holds just supplier number P1, so the name shown must have been looked up
    // in the supplier table.
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("suidbSupplierName"))->text(), QStringLiteral("甲供应商"));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
    // The hand-over belongs to that opening: a window from the menu is empty.
    auto second = openWindow();
    QVERIFY(second->dtsMain->isEmpty());
}

// Each row names a document state, the complete set of actions enabled in it, and the stamps
// shown. Complete means that an action enabled by mistake fails the row just as a missing one
// does.
void TestRootOrder::toolbarFollowsStateAndStamps_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("stamps");
    const QStringList nav{"bFirOrder", "bPreOrder", "bNextOrder", "bLastOrder"};
    QTest::newRow("browse, no document")
        << "empty" << (QStringList{"bAdd", "bEdit", "bDeleteOrder", "bPrint", "bExcel", "bCheck", "bCopy", "bQuery", "bQuit"} + nav) << "";
    QTest::newRow("new") << "new" << QStringList{"bDeleteLine", "bSave", "bCancel", "bExcel", "bQuit"} << "";
    QTest::newRow("edit") << "edit" << QStringList{"bDeleteLine", "bSave", "bCancel", "bExcel", "bQuit"} << "";
    QTest::newRow("stored, not audited")
        << "stored" << (QStringList{"bAdd", "bEdit", "bDeleteOrder", "bPrint", "bExcel", "bCheck", "bCopy", "bQuery", "bQuit"} + nav) << "";
    QTest::newRow("audited")
        << "audited" << (QStringList{"bAdd", "bPrint", "bExcel", "bRed", "bUnCheck", "bCopy", "bQuery", "bQuit"} + nav) << "check";
    // A reversed document loses both bRed and bUnCheck, so it can be neither reversed twice nor
    // un-audited while its red copy exists. The red copy in the next row has the same actions and
    // differs in its stamp.
    QTest::newRow("reversed")
        << "reversed" << (QStringList{"bAdd", "bPrint", "bExcel", "bCopy", "bQuery", "bQuit"} + nav) << "check,hasred";
    QTest::newRow("red copy") << "red" << (QStringList{"bAdd", "bPrint", "bExcel", "bCopy", "bQuery", "bQuit"} + nav) << "check,red";
}

// Reaches the states through the real commands instead of writing flags to the table. The steps
// build on each other: "red" saves, audits, reverses and then loads the red copy.
void TestRootOrder::toolbarFollowsStateAndStamps()
{
    QFETCH(QString, state);
    QFETCH(QStringList, enabled);
    QFETCH(QString, stamps);
    auto w = openWindow();
    if (state == "new") {
        RUN_ACTION(w->bAdd);
    } else if (state != "empty") {
        const QString no = saveNew(*w, {{"G1", "2", "5"}});
        if (state == "edit")
            RUN_ACTION(w->bEdit);
        // Reversal works on audited documents, so these three states share the audit step.
        if (state == "audited" || state == "reversed" || state == "red")
            RUN_ACTION(w->bCheck);
        if (state == "reversed" || state == "red") {
            boxes->answerNext(mrYes);
            RUN_ACTION(w->bRed);
        }
        if (state == "red") {
            // After the reversal the window still shows the original. The copy is found by
            // RedFlag, which is unambiguous because this account set holds a single reversal.
            w->strMTableIDValue = scalar("select OrderNo from CKJHCheck where RedFlag = 1");
            w->ReloadBill();
        }
        Q_UNUSED(no);
    }
    // Both lists are sorted before comparing, since the rows name the actions in another order
    // than RootOrderEnabled does.
    std::sort(enabled.begin(), enabled.end());
    QStringList actual = RootOrderEnabled(*w);
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, enabled);
    QCOMPARE(w->imgCheck->isVisibleTo(w.get()), stamps.contains("check"));
    QCOMPARE(w->imgHasRed->isVisibleTo(w.get()), stamps.contains("hasred"));
    // The text "hasred" also contains "red". Without the second condition the row "check,hasred"
    // would expect the red stamp of the copy as well.
    QCOMPARE(w->imgRed->isVisibleTo(w.get()), stamps.contains("red") && !stamps.contains("hasred"));
    const bool entry = state == "new" || state == "edit";
    // The line grid and the memo open up in entry states and are read-only otherwise, while the
    // operator field stays read-only in all seven rows.
    QCOMPARE(w->dbgDetail->isReadOnly(), !entry);
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("suidbMemo"))->isReadOnly(), !entry);
    QVERIFY(w->suidbOperator->isReadOnly());
}

// The rows list just the actions that must be off; the test does not look at the others. The last
// row turns the question round: with all nine rights granted, the audited state still disables
// edit, delete and audit.
void TestRootOrder::missingRightAlwaysWins_data()
{
    QTest::addColumn<QList<int>>("grants");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("disabled");
    // Right types: 1 view, 2 add, 3 edit, 4 delete, 5 print, 6 export, 7 audit, 8 red, 9 un-audit.
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("no add right, browse") << QList<int>{1, 3, 4, 5, 6, 7, 8, 9} << "stored" << QStringList{"bAdd", "bCopy"};
    QTest::newRow("no add right, edit") << QList<int>{1, 3, 4, 5, 6, 7, 8, 9} << "edit" << QStringList{"bAdd", "bCopy"};
    QTest::newRow("no edit right") << QList<int>{1, 2, 4, 5, 6, 7, 8, 9} << "stored" << QStringList{"bEdit"};
    QTest::newRow("no delete right") << QList<int>{1, 2, 3, 5, 6, 7, 8, 9} << "stored" << QStringList{"bDeleteOrder"};
    QTest::newRow("no print or export right") << QList<int>{1, 2, 3, 4, 7, 8, 9} << "stored" << QStringList{"bPrint", "bExcel"};
    QTest::newRow("no audit right") << QList<int>{1, 2, 3, 4, 5, 6, 8, 9} << "stored" << QStringList{"bCheck"};
    QTest::newRow("no red or un-audit right, audited") << QList<int>{1, 2, 3, 4, 5, 6, 7} << "audited" << QStringList{"bRed", "bUnCheck"};
    QTest::newRow("every right, audited") << all << "audited" << QStringList{"bEdit", "bDeleteOrder", "bCheck"};
}

// Builds the operator by hand: log in without system status, grant the listed rights, then open
// the window. The document is written directly to the tables, so preparing it does not depend on
// the rights being tested.
void TestRootOrder::missingRightAlwaysWins()
{
    QFETCH(QList<int>, grants);
    QFETCH(QString, state);
    QFETCH(QStringList, disabled);
    const QString no = insertDocument(QStringLiteral("CG-R"), state == "audited" ? 1 : 0);
    testsupport::LogInOperator(db(), "101", "u101", false);
    for (int right : grants)
        ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '101', ModuleId, ? from XTModule where ModuleNo = ?",
                  {right, kRootOrderModule});
    auto w = openWindow(no);
    // The operator in this row has the edit right, so the window can enter the edit state while
    // the add right is missing.
    if (state == "edit")
        RUN_ACTION(w->bEdit);
    const QStringList enabled = RootOrderEnabled(*w);
    for (const QString& a : disabled)
        QVERIFY2(!enabled.contains(a), qPrintable(a));
    // A refused action says why when it is reached anyway.
    if (disabled.contains("bAdd")) {
        boxes->clear();
        // Comparing the whole message list also proves that the refusal is told once and that
        // nothing else was asked.
        QVERIFY(!w->bAdd->run());
        QCOMPARE(boxes->messages(), QStringList{QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")});
    }
}

// Checks what bAdd fills in before anything is saved: a number preview, the server's date, the
// operator and numbered blank lines.
void TestRootOrder::addPreviewsNumberDateAndOperator()
{
    auto w = openWindow();
    // Turns the complete counter rows into text, so a change in any column shows up. If the module
    // has no counter row yet, the text is "none", and creating one during the preview would also
    // be noticed.
    const QString counterBefore = scalar("select coalesce(string_agg(row(j.*)::text, ','), 'none') from JBBill j where BillName = 'CKJHCheck'");
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(w->intEdit, 1);
    const QString preview = w->dtsMain->value(QStringLiteral("OrderNo")).toString();
    QVERIFY2(preview.startsWith(QStringLiteral("CG")), qPrintable(preview));
    QCOMPARE(w->dbOrderNo->text(), preview);
    QVERIFY(w->dbOrderNo->isReadOnly());
    // A preview does not move the counter.
    QCOMPARE(scalar("select coalesce(string_agg(row(j.*)::text, ','), 'none') from JBBill j where BillName = 'CKJHCheck'"), counterBefore);
    // Compared with the date of the database server rather than of this machine, so the
    // expectation comes from the same place for any time zone of the client.
    QCOMPARE(w->dtsMain->value(QStringLiteral("OrderDate")).toDate().toString(Qt::ISODate), scalar("select current_date::text"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("Operator")).toString(), QStringLiteral("操作员001"));
    QCOMPARE(w->suidbOperator->text(), QStringLiteral("操作员001"));
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("SerialNo")).toInt(), 1);
    // Row 29 is the thirtieth row and carries number 30: the blank lines are numbered from 1
    // without gaps before anything is typed.
    QCOMPARE(w->dtsDetail->valueAt(29, w->dtsDetail->fieldIndex("SerialNo")).toInt(), 30);
    QVERIFY(!w->dbgDetail->isReadOnly());
}

void TestRootOrder::addWithNumbersByHandLeavesTheNumberToType()
{
    // Set before the window is opened, and put back to 0 in cleanup. With this setting the number
    // field stays empty and open for typing.
    GGetBillType = 2;
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    QVERIFY(w->dtsMain->value(QStringLiteral("OrderNo")).isNull());
    QVERIFY(w->dbOrderNo->isEnabled());
    QVERIFY(!w->dbOrderNo->isReadOnly());
    w->dbOrderNo->setText(QStringLiteral("HAND-1"));
    // QLineEdit::setText does not send textEdited, which Qt reserves for changes made by the user.
    // The test sends it itself so that the typed number gets from the edit into the data set.
    emit w->dbOrderNo->textEdited(QStringLiteral("HAND-1"));
    typeLines(*w, {{"G1", "1", "3"}});
    RUN_ACTION(w->bSave);
    QCOMPARE(w->shownOrderNo(), QStringLiteral("HAND-1"));
    // A stored document keeps its number while it is changed.
    RUN_ACTION(w->bEdit);
    QVERIFY(w->dbOrderNo->isReadOnly());
}

// Compares the window with the tables after a save: of the rows in the grid, three carry goods and
// three are stored.
void TestRootOrder::saveShowsTheSavedDocumentInBrowse()
{
    auto w = openWindow();
    newLogLines();
    const QString no = saveNew(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}, {"G3", "1", "10"}});
    QVERIFY2(no.startsWith(QStringLiteral("CG")), qPrintable(no));
    QCOMPARE(w->toolbarKind(), 3);
    QCOMPARE(w->strMTableIDValue, no);
    QCOMPARE(w->dbOrderNo->text(), no);
    QCOMPARE(scalar("select count(*) from CKJHCheckDetail where OrderNo = ?", {no}), QStringLiteral("3"));
    // Header totals come from the line sums; blank lines are not written.
    QCOMPARE(scalar("select Amount from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("32"));
    QCOMPARE(scalar("select string_agg(SerialNo::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             QStringLiteral("1,2,3"));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("3"));
    // The grid is filled up with blank rows again after saving, although the table holds three
    // lines.
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("新增[采购入库单]完毕. 单据编号:(%1)").arg(no)});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
}

// The lines table must afterwards hold exactly what the grid held. The aggregate over the document
// returns "G2" alone, so the removed G1 is gone and G2 was not stored twice.
void TestRootOrder::editSaveReplacesTheLines()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}});
    newLogLines();
    RUN_ACTION(w->bEdit);
    QCOMPARE(w->toolbarKind(), 2);
    QCOMPARE(w->intEdit, 2);
    // Makes the first line, G1, the current one; bDeleteLine works on the current line.
    w->dtsDetail->setRecNo(0);
    RUN_ACTION(w->bDeleteLine);
    RUN_ACTION(w->bSave);
    QCOMPARE(w->toolbarKind(), 3);
    QCOMPARE(scalar("select string_agg(GoodsNo, ',') from CKJHCheckDetail where OrderNo = ?", {no}), QStringLiteral("G2"));
    // 3 x 4 = 12 remains once G1 with its 10 is removed; the header total is worked out anew.
    QCOMPARE(scalar("select Amount from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("12"));
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("修改[采购入库单]完毕. 单据编号:(%1)").arg(no)});
}

// In the validation row the box text has two uses: it is the refusal handed to the window and the
// text expected in the error box. In the other row it is only the beginning, as the server's
// reason follows it.
void TestRootOrder::failedSaveKeepsTypedDataAndState_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("box");
    QTest::newRow("server refuses a line") << "unknown goods" << "保存失败！出错原因：";
    QTest::newRow("document check refuses") << "validation" << "供应商不能为空";
}

// A failed save must leave the operator where he was: still in a new document, with the typed
// header and lines, and able to correct and save again. The test goes through both halves, the
// refusal and the second attempt.
void TestRootOrder::failedSaveKeepsTypedDataAndState()
{
    QFETCH(QString, cause);
    QFETCH(QString, box);
    auto w = openWindow();
    newLogLines();
    RUN_ACTION(w->bAdd);
    w->dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("typed memo"));
    if (cause == "validation")
        w->validationRefusal = box;
    // NOPE is not among the goods created in init, so the second line is the one refused. The
    // first line is valid, which makes the test show that no part of the document remains stored.
    typeLines(*w, {{"G1", "2", "5"}, {cause == "unknown goods" ? "NOPE" : "G2", "3", "4"}});
    // Read before saving, because the log line of the failure must name the number that was on
    // screen at that moment.
    const QString typedNo = w->dbOrderNo->text();
    RUN_ACTION(w->bSave);
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(w->intEdit, 1);
    QVERIFY(w->bSave->isEnabled());
    QCOMPARE(w->dtsMain->value(QStringLiteral("Memo")).toString(), QStringLiteral("typed memo"));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("GoodsNo")).toString(), QStringLiteral("G1"));
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    // The header must be absent too, not just the refused line: the save takes effect as a whole
    // or not at all.
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(box), qPrintable(errors.first()));
    const QStringList log = newLogLines();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(QStringLiteral("新增[采购入库单]失败. 单据编号:(%1).出错原因:").arg(typedNo)), qPrintable(log.first()));
    // Corrected, it saves.
    w->validationRefusal.clear();
    if (cause == "unknown goods") {
        w->dtsDetail->setRecNo(1);
        w->dtsDetail->edit();
        w->dtsDetail->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G2"));
        w->dtsDetail->post();
    }
    RUN_ACTION(w->bSave);
    QCOMPARE(w->toolbarKind(), 3);
    QCOMPARE(scalar("select count(*) from CKJHCheckDetail"), QStringLiteral("2"));
}

// 10 pieces at 8 raise the stock of G1 in S1 to 10 and the payable to P1 to 80. A second audit
// would make the payable 160, so the unchanged 80 afterwards proves that nothing was posted twice.
void TestRootOrder::auditPostsAndRefusesAgain()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "10", "8"}});
    newLogLines();
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select CheckMan from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("操作员001"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'S1'"), QStringLiteral("10"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), QStringLiteral("80"));
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    QCOMPARE(w->suidbCheckMan->text(), QStringLiteral("操作员001"));
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("审核[采购入库单]完毕. 单据编号: (%1)").arg(no)});
    QVERIFY(!w->bCheck->isEnabled());
    // Reached anyway, the audit refuses and posts nothing again.
    boxes->clear();
    // The action is disabled by now, so its signal is sent directly. This reaches the check inside
    // the audit itself, which has to hold independently of the button.
    emit w->bCheck->execute();
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已审核，不能再次审核。")});
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), QStringLiteral("80"));
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("审核[采购入库单]失败. 单据编号: (%1). 出错原因:该单已审核，不能再次审核。").arg(no)});
    // An empty document cannot be audited.
    auto empty = openWindow();
    boxes->clear();
    emit empty->bCheck->execute();
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("空单不能审核！")});
}

// Answering No must leave no trace: one document, no reversal mark, the stock still at 10 and no
// log line. The question itself is checked for its kind and wording.
void TestRootOrder::redQuestionEscWritesNothing()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "10", "8"}});
    RUN_ACTION(w->bCheck);
    newLogLines();
    boxes->clear();
    boxes->answerNext(mrNo);   // Esc answers No
    RUN_ACTION(w->bRed);
    QCOMPARE(boxes->asked.size(), 1);
    QCOMPARE(boxes->asked.first().kind, int(mbkQuestion));
    QCOMPARE(boxes->asked.first().message, QStringLiteral("冲红后红单将保存，确认要冲红该单吗？"));
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("1"));
    // A HasRed of NULL counts as not reversed, hence the coalesce.
    QCOMPARE(scalar("select coalesce(HasRed, 0) from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("10"));
    QVERIFY(newLogLines().isEmpty());
}

// A reversal writes a second document with the opposite amount, -80, and marks the original with
// HasRed. The stock goes from 10 back to 0, as the copy posts its negative quantities. The window
// stays on the original.
void TestRootOrder::redReversalWritesTheRedCopy()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "10", "8"}});
    RUN_ACTION(w->bCheck);
    newLogLines();
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QCOMPARE(scalar("select HasRed from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select Amount from CKJHCheck where RedFlag = 1"), QStringLiteral("-80"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("0"));
    QCOMPARE(w->shownOrderNo(), no);
    QVERIFY(w->imgHasRed->isVisibleTo(w.get()));
    QVERIFY(!w->bRed->isEnabled() && !w->bUnCheck->isEnabled());
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("冲红[采购入库单]完毕. 单据编号: (%1)").arg(no)});
}

// The opposite of the audit test: stock goes from 10 to 0 and the payable from 80 to 0. The
// document can then be edited and audited again, which the buttons must show.
void TestRootOrder::unAuditTakesTheAuditBack()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "10", "8"}});
    RUN_ACTION(w->bCheck);
    newLogLines();
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("0"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), QStringLiteral("0"));
    QVERIFY(!w->imgCheck->isVisibleTo(w.get()));
    QVERIFY(w->bEdit->isEnabled() && w->bCheck->isEnabled() && !w->bUnCheck->isEnabled());
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("反审核[采购入库单]完毕. 单据编号:(%1)").arg(no)});
}

// A refused un-audit must change nothing: the audit flag, the stock of 4 and the stamp all stay.
// With 4 pieces left, taking back 10 would give -6.
void TestRootOrder::unAuditFailureIsWordedAndLogged()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "10", "8"}});
    RUN_ACTION(w->bCheck);
    // The goods went out meanwhile: taking the receipt back would leave the stock negative.
    ExecPlain(db(), "update CKCurrStore set Quantity = 4 where GoodsNo = 'G1'");
    newLogLines();
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("4"));
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("反审核失败！出错原因：")), qPrintable(errors.first()));
    // Cuts off the fixed beginning to make sure that a reason follows it. The wording of the
    // reason is left open.
    const QString reason = errors.first().mid(QStringLiteral("反审核失败！出错原因：").size());
    QVERIFY(!reason.isEmpty());
    // The log line consists of its own head followed by the complete text of the error box,
    // including the box's fixed beginning.
    QCOMPARE(newLogLines(), QStringList{QStringLiteral("反审核[采购入库单]失败,单据编号:(%1).原因:").arg(no) + errors.first()});
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
}

void TestRootOrder::deleteAsksThenRemoves_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << mrYes << true;
    QTest::newRow("no") << mrNo << false;
}

// With Yes the header, its line and the shown document disappear and one log line is written. With
// No nothing changes and nothing is logged. The message list holds just the question in both rows,
// so a successful delete does not report itself in a box.
void TestRootOrder::deleteAsksThenRemoves()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "1", "8"}});
    newLogLines();
    boxes->clear();
    boxes->answerNext(answer);
    RUN_ACTION(w->bDeleteOrder);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("删除该单后不能恢复，确认要删除该单吗？")});
    QCOMPARE(scalar("select count(*) from CKJHCheck"), deleted ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(scalar("select count(*) from CKJHCheckDetail"), deleted ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(w->dtsMain->isEmpty(), deleted);
    QCOMPARE(newLogLines(), deleted ? QStringList{QStringLiteral("删除[采购入库单]完毕.单据编号:(%1)").arg(no)} : QStringList{});
}

// The button is disabled for an audited document, so the signal is sent directly to reach the
// refusal behind it. Yes is queued in case the question comes first; the comparison looks at error
// boxes alone.
void TestRootOrder::deleteOfAnAuditedDocumentIsRefused()
{
    const QString no = insertDocument(QStringLiteral("CG-X"), 1);
    auto w = openWindow(no);
    QVERIFY(!w->bDeleteOrder->isEnabled());
    newLogLines();
    boxes->answerNext(mrYes);
    emit w->bDeleteOrder->execute();
    const QString line = QStringLiteral("删除[采购入库单]失败！单据编号:(CG-X) 出错原因:该单已审核，不能修改或者删除。");
    // Box and log carry the same text here, unlike the un-audit failure, where the log puts a head
    // in front.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{line});
    QCOMPARE(newLogLines(), QStringList{line});
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("1"));
    QCOMPARE(w->shownOrderNo(), no);
}

// Separates what a copy takes over from what it must start afresh. Supplier, lines and amount are
// carried over; number, date, operator, audit and payment data are not.
void TestRootOrder::copyOfAnAuditedDocumentSavesUnaudited()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}, {"G3", "1", "10"}});
    RUN_ACTION(w->bCheck);
    // Gives the original values that a new document would never have by itself. If one of them
    // turned up in the copy, it could only have been carried over.
    ExecPlain(db(), "update CKJHCheck set OrderDate = date '2020-01-02', PayAmount = 7, JHPayOrderNo = 'FK-1', Operator = 'someone'");
    // The direct update went past the window, so the window must read the document again before it
    // is copied.
    w->ReloadBill();
    // Another operator logs in before the copy, so that the copy's operator can be told apart from
    // both the creator and the "someone" written above.
    testsupport::LogInOperator(db(), "002", "002", true);
    RUN_ACTION(w->bCopy);
    QCOMPARE(w->toolbarKind(), 1);
    const QString preview = w->dtsMain->value(QStringLiteral("OrderNo")).toString();
    QVERIFY(!preview.isEmpty() && preview != no);
    QCOMPARE(w->dtsMain->value(QStringLiteral("CheckFlag")).toInt(), 0);
    QVERIFY(w->dtsMain->value(QStringLiteral("CheckMan")).isNull());
    QCOMPARE(w->dtsMain->value(QStringLiteral("Operator")).toString(), QStringLiteral("操作员002"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("OrderDate")).toDate().toString(Qt::ISODate), scalar("select current_date::text"));
    QVERIFY(!w->imgCheck->isVisibleTo(w.get()));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("3"));
    RUN_ACTION(w->bSave);
    const QString copy = w->shownOrderNo();
    QVERIFY(copy != no);
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(CheckMan, 'null') from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("null"));
    // The original was given a paid amount of 7 and a payment number; the copy has to begin with 0
    // and NULL.
    QCOMPARE(scalar("select PayAmount from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(JHPayOrderNo, 'null') from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("null"));
    QCOMPARE(scalar("select SupplierNo from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("P1"));
    QCOMPARE(scalar("select Amount from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("32"));
    // Quantities are cast to whole numbers inside the query, because scalar() cannot strip
    // trailing zeros from a joined text such as "G1:2,G2:3,G3:1".
    QCOMPARE(scalar("select string_agg(GoodsNo || ':' || Quantity::numeric(18,0)::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {copy}),
             QStringLiteral("G1:2,G2:3,G3:1"));
    // The original stays as it was.
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
}

// During editing the action is off, and sending its signal anyway must not replace the document:
// kind 2 and the same number show that the edit goes on.
void TestRootOrder::copyOnlyInBrowseWithTheAddRight()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}});
    QVERIFY(w->bCopy->isEnabled());
    RUN_ACTION(w->bEdit);
    QVERIFY(!w->bCopy->isEnabled());
    emit w->bCopy->execute();   // reached anyway: nothing is loaded over the document being edited
    QCOMPARE(w->toolbarKind(), 2);
    QCOMPARE(w->dtsMain->value(QStringLiteral("OrderNo")).toString(), no);
}

// Document numbers are ordered as text, so A10 stands between A1 and A2. Ordered by their numeric
// part it would come last.
void TestRootOrder::navigationFollowsTextOrder()
{
    for (const char* n : {"A1", "A10", "A2"})
        insertDocument(QLatin1String(n));
    auto w = openWindow();
    // One command with the number shown after it and the state of the two step buttons afterwards.
    struct Step {
        const char* command;
        const char* shown;
        bool prior;
        bool next;
    };
    // Stepping onto the last document leaves bNextOrder enabled; the next attempt finds nothing
    // further, keeps A2 on screen and switches the button off. bLastOrder switches it off at once.
    // The same holds towards the beginning: A1 reached by stepping back keeps bPreOrder on, and a
    // further step turns it off.
    const Step steps[] = {
        {"bFirOrder", "A1", false, true},   {"bNextOrder", "A10", true, true}, {"bNextOrder", "A2", true, true},
        {"bNextOrder", "A2", true, false},  {"bPreOrder", "A10", true, true},  {"bLastOrder", "A2", true, false},
        {"bPreOrder", "A10", true, true},   {"bPreOrder", "A1", true, true},   {"bPreOrder", "A1", false, true},
    };
    for (const Step& s : steps) {
        emit w->actionByName(QLatin1String(s.command))->execute();
        QCOMPARE(w->shownOrderNo(), QString::fromLatin1(s.shown));
        QCOMPARE(w->strMTableIDValue, QString::fromLatin1(s.shown));
        QCOMPARE(w->bPreOrder->isEnabled(), s.prior);
        QCOMPARE(w->bNextOrder->isEnabled(), s.next);
        QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
    }
}

// Two cases without a current document: a module with no documents at all, and a window whose
// document was just deleted.
void TestRootOrder::navigationAfterDeleteAndInAnEmptyModule()
{
    auto w = openWindow();
    // With nothing stored, the command finds no document, leaves the window empty and switches its
    // own button off.
    emit w->bNextOrder->execute();
    QVERIFY(w->dtsMain->isEmpty());
    QVERIFY(!w->bNextOrder->isEnabled());
    emit w->bPreOrder->execute();
    QVERIFY(!w->bPreOrder->isEnabled());
    emit w->bFirOrder->execute();
    QVERIFY(w->dtsMain->isEmpty());

    for (const char* n : {"B1", "B2", "B3"})
        insertDocument(QLatin1String(n));
    auto v = openWindow(QStringLiteral("B2"));
    boxes->answerNext(mrYes);
    RUN_ACTION(v->bDeleteOrder);
    QVERIFY(v->dtsMain->isEmpty());
    emit v->bNextOrder->execute();
    // After the delete there is no number to step from, so next starts at the beginning and shows
    // B1, not B3, the neighbour of the deleted B2.
    QCOMPARE(v->shownOrderNo(), QStringLiteral("B1"));
    boxes->answerNext(mrYes);
    RUN_ACTION(v->bDeleteOrder);
    emit v->bPreOrder->execute();
    // For the same reason prior starts from the end, which leaves B3 as the only and therefore
    // last document.
    QCOMPARE(v->shownOrderNo(), QStringLiteral("B3"));
}

// Prints through a template stored in the database, as the print menu does, and reads the texts
// back from the caught report. The header band takes its data from "Master" and the line band from
// "Detail".
void TestRootOrder::printingDropsBlankLines()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}, {"G3", "1", "10"}});
    ReportTemplate t;
    t.name = QStringLiteral("入库单");
    ReportBand master(BandType::MasterData, 8);
    master.source = QStringLiteral("Master");
    master.objects << MakeText(QRectF(0, 0, 120, 8), QStringLiteral("单号：[OrderNo]"));
    ReportBand detail(BandType::DetailData, 6);
    detail.source = QStringLiteral("Detail");
    detail.objects << MakeText(QRectF(0, 0, 40, 6), QStringLiteral("行:[GoodsCode]"));
    t.bands << master << detail;
    // The store returns the number of the new report, and the menu names its entries "Pm" plus
    // that number. LoadPrintMenu must run after the insert, or the entry looked for below would be
    // missing.
    const int reportNo = ReportStore(db()).insert(QStringLiteral("入库单"), kRootOrderModule, t.toXml());
    w->LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    QStringList lines;
    QStringList heads;
    // Searches all pages, so the result does not depend on where the page breaks fall.
    for (int p = 0; p < printed.first().pageCount(); ++p)
        for (const QString& text : printed.first().pageTexts(p)) {
            if (text.startsWith(QStringLiteral("行:")))
                lines << text;
            if (text.startsWith(QStringLiteral("单号：")))
                heads << text;
        }
    // A blank line that got into the report would appear as a further text with the prefix and no
    // code behind it, and the list would no longer match.
    QCOMPARE(lines, (QStringList{"行:g1", "行:g2", "行:g3"}));
    QCOMPARE(heads, QStringList{QStringLiteral("单号：") + no});
    // The blank lines are left out just for the printing and are back in the grid afterwards.
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());

    // Nothing to print without a document.
    auto empty = openWindow();
    boxes->clear();
    // The entry belongs to the menu of the first window, which is still alive here. It only tells
    // the empty window which report is wanted.
    empty->PrintMenuClick(item);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("没有可打印的数据")});
    QCOMPARE(printed.size(), 1);
}

void TestRootOrder::exportProposesCaptionAndNumber()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}});
    QString proposedName;
    int rowsSeen = -1;
    // Takes the place of the file dialog and returns false, as if it had been cancelled, so no
    // file is written. While it runs it notes the proposed name and the number of rows at that
    // moment.
    SetExportFileDialog([&](const QString& proposed, const QStringList&, QString&, QString&) {
        proposedName = proposed;
        rowsSeen = w->dtsDetail->recordCount();
        return false;
    });
    RUN_ACTION(w->bExcel);
    QCOMPARE(proposedName, QStringLiteral("采购入库单-%1.xlsx").arg(no));
    // The blank lines are already gone when the dialog appears, leaving the one line with goods.
    // The check below shows that they return even if the export is cancelled.
    QCOMPARE(rowsSeen, 1);
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
}

// In the browse row the answer is never used: the test queues one only during entry, and the
// window must close without asking.
void TestRootOrder::closeAsksOnlyDuringEntry_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("browse closes without a question") << false << mrNo << true;
    QTest::newRow("entry, No keeps the window") << true << mrNo << false;
    QTest::newRow("entry, Yes closes without writing") << true << mrYes << true;
}

// close() returns whether the window accepted closing, so it is compared with the expected outcome
// directly. The count of 0 at the end shows that Yes discards the entry instead of saving it.
void TestRootOrder::closeAsksOnlyDuringEntry()
{
    QFETCH(bool, entry);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    auto w = openWindow();
    if (entry) {
        RUN_ACTION(w->bAdd);
        typeLines(*w, {{"G1", "2", "5"}});
    }
    boxes->clear();
    if (entry)
        boxes->answerNext(answer);
    QCOMPARE(w->close(), closes);
    QCOMPARE(boxes->messages(), entry ? QStringList{QStringLiteral("数据没有保存，确实要退出吗？")} : QStringList{});
    QCOMPARE(w->isVisible(), !closes);
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
}

// The first click on a title sorts upwards, the second downwards. Going into edit restores the
// order by SerialNo and switches the titles off, so the lines are worked on in document order.
void TestRootOrder::sortingByTitleOnlyInBrowse()
{
    auto w = openWindow();
    saveNew(*w, {{"G2", "3", "4"}, {"G1", "2", "5"}, {"G3", "1", "10"}});
    const int column = w->dtsDetail->fieldIndex(QStringLiteral("GoodsCode"));
    QVERIFY(w->dbgDetail->horizontalHeader()->sectionsClickable());
    // The signal is sent with the field index, as grid columns and data set fields share their
    // numbering.
    emit w->dbgDetail->horizontalHeader()->sectionClicked(column);
    QCOMPARE(w->dtsDetail->sort(), QStringLiteral("GoodsCode ASC"));
    emit w->dbgDetail->horizontalHeader()->sectionClicked(column);
    QCOMPARE(w->dtsDetail->sort(), QStringLiteral("GoodsCode DESC"));
    RUN_ACTION(w->bEdit);
    QVERIFY(!w->dbgDetail->horizontalHeader()->sectionsClickable());
    QCOMPARE(w->dtsDetail->sort(), QStringLiteral("SerialNo"));
    // Sent although the titles are no longer clickable, to show that the handler refuses during
    // entry as well.
    emit w->dbgDetail->horizontalHeader()->sectionClicked(column);
    QCOMPARE(w->dtsDetail->sort(), QStringLiteral("SerialNo"));
}

// Cancel reads the stored document back: the memo is empty again and the first line, overwritten
// with G3, is G1 once more. Cancelling a new document returns to the one shown before it, not to
// an empty window.
void TestRootOrder::cancelGoesBackToTheShownDocument()
{
    auto w = openWindow();
    const QString no = saveNew(*w, {{"G1", "2", "5"}});
    RUN_ACTION(w->bEdit);
    w->dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("changed"));
    typeLines(*w, {{"G3", "9", "9"}});
    RUN_ACTION(w->bCancel);
    QCOMPARE(w->toolbarKind(), 3);
    QCOMPARE(w->shownOrderNo(), no);
    QVERIFY(w->dtsMain->value(QStringLiteral("Memo")).isNull());
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("GoodsNo")).toString(), QStringLiteral("G1"));
    RUN_ACTION(w->bAdd);
    RUN_ACTION(w->bCancel);
    QCOMPARE(w->shownOrderNo(), no);
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("1"));
}

// Moving the current cell in the grid moves the data set too, and the delete follows that record.
// Row 1 is the second line, so G2 goes and G1 stays, without a question.
void TestRootOrder::deleteLineRemovesTheCurrentLine()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    typeLines(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}});
    const QModelIndex cell = w->dbgDetail->model()->index(1, w->dtsDetail->fieldIndex(QStringLiteral("GoodsCode")));
    w->dbgDetail->setCurrentIndex(cell);
    QCOMPARE(w->dtsDetail->recNo(), 1);
    RUN_ACTION(w->bDeleteLine);
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("GoodsNo")).toString(), QStringLiteral("G1"));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
    QVERIFY(boxes->asked.isEmpty());
}

// The five stored lines keep 1 to 5 and the blank rows take 6 to 30, so the highest number in use
// is 30 and an appended line gets 31. Numbering from the stored lines alone would have given 6 a
// second time.
void TestRootOrder::lineNumbersContinueAfterTheHighest()
{
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo) values ('N5', 'P1', 'S1')");
    for (int i = 1; i <= 5; ++i)
        ExecQuery(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('N5', ?, 'G1', 1)", {i});
    auto w = openWindow(QStringLiteral("N5"));
    QCOMPARE(w->intSeria, 30);   // the blank lines take numbers too
    QCOMPARE(w->dtsDetail->recordCount(), kDocumentBlankLines);
    QCOMPARE(w->dtsDetail->valueAt(5, w->dtsDetail->fieldIndex("SerialNo")).toInt(), 6);
    RUN_ACTION(w->bEdit);
    w->dtsDetail->append();
    QCOMPARE(w->dtsDetail->value(QStringLiteral("SerialNo")).toInt(), 31);
}

// Covers how the column rows of the module shape the grid: order, hidden fields, frozen columns,
// buttons and the footer label, followed by what a double click does in browse and in entry.
void TestRootOrder::lineGridSetUp()
{
    auto w = openWindow();
    QCOMPARE(w->buttonFields(), (QStringList{"GoodsCode", "Unit"}));
    QCOMPARE(w->dbgDetail->frozenColumns(), 2);
    // Only the module's column rows show, in their order, also once the queued layout ran.
    QCoreApplication::processEvents();
    QHeaderView* header = w->dbgDetail->horizontalHeader();
    QVERIFY(header->isSectionHidden(w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))));
    QVERIFY(header->isSectionHidden(w->dtsDetail->fieldIndex(QStringLiteral("OrderNo"))));
    QVERIFY(header->visualIndex(w->dtsDetail->fieldIndex(QStringLiteral("GoodsCode")))
            < header->visualIndex(w->dtsDetail->fieldIndex(QStringLiteral("Quantity"))));
    // Unit comes after Quantity in the statement, before it in the column rows.
    QVERIFY(header->visualIndex(w->dtsDetail->fieldIndex(QStringLiteral("Unit")))
            < header->visualIndex(w->dtsDetail->fieldIndex(QStringLiteral("Quantity"))));
    QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("GoodsCode")), QStringLiteral("合计"));
    // A read-only goods column offers no goods button.
    ExecPlain(db(), "update XTSqlField set ReadFlag = 1 where DataNo = 'SQLCKJHCheckeDetail' and SqFieldName = 'GoodsCode'");
    auto v = openWindow();
    QCOMPARE(v->buttonFields(), QStringList{"Unit"});
    // Double clicking a cell of a read-only grid changes nothing.
    insertDocument(QStringLiteral("D1"));
    auto d = openWindow(QStringLiteral("D1"));
    QCoreApplication::processEvents();
    QVERIFY(d->dbgDetail->horizontalHeader()->isSectionHidden(d->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))));
    d->dbgDetail->setCurrentIndex(d->dbgDetail->model()->index(0, d->dtsDetail->fieldIndex(QStringLiteral("Unit"))));
    // In browse the double click must not even start an edit, which the state of the data set
    // shows.
    d->dbgDetailDblClick();
    QCOMPARE(d->dtsDetail->state(), DataSet::State::Browse);
    RUN_ACTION(d->bEdit);
    d->dtsDetail->setRecNo(0);
    d->dtsDetail->edit();
    d->dtsDetail->setValue(QStringLiteral("Unit"), QStringLiteral("个"));
    d->dtsDetail->post();
    d->dbgDetail->setCurrentIndex(d->dbgDetail->model()->index(0, d->dtsDetail->fieldIndex(QStringLiteral("Unit"))));
    d->dbgDetailDblClick();
    // During entry the same double click does act: it empties the unit that was set just above.
    QVERIFY(d->dtsDetail->value(QStringLiteral("Unit")).isNull());
}

// The five operations with the flag their document needs: reversal and un-audit want an audited
// one, the others an open one. Delete and reversal ask first, so the refusal comes after the Yes.
void TestRootOrder::plainWindowRefusesWhatOnlyAKindCanDo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("checkFlag");    // of the shown document
    QTest::addColumn<bool>("asks");        // the command asks first: answered Yes
    QTest::addColumn<QString>("logHead");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("save") << "bSave" << 0 << false << "新增[采购入库单]失败" << "此窗口不能保存单据，单据没有保存！";
    QTest::newRow("delete") << "bDeleteOrder" << 0 << true << "删除[采购入库单]失败" << "此窗口不能删除单据，单据没有删除！";
    QTest::newRow("audit") << "bCheck" << 0 << false << "审核[采购入库单]失败" << "此窗口不能审核单据，单据没有审核！";
    QTest::newRow("red") << "bRed" << 1 << true << "冲红[采购入库单]失败" << "此窗口不能冲红单据，单据没有冲红！";
    QTest::newRow("un-audit") << "bUnCheck" << 1 << false << "反审核[采购入库单]失败" << "此窗口不能反审核单据，单据没有反审核！";
}

// A window that overrides none of the operations of its kind does none of them and
// never logs one as done: the base refuses in words.
void TestRootOrder::plainWindowRefusesWhatOnlyAKindCanDo()
{
    QFETCH(QString, command);
    QFETCH(int, checkFlag);
    QFETCH(bool, asks);
    QFETCH(QString, logHead);
    QFETCH(QString, refusal);
    insertDocument(QStringLiteral("P-1"), checkFlag);
    // Condenses what the operations could change into one text: documents, audited ones, reversed
    // ones, lines and stock rows. For an audited document it begins "1|1|0|1". Comparing it before
    // and after shows that the refused command wrote to none of these.
    const auto stored = [this] {
        return scalar("select concat_ws('|', count(*), sum(CheckFlag), sum(coalesce(HasRed, 0)), "
                      "(select count(*) from CKJHCheckDetail), (select count(*) from CKCurrStore)) from CKJHCheck");
    };
    const QString before = stored();
    TfrmRootOrderPlain w;
    w.strMTableIDValue = QStringLiteral("P-1");
    w.show();
    QCOMPARE(w.dtsDetail->recordCount(), 1);   // no blank lines without the bill base
    // Saving needs a document in entry; the other four commands work on the one shown. bAdd comes
    // before the log mark is moved, so it cannot add to the lines counted below.
    if (command == QLatin1String("bSave"))
        RUN_ACTION(w.bAdd);
    newLogLines();
    boxes->clear();
    if (asks)
        boxes->answerNext(mrYes);
    RUN_ACTION(w.actionByName(command));
    const QStringList lines = newLogLines();
    // One line with the failure head at its start and the refusal at its end; a line reporting
    // success as well would make it two.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(logHead) && lines.first().endsWith(refusal), qPrintable(lines.first()));
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().endsWith(refusal), qPrintable(errors.first()));
    QCOMPARE(stored(), before);
}

// Quantities 2 + 3 = 5 and amounts 2 x 5 + 3 x 4 = 22. The footer texts go through Decimal so that
// the comparison does not depend on how many decimals are displayed.
void TestRootOrder::footerShowsTotalAndSums()
{
    auto w = openWindow();
    saveNew(*w, {{"G1", "2", "5"}, {"G2", "3", "4"}});
    QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("GoodsCode")), QStringLiteral("合计"));
    QCOMPARE(Decimal::fromString(w->dbgDetail->footerValue(QStringLiteral("Quantity"))).normalized().toNormalizedString(), QStringLiteral("5"));
    QCOMPARE(Decimal::fromString(w->dbgDetail->footerValue(QStringLiteral("Amount"))).normalized().toNormalizedString(), QStringLiteral("22"));
}

// The flag is 3 for settling goods and money, 2 for prepaying, 1 for clearing goods and 0 for no
// choice. As the refusal rows show, right 10 belongs to clearing goods, 11 to prepaying and 12 to
// settling both: each of these rows leaves out the one it needs.
void TestRootOrder::settlementChoice_data()
{
    QTest::addColumn<QList<int>>("grants");   // empty: a system user
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("enabled");     // p: pre-amount controls, a: account controls
    QTest::addColumn<int>("refusals");
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    QTest::newRow("settle goods and money") << QList<int>{} << QStringList{"chkSelectPayNStore"} << 3
                                            << QStringList{"chkSelectPayNStore"} << "a" << 0;
    // The first click sets flag 1, the second replaces it with 2 and unticks the earlier box. The
    // three boxes exclude each other although they are check boxes, and a second click on a ticked
    // one goes back to 0.
    QTest::newRow("prepay while clear goods is ticked") << all << QStringList{"chkSelectStore", "chkSelectPay"} << 2
                                                        << QStringList{"chkSelectPay"} << "pa" << 0;
    QTest::newRow("clear goods") << QList<int>{} << QStringList{"chkSelectPay", "chkSelectStore"} << 1
                                 << QStringList{"chkSelectStore"} << "" << 0;
    QTest::newRow("settle all ticked and unticked") << QList<int>{} << QStringList{"chkSelectPayNStore", "chkSelectPayNStore"} << 0
                                                    << QStringList{} << "" << 0;
    QTest::newRow("prepay ticked and unticked") << QList<int>{} << QStringList{"chkSelectPay", "chkSelectPay"} << 0
                                                << QStringList{} << "" << 0;
    QTest::newRow("prepay without its right") << QList<int>{1, 2, 3, 10, 12} << QStringList{"chkSelectPay"} << 0
                                              << QStringList{} << "" << 1;
    QTest::newRow("clear goods without its right") << QList<int>{1, 2, 3, 11, 12} << QStringList{"chkSelectStore"} << 0
                                                   << QStringList{} << "" << 1;
    QTest::newRow("settle all without its right") << QList<int>{1, 2, 3, 10, 11} << QStringList{"chkSelectPayNStore"} << 0
                                                  << QStringList{} << "" << 1;
}

// Clicks the boxes in the order given and compares the stored flag, the ticks and the controls
// that opened. The login comes before the window is created, so the window works with the rights
// of that row.
void TestRootOrder::settlementChoice()
{
    QFETCH(QList<int>, grants);
    QFETCH(QStringList, clicks);
    QFETCH(int, flag);
    QFETCH(QStringList, ticked);
    QFETCH(QString, enabled);
    QFETCH(int, refusals);
    if (!grants.isEmpty())
        logInWithRights(grants);
    TfrmRootOrderSettleProbe w;
    w.show();
    RUN_ACTION(w.bAdd);
    QCOMPARE(w.dtsMain->value(QStringLiteral("SettleTypeFlag")).toInt(), 0);
    {
        // An account the document already names (a typed name would be looked up).
        FieldSignalHold quiet(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
    }
    boxes->clear();
    for (const QString& c : clicks)
        w.box(c)->click();
    QCOMPARE(w.dtsMain->value(QStringLiteral("SettleTypeFlag")).toInt(), flag);
    // Gathered in a fixed order, so an extra tick shows up as well as a missing one.
    QStringList actual;
    for (const char* n : {"chkSelectPayNStore", "chkSelectPay", "chkSelectStore"})
        if (w.box(QLatin1String(n))->isChecked())
            actual << QLatin1String(n);
    QCOMPARE(actual, ticked);
    if (refusals == 0) {
        QCOMPARE(w.on("suidbPreAmount"), enabled.contains('p'));
        QCOMPARE(w.on("lblPreAmount"), enabled.contains('p'));
        QCOMPARE(w.on("suidbRePayType"), enabled.contains('a'));
        QCOMPARE(w.on("btSelectRePay"), enabled.contains('a'));
        // Only settling goods and money at once keeps the account chosen.
        QCOMPARE(w.dtsMain->value(QStringLiteral("RePayName")).isNull(), flag != 3);
    } else {
        // A refused click leaves the document as it was, including the account named before. The
        // state of the controls is not compared in these rows.
        QCOMPARE(w.dtsMain->value(QStringLiteral("RePayName")).toString(), QStringLiteral("现金"));
    }
    QCOMPARE(boxes->messages().size(), refusals);
    if (refusals)
        QCOMPARE(boxes->messages().first(), QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系"));
}

// Settling at once has a right of its own, 13: the operator with rights 1 to 3 is refused, and
// adding 13 lets the same click through.
void TestRootOrder::settleAtOnceBox_data()
{
    QTest::addColumn<QList<int>>("grants");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("collateType");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("refusals");
    QTest::newRow("ticked") << QList<int>{} << 1 << 1 << true << 0;
    QTest::newRow("ticked and unticked") << QList<int>{} << 2 << 0 << false << 0;
    QTest::newRow("without its right") << QList<int>{1, 2, 3} << 1 << 0 << false << 1;
    QTest::newRow("with its right") << QList<int>{1, 2, 3, 13} << 1 << 1 << true << 0;
}

void TestRootOrder::settleAtOnceBox()
{
    QFETCH(QList<int>, grants);
    QFETCH(int, clicks);
    QFETCH(int, collateType);
    QFETCH(bool, ticked);
    QFETCH(int, refusals);
    if (!grants.isEmpty())
        logInWithRights(grants);
    TfrmRootOrderSettleProbe w;
    w.show();
    RUN_ACTION(w.bAdd);
    // Gives the field a known start value, so that the 0 expected after a refusal or a second
    // click is a real value.
    w.dtsMain->setValue(QStringLiteral("CollateType"), 0);
    {
        // An account the document already names (a typed name would be looked up).
        FieldSignalHold quiet(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
    }
    boxes->clear();
    for (int i = 0; i < clicks; ++i)
        w.box(QStringLiteral("chkCollateMoney"))->click();
    QCOMPARE(w.dtsMain->value(QStringLiteral("CollateType")).toInt(), collateType);
    QCOMPARE(w.box(QStringLiteral("chkCollateMoney"))->isChecked(), ticked);
    QCOMPARE(w.on("suidbRePayType"), ticked);
    // Ticking keeps the account and a refused click does not touch it. Just the row with two
    // clicks, which unticks the box again, clears it.
    QCOMPARE(w.dtsMain->value(QStringLiteral("RePayName")).isNull(), clicks == 2);
    QCOMPARE(boxes->messages().size(), refusals);
}

// Follows the settlement controls through opening, new, cancel, new, save and edit. They have to
// close again on both ways out of entry, cancelling and saving.
void TestRootOrder::settlementControlsOnlyDuringEntry()
{
    TfrmRootOrderSettleProbe w;
    w.show();
    QVERIFY(!w.on("grbSelectType"));
    QVERIFY(!w.on("chkCollateMoney"));
    RUN_ACTION(w.bAdd);
    QVERIFY(w.on("grbSelectType") && w.on("chkCollateMoney"));
    RUN_ACTION(w.bCancel);
    QVERIFY(!w.on("grbSelectType") && !w.on("chkCollateMoney"));
    RUN_ACTION(w.bAdd);
    typeLines(w, {{"G1", "1", "2"}});
    w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("P1"));
    RUN_ACTION(w.bSave);
    QCOMPARE(w.toolbarKind(), 3);
    QVERIFY(!w.on("grbSelectType") && !w.on("chkCollateMoney"));
    RUN_ACTION(w.bEdit);
    QVERIFY(w.on("grbSelectType") && w.on("chkCollateMoney"));
    // The stored flag ticks its box.
    w.ShowSettleType(2);
    QVERIFY(w.box(QStringLiteral("chkSelectPay"))->isChecked());
    QVERIFY(!w.box(QStringLiteral("chkSelectStore"))->isChecked());
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output has to be included
// here, after the class, for its slots to be found and linked.
BRIMTEK_QTEST_MAIN(TestRootOrder)
#include "tst_rootorder.moc"
