// Employees, stores, brands and expense items: their editors' rules, the expense
// picker, the stopped-brand lookup of the goods card and the windows' registration.
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "DataSet.h"
#include "EmployeeInfo.h"
#include "ExpenseInfo.h"
#include "FindOrPick.h"
#include "GoodsEdit.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "DataRoutines.h"
#include "SelectStore.h"
#include "StoreInfo.h"
#include "TypeWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QFontMetrics>
#include "Grid/BrimGrid.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the tests below. They open real list windows, drive the editors through their
// widgets and read the outcome back with SQL. An editor or picker blocks its caller while it is
// open, so a test registers an onNextDialog handler first and only then triggers the opening; the
// order cannot be swapped.
class Staff : public testsupport::BaseDataTest {
protected:
    // The base set-up comes first because the inserts need its db(). Both departments have
    // ParentNo 0 and so sit at the top level, where AutoCode equals the department's own number.
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        ExecPlain(db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) "
                        "values ('11110001', 'D1', 'Sales', 0, '11110001'), ('11110002', 'D2', 'Stock', 0, '11110002')");
    }
    // Some tests switch the global language to 1, and a failed ASSERT can leave them before they
    // switch it back. Resetting it here keeps the next test in language 0.
    void TearDown() override
    {
        GLanguageFlag = 0;
        BaseDataTest::TearDown();
    }

    // Casts the opened dialog to the editor a test expects and records a failure when it is of
    // another class. ASSERT_NE is not possible here, since it needs a function returning void, so
    // on a mismatch the caller gets null.
    template <class Editor>
    static Editor* as(QDialog* d)
    {
        auto* e = qobject_cast<Editor*>(d);
        EXPECT_NE(e, nullptr);
        return e;
    }

    // Texts of the list's "报表" drop-down in order; a separator reads "-".
    static QStringList reportItems(TfrmRootBaseInfo& w)
    {
        // The entries are the actions' object names, such as N183, so the comparison does not
        // depend on captions or language. A window without the menu gives an empty list.
        QStringList out;
        auto* menu = w.findChild<QMenu*>("suipopReport");
        if (!menu)
            return out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    }

    // Reads a picker's rows by making each one current in turn, which leaves the last row current.
    // A caller that wants to select something must set the row again afterwards. The keys are
    // sorted so that the comparison does not depend on the order in the grid.
    static QStringList keysOf(TfrmSelect* s, const QString& keyField)
    {
        QStringList out;
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            out << s->currentText(keyField);
        }
        out.sort();
        return out;
    }
};

// ---------------------------------------------------------------- employees

TEST_F(Staff, ANewEmployeeIsASalesmanUnlessTheBoxIsCleared)
{
    // Ann is saved with the salesman box untouched and must be stored as 1; for Bob one click
    // clears the box, which must be stored as 0.
    const struct {
        const char* name;
        bool clear;
        int expected;
    } cases[] = {{"Ann", false, 1}, {"Bob", true, 0}};
    TfrmEmployeeInfo w;
    w.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // run() returns only after the editor has closed, so the handler does all the input and
        // the database is checked after run().
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmEmployeeEdit>(d);
            EXPECT_TRUE(e->chkCountermanFlag->isChecked());   // shown ticked before any input
            EXPECT_TRUE(e->chkQTEmployeeFlag->isHidden());
            EXPECT_TRUE(e->cmbShop->isHidden());
            if (c.clear)
                e->chkCountermanFlag->click();
            QTest::keyClicks(e->edtEmployeeName, c.name);
            e->suibtSave->click();
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
        EXPECT_EQ(ScalarQuery(db(), "select CountermanFlag from JBEmployee where EmployeeName=?", {c.name}).toInt(),
                  c.expected);
    }
    // A stop flag left alone is stored as 0, not null.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBEmployee where StopFlag = 0").toInt(), 2);
}

