// The header lookups bound by the "lookupTag" property and the line lookups of a
// document window, on a plain window with a master and a lines data set.
#include "BillPartsTest.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Select.h"
#include "TypeBase.h"
#include "posting/DocumentKind.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Holds the rows that the lookups search and the helpers that drive them. Header tests go through
// openMaster, place tagged controls and call bindControls again; line tests build the lines data
// set themselves and call only bindLines. A lookup then starts from a button, from Return in an
// edit or from a changed field, and ends in a direct hit or in a dialog that the test answers.
class Lookups : public testsupport::BillPartsTest {
protected:
    void SetUp() override
    {
        BillPartsTest::SetUp();
        // P3 is stopped, so its exact code must neither be found directly nor be offered in the
        // picker.
        ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, Address, SendAddress, TelePhone, "
                        "LinkMan, NeedPay, StopFlag) values "
                        "('P1', 'SUP01', 'Acme Supplies', '1 Mill Road', '2 Dock Lane', '555-0101', 'Ann', 30, 0), "
                        "('P2', 'SUP02', 'Beta Parts', 'Harbour 5', null, '555-0102', 'Bob', 0, 0), "
                        "('P3', 'OLD01', 'Old Trading', null, null, null, null, 0, 1)");
        // Only C1 and C2 may be offered, as C3 is stopped. Clients share the address and telephone
        // fields of the master with suppliers.
        ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, Address, TelePhone, NeedRecive, StopFlag) "
                        "values ('C1', 'CL01', 'Carla Foods', 'Market 3', '555-0201', 120, 0), "
                        "('C2', 'CL02', 'Delta Shop', 'Main 9', '555-0202', 0, 0), "
                        "('C3', 'CL03', 'Gone Ltd', null, null, 0, 1)");
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values "
                        "('S1', 'ST01', 'Main store', 0), ('S2', 'ST02', 'Shop floor', 0), ('S3', 'ST09', 'Closed', 1)");
        // Sam is a salesman by CountermanFlag and Carl is not, so code EM02 is found by an
        // employee lookup and missed by a salesman lookup.
        ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) values "
                        "('E1', 'EM01', 'Sales Sam', 1, 0), ('E2', 'EM02', 'Clerk Carl', 0, 0)");
        ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName) values "
                        "('A1', 'AC01', 'Cash box'), ('A2', 'AC02', 'Bank one')");
    }

    // A button and an edit carrying a lookup tag, as a document window places them.
    QLineEdit* addTagged(int tag, const QString& text = {})
    {
        // Both widgets are children of the window and go with it. The tag is also part of their
        // object names, which is how buttonOf finds the button again.
        auto* b = new QPushButton(window.get());
        b->setObjectName(QStringLiteral("btLookup%1").arg(tag));
        b->setProperty(kLookupTagProperty, tag);
        auto* e = new QLineEdit(text, window.get());
        e->setObjectName(QStringLiteral("edLookup%1").arg(tag));
        e->setProperty(kLookupTagProperty, tag);
        return e;
    }
    // Gives null for a tag that has not been placed, so addTagged has to come first.
    QPushButton* buttonOf(int tag) { return window->findChild<QPushButton*>(QStringLiteral("btLookup%1").arg(tag)); }

    void openMaster(const QStringList& fields)
    {
        // NeedRecive is added to every master, apart from the fields a test asks for.
        makeDataSet(*master, fields, {QStringLiteral("NeedRecive")});
        // The fields need a current row to be written to, so one is appended before the lookups
        // are bound.
        master->append();
        lookups = new DocumentLookups(window.get(), *master, *lines, nullptr);
        // Tests place their controls after this call and therefore call bindControls once more;
        // this first call cannot see those controls.
        lookups->bindControls();
        lookups->bindMaster();
    }
    // A null value and an empty text both come out as "", so tests that must tell them apart ask
    // the master directly.
    QString m(const char* f) const { return master->value(QLatin1String(f)).toString(); }

    // Picks the row whose key field holds key in a pick dialog.
    static void pickRow(QDialog* d, const QString& keyField, const QString& key)
    {
        auto* s = qobject_cast<TfrmSelect*>(d);
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(s, nullptr);
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            if (s->currentText(keyField) == key) {
                // Clicking the dialog's own select button takes the same way out as an operator
                // does, so the chosen row is handed over as usual.
                s->suibtSelect->click();
                return;
            }
        }
        ADD_FAILURE() << "row " << key.toStdString() << " not offered";
    }
    static QStringList offered(QDialog* d, const QString& keyField)
    {
        auto* s = qobject_cast<TfrmSelect*>(d);
        QStringList keys;
        // Reading a row makes it current, so the dialog stands on its last row afterwards. A
        // dialog that is no TfrmSelect gives an empty list.
        for (int r = 0; s && r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            keys << s->currentText(keyField);
        }
        // Sorted, so that the expected lists do not depend on the order in which the picker shows
        // its rows.
        keys.sort();
        return keys;
    }

    DocumentLookups* lookups = nullptr;   // owned by the window
};

