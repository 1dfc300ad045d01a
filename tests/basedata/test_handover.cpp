// What one window hands another: a category picked for an editor, a drill condition
// with bound values reaching a list, a document number reaching the window a factory
// makes.
#include "BaseDataInstall.h"
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "ClientInfo.h"
#include "DataSet.h"
#include "EmployeeInfo.h"
#include "Grid/BrimGrid.h"
#include "ExpenseInfo.h"
#include "InjectionStrings.h"
#include "ListWindows.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "RootMDI.h"
#include "RootSet.h"
#include "SelectStore.h"
#include "TypeBase.h"
#include "WindowHandOver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Seeds three brands for each test and sends a value from one real window to another, then reads
// it back on the receiving side. Dialogs are modal, so a test queues its callback with
// onNextDialog before the call that opens the dialog, and the callback works inside it. Lists and
// documents open through OpenHandedWindow, where a later opening under the same owner takes the
// place of the earlier one. Closed windows are deleted only when deferred-delete events are
// delivered, so the tests filter by visibility or send those events themselves.
class HandOver : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // The rows differ so that conditions can tell them apart: codes starting with A are B1 and
        // B2, DownLogNo above 4 leaves B1 and B3, and both together leave B1 alone.
        ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName, DownLogNo, StopFlag) values "
                        "('B1', 'A01', 'Alpha', 7, 1), ('B2', 'A02', 'Beta', 3, 0), ('B3', 'C01', 'Gamma', 5, 1)");
    }
    void TearDown() override
    {
        // Windows closed by a test are freed before the account set goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BaseDataTest::TearDown();
    }

    // Reads the keys by making each row current in turn, so the list is left on its last row. The
    // result is sorted, so expected keys must be given in sorted order; an empty list gives an
    // empty result.
    static QStringList keysOf(TfrmRootBaseInfo* w)
    {
        QStringList keys;
        for (int r = 0; r < w->rowCount(); ++r) {
            w->setCurrentRow(r);
            keys << w->currentValue(w->strBTableKey).toString();
        }
        keys.sort();
        return keys;
    }

    // Visibility is part of the filter because a closed window stays among allWidgets() until its
    // deferred delete is delivered, and would be counted with its successor.
    static QList<QWidget*> visibleWindows(const QString& name)
    {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                found << w;
        return found;
    }
};

// ---------------------------------------------------------------- a pick