TEST_F(Staff, AnEmptyCodeBecomesTheNextThreeDigitCodeOfEmployeesAndStores)
{
    // Only codes of three digits count.
    const struct {
        // In the third set A12 is not all digits, 1234 and 0100 have four digits and 99 has two.
        // Only 007 is left, so the next code is 008. The last set checks the step from 099 to 100,
        // where the leading zero disappears.
        QStringList existing;
        const char* expected;
    } cases[] = {
        {{}, "001"},
        {{"001", "005"}, "006"},
        {{"007", "A12", "1234", "99", "0100"}, "008"},
        {{"099"}, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each round starts from empty tables. Otherwise the codes of the previous round would
        // count towards the next one, and the query for the row named 'New' would match several
        // rows.
        ExecPlain(db(), "delete from JBEmployee");
        ExecPlain(db(), "delete from JBStore");
        int n = 0;
        for (const QString& code : c.existing) {
            const QString key = QStringLiteral("K%1").arg(++n);
            ExecQuery(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values (?, ?, 'x')", {key, code});
            ExecQuery(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values (?, ?, 'x')", {key, code});
        }
        TfrmEmployeeInfo employees;
        employees.show();
        // Only the name is typed. The code edit is left alone, so the code found in the table
        // afterwards is the one the program proposed.
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmEmployeeEdit>(d);
            QTest::keyClicks(e->edtEmployeeName, "New");
            e->suibtSave->click();
        });
        EXPECT_TRUE(employees.bAdd->run()) << "employees.bAdd did not run";
        EXPECT_EQ(ScalarQuery(db(), "select EmployeeCode from JBEmployee where EmployeeName='New'").toString(), c.expected);

        TfrmStoreInfo stores;
        stores.show();
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmStoreEdit>(d);
            QTest::keyClicks(e->edtStoreName, "New");
            e->suibtSave->click();
        });
        EXPECT_TRUE(stores.bAdd->run()) << "stores.bAdd did not run";
        EXPECT_EQ(ScalarQuery(db(), "select StoreCode from JBStore where StoreName='New'").toString(), c.expected);
    }
}

// Covers the order of the save checks. A1 lacks both shop and team but must be told about the
// shop; A2 has the shop and is told about the team; A3 has both and is saved.
TEST_F(Staff, EmployeeChecksAskForTheNameFirstAndForShopAndTeamOfAnAssistant)
{
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', 'Store one')");
    ExecPlain(db(), "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', '01', 'Shop one', 'S1')");
    ExecPlain(db(), "insert into QTShopTem (ShopTemNo, ShopTemName, ShopNo) values ('T1', 'Team one', 'P1')");
    // Assistants are kept elsewhere; one whose shop or team is missing cannot be saved here.
    const struct {
        const char* key;
        const char* shop;
        const char* team;
        const char* message;
    } cases[] = {
        {"A1", nullptr, nullptr, "【导购员所属店】不能为空"},
        {"A2", "P1", nullptr, "【导购员所属柜组】不能为空"},
        {"A3", "P1", "T1", "保存成功"},
    };
    // A null pointer in the table becomes an empty QVariant, which is bound as SQL NULL. The key
    // serves as employee code too: A1 to A3 are not three digits, so the new row below is still
    // offered 001.
    for (const auto& c : cases)
        ExecQuery(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, QTEmployeeFlag, ShopNo, ShopTemNo) "
                        "values (?, ?, 'Assistant', 1, ?, ?)",
                  {c.key, c.key, c.shop ? QVariant(c.shop) : QVariant(), c.team ? QVariant(c.team) : QVariant()});
    // Rejecting an editor with changed input brings up a question. This answer lets the dialog
    // close, so that run() can return.
    boxes->defaultAnswer = mrYes;
    TfrmEmployeeInfo w;
    w.show();

    // A new row with nothing typed: the code is proposed, the name is asked for.
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmEmployeeEdit>(d);
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages(), QStringList{"【员工姓名】不能为空"});
        EXPECT_EQ(e->edtEmployeeCode->text(), "001");
        EXPECT_EQ(e->focusWidget(), e->edtEmployeeName);
        e->reject();
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Stops with the wanted employee as the current row, because bEdit opens the editor on the
        // current row.
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            if (w.currentValue("EmployeeNo").toString() == c.key)
                break;
        }
        // Drops the messages of earlier rounds, so that value(0) below is the first message of
        // this save. If there was none, value(0) gives an empty string and the comparison fails
        // without an out-of-range access.
        boxes->clear();
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmEmployeeEdit>(d);
            // The memo is the mark of a successful save: the query at the end looks for 'm' and
            // must find A3 alone, which shows that the two refused saves wrote nothing.
            QTest::keyClicks(e->edtMemo, "m");
            e->suibtSave->click();
            EXPECT_EQ(boxes->messages().value(0), c.message);
            if (e->isVisible())
                e->reject();   // the question about unsaved input is answered Yes
        });
        EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
    }
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(EmployeeNo, ',' order by EmployeeNo) from JBEmployee where Memo='m'")
                  .toString(),
              "A3");
}