const QStringList kLookupsPartyFields{"SupplierNo", "SupplierName", "Address", "SendAddress", "TelePhone", "LinkMan",
                                      "ClientNo", "ClientName"};

struct LookupsRoadCase {
    const char* name;
    bool byButton;   // else the master's name field is typed
};

// Runs the same test body for each road into the lookup, so both must end in the same header
// values.
class LookupsRoads : public Lookups, public ::testing::WithParamInterface<LookupsRoadCase> {};

TEST_P(LookupsRoads, AnExactSupplierCodeFillsThePartyWithoutADialog)
{
    openMaster(kLookupsPartyFields);
    // The button road reads the code from this edit. The other road leaves the edit alone and
    // writes the same code into the master's name field.
    QLineEdit* edit = addTagged(DocumentLookups::Supplier, QStringLiteral("sup01"));
    lookups->bindControls();
    if (GetParam().byButton)
        buttonOf(DocumentLookups::Supplier)->click();
    else
        master->setValue("SupplierName", "sup01");
    Q_UNUSED(edit);
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(m("SupplierNo"), "P1");
    EXPECT_EQ(m("SupplierName"), "Acme Supplies");
    EXPECT_EQ(m("Address"), "1 Mill Road");
    EXPECT_EQ(m("SendAddress"), "2 Dock Lane");
    EXPECT_EQ(m("TelePhone"), "555-0101");
    EXPECT_EQ(m("LinkMan"), "Ann");
    // A supplier has no receivable: the master's stays as it was.
    EXPECT_TRUE(master->value("NeedRecive").isNull());
}

// The case name becomes the last part of the test name, so it has to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Roads, LookupsRoads,
                         ::testing::Values(LookupsRoadCase{"button", true}, LookupsRoadCase{"nameTyped", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookups, AStoppedSupplierCodeOpensThePickerFilteredAndClosingClearsTheParty)
{
    openMaster(kLookupsPartyFields);
    addTagged(DocumentLookups::Supplier, QStringLiteral("OLD01"));
    lookups->bindControls();
    // The master gets a party first, so that its clearing can be seen. Writing SupplierNo opens no
    // dialog of its own, as the count of one below shows.
    master->setValue("SupplierNo", "P2");
    master->setValue("Address", "kept");
    QString filter;
    QStringList shown;
    // The answer has to be registered before the click, because the dialog opens and closes within
    // it.
    onNextDialog([&](QDialog* d) {
        filter = qobject_cast<TfrmSelect*>(d)->suiCodeWhere->text();
        shown = offered(d, "SupplierNo");
        d->reject();
    });
    buttonOf(DocumentLookups::Supplier)->click();
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(filter, "OLD01");
    EXPECT_TRUE(shown.isEmpty()) << shown.join(',').toStdString();   // the stopped one is not offered
    EXPECT_TRUE(master->value("SupplierNo").isNull());
    EXPECT_EQ(m("SupplierName"), "");
    // Clearing the party takes its number and name only; the address stays as it was entered.
    EXPECT_EQ(m("Address"), "kept");
}

TEST_F(Lookups, EnterInAnEmptyCustomerEditOpensTheWholeListAndInAFilledOneNothing)
{
    openMaster(kLookupsPartyFields);
    QLineEdit* edit = addTagged(DocumentLookups::Client);
    lookups->bindControls();
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        shown = offered(d, "ClientNo");
        // pickRow searches from the first row again, so it does not matter that offered has moved
        // the current row.
        pickRow(d, "ClientNo", "C2");
    });
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(shown, (QStringList{"C1", "C2"}));
    EXPECT_EQ(m("ClientNo"), "C2");
    EXPECT_EQ(m("ClientName"), "Delta Shop");
    EXPECT_EQ(m("Address"), "Main 9");

    edit->setText("Delta Shop");
    QTest::keyClick(edit, Qt::Key_Return);
    // Still the one dialog from the empty edit: Return in an edit with text opens no second one.
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(m("ClientNo"), "C2");
}