TEST_F(HandOver, APickedCategoryReachesTheEditorThatOpenedTheTree)
{
    // The cases pick the second category, here and in the client types, so a pick that merely fell
    // back on the first one would not pass.
    ExecPlain(db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'D1', 'Sales', 0, '11110001'), ('11110002', 'D2', 'Stock', 0, '11110002')");
    ExecPlain(db(), "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                    "('11110001', 'T1', 'Retail', 0, '11110001'), ('11110002', 'T2', 'Trade', 0, '11110002')");
    // One editor with a category button. The lambdas take the plain QDialog and cast it
    // themselves, since the editors share no common button or edit member; they rely on the dialog
    // being that case's editor.
    struct Case {
        const char* name;
        std::function<TfrmRootBaseInfo*()> list;
        std::function<QPushButton*(QDialog*)> button;
        std::function<QLineEdit*(QDialog*)> shown;
        const char* node;
        // The editor must show the category's name but store its key, so the stored field and the
        // key expected in it are listed apart from the node text.
        const char* keyField;
        const char* key;
    };
    // The expense case picks a category that this test does not insert, so it has to be in the
    // test's data already.
    const Case cases[] = {
        {"employee department", [] { return new TfrmEmployeeInfo; },
         [](QDialog* d) { return qobject_cast<TfrmEmployeeEdit*>(d)->btnDepartment; },
         [](QDialog* d) { return qobject_cast<TfrmEmployeeEdit*>(d)->edtDepartment; }, "Stock", "DepartmentNo", "11110002"},
        {"expense item type", [] { return new TfrmExpenseInfo; },
         [](QDialog* d) { return qobject_cast<TfrmExepenseEdit*>(d)->btnType; },
         [](QDialog* d) { return qobject_cast<TfrmExepenseEdit*>(d)->edtType; }, "自营费用", "TypeNo", "00000005"},
        {"customer category", [] { return new TfrmClientInfo; },
         [](QDialog* d) { return qobject_cast<TfrmPartnerEdit*>(d)->btType; },
         [](QDialog* d) { return qobject_cast<TfrmPartnerEdit*>(d)->edtType; }, "Trade", "TypeNo", "11110002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maker returns a window without an owner; the unique_ptr frees it at the end of the
        // round.
        std::unique_ptr<TfrmRootBaseInfo> list(c.list());
        list->show();
        // Set inside the callbacks and checked after them: if a dialog never opened, the checks in
        // its callback would not run and nothing else would report that directly.
        bool treeShown = false, editorShown = false;
        QString shown;
        QString stored;
        // Queued before bAdd runs, because the editor is worked while that call is still in
        // progress. An ASSERT in here leaves only the lambda, not the test.
        onNextDialog([&](QDialog* d) {
            editorShown = true;
            auto* editor = qobject_cast<TfrmRootSet*>(d);
            ASSERT_NE(editor, nullptr);
            // Queued from within the editor's callback, so the next dialog is the tree and not the
            // editor itself.
            onNextDialog([&](QDialog* t) {
                auto* tree = qobject_cast<TfrmTypeBase*>(t);
                ASSERT_NE(tree, nullptr);
                treeShown = true;
                EXPECT_TRUE(tree->isPicker());
                // value(0) yields a null pointer when nothing matches, which the next check
                // catches. The recursive flag also finds nodes below the top level.
                QTreeWidgetItem* node = tree->suitreeBase->findItems(QString::fromUtf8(c.node), Qt::MatchExactly | Qt::MatchRecursive).value(0);
                ASSERT_NE(node, nullptr);
                // The node has to be current before ReturnSelectedType() is called, as the call is
                // given no node of its own.
                tree->suitreeBase->setCurrentItem(node);
                tree->ReturnSelectedType();
            });
            // The editor is read only after click() returns, when the tree's callback has run and
            // the pick should have arrived.
            c.button(d)->click();
            shown = c.shown(d)->text();
            // Taken from the editor's data set, not from the edit: the right name on screen would
            // not prove that the right key is going to be saved.
            stored = editor->dtsBaseInfo->value(QString::fromUtf8(c.keyField)).toString();
        });
        EXPECT_TRUE(list->bAdd->run()) << "list->bAdd did not run";
        EXPECT_TRUE(editorShown);
        EXPECT_TRUE(treeShown);
        EXPECT_TRUE(scripts.isEmpty());
        // Emptied after the check so that a failure in one case is not reported again by the next.
        scripts.clear();
        EXPECT_EQ(shown, QString::fromUtf8(c.node));
        EXPECT_EQ(stored, QString::fromUtf8(c.key));
    }
}

// ---------------------------------------------------------------- a drill

TEST_F(HandOver, ADrillConditionReachesTheListWithItsValuesBound)
{
    struct Case {
        const char* name;
        // Holds one ? for each entry of values, which are bound in that order.
        QString where;
        QVariantList values;
        QStringList keys;
    };
    // In the second case the code pattern keeps B1 and B2, and DownLogNo > 4 then drops B2 with
    // its 3, leaving B1. Values bound in the wrong order would not give that result.
    QList<Case> cases = {
        {"one code", "BrandCode = ?", {"A02"}, {"B2"}},
        {"two values in order", "BrandCode like ? and DownLogNo > ?", {"A%", 4}, {"B1"}},
    };
    // Each string is compared as a plain brand name and no brand bears such a name, so the
    // expected key list is empty. The row count after the loop shows that the table was left
    // whole.
    for (const QString& s : testsupport::InjectionStrings())
        cases.append({"hostile value", "BrandName = ?", {s}, {}});
    // One owner serves all the cases, so each opening has to replace the list of the case before;
    // the count of visible windows at the end of the round checks this.
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString explain = QStringLiteral("【") + c.name + QStringLiteral("】");
        QPointer<QWidget> w = OpenHandedWindow("TfrmBrandInfo", &owner, WindowHandOver::forDrill(c.where, c.values, explain));
        auto* list = qobject_cast<TfrmRootBaseInfo*>(w.data());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), "品牌资料");
        EXPECT_EQ(keysOf(list), c.keys);
        // An empty list is also what a failed query might leave, so the absence of messages is
        // checked along with the keys.
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->messages().join('|').toStdString();
        // The explanation is what a printed list says it shows.
        QVariantHash variables;
        list->SetReportVariables(variables);
        // The variable holds a quoted literal, single quotes included: for the first case '【one
        // code】'.
        EXPECT_EQ(variables.value("查询条件").toString(), "'" + explain + "'");
        EXPECT_EQ(visibleWindows("frmBrandInfo").size(), 1);
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBrand").toInt(), 3);
}