TEST_F(Staff, DepartmentComesFromTheTreeOrTheListsSelection)
{
    TfrmEmployeeInfo w;
    w.show();
    // The list's tree narrows the rows and hands its category to a new employee.
    QTreeWidgetItem* sales = w.suiTreeType->findItems("Sales", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(sales, nullptr);
    // The click does two things the test relies on: it limits the list to Sales, and it makes
    // Sales the department of the employee added next.
    w.typeTreeClick(sales);
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmEmployeeEdit>(d);
        EXPECT_EQ(e->edtDepartment->text(), "Sales");
        QTest::keyClicks(e->edtEmployeeName, "Ann");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select DepartmentNo from JBEmployee where EmployeeName='Ann'").toString(), "11110001");
    // The new employee belongs to the selected department, so the narrowed list shows her at once.
    EXPECT_EQ(w.rowCount(), 1);

    // "......." picks another department through the department tree.
    w.setCurrentRow(0);
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmEmployeeEdit>(d);
        // Registered inside the outer handler, just before the button is clicked, so it receives
        // the department tree that opens on top of the editor. ReturnSelectedType then hands the
        // current node back to the editor.
        onNextDialog([&](QDialog* tree) {
            auto* t = qobject_cast<TfrmDepartMent*>(tree);
            ASSERT_NE(t, nullptr);
            t->suitreeBase->setCurrentItem(t->suitreeBase->findItems("Stock", Qt::MatchExactly | Qt::MatchRecursive).value(0));
            t->ReturnSelectedType();
        });
        e->btnDepartment->click();
        EXPECT_EQ(e->edtDepartment->text(), "Stock");
        // Nothing of that pick stays pending: a tree closed without a choice changes nothing.
        bool closedWithoutChoice = false;
        // The flag proves that the tree really opened a second time. Without it, an unchanged
        // "Stock" would also pass if the button had done nothing.
        onNextDialog([&](QDialog* tree) {
            ASSERT_NE(qobject_cast<TfrmDepartMent*>(tree), nullptr);
            closedWithoutChoice = true;
        });
        e->btnDepartment->click();
        EXPECT_TRUE(closedWithoutChoice);
        EXPECT_EQ(e->edtDepartment->text(), "Stock");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
    EXPECT_EQ(ScalarQuery(db(), "select DepartmentNo from JBEmployee where EmployeeName='Ann'").toString(), "11110002");
    EXPECT_EQ(w.rowCount(), 0);   // the list still shows the "Sales" department

    // Keep and continue: the copy starts with an empty department edit and a new code.
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmEmployeeEdit>(d);
        // With this box ticked a save stores the row but keeps the editor open on a copy. It is
        // cleared again before the second save so that this one closes the dialog.
        e->suichkContinue->setChecked(true);
        QTest::keyClicks(e->edtEmployeeName, "Bea");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->edtDepartment->text().isEmpty());
        EXPECT_EQ(e->focusWidget(), e->edtEmployeeCode);
        e->edtEmployeeCode->selectAll();   // the copied code is emptied: the next one is proposed
        QTest::keyClick(e->edtEmployeeCode, Qt::Key_Delete);
        e->suichkContinue->setChecked(false);
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    // Two rows named Bea come from this one run. Ann already holds 001, the first save takes 002,
    // and the copy, its code emptied, takes 003.
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(EmployeeCode, ',' order by EmployeeCode) from JBEmployee "
                                "where EmployeeName='Bea'").toString(),
              "002,003");
}

// The database keeps the Chinese words whatever the language is; translation happens on the way to
// the list and to the editor's boxes. Saving in English must therefore still write the Chinese
// word.
TEST_F(Staff, SexAndDiplomaAreStoredAsWrittenAndShownTranslated)
{
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, Sex, Diploma) "
                    "values ('E1', '001', 'Ann', '女', '本科')");
    // Set before the window is created, so that the list and the editor are both built in the
    // second language.
    GLanguageFlag = 1;
    TfrmEmployeeInfo w;
    w.show();
    ASSERT_EQ(w.rowCount(), 1);
    EXPECT_EQ(w.currentValue("Sex").toString(), TranslateText("女"));
    EXPECT_EQ(w.currentValue("Diploma").toString(), TranslateText("本科"));
    // Guards the checks around it: if the word had no translation, they would pass even with
    // nothing translated.
    EXPECT_NE(TranslateText("女"), "女");
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmEmployeeEdit>(d);
        EXPECT_EQ(e->cmbSex->currentText(), TranslateText("女"));
        EXPECT_EQ(e->cmbDiploma->currentText(), TranslateText("本科"));
        const int male = e->cmbSex->findText(TranslateText("男"));
        e->cmbSex->setCurrentIndex(male);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
        // emits it to act like a real choice.
        emit e->cmbSex->activated(male);
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
    // Sex was changed and diploma was not, and both come back in Chinese. The untouched field must
    // not be overwritten with its translated text either.
    EXPECT_EQ(ScalarQuery(db(), "select Sex || Diploma from JBEmployee").toString(), "男本科");
}