TEST_F(Lookups, TheWindowsOwnCustomerRoutineRunsOnEveryRoad)
{
    openMaster(kLookupsPartyFields);
    QLineEdit* edit = addTagged(DocumentLookups::Client, QStringLiteral("CL01"));
    lookups->bindControls();
    int runs = 0;
    QString nameAfter;
    // The routine takes the place of the plain lookup and starts that itself through runLookup.
    // That call must not come back to the routine, or it would never end; one run for one click
    // shows that it does not.
    lookups->setLookupOverride(DocumentLookups::Client, [&] {
        ++runs;
        lookups->runLookup(DocumentLookups::Client);
        // Read after runLookup has returned, when the header already holds the new client.
        nameAfter = m("ClientName");   // what a sales window shows its credit for
    });
    buttonOf(DocumentLookups::Client)->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nameAfter, "Carla Foods");
    // The second road: a code written into the name field reaches the routine just as the button
    // does.
    master->setValue("ClientName", "cl02");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(nameAfter, "Delta Shop");
    // The number is emptied before the name. A name emptied while a number is still set counts as
    // a change and opens the picker, as the store test below shows.
    master->setValue("ClientNo", QVariant());
    master->setValue("ClientName", QVariant());
    EXPECT_EQ(runs, 2);   // nothing chosen and nothing typed: no lookup
    edit->clear();
    onNextDialog([](QDialog* d) { d->reject(); });
    QTest::keyClick(edit, Qt::Key_Return);
    // The routine has run even though its dialog was closed without a choice.
    EXPECT_EQ(runs, 3);
}

TEST_F(Lookups, AClearedStoreNameOpensTheStorePickerUnfilteredAndClosingClearsTheStore)
{
    openMaster({"StoreNo", "StoreCode", "StoreName"});
    addTagged(DocumentLookups::Store);
    lookups->bindControls();
    // An exact code written into the name field fills number, code and name, so the store is set
    // before the name is emptied below.
    master->setValue("StoreName", "st01");
    EXPECT_EQ(m("StoreNo"), "S1");
    EXPECT_EQ(m("StoreCode"), "ST01");
    EXPECT_EQ(m("StoreName"), "Main store");
    EXPECT_EQ(modalShown, 0);

    // Starts with a text the dialog would not hold, so the empty filter expected below proves that
    // the handler ran and read it.
    QString filter = "unset";
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        filter = qobject_cast<TfrmSelect*>(d)->suiCodeWhere->text();
        shown = offered(d, "StoreNo");
        d->reject();
    });
    // StoreNo still holds S1 at this point, which is why the empty name is not ignored but opens
    // the picker.
    master->setValue("StoreName", "");
    EXPECT_EQ(filter, "");
    EXPECT_EQ(shown, (QStringList{"S1", "S2"}));
    EXPECT_TRUE(master->value("StoreNo").isNull());
    EXPECT_EQ(m("StoreCode"), "");
    EXPECT_EQ(m("StoreName"), "");
}