TEST_F(HandOver, ADoubleClickDrillsFromARowIntoItsTarget)
{
    // A list declared by a row of its own, with a footer sum, drilling into the brands list.
    const ListWindowRow row{.className = "TfrmBrandDrillSource", .moduleNo = "frmBrandDrillSource", .caption = "品牌",
                            .moduleSql = "SQLBrand", .table = "JBBrand", .key = "BrandNo", .codeField = "BrandCode",
                            .nameField = "BrandName", .sums = "StopFlag", .drillTarget = "TfrmBrandInfo"};
    TfrmListWindow source(row);
    source.show();
    ASSERT_EQ(source.rowCount(), 3);
    EXPECT_TRUE(source.dbgBaseInfo->isFooterVisible());
    // StopFlag is 1, 0 and 1 in the seeded rows, which sums to 2.
    EXPECT_EQ(source.dbgBaseInfo->footerValue("StopFlag"), "2");
    // The expected text is built from the source's caption, then the code and name of the drilled
    // row: 品牌, A02 and Beta for B2.
    const struct {
        const char* key;
        const char* explain;
    } drills[] = {{"B2", "【品牌：A02 Beta】"}, {"B1", "【品牌：A01 Alpha】"}};
    QPointer<QWidget> previous;
    for (const auto& d : drills) {
        SCOPED_TRACE(d.key);
        for (int r = 0; r < source.rowCount(); ++r) {
            source.setCurrentRow(r);
            if (source.currentValue("BrandNo").toString() == d.key)
                break;
        }
        // The loop stops on the wanted row, but without a match it would end on the last one; this
        // keeps the drill from starting there.
        ASSERT_EQ(source.currentValue("BrandNo").toString(), d.key);
        // Emitting the grid's signal stands for the mouse, so the test does not depend on where
        // the row is painted.
        emit source.dbgBaseInfo->doubleClicked(source.dbgBaseInfo->currentIndex());
        const QList<QWidget*> open = visibleWindows("frmBrandInfo");
        ASSERT_EQ(open.size(), 1);   // the one of the last drill went first
        auto* target = qobject_cast<TfrmRootBaseInfo*>(open.first());
        ASSERT_NE(target, nullptr);
        // A QPointer turns null once its window is freed. A raw pointer could equal the new
        // window's address if the memory were reused, and the check would fail for no reason.
        EXPECT_NE(target, previous.data());
        EXPECT_EQ(target->parentWidget(), &source);
        EXPECT_EQ(keysOf(target), QStringList{d.key});
        EXPECT_EQ(target->handOver().drillExplain, QString::fromUtf8(d.explain));
        previous = target;
    }
    EXPECT_EQ(modalShown, 0);   // the drill replaced the editor's view
}

// ---------------------------------------------------------------- a document number

// Stands in for a document window: it shows the number it was handed and may keep
// unsaved changes that refuse the close.
class BillWindow : public TfrmRootMDI {
public:
    // The number is taken at construction, so what a window shows is exactly what the factory was
    // handed for it.
    BillWindow(QWidget* owner, const QString& billNo) : TfrmRootMDI(QStringLiteral("frmBuyOrder"), owner), strMTableIDValue(billNo)
    {
    }
    QString strMTableIDValue;
    bool unsaved = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event keeps the window open, and the base class does not see the close at
        // all.
        if (unsaved) {
            e->ignore();
            return;
        }
        TfrmRootMDI::closeEvent(e);
    }
};