// ---------------------------------------------------------------- stores

TEST_F(Staff, AStoreKeeperIsAnyActiveEmployeeAndEnterOpensThePicker)
{
    // Each row tests one condition: Ann is an active salesman, Bob is active but no salesman, and
    // Cy is a salesman who is stopped. The picker must offer Ann and Bob.
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) values "
                    "('E1', '001', 'Ann', 1, 0), ('E2', '002', 'Bob', 0, 0), ('E3', '003', 'Cy', 1, 1)");
    TfrmStoreInfo w;
    w.show();
    // Declared outside the handlers because the picker is gone by the time the list of offered
    // employees is compared.
    QStringList offered;
    onNextDialog([&](QDialog* d) {
        auto* e = as<TfrmStoreEdit>(d);
        // "MRP可用" is shown and ticked: the store counts for planning.
        EXPECT_FALSE(e->chkMrpFlag->isHidden());
        QTest::mouseClick(e->chkMrpFlag, Qt::LeftButton);
        onNextDialog([&](QDialog* picker) {
            auto* s = qobject_cast<TfrmSelectEmployee*>(picker);
            ASSERT_NE(s, nullptr);
            // Collected before the search for E2, since reading the keys moves the current row.
            // The loop below then leaves Bob current for the select button.
            offered = keysOf(s, "EmployeeNo");
            for (int r = 0; r < s->rowCount(); ++r) {
                s->setCurrentRow(r);
                if (s->currentText("EmployeeNo") == "E2")
                    break;
            }
            s->suibtSelect->click();
        });
        // The Return key in the employee edit opens the picker, and keyClick comes back once the
        // picker has closed. The chosen name can therefore be checked on the next line.
        e->edtEmployee->setFocus();
        QTest::keyClick(e->edtEmployee, Qt::Key_Return);
        EXPECT_EQ(e->edtEmployee->text(), "Bob");
        QTest::keyClicks(e->edtStoreName, "Main");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(offered, (QStringList{"E1", "E2"}));   // not only salesmen; never the stopped one
    EXPECT_EQ(ScalarQuery(db(), "select EmployeeNo from JBStore where StoreName='Main'").toString(), "E2");
    // The store row holds only the employee's number. The list must show the name that belongs to
    // it, on the row just added.
    EXPECT_EQ(w.currentValue("EmployeeName").toString(), "Bob");
    EXPECT_EQ(ScalarQuery(db(), "select StopFlag from JBStore where StoreName='Main'").toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select MrpFlag from JBStore where StoreName='Main'").toInt(), 1);
}

// ---------------------------------------------------------------- brands

TEST_F(Staff, AStoppedBrandLeavesTheGoodsCardsBrandList)
{
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName, StopFlag) values "
                    "('B1', 'A01', 'Alpha', 0), ('B2', 'A02', 'Beta', 1)");
    // The brands a new goods card offers in its brand box.
    const auto offered = [&] {
        QString sql;
        GetModuleSQL(QStringLiteral("SQLGoods"), sql);
        // Declared before the card so that it is destroyed after it. In the other order the owner
        // would try to delete its child, which lives on the stack.
        QWidget owner;
        TfrmGoodsEdit card(&owner);
        card.strTableName = QStringLiteral("JBGoods");
        card.strTableKey = QStringLiteral("GoodsNo");
        // The condition 1=2 matches no row, so the card opens without any stored goods. The brand
        // box is filled all the same, and that is the part under test.
        card.strBaseSQL = FillCondition(sql, QStringLiteral("1=2"));
        card.intEdit = 1;
        card.show();
        QStringList keys;
        // Entries without a key, such as a blank choice, are not brands and are left out of the
        // result.
        for (int i = 0; i < card.cmbBrand->count(); ++i)
            if (!card.cmbBrand->itemData(i).toString().isEmpty())
                keys << card.cmbBrand->itemData(i).toString();
        keys.sort();
        return keys;
    };
    // The steps build on each other. At the start B1 is active and B2 stopped. Stopping B1 leaves
    // no brand, starting B2 gives B2 alone, and starting B1 again gives both. Changing the order
    // of the steps changes the expected lists.
    const struct {
        const char* key;
        bool tick;   // click "停用"
        QStringList expected;
    } steps[] = {
        {"B1", true, {}},
        {"B2", true, {"B2"}},   // clicking a stopped brand's box starts it again
        {"B1", true, {"B1", "B2"}},
    };
    TfrmBrandInfo w;
    w.show();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            if (w.currentValue("BrandNo").toString() == s.key)
                break;
        }
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmBrandEdit>(d);
            if (s.tick)
                e->chkStopFlag->click();
            e->suibtSave->click();
        });
        EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
        // offered() builds a new goods card on each call, so the check sees the brand table as it
        // is after this step's save.
        EXPECT_EQ(offered(), s.expected);
    }
}