TEST_F(Lookups, OutAndInStoresFillTheirOwnFieldsAndMayBeTheSame)
{
    openMaster({"OutStoreNo", "OutStoreCode", "OutStoreName", "InStoreNo", "InStoreCode", "InStoreName"});
    // Both sides look up the same store, S2, each through its own tag, so a mix-up of the Out and
    // In fields would leave one side empty.
    addTagged(DocumentLookups::OutStore, QStringLiteral("ST02"));
    addTagged(DocumentLookups::InStore, QStringLiteral("ST02"));
    lookups->bindControls();
    buttonOf(DocumentLookups::OutStore)->click();
    buttonOf(DocumentLookups::InStore)->click();
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(m("OutStoreNo"), "S2");
    EXPECT_EQ(m("OutStoreName"), "Shop floor");
    EXPECT_EQ(m("InStoreNo"), "S2");
    EXPECT_EQ(m("InStoreCode"), "ST02");
    // The same store on both sides brings no message, unlike the same account on both sides of a
    // transfer line.
    EXPECT_TRUE(boxes->messages().isEmpty());
}

TEST_F(Lookups, TheDepartmentButtonAlwaysOpensTheTree)
{
    openMaster({"DepartmentNo", "DepartmentName"});
    ExecPlain(db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'D01', 'Sales', 0, '11110001')");
    // D01 is the code of an existing department, so a lookup that tried the text first would find
    // it and open no tree.
    addTagged(DocumentLookups::Department, QStringLiteral("D01"));
    lookups->bindControls();
    {
        // Without the hold, writing the name Sales would itself start a lookup and open the tree.
        // The block ends the hold before the button is clicked.
        FieldSignalHold quiet(*master);   // as the department stood when the document opened
        master->setValue("DepartmentNo", "11110001");
        master->setValue("DepartmentName", "Sales");
    }
    bool tree = false;
    onNextDialog([&](QDialog* d) {
        tree = qobject_cast<TfrmTypeBase*>(d) != nullptr;
        d->reject();
    });
    buttonOf(DocumentLookups::Department)->click();
    EXPECT_EQ(modalShown, 1);   // the typed code is no reason to skip the tree
    EXPECT_TRUE(tree);
    // Closing the tree without a choice clears the department that was set above.
    EXPECT_TRUE(master->value("DepartmentNo").isNull());
    EXPECT_EQ(m("DepartmentName"), "");
}

struct LookupsDepartmentCase {
    const char* name;
    const char* typed;
    int trees;             // the department tree opened (and closed without a choice)
    const char* number;    // the department then, empty for none
    const char* shown;
};

// Lets gtest print a failing case by its name instead of the bytes of the struct.
void PrintTo(const LookupsDepartmentCase& c, std::ostream* os) { *os << c.name; }

class LookupsDepartments : public Lookups, public ::testing::WithParamInterface<LookupsDepartmentCase> {};

// A department code typed into the edit is found as a supplier's is, without regard to
// case; a text that is no code opens the tree (which cannot be filtered by it).
TEST_P(LookupsDepartments, ATypedCodeIsFoundAnyOtherTextOpensTheTree)
{
    const LookupsDepartmentCase& c = GetParam();
    openMaster({"DepartmentNo", "DepartmentName"});
    ExecPlain(db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'D01', 'Sales', 0, '11110001'), ('11110002', '03', 'Stores', 0, '11110002')");
    addTagged(DocumentLookups::Department);
    lookups->bindControls();
    bool tree = false;
    // An answer is prepared only where a tree is expected. In the other cases the flag stays false
    // and the dialog count has to stay at zero.
    if (c.trees > 0)
        onNextDialog([&](QDialog* d) {
            tree = qobject_cast<TfrmTypeBase*>(d) != nullptr;
            d->reject();
        });
    master->setValue("DepartmentName", QString::fromUtf8(c.typed));
    EXPECT_EQ(modalShown, c.trees);
    EXPECT_EQ(tree, c.trees > 0);
    EXPECT_EQ(m("DepartmentNo"), QString::fromUtf8(c.number));
    EXPECT_EQ(m("DepartmentName"), QString::fromUtf8(c.shown));
}