TEST_F(HandOver, TheDocumentNumberReachesTheWindowTheFactoryMakes)
{
    int made = 0;
    // The lambda holds made by reference while the registration outlives this call, so it is
    // unregistered at the end, before made goes out of scope.
    RegisterWindowFactory("TfrmBuyOrder", [&](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        ++made;
        return new BillWindow(owner, handOver.openBillNo);
    });
    // The main window is up before any document opens, as the test expects the document to become
    // a sub-window of its main area.
    TfrmMain main;
    main.show();
    QWidget query;   // the window that drills into the document

    // BillWindow has no Q_OBJECT macro, so qobject_cast cannot be used to recognise it and
    // dynamic_cast does the job.
    QPointer<BillWindow> first = dynamic_cast<BillWindow*>(
        OpenHandedWindow("TfrmBuyOrder", &query, WindowHandOver::forBill("CG20261213-0001")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->strMTableIDValue, "CG20261213-0001");
    EXPECT_NE(first->subWindow(), nullptr);   // a module window in the main area

    // A second drill replaces the open one with the next number.
    QPointer<BillWindow> second = dynamic_cast<BillWindow*>(
        OpenHandedWindow("TfrmBuyOrder", &query, WindowHandOver::forBill("CG20261213-0002")));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->strMTableIDValue, "CG20261213-0002");
    // No event loop runs here, so the deferred delete of the replaced window has to be delivered
    // by hand before the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // One that keeps unsaved changes stays, with its own number.
    second->unsaved = true;
    // A refused close stops the opening: the caller gets null, and the factory is not asked for a
    // window, which is why made stays at 2 below.
    EXPECT_EQ(OpenHandedWindow("TfrmBuyOrder", &query, WindowHandOver::forBill("CG20261213-0003")), nullptr);
    EXPECT_EQ(second->strMTableIDValue, "CG20261213-0002");
    EXPECT_EQ(made, 2);

    // Opened from the menu afterwards it is handed no number: nothing was left pending.
    second->unsaved = false;
    // The flag is cleared first, or closeEvent would refuse again and the window would still be
    // there for the menu command to meet.
    second->subWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(second.isNull());
    // The command leads to the same registered factory, so made rises to 3, but its hand-over
    // carries an empty number.
    auto* fromMenu = dynamic_cast<BillWindow*>(main.runCommand("NJHORder"));
    ASSERT_NE(fromMenu, nullptr);
    EXPECT_TRUE(fromMenu->strMTableIDValue.isEmpty());
    EXPECT_EQ(made, 3);
    UnregisterWindowFactory("TfrmBuyOrder");
}

// A page the main window's command gives and a page the opener hands both reach the
// factory; a factory written for the page alone gets the hand-over's page.
TEST_F(HandOver, AFactoryForThePageAloneTakesTheHandedPage)
{
    // Starts at a value that neither call passes, so a factory that did not run cannot be mistaken
    // for one that was given -1.
    int page = -2;
    // The factory takes an int in place of a WindowHandOver, yet is called below with whole
    // hand-overs; registration has to bridge the two forms.
    RegisterWindowFactory("TfrmBuyOrder", [&](QWidget* owner, int p) -> QWidget* {
        page = p;
        return new BillWindow(owner, {});
    });
    std::unique_ptr<QWidget> w(WindowFactoryFor("TfrmBuyOrder")(nullptr, WindowHandOver::forPage(2)));
    EXPECT_EQ(page, 2);
    w.reset(WindowFactoryFor("TfrmBuyOrder")(nullptr, WindowHandOver::forBill("X")));
    // A hand-over made for a document names no page, and the factory sees that as -1.
    EXPECT_EQ(page, -1);
    UnregisterWindowFactory("TfrmBuyOrder");
}

} // namespace