// ---------------------------------------------------------------- expense items

TEST_F(Staff, ExpenseChecksComeInOrderAndNoCodeIsProposed)
{
    // The checks run in the order code, name, type. With everything missing the code is reported,
    // and the type is reported only once code and name are both there. The last row has all three
    // and is saved.
    const struct {
        const char* code;
        const char* name;
        bool typed;   // a type picked in the tree
        const char* message;
    } cases[] = {
        {"", "", false, "【费用编号】不能为空"},
        {"", "Rent", true, "【费用编号】不能为空"},
        {"E01", "", true, "【费用名称】不能为空"},
        {"E01", "Rent", false, "【费用项目类别】不能为空"},
        {"E01", "Rent", true, "保存成功"},
    };
    boxes->defaultAnswer = mrYes;
    TfrmExpenseInfo w;
    w.show();
    // Selecting the root clears any category the list would pass to a new item. The editor then
    // starts with an empty type, and a round gets one only by picking it in the tree.
    w.typeTreeClick(w.suiTreeType->topLevelItem(0));   // the root: no type handed over
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        boxes->clear();
        onNextDialog([&](QDialog* d) {
            auto* e = as<TfrmExepenseEdit>(d);
            EXPECT_TRUE(e->edtType->text().isEmpty());
            QTest::keyClicks(e->edtExpenseCode, c.code);
            QTest::keyClicks(e->edtExpenseName, c.name);
            if (c.typed) {
                // Registered only in the rounds that click the type button. In the others it would
                // stay waiting and catch a later dialog that is not a type tree.
                onNextDialog([](QDialog* tree) {
                    auto* t = qobject_cast<TfrmExpenseType*>(tree);
                    ASSERT_NE(t, nullptr);
                    t->suitreeBase->setCurrentItem(
                        t->suitreeBase->findItems(TranslateText("自营费用"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
                    t->ReturnSelectedType();
                });
                e->btnType->click();
            }
            e->suibtSave->click();
            EXPECT_EQ(boxes->messages().value(0), c.message);
            // The code edit must hold exactly what was typed, even after a refused save. Unlike
            // employees and stores, an expense item gets no proposed code.
            EXPECT_TRUE(e->edtExpenseCode->text() == QLatin1String(c.code));
            if (e->isVisible()) {   // the focus goes to the missing field
                EXPECT_TRUE(e->focusWidget() == e->edtExpenseCode || e->focusWidget() == e->edtExpenseName
                            || e->focusWidget() == e->edtType);
            }
            if (e->isVisible())
                e->reject();   // the question about unsaved input is answered Yes
        });
        EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    }
    // Five rounds leave a single row, the one from the last. The number after the slash is that of
    // the category picked in the tree.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(ExpenseCode || '/' || TypeNo, ',') from JBExpense").toString(),
              "E01/00000005");
}

// The caller chooses the side through the hand-over record. The picker must open with the matching
// top category selected and list the items of that category together with those of the categories
// below it: X2 has type 00000005 and still appears under the second top category.
TEST_F(Staff, TheExpensePickerOpensOnIncomeOrExpenseItems)
{
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('X1', 'I01', 'Scrap sales', '00000001'), ('X2', 'E01', 'Rent', '00000005'), "
                    "('X3', 'E02', 'Freight', '00000002')");
    // The income kind is the first top category the server returns, the expense kind the second.
    const struct {
        bool income;
        const char* kind;
        QStringList rows;
    } cases[] = {{true, "收入类", {"X1"}}, {false, "支出类", {"X2", "X3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WindowHandOver handOver;
        handOver.pickIncomeItems = c.income;
        QString selected;
        QStringList shown;
        onNextDialog([&](QDialog* d) {
            auto* s = qobject_cast<TfrmSelectExpense*>(d);
            // An ASSERT inside a handler leaves only the handler, not the test. The variables
            // outside then stay empty, and the comparisons after the call fail as well.
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s->suiTreeSelect->currentItem(), nullptr);
            selected = s->suiTreeSelect->currentItem()->text(0);
            shown = keysOf(s, "ExpenseNo");
            // keysOf has left the last row current, so the row to be picked is set explicitly.
            s->setCurrentRow(0);
            s->suibtSelect->click();
        });
        DataSet ds;
        // An empty search value goes straight to the picker. The call returns true after a
        // selection and leaves the picked row in ds.
        EXPECT_TRUE(FindOrPickExpense("ExpenseCode", "", "", ds, handOver));
        EXPECT_EQ(selected, TranslateText(c.kind));
        EXPECT_EQ(shown, c.rows);
        // Accepts any row of the expected set, since the test does not fix the order of the rows
        // in the grid.
        EXPECT_TRUE(c.rows.contains(ds.value("ExpenseNo").toString()));
    }
}

// In English the item picker's grid shows the categories every set starts with as its
// tree does, in English (a category a firm named stays as written), and the tree shows
// its texts whole.
TEST_F(Staff, TheExpensePickerShowsTheSeededKindsInEnglishAndItsTreeWhole)
{
    // A category of the firm's own below the second top category. Its AutoCode is the parent's
    // 00000002 followed by its own 11110001.
    ExecPlain(db(), "insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                    "('11110001', '204', '运杂费', 2, '0000000211110001')");
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('X1', 'E01', 'Rent', '00000003'), ('X2', 'E02', 'Freight', '00000005'), "
                    "('X3', 'E03', 'Tolls', '11110001')");
    GLanguageFlag = 1;
    QStringList kinds;
    QStringList cut;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelectExpense*>(d);
        ASSERT_NE(s, nullptr);
        // The window is shown and pending events are processed first, because column widths and
        // item positions are only final after the layout has run.
        d->show();
        QCoreApplication::processEvents();
        // Finds the column by field name and converts the grid's index into the model's.
        // displayText then turns the stored value into the text the user sees, which is where the
        // translation shows.
        const int column = s->dbgSelect->modelColumnOf(s->dbgSelect->columnIndexOf("TypeName"));
        ASSERT_GE(column, 0);
        const QAbstractItemModel* rows = s->dbgSelect->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            kinds << s->dbgSelect->displayText(column, rows->index(r, column).data(Qt::EditRole));
        kinds.sort();
        QTreeWidget* tree = s->suiTreeSelect;
        // Children of collapsed nodes have no visible rectangle, so the whole tree is opened
        // before it is measured.
        tree->expandAll();
        QCoreApplication::processEvents();
        const QFontMetrics metrics(tree->font());
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect place = tree->visualItemRect(*it);
            // A text counts as cut when its left edge, its width and 6 pixels of margin exceed the
            // visible width. With a left edge of 40 and a width of 100, the viewport must be at
            // least 146 pixels wide.
            if (place.left() + metrics.horizontalAdvance((*it)->text(0)) + 6 > tree->viewport()->width())
                cut << (*it)->text(0);
        }
        // Leaves without a selection; this test looks only at what was displayed, so the result of
        // the call below is not checked.
        s->suibtQuit->click();
    });
    DataSet ds;
    FindOrPickExpense("ExpenseCode", "", "", ds, WindowHandOver());
    // Back to the first language before the comparison. The expected texts name their language in
    // the call to TranslateTo and do not need the global flag.
    GLanguageFlag = 0;
    QStringList expected{TranslateTo(QStringLiteral("对方垫付"), 1), TranslateTo(QStringLiteral("自营费用"), 1), QStringLiteral("运杂费")};
    expected.sort();
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
}