// Sales is the name of an existing department and still opens the tree, because only codes are
// matched. 04 differs from 03 and D01 and so finds nothing either.
INSTANTIATE_TEST_SUITE_P(Typed, LookupsDepartments,
                         ::testing::Values(LookupsDepartmentCase{"digits", "03", 0, "11110002", "Stores"},
                                           LookupsDepartmentCase{"otherCase", "d01", 0, "11110001", "Sales"},
                                           LookupsDepartmentCase{"noCode", "04", 1, "", ""},
                                           LookupsDepartmentCase{"aName", "Sales", 1, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookups, AReadOnlyEditMakesEveryRoadDoNothing)
{
    openMaster(kLookupsPartyFields);
    QLineEdit* edit = addTagged(DocumentLookups::Supplier, QStringLiteral("SUP01"));
    lookups->bindControls();
    // Set after bindControls, so the lookups have to check the edit when they run and not when
    // they are bound.
    edit->setReadOnly(true);
    buttonOf(DocumentLookups::Supplier)->click();
    // Both roads would otherwise have an effect: SUP01 would fill P1 by the button, and Return in
    // the empty edit would open the whole list.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(modalShown, 0);
    EXPECT_TRUE(master->value("SupplierNo").isNull());
}

TEST_F(Lookups, AfterASalesmanLookupTheEmployeeNameLooksUpSalesmenUntilTheMasterOpensAgain)
{
    openMaster({"EmployeeNo", "EmployeeName"});
    addTagged(DocumentLookups::Salesman, QStringLiteral("EM01"));
    lookups->bindControls();
    // Bound as the employee: a clerk who sells nothing is found.
    master->setValue("EmployeeName", "EM02");
    EXPECT_EQ(m("EmployeeNo"), "E2");
    EXPECT_EQ(modalShown, 0);

    // The edit holds EM01, so Sam is found without a dialog. The same click switches the name
    // field from employees to salesmen.
    buttonOf(DocumentLookups::Salesman)->click();
    EXPECT_EQ(m("EmployeeNo"), "E1");
    EXPECT_EQ(lookups->employeeNameTag(), int(DocumentLookups::Salesman));
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        shown = offered(d, "EmployeeNo");
        d->reject();
    });
    master->setValue("EmployeeName", "EM02");
    EXPECT_EQ(modalShown, 1);   // the clerk is no salesman
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(master->value("EmployeeNo").isNull());

    // Binding the master again puts the name field back to employees, so EM02 is found directly
    // and the dialog count stays at one.
    lookups->bindMaster();
    master->setValue("EmployeeName", "EM02");
    EXPECT_EQ(m("EmployeeNo"), "E2");
    EXPECT_EQ(modalShown, 1);
}

TEST_F(Lookups, TheAccountFillsItsTypeAndName)
{
    openMaster({"RePayType", "RePayName"});
    // The account's number goes into RePayType, not into a field named after a number; the
    // lower-case code still finds AC02.
    addTagged(DocumentLookups::Account, QStringLiteral("ac02"));
    lookups->bindControls();
    buttonOf(DocumentLookups::Account)->click();
    EXPECT_EQ(m("RePayType"), "A2");
    EXPECT_EQ(m("RePayName"), "Bank one");
}

// ---- line lookups