TEST_F(Staff, TheExpenseListShowsTheKindsTranslated)
{
    // The operator's category 收入类别 begins with the fixed kind 收入类. A translation that replaced
    // parts of a text would change it, so it shows that whole names are compared.
    ExecPlain(db(), "insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                    "('11110001', '9', '收入类别', 1, '0000000111110001')");
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('X1', 'I01', 'Scrap', '00000001'), ('X2', 'I02', 'Fees', '11110001')");
    GLanguageFlag = 1;
    TfrmExpenseInfo w;
    w.show();
    QStringList names;
    for (int r = 0; r < w.rowCount(); ++r) {
        w.setCurrentRow(r);
        names << w.currentValue("TypeName").toString();
    }
    names.sort();
    // Only the fixed kinds are translated; an operator's own name stays as written.
    QStringList expected{TranslateText("收入类"), QStringLiteral("收入类别")};
    expected.sort();
    EXPECT_EQ(names, expected);
    ASSERT_NE(w.suiTreeType->topLevelItem(0)->child(0), nullptr);
    // The tree beside the list follows the same rule: the first node under its root is the fixed
    // income kind in the second language.
    EXPECT_EQ(w.suiTreeType->topLevelItem(0)->child(0)->text(0), TranslateText("收入类"));
}

// ---------------------------------------------------------------- saving

TEST_F(Staff, ADuplicateCodeFailsAndTheExpenseSaveIsRolledBack)
{
    // Each table starts with one row coded D01, the row the new entry will collide with.
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E1', 'D01', 'x')");
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 'D01', 'x')");
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('X1', 'D01', 'x', '00000005')");
    // One set of steps serves three windows. open creates the list, whose ownership passes to the
    // loop's unique_ptr, and fill types a code and a name into that window's editor.
    struct Case {
        const char* table;
        std::function<TfrmRootBaseInfo*()> open;
        std::function<void(TfrmRootSet*, const QString& code)> fill;
    };
    const Case cases[] = {
        {"JBEmployee", [] { return new TfrmEmployeeInfo; },
         [](TfrmRootSet* d, const QString& code) {
             // fill runs twice on the same dialog, so the code is cleared before typing; otherwise
             // the second code would be added to the first. What ends up in the name edit does not
             // matter, as the test does not read it.
             auto* e = qobject_cast<TfrmEmployeeEdit*>(d);
             e->edtEmployeeCode->clear();
             QTest::keyClicks(e->edtEmployeeCode, code);
             QTest::keyClicks(e->edtEmployeeName, "Dup");
         }},
        {"JBStore", [] { return new TfrmStoreInfo; },
         [](TfrmRootSet* d, const QString& code) {
             auto* e = qobject_cast<TfrmStoreEdit*>(d);
             e->edtStoreCode->clear();
             QTest::keyClicks(e->edtStoreCode, code);
             QTest::keyClicks(e->edtStoreName, "Dup");
         }},
        {"JBExpense", [] { return new TfrmExpenseInfo; },
         [](TfrmRootSet* d, const QString& code) {
             auto* e = qobject_cast<TfrmExepenseEdit*>(d);
             e->edtExpenseCode->clear();
             QTest::keyClicks(e->edtExpenseCode, code);
             QTest::keyClicks(e->edtExpenseName, "Dup");
         }},
    };
    // A second connection sees only committed rows. Counting through it shows that a save was
    // really committed, which the program's own connection could not show while its transaction
    // was still open.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(db(), "staff_other");
    ASSERT_TRUE(other.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<TfrmRootBaseInfo> w(c.open());
        w->show();
        // A list without a type tree skips this. In a tree that lacks the category, findItems
        // returns nothing and value(0) passes null.
        if (w->suiTreeType)   // the expense list hands over a type
            w->typeTreeClick(w->suiTreeType->findItems(TranslateText("自营费用"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        boxes->clear();
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmRootSet*>(d);
            c.fill(e, "d01");   // codes are unique without regard to case
            e->suibtSave->click();
            EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败，已存在相同编号"});
            EXPECT_TRUE(e->isVisible());
            // After the failed save the data set is still in an editing state, so the input is
            // kept and can be corrected.
            EXPECT_TRUE(e->dtsBaseInfo->state() != DataSet::State::Browse);
            // Corrected, the same dialog saves: nothing of the failed attempt is left open.
            c.fill(e, "D02");
            e->suibtSave->click();
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
        const QString table = QString::fromLatin1(c.table);
        // Two rows are the one inserted at the start and the corrected D02. A third would mean
        // that the failed attempt had been stored too.
        EXPECT_EQ(ScalarQuery(other, QStringLiteral("select count(*) from %1").arg(table)).toInt(), 2);
    }
    // Counts the sessions of this database that wait inside an open transaction. The pattern with
    // % also covers PostgreSQL's "idle in transaction (aborted)", the state a failed statement
    // leaves behind when nobody rolls back.
    EXPECT_EQ(ScalarQuery(other, "select count(*) from pg_stat_activity where datname = current_database() "
                                 "and state like 'idle in transaction%'").toInt(),
              0);
    // The order matters to Qt: removeDatabase expects that no QSqlDatabase object still refers to
    // the connection, so the local handle is closed and replaced by an empty one first.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("staff_other");
}

// ---------------------------------------------------------------- windows

TEST_F(Staff, TheListsLinkTheirReportsInOrder)
{
    // Order and separators are part of the check. "-" marks a separator, so the stores menu has
    // three groups of two, two and two entries.
    const struct {
        const char* window;
        std::function<TfrmRootBaseInfo*()> open;
        QStringList items;
    } cases[] = {
        {"employees", [] { return new TfrmEmployeeInfo; }, {"N178", "N179", "N190", "N191"}},
        {"stores", [] { return new TfrmStoreInfo; }, {"N183", "N195", "-", "N199", "N202", "-", "N214", "N215"}},
        {"expense items", [] { return new TfrmExpenseInfo; },
         {"N148", "N149", "N154", "N155", "N142", "N143", "N4", "N5", "-", "N7", "N8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<TfrmRootBaseInfo> w(c.open());
        w->show();
        EXPECT_EQ(reportItems(*w), c.items);
        w->hide();
        w->show();   // a second show does not add them twice
        EXPECT_EQ(reportItems(*w), c.items);
    }
    // The captions are those of the main menu.
    TfrmStoreInfo stores;
    stores.show();
    auto* menu = stores.findChild<QMenu*>("suipopReport");
    ASSERT_NE(menu, nullptr);
    // The first entry is N183 according to the table above; here its visible caption is checked in
    // the default language.
    EXPECT_EQ(menu->actions().value(0)->text(), "仓库采购汇总表");
}

TEST_F(Staff, TheWindowsAreRegisteredWithTheirRoutinesAndCommands)
{
    // Checks only that a factory is registered under each class name; no window is created.
    for (const char* cls : {"TfrmEmployeeInfo", "TfrmStoreInfo", "TfrmBrandInfo", "TfrmExpenseInfo", "TfrmExpenseType"}) {
        SCOPED_TRACE(cls);
        EXPECT_TRUE(static_cast<bool>(WindowFactoryFor(cls)));
    }
    const struct {
        const char* cls;
        const char* objectName;
    } editors[] = {{"TfrmEmployeeEdit", "frmEmployeeEdit"}, {"TfrmStoreEdit", "frmStoreEdit"},
                   {"TfrmBrandEdit", "frmBrandEdit"}, {"TfrmExepenseEdit", "frmExepenseEdit"}};
    QWidget owner;
    // Editors are created by class name, and the object name shows that the right one came back.
    // The spelling "Exepense" is part of both names and must be kept, since the lookup goes by the
    // string.
    for (const auto& e : editors) {
        SCOPED_TRACE(e.cls);
        TfrmRootSet* editor = CreateEditor(e.cls, &owner);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), e.objectName);
    }
    // The routines open these pickers; salesmen are picked in the employee picker.
    using Routine = bool (*)(const QString&, const QString&, const QString&, DataSet&);
    // The function pointer type has four parameters, so for expenses it picks the overload without
    // a hand-over record.
    const struct {
        Routine routine;
        const char* column;
        const char* dialog;
    } pickers[] = {{FindOrPickEmployee, "EmployeeCode", "TfrmSelectEmployee"},
                   {FindOrPickSalesman, "EmployeeCode", "TfrmSelectEmployee"},
                   {FindOrPickStore, "StoreCode", "TfrmSelectStore"},
                   {FindOrPickExpense, "ExpenseCode", "TfrmSelectExpense"}};
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.dialog);
        QString shown;
        // No row has the code "none", so each routine falls back to its picker. The class name is
        // read while the dialog is open, and rejecting it must make the routine return false.
        onNextDialog([&](QDialog* d) {
            shown = QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        DataSet ds;
        EXPECT_FALSE(p.routine(p.column, "none", "", ds));
        EXPECT_EQ(shown, p.dialog);
    }

    // Declared after owner, so the tree is deleted first and the owner does not delete it a second
    // time.
    std::unique_ptr<TfrmTypeBase> tree(CreateTypeTree("jbexpensetype", &owner));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->windowTitle(), "费用/收入类别");
    // The two children are the top categories for income and expense, on which the expense
    // picker's choice of side depends.
    EXPECT_EQ(tree->rootNode()->childCount(), 2);

    // Both main-menu commands of employees show the one list.
    TfrmMain main;
    main.show();
    QWidget* list = main.runCommand("NJBEmployee");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "frmEmployeeInfo");
    // Compares pointers: the second command must return the window that is already there, not
    // another one of the same class.
    EXPECT_EQ(main.runCommand("NQTEmployee"), list);
}

} // namespace