TEST_F(Lookups, TheSameAccountOnBothSidesOfALineIsRefused)
{
    // Line tests need no master row and no tagged controls, so only the lines are built and bound.
    makeDataSet(*lines, {"OutRePayType", "OutRePayCode", "OutRePayName", "InRePayType", "InRePayCode", "InRePayName"});
    lines->append();
    lookups = new DocumentLookups(window.get(), *master, *lines, nullptr);
    lookups->bindLines();
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        shown = offered(d, "AccSubjectNo");
        pickRow(d, "AccSubjectNo", "A1");
    });
    // The typed text matches no account and does not narrow the list; a changed code field opens
    // the picker in any case.
    lines->setValue("OutRePayCode", "whatever");
    // Always the whole list (the account set's own accounts included).
    EXPECT_EQ(shown.size(), ScalarQuery(db(), "select count(*) from JBAccountDetail").toInt());
    EXPECT_TRUE(shown.contains("A1") && shown.contains("A2"));
    EXPECT_EQ(lines->value("OutRePayType").toString(), "A1");
    EXPECT_EQ(lines->value("OutRePayCode").toString(), "AC01");
    EXPECT_EQ(lines->value("OutRePayName").toString(), "Cash box");

    // A1 is already on the outgoing side, so choosing it here is refused with a message. The
    // incoming side is emptied and the outgoing side stays.
    onNextDialog([&](QDialog* d) { pickRow(d, "AccSubjectNo", "A1"); });
    lines->setValue("InRePayCode", "x");
    EXPECT_EQ(boxes->messages(), QStringList{TranslateText("转出帐户与转入帐户不能相同")});
    EXPECT_TRUE(lines->value("InRePayType").isNull());
    EXPECT_EQ(lines->value("InRePayCode").toString(), "");
    EXPECT_EQ(lines->value("OutRePayType").toString(), "A1");

    onNextDialog([&](QDialog* d) { pickRow(d, "AccSubjectNo", "A2"); });
    lines->setValue("InRePayCode", "y");
    EXPECT_EQ(lines->value("InRePayType").toString(), "A2");
    EXPECT_EQ(lines->value("InRePayName").toString(), "Bank one");
    // The count is still one, so the choice of a different account added no message.
    EXPECT_EQ(boxes->messages().size(), 1);

    // Closing the account picker empties this side of the line, whereas the line's store and item
    // pickers leave the line as it was.
    onNextDialog([](QDialog* d) { d->reject(); });
    lines->setValue("InRePayCode", "z");
    EXPECT_TRUE(lines->value("InRePayType").isNull());
    EXPECT_EQ(lines->value("InRePayName").toString(), "");
}

// The account picker of a transfer line offers every account and opens on the row of
// the code typed (whatever its case), so that Enter in it takes what was typed; a code
// no account has leaves the first row current.
TEST_F(Lookups, TheLineAccountPickerOpensOnTheCodeTyped)
{
    makeDataSet(*lines, {"OutRePayType", "OutRePayCode", "OutRePayName", "InRePayType", "InRePayCode", "InRePayName"});
    lines->append();
    lookups = new DocumentLookups(window.get(), *master, *lines, nullptr);
    lookups->bindLines();
    // The cases run one after another on the same line, so the second starts with A2 already on
    // the outgoing side and the third with A1 on the incoming side.
    const struct {
        const char* field;
        const char* typed;
        QString current;   // empty: the first row shown
    } cases[] = {{"OutRePayCode", "ac02", "A2"}, {"InRePayCode", "AC01", "A1"}, {"InRePayCode", "nothing", ""}};
    for (const auto& c : cases) {
        // Adds the typed text to each failure inside the loop, which tells the cases apart.
        SCOPED_TRACE(c.typed);
        QString current, first;
        int rows = 0;
        onNextDialog([&](QDialog* d) {
            auto* s = qobject_cast<TfrmSelect*>(d);
            ASSERT_NE(s, nullptr);
            rows = s->rowCount();
            // Read before anything moves the row. The offered helper cannot be used here, since it
            // changes the current row.
            current = s->currentText("AccSubjectNo");
            first = s->valueAt(0, "AccSubjectNo").toString();
            d->show();
            // The key goes to the grid and not to the select button, because Enter on the row the
            // picker opened on is what has to take the account.
            QTest::keyClick(s->dbgSelect, Qt::Key_Return);
        });
        lines->setValue(QLatin1String(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(rows, ScalarQuery(db(), "select count(*) from JBAccountDetail").toInt());
        const QString expected = c.current.isEmpty() ? first : c.current;
        EXPECT_EQ(current, expected);
        // Cuts the field name before RePay: OutRePayCode gives Out and InRePayCode gives In, so
        // the check reads OutRePayType or InRePayType.
        const QString side = QString::fromLatin1(c.field).left(QString::fromLatin1(c.field).indexOf("RePay"));
        EXPECT_EQ(lines->value(side + "RePayType").toString(), expected);
    }
}

TEST_F(Lookups, TheLineStoreIsPickedFromTheWholeListAndClosingKeepsTheLine)
{
    makeDataSet(*lines, {"StoreNo", "StoreCode", "StoreName"});
    lines->append();
    lookups = new DocumentLookups(window.get(), *master, *lines, nullptr);
    lookups->bindLines();
    QString filter = "unset";
    onNextDialog([&](QDialog* d) {
        filter = qobject_cast<TfrmSelect*>(d)->suiCodeWhere->text();
        pickRow(d, "StoreNo", "S2");
    });
    // Main is the start of the name Main store, yet it is not passed on as a filter; the whole
    // list is open and S2 can be picked.
    lines->setValue("StoreName", "Main");
    EXPECT_EQ(filter, "");
    EXPECT_EQ(lines->value("StoreNo").toString(), "S2");
    EXPECT_EQ(lines->value("StoreCode").toString(), "ST02");
    EXPECT_EQ(lines->value("StoreName").toString(), "Shop floor");

    onNextDialog([](QDialog* d) { d->reject(); });
    lines->setValue("StoreName", QVariant());
    // The line keeps its store when the picker is closed, while the header store is cleared in the
    // same situation.
    EXPECT_EQ(lines->value("StoreNo").toString(), "S2");
}

struct LookupsItemCase {
    const char* moduleNo;
    bool income;
};

class LookupsItems : public Lookups, public ::testing::WithParamInterface<LookupsItemCase> {};

TEST_P(LookupsItems, TheLineItemPickerOffersIncomeItemsWhenTheKindSaysSo)
{
    ExecPlain(db(), "insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                    "('T1', 'T1', 'Misc', 0, 'T1')");
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('X1', 'EX01', 'Freight', 'T1')");
    // The document kind is handed to DocumentLookups, which the other tests give a null kind. It
    // decides whether the item picker is opened for income.
    const DocumentKind* kind = FindDocumentKind(QLatin1String(GetParam().moduleNo));
    ASSERT_NE(kind, nullptr);
    makeDataSet(*lines, {"ExpenseNo", "ExpenseCode", "ExpenseName"});
    lines->append();
    lookups = new DocumentLookups(window.get(), *master, *lines, kind);
    lookups->bindLines();
    // The name matches Freight apart from its case, so the item is filled without a dialog under
    // both kinds.
    lines->setValue("ExpenseName", "freight");
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(lines->value("ExpenseNo").toString(), "X1");
    EXPECT_EQ(lines->value("ExpenseCode").toString(), "EX01");

    // Starts as the opposite of the expected value, so the check below passes only if the dialog
    // opened and its setting was read.
    bool income = !GetParam().income;
    onNextDialog([&](QDialog* d) {
        income = qobject_cast<TfrmSelect*>(d)->handOver().pickIncomeItems;
        d->reject();
    });
    // No item matches this text, which forces the picker open so that its hand-over can be read.
    lines->setValue("ExpenseName", "nothing like it");
    EXPECT_EQ(income, GetParam().income);
    EXPECT_EQ(lines->value("ExpenseNo").toString(), "X1");   // none chosen: the line keeps its item
}

// The module number doubles as the test name, so a failure shows at once which document kind it
// concerns.
INSTANTIATE_TEST_SUITE_P(Kinds, LookupsItems,
                         ::testing::Values(LookupsItemCase{"frmCWIncome", true}, LookupsItemCase{"frmJHExpense", false}),
                         [](const auto& info) { return std::string(info.param.moduleNo); });

} // namespace
