// Customers, suppliers and customer levels: balances kept safe against postings made
// while an editor is open, the customer's operator mark, codes, required fields,
// failures that roll the whole save back, quick search, pickers and registration.
#include "BaseDataInstall.h"
#include "BaseDataTest.h"
#include "ClientInfo.h"
#include "ClientLevel.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "InjectionStrings.h"
#include "Main/MainCommands.h"
#include "PartnerTypes.h"
#include "Select.h"
#include "SupplierInfo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <memory>

namespace {

// Selects the table, list window and editor a test works with. Level differs from the other two:
// it has no balance columns here and its editor is no TfrmPartnerEdit, so tests that touch the
// opening balance, salesman or price level must use Client or Supplier.
enum class Kind { Client, Supplier, Level };

// Column and table names for one Kind. They are spliced into SQL text, which a placeholder cannot
// do for names, so they must stay fixed literals; the values go through "?" instead.
struct Table {
    QString table;
    QString key;
    QString code;
    QString name;
    // Empty for Level, so no statement that names the balance column may be built for that kind.
    QString balance;
};

// Level leaves the switch and is answered by the return below it, so the function returns a table
// on every path.
Table tableOf(Kind k)
{
    switch (k) {
    case Kind::Client:
        return {"JBClient", "ClientNo", "ClientCode", "ClientName", "NeedRecive"};
    case Kind::Supplier:
        return {"JBSupplier", "SupplierNo", "SupplierCode", "SupplierName", "NeedPay"};
    case Kind::Level:
        break;
    }
    return {"JBClientLevel", "ClientLevelNo", "LevelCode", "LevelName", ""};
}


class Partners : public testsupport::BaseDataTest {
protected:
    // Writes a row straight into the table, past the editor and its rules. The amounts travel as
    // text and are cast by the server, so 80.55 never passes through a binary double.
    // OperatorRight is left out, and the rollback test relies on seeded customers having no mark.
    // Client and Supplier only, because the statement names PreAmount and the balance column.
    void seedPartner(Kind k, const QString& key, const QString& code, const QString& name, const QString& opening = "0",
                     const QString& balance = "0")
    {
        const Table t = tableOf(k);
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (%2, %3, %4, PreAmount, %5) values (?, ?, ?, CAST(? AS numeric), CAST(? AS numeric))")
                      .arg(t.table, t.key, t.code, t.name, t.balance),
                  {key, code, name, opening, balance});
    }

    // Call it after seeding, so that the rows exist when the list comes up. The caller owns the
    // window and must keep it alive while bAdd or bEdit runs, since both act on this window.
    std::unique_ptr<TfrmRootBaseInfo> openList(Kind k)
    {
        std::unique_ptr<TfrmRootBaseInfo> w;
        if (k == Kind::Client)
            w = std::make_unique<TfrmClientInfo>();
        else if (k == Kind::Supplier)
            w = std::make_unique<TfrmSupplierInfo>();
        else
            w = std::make_unique<TfrmClientLevelInfo>();
        // A Qt child widget reports isVisible() only when its parents are shown too, so the panel
        // and button checks depend on this.
        w->show();
        return w;
    }

    // Lets one test body serve partner and level editors. The second cast is used without a check,
    // so the dialog must be one of these two types.
    static QLineEdit* codeEdit(QDialog* d)
    {
        if (auto* p = qobject_cast<TfrmPartnerEdit*>(d))
            return p->edtCode;
        return qobject_cast<TfrmClientLevelEdit*>(d)->edtLevelCode;
    }
    static QLineEdit* nameEdit(QDialog* d)
    {
        if (auto* p = qobject_cast<TfrmPartnerEdit*>(d))
            return p->edtName;
        return qobject_cast<TfrmClientLevelEdit*>(d)->edtLevelName;
    }
    // Replaces the text as a user would, by key presses, so the edit emits its textEdited signal,
    // which setText does not do.
    static void retype(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        // Typing an empty string sends no key and would leave the selected old text in place, so
        // clearing needs the Delete key.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }

    // Looks the row up by its code, not its key. The value is definite only while one row carries
    // that code.
    QVariant stored(Kind k, const QString& column, const QString& code)
    {
        const Table t = tableOf(k);
        return ScalarQuery(db(), QStringLiteral("select %1 from %2 where %3=?").arg(column, t.table, t.code), {code});
    }
    // Brings an amount to text with two decimals, so 250 and 250.0 both compare as "250.00"
    // whatever scale the column returns.
    QString amount(Kind k, const QString& column, const QString& code)
    {
        return Decimal::fromVariant(stored(k, column, code)).toString(2);
    }
    int count(const QString& table) { return ScalarQuery(db(), "select count(*) from " + table).toInt(); }
};

// ---------------------------------------------------------------- balances

struct BalanceCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold
    // letters, digits and underscores only, as GoogleTest demands. The same goes for the name
    // field of the other case structs.
    const char* name;
    Kind kind;
    const char* opening;    // as stored when the editor opens
    const char* balance;
    // Signed: a payment is given as a negative amount, such as -30.
    const char* posted;     // added by another session while the editor is open; null: nothing
    const char* typed;      // the new opening balance; null: only the name is changed
    const char* expected;   // the balance stored after the save
};
// GoogleTest finds this overload by argument type and prints the case's name in its output instead
// of the raw bytes of the struct.
void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

// Joins the helpers of Partners with a parameter, so the TEST_P body can use openList, retype and
// amount directly.
class PartnerBalanceShift : public Partners, public ::testing::WithParamInterface<BalanceCase> {};

// The rule under test: balance after the save = balance in the table at that moment + (new opening
// - old opening). With opening 100, balance 250, 50 posted meanwhile and 150 typed, that is 250 +
// 50 + (150 - 100) = 350. A save that worked from the balance read on opening would give 300 and
// lose the posting.
TEST_P(PartnerBalanceShift, SaveMovesTheStoredBalanceByTheChangeOfTheOpening)
{
    const BalanceCase& c = GetParam();
    seedPartner(c.kind, "1111000001", "A01", "Alpha", c.opening, c.balance);
    auto w = openList(c.kind);
    const Table t = tableOf(c.kind);
    // The handler must be registered before bEdit runs, because run() does not come back until the
    // modal editor is done. It captures locals by reference, which is sound as they outlive that
    // call.
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmPartnerEdit*>(d);
        // A failed ASSERT inside a lambda leaves the lambda, not the test, so the checks after
        // run() are still carried out.
        ASSERT_NE(e, nullptr);
        // The editor remembers opening and balance as they were when it opened. They are checked
        // before the posting below, which must not alter them.
        EXPECT_EQ(e->fltOldFirstAmount.toString(2), Decimal::fromString(c.opening).toString(2));
        EXPECT_EQ(e->fltOldBalance.toString(2), Decimal::fromString(c.balance).toString(2));
        if (c.posted) {
            // A connection of its own makes this a posting from another session. It comes after
            // the editor has read its values and before the save, which is the gap the test is
            // about.
            testsupport::OwnConnection other(accountDb);
            ASSERT_TRUE(other.ok());
            ExecQuery(other.db(),
                      QStringLiteral("update %1 set %2 = %2 + CAST(? AS numeric) where %3 = '1111000001'")
                          .arg(t.table, t.balance, t.key),
                      {QString::fromLatin1(c.posted)});
        }
        if (c.typed)
            retype(e->edtOpening, c.typed);
        else
            retype(e->edtName, "Alpha Ltd");
        e->suibtSave->click();
        // A successful save closes the editor. If it stays open, the messages it showed are added
        // to the failure text.
        EXPECT_FALSE(e->isVisible()) << boxes->messages().join('|').toStdString();
        // The edit must show the balance as stored after the save. In the case with 50 posted it
        // opened with 250.00 and ends with 350.00, so the figure includes what the other session
        // added.
        EXPECT_EQ(e->edtBalance->text(), Decimal::fromString(c.expected).toString(2));
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    EXPECT_EQ(amount(c.kind, t.balance, "A01"), Decimal::fromString(c.expected).toString(2));
    // The opening is stored as typed, untouched by postings, or stays the old one when nothing was
    // typed.
    EXPECT_EQ(amount(c.kind, "PreAmount", "A01"), Decimal::fromString(c.typed ? c.typed : c.opening).toString(2));
}

// Worked out: unchanged opening 250 + 50 + 0 = 300; lowered 250 + (80.55 - 100) = 230.55; cleared
// after a payment 250 - 30 + (0 - 100) = 120; supplier raised 40 + 10 + (60.10 - 0) = 110.10.
const BalanceCase kBalanceCases[] = {
    {"customer_opening_raised", Kind::Client, "100", "250", nullptr, "150", "300"},
    {"customer_posting_meanwhile_is_kept", Kind::Client, "100", "250", "50", "150", "350"},
    {"customer_posting_kept_when_opening_unchanged", Kind::Client, "100", "250", "50", nullptr, "300"},
    {"customer_opening_lowered_to_cents", Kind::Client, "100", "250", nullptr, "80.55", "230.55"},
    {"supplier_opening_cleared_after_a_payment", Kind::Supplier, "100", "250", "-30", "0", "120"},
    {"supplier_opening_raised", Kind::Supplier, "0", "40", "10", "60.10", "110.10"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PartnerBalanceShift, ::testing::ValuesIn(kBalanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NewPartnerCase {
    const char* name;
    Kind kind;
    const char* typed;      // opening balance typed; null: none
    const char* expected;
};
void PrintTo(const NewPartnerCase& c, std::ostream* os) { *os << c.name; }

class NewPartnerBalance : public Partners, public ::testing::WithParamInterface<NewPartnerCase> {};

// A new partner has no postings yet, so its balance must equal the opening typed, or 0 when the
// field is left alone.
TEST_P(NewPartnerBalance, StartsWithTheOpeningBalance)
{
    const NewPartnerCase& c = GetParam();
    auto w = openList(c.kind);
    onNextDialog([&](QDialog* d) {
        QTest::keyClicks(codeEdit(d), "N1");
        QTest::keyClicks(nameEdit(d), "Newcomer");
        if (c.typed)
            QTest::keyClicks(qobject_cast<TfrmPartnerEdit*>(d)->edtOpening, c.typed);
        // TfrmRootSet is the base shared by partner and level editors and holds the save button,
        // so this cast fits each Kind.
        qobject_cast<TfrmRootSet*>(d)->suibtSave->click();
        EXPECT_FALSE(d->isVisible()) << boxes->messages().join('|').toStdString();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    const Table t = tableOf(c.kind);
    EXPECT_EQ(amount(c.kind, t.balance, "N1"), Decimal::fromString(c.expected).toString(2));
    EXPECT_EQ(amount(c.kind, "PreAmount", "N1"), Decimal::fromString(c.typed ? c.typed : "0").toString(2));
    // Nothing was seeded, so the new row gets the first key of the series. The rows seeded
    // elsewhere use the same form.
    EXPECT_EQ(stored(c.kind, t.key, "N1").toString(), "1111000001");
}

// A negative opening is valid: -15.25 must arrive in the balance with its sign. 120.5 compares as
// 120.50 because amount() fixes two decimals.
const NewPartnerCase kNewPartnerCases[] = {
    {"supplier_80", Kind::Supplier, "80", "80"},
    {"customer_with_cents", Kind::Client, "120.5", "120.50"},
    {"customer_without_opening", Kind::Client, nullptr, "0"},
    {"supplier_owed_to_us", Kind::Supplier, "-15.25", "-15.25"},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewPartnerBalance, ::testing::ValuesIn(kNewPartnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One editor does two saves. With the continue box checked, the first save writes A01 and leaves
// the editor open on a copy; the second writes that copy as A02. The copy keeps descriptive data
// such as the contact, but starts with its own balance, no advance or sales totals, and the mark
// of the operator who made it.
TEST_F(Partners, ACopyKeepsNothingThatDocumentsOrOtherOperatorsGaveTheOriginal)
{
    ExecPlain(db(), "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) "
                    "values ('11110001', '001', 'Retail', 0, '11110001')");
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) "
                    "values ('E1', '001', 'Sales One', 1)");
    // Inserted by hand because the test needs non-zero totals and another operator's mark, which
    // seedPartner does not set.
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, LinkMan, PreAmount, "
                    "NeedRecive, AdvanceAmount, SaleAmount, SaleCount, OperatorRight) values ('1111000001', 'A01', "
                    "'Alpha', '11110001', 'E1', 'Mr Li', 100, 250, 7, 500, 3, 'P002P')");
    auto w = openList(Kind::Client);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        EXPECT_EQ(e->edtType->text(), "Retail");
        EXPECT_EQ(e->edtEmployee->text(), "Sales One");
        e->suichkContinue->setChecked(true);
        e->suibtSave->click();
        // The remaining steps type into this same dialog, so there is no point in going on once it
        // has closed.
        ASSERT_TRUE(e->isVisible());
        // From here on the editor is adding a row, no longer changing A01.
        EXPECT_EQ(e->intEdit, 1);
        EXPECT_TRUE(e->edtType->text().isEmpty());
        EXPECT_TRUE(e->edtEmployee->text().isEmpty());
        EXPECT_EQ(e->findChild<QLineEdit*>("edtLinkMan")->text(), "Mr Li");
        // The code has to change before the second save, since A01 is taken and a used code is
        // refused.
        retype(e->edtCode, "A02");
        retype(e->edtOpening, "10");
        // Unchecked so that the second save closes the editor instead of starting another copy.
        e->suichkContinue->setChecked(false);
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible()) << boxes->messages().join('|').toStdString();
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    // The first save changed no opening, so the original must still stand at 250.
    EXPECT_EQ(amount(Kind::Client, "NeedRecive", "A01"), "250.00");
    // The typed opening alone. Had the copy carried the old figures into the change rule, the
    // result would be 250 + (10 - 100) = 160.
    EXPECT_EQ(amount(Kind::Client, "NeedRecive", "A02"), "10.00");
    EXPECT_EQ(amount(Kind::Client, "AdvanceAmount", "A02"), "0.00");
    EXPECT_EQ(amount(Kind::Client, "SaleAmount", "A02"), "0.00");
    EXPECT_EQ(stored(Kind::Client, "LinkMan", "A02").toString(), "Mr Li");
    EXPECT_EQ(stored(Kind::Client, "OperatorRight", "A02").toString(), "P001P");
    // The edits were emptied, the copied row kept its category and salesman.
    EXPECT_EQ(stored(Kind::Client, "TypeNo", "A02").toString(), "11110001");
    EXPECT_EQ(stored(Kind::Client, "EmployeeNo", "A02").toString(), "E1");
    // Saving the original again must not swap or extend the mark it already had.
    EXPECT_EQ(stored(Kind::Client, "OperatorRight", "A01").toString(), "P002P");
}

// The supplier side of the copy rule: category and salesman disappear from the edits, yet the
// copied row still stores them under the supplier's own column names.
TEST_F(Partners, ASupplierCopyKeepsItsCategoryAndBuyerInTheRow)
{
    ExecPlain(db(), "insert into JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) "
                    "values ('11110001', '001', 'Mills', 0, '11110001')");
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) "
                    "values ('E1', '001', 'Buyer One', 1)");
    ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, EmployeeNo) "
                    "values ('1111000001', 'S01', 'Alpha', '11110001', 'E1')");
    auto w = openList(Kind::Supplier);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmSupplierEdit*>(d);
        e->suichkContinue->setChecked(true);
        e->suibtSave->click();
        ASSERT_TRUE(e->isVisible());
        EXPECT_TRUE(e->edtType->text().isEmpty());
        EXPECT_TRUE(e->edtEmployee->text().isEmpty());
        retype(e->edtCode, "S02");
        e->suichkContinue->setChecked(false);
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible()) << boxes->messages().join('|').toStdString();
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    // The copy is made inside the editor already open, so a second dialog would be an error.
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(stored(Kind::Supplier, "SupplierTypeNo", "S02").toString(), "11110001");
    EXPECT_EQ(stored(Kind::Supplier, "EmployeeNo", "S02").toString(), "E1");
}

TEST_F(Partners, EnterInTheSupplierSalesmanEditOpensTheSalesmanPicker)
{
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) "
                    "values ('E1', '001', 'Buyer One', 1)");
    seedPartner(Kind::Supplier, "1111000001", "S01", "Alpha");
    auto w = openList(Kind::Supplier);
    // Declared outside the handler so that the text can be checked after the editor's run is over.
    QString shown;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmSupplierEdit*>(d);
        ASSERT_NE(e, nullptr);
        // Registered from inside the editor's handler, just before the key that opens the picker,
        // so it catches the picker and not the editor.
        onNextDialog([&](QDialog* p) {
            auto* picker = qobject_cast<TfrmSelect*>(p);
            ASSERT_NE(picker, nullptr);
            picker->suibtSelect->click();
        });
        // The picker is modal, so this call returns after it has closed and the chosen name can be
        // read on the next line.
        QTest::keyClick(e->edtEmployee, Qt::Key_Return);
        shown = e->edtEmployee->text();
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    // One for the editor and one for the picker.
    EXPECT_EQ(modalShown, 2);
    EXPECT_EQ(shown, "Buyer One");
}

// ---------------------------------------------------------------- operator mark

struct MarkCase {
    const char* name;
    bool isNew;
    const char* before;     // OperatorRight of the existing customer; null: none
    const char* expected;   // null: none
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class OperatorMark : public Partners, public ::testing::WithParamInterface<MarkCase> {};

// The mark is set when a customer is created and left alone by later changes, whether the row has
// no mark or another operator's.
TEST_P(OperatorMark, OnlyTheCreatingSaveMarksTheOperator)
{
    const MarkCase& c = GetParam();
    if (!c.isNew)
        ExecQuery(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) values ('1111000001', 'C1', "
                        "'Old', ?)",
                  {c.before ? QVariant(QString::fromLatin1(c.before)) : QVariant()});
    auto w = openList(Kind::Client);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        if (c.isNew) {
            QTest::keyClicks(e->edtCode, "C1");
            QTest::keyClicks(e->edtName, "New");
        } else {
            retype(e->edtName, "Changed");
        }
        e->suibtSave->click();
    });
    c.isNew ? w->bAdd->run() : w->bEdit->run();
    const QVariant mark = stored(Kind::Client, "OperatorRight", "C1");
    if (c.expected)
        EXPECT_EQ(mark.toString(), c.expected);
    else
        EXPECT_TRUE(mark.isNull()) << mark.toString().toStdString();
    if (c.isNew) {
        const QDateTime inDate = stored(Kind::Client, "InDate", "C1").toDateTime();
        // Measured against the database server's clock, with a minute allowed either way.
        EXPECT_LE(qAbs(inDate.secsTo(ScalarQuery(db(), "select localtimestamp").toDateTime())), 60);
    }
}

// P001P is the mark a save in this fixture gives. The last case starts from P002P and must end
// with it, neither replaced nor added to.
const MarkCase kMarkCases[] = {
    {"new_customer", true, nullptr, "P001P"},
    {"changed_customer_without_marks", false, nullptr, nullptr},
    {"changed_customer_of_another_operator", false, "P002P", "P002P"},
};
INSTANTIATE_TEST_SUITE_P(Cases, OperatorMark, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- lists standing for numbers

struct ListIndexCase {
    // The two numbers are list positions, and the table stores the position itself, not the text
    // shown.
    const char* name;
    Kind kind;
    int priceLevel;
    int accounType;
};
void PrintTo(const ListIndexCase& c, std::ostream* os) { *os << c.name; }

class ListIndexes : public Partners, public ::testing::WithParamInterface<ListIndexCase> {};

// Runs the value both ways: a new row is saved and read from the table, then the same row is
// reopened to see that the lists return to those positions.
TEST_P(ListIndexes, PositionsAreStoredAndShownAgain)
{
    const ListIndexCase& c = GetParam();
    auto w = openList(c.kind);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmPartnerEdit*>(d);
        // Positions are what is stored, so the length and order of these lists are part of the
        // data: 0 to 4 for the price level, with 0 the blank entry, and 0 to 1 for the account
        // type.
        EXPECT_EQ(e->cmbPriceLevel->count(), 5);
        EXPECT_TRUE(e->cmbPriceLevel->itemText(0).isEmpty());
        EXPECT_EQ(e->cmbAccounType->count(), 2);
        QTest::keyClicks(e->edtCode, "L1");
        QTest::keyClicks(e->edtName, "Levels");
        e->cmbPriceLevel->setCurrentIndex(c.priceLevel);
        e->cmbAccounType->setCurrentIndex(c.accounType);
        e->suibtSave->click();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(stored(c.kind, "PriceLevel", "L1").toInt(), c.priceLevel);
    EXPECT_EQ(stored(c.kind, "AccounType", "L1").toInt(), c.accounType);
    EXPECT_EQ(stored(c.kind, "StopFlag", "L1").toInt(), 0);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmPartnerEdit*>(d);
        EXPECT_EQ(e->cmbPriceLevel->currentIndex(), c.priceLevel);
        EXPECT_EQ(e->cmbAccounType->currentIndex(), c.accounType);
        e->reject();
    });
    // The row just added is the one in the list, so bEdit reopens it without any selection.
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
}

const ListIndexCase kListIndexCases[] = {
    {"blank_price_level_stores_0", Kind::Client, 0, 0},
    {"customer_level_3_monthly", Kind::Client, 3, 1},
    {"supplier_level_4_monthly", Kind::Supplier, 4, 1},
    {"supplier_blank_on_delivery", Kind::Supplier, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, ListIndexes, ::testing::ValuesIn(kListIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- codes and required fields

struct CodeCase {
    const char* name;
    Kind kind;
    QStringList existing;
    const char* expected;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class ProposedCode : public Partners, public ::testing::WithParamInterface<CodeCase> {};

// The proposed code is one more than the highest code made of exactly four digits, padded to four.
// With 0001 and 0007 stored the answer is 0008, so gaps are not filled; abc, 12345 and 007 are
// passed over, and the series starts at 0001.
TEST_P(ProposedCode, AnEmptyCodeTakesTheNextFourDigitNumber)
{
    const CodeCase& c = GetParam();
    int n = 0;
    for (const QString& code : c.existing) {
        ++n;
        // Keys K1, K2 and so on just have to differ; the proposal is drawn from the code column.
        seedPartner(c.kind, QStringLiteral("K%1").arg(n), code, QStringLiteral("Existing %1").arg(n));
    }
    auto w = openList(c.kind);
    onNextDialog([&](QDialog* d) {
        QTest::keyClicks(nameEdit(d), "Unnamed code");
        qobject_cast<TfrmRootSet*>(d)->suibtSave->click();
        EXPECT_FALSE(d->isVisible()) << boxes->messages().join('|').toStdString();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    const Table t = tableOf(c.kind);
    // The code is what the test wants to learn, so the row is found by its name.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select %1 from %2 where %3='Unnamed code'").arg(t.code, t.table, t.name))
                  .toString(),
              c.expected);
}

const CodeCase kCodeCases[] = {
    {"first_customer", Kind::Client, {}, "0001"},
    {"after_the_highest_customer_code", Kind::Client, {"0001", "0007"}, "0008"},
    {"other_lengths_and_letters_do_not_count", Kind::Client, {"abc", "12345", "007"}, "0001"},
    {"supplier", Kind::Supplier, {"0041"}, "0042"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProposedCode, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RequiredCase {
    const char* name;
    Kind kind;
    const char* code;
    const char* text;
    // The complete text of the message, caption included.
    const char* message;
    const char* focused;   // object name of the control that gets the focus
};
void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.name; }

class RequiredFields : public Partners, public ::testing::WithParamInterface<RequiredCase> {};

// Partners may leave the code empty, because the save proposes one, so their first missing field
// is the name. A level gets no proposal, so its code is asked for first, even when the name is
// filled in.
TEST_P(RequiredFields, RefusedWithTheFirstMissingCaptionAndNothingWritten)
{
    const RequiredCase& c = GetParam();
    boxes->defaultAnswer = mrYes;   // leaving the editor afterwards
    auto w = openList(c.kind);
    onNextDialog([&](QDialog* d) {
        d->activateWindow();
        QTest::keyClicks(codeEdit(d), c.code);
        QTest::keyClicks(nameEdit(d), c.text);
        qobject_cast<TfrmRootSet*>(d)->suibtSave->click();
        EXPECT_TRUE(d->isVisible());
        // The whole list is compared, so exactly one message may appear even when two fields are
        // empty.
        EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        QWidget* f = d->focusWidget();
        // A dialog without a focus widget gives an empty name here, which fails the comparison
        // instead of crashing.
        EXPECT_EQ(f ? f->objectName() : QString(), c.focused);
        // The refused save left the dialog open, so the handler has to close it for run() to
        // return.
        d->close();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(count(tableOf(c.kind).table), 0);
}

const RequiredCase kRequiredCases[] = {
    {"customer_nothing_typed", Kind::Client, "", "", "【客户名称】不能为空", "edtClientName"},
    {"customer_code_only", Kind::Client, "C1", "", "【客户名称】不能为空", "edtClientName"},
    {"supplier_nothing_typed", Kind::Supplier, "", "", "【供应商名称】不能为空", "edtSupplierName"},
    {"level_nothing_typed", Kind::Level, "", "", "【级别编号】不能为空", "edtLevelCode"},
    {"level_needs_a_typed_code", Kind::Level, "", "Gold", "【级别编号】不能为空", "edtLevelCode"},
    {"level_code_only", Kind::Level, "L1", "", "【级别名称】不能为空", "edtLevelName"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RequiredFields, ::testing::ValuesIn(kRequiredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The partner editors check their own fields first, but every save passes the one check
// of texts the server cannot take as shown: a pasted NUL or half a character in the name
// is refused naming it, nothing is written.
TEST_F(Partners, AnUnsendableNameIsRefusedNamingItAndNothingIsWritten)
{
    boxes->defaultAnswer = mrYes;   // leaving the editor afterwards
    int tried = 0;
    for (const Kind kind : {Kind::Supplier, Kind::Client}) {
        const QString caption = kind == Kind::Supplier ? "供应商名称" : "客户名称";
        // Pairs each set of texts with the words its refusal must use, since the two kinds of text
        // get different messages.
        for (const auto& [texts, words] : {std::pair{testsupport::NulStrings(), QString("不能含有空字符")},
                                           std::pair{testsupport::HalfCharacterStrings(), QString("含有无法保存的字符")}}) {
            for (const QString& text : texts) {
                // Such a text cannot be printed as it is, so the trace names it in hex.
                SCOPED_TRACE(text.toUtf8().toHex().toStdString());
                auto w = openList(kind);
                onNextDialog([&](QDialog* d) {
                    d->activateWindow();
                    QTest::keyClicks(codeEdit(d), "P1");
                    // Key clicks are no way to enter these texts, so they come in through the
                    // clipboard, as they would for a user.
                    QGuiApplication::clipboard()->setText(text);
                    nameEdit(d)->setFocus();
                    QTest::keyClick(nameEdit(d), Qt::Key_V, Qt::ControlModifier);
                    // Makes sure the edit kept the text unaltered. If it had dropped the odd
                    // character, the save would have nothing to refuse and the rest would prove
                    // nothing.
                    ASSERT_EQ(nameEdit(d)->text(), text);
                    // Leaves only the messages of the save that follows for the exact comparison.
                    boxes->clear();
                    qobject_cast<TfrmRootSet*>(d)->suibtSave->click();
                    ++tried;
                    EXPECT_TRUE(d->isVisible());
                    EXPECT_EQ(boxes->messages(), QStringList{"【" + caption + "】" + words});
                    EXPECT_EQ(d->focusWidget(), nameEdit(d));
                    d->close();
                });
                EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
                EXPECT_EQ(count(tableOf(kind).table), 0);
            }
        }
    }
    // The count goes up inside the handler, so it shows that a save was really tried for each text
    // and both kinds. A handler that never ran or gave up early would make it fall short.
    EXPECT_EQ(tried, 2 * (testsupport::NulStrings().size() + testsupport::HalfCharacterStrings().size()));
}

TEST_F(Partners, ALevelWithATypedCodeIsSaved)
{
    auto w = openList(Kind::Level);
    onNextDialog([&](QDialog* d) {
        QTest::keyClicks(codeEdit(d), "L1");
        QTest::keyClicks(nameEdit(d), "Gold");
        qobject_cast<TfrmRootSet*>(d)->suibtSave->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    // Levels number their keys in the same form as customers and suppliers, each table on its own.
    EXPECT_EQ(stored(Kind::Level, "ClientLevelNo", "L1").toString(), "1111000001");
    // The list shows the new level without being reopened.
    EXPECT_EQ(w->rowCount(), 1);
}

// ---------------------------------------------------------------- failures

struct FailureCase {
    const char* name;
    bool isNew;
    const char* code;
    bool refuseMark;   // the server refuses the operator mark (after the row was written)
    const char* message;   // the error shown
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public Partners, public ::testing::WithParamInterface<FailureCase> {};

// A customer save is several writes: the row, the operator mark and the log. When one is refused,
// none may remain, and the editor stays open with the user's input.
TEST_P(FailedSave, RollsTheWholeCustomerSaveBack)
{
    const FailureCase& c = GetParam();
    seedPartner(Kind::Client, "1111000001", "A01", "Alpha", "100", "250");
    seedPartner(Kind::Client, "1111000002", "A02", "Beta", "0", "0");
    if (c.refuseMark)
        ExecPlain(db(), "create function refuse_mark() returns trigger language plpgsql as $$ begin "
                        "if new.OperatorRight is distinct from old.OperatorRight then raise exception 'refused'; end if; "
                        "return new; end $$;"
                        "create trigger refuse_mark before update on JBClient for each row execute function refuse_mark()");
    auto w = openList(Kind::Client);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        retype(e->edtCode, c.code);
        if (c.isNew)
            QTest::keyClicks(e->edtName, "Gamma");
        // Would move A01 from 250 to 300 if any part of the failed change stayed, which the checks
        // at the end would show.
        retype(e->edtOpening, "150");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{c.message});
        // The focus goes to the code edit in all three cases, the refused mark included.
        EXPECT_EQ(e->focusWidget(), e->edtCode);
        // Leaving with unsaved input asks a question, so the answer must be queued before
        // reject().
        boxes->answerNext(mrYes);
        e->reject();
    });
    c.isNew ? w->bAdd->run() : w->bEdit->run();
    EXPECT_EQ(count("JBClient"), 2);
    EXPECT_EQ(amount(Kind::Client, "NeedRecive", "A01"), "250.00");
    EXPECT_EQ(amount(Kind::Client, "PreAmount", "A01"), "100.00");
    // The seeded customers have no mark, so a single one found here would be left over from the
    // failed save.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBClient where OperatorRight is not null").toInt(), 0);
    // The log must not report as done a save that was undone.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent like '%完毕%'").toInt(), 0);
    EXPECT_EQ(w->rowCount(), 2);
}

// "a01" collides with the stored "A01", so the check for used codes ignores case. In the last case
// A01 is given the code that belongs to Beta.
const FailureCase kFailureCases[] = {
    {"new_customer_with_a_used_code", true, "a01", false, "保存失败，已存在相同编号"},
    // A refusal by the server's own rule is no duplicate: its reason is shown.
    {"new_customer_whose_mark_is_refused", true, "N9", true, "保存失败！出错原因：refused"},
    {"changed_customer_given_a_used_code", false, "A02", false, "保存失败，已存在相同编号"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FailedSave, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- quick search

struct PartnerQuickCase {
    const char* name;
    Kind kind;
    const char* code;
    const char* text;
    QStringList expected;   // codes found, in the list's order (by code)
};
void PrintTo(const PartnerQuickCase& c, std::ostream* os) { *os << c.name; }

class QuickSearch : public Partners, public ::testing::WithParamInterface<PartnerQuickCase> {
protected:
    // The base set-up comes first because seeding needs the database. The names of X03 and X04 are
    // chosen so that a search treating % or _ as a wildcard finds different rows from a literal
    // one.
    void SetUp() override
    {
        Partners::SetUp();
        for (Kind k : {Kind::Client, Kind::Supplier}) {
            seedPartner(k, "1111000001", "A01", "Alpha");
            seedPartner(k, "1111000002", "b02", "Beta");
            seedPartner(k, "1111000003", "X03", "50%_off");
            seedPartner(k, "1111000004", "X04", "500 off");
        }
    }
};

// Values can be read from the current row only, so this walks the selection down the list and
// leaves the last row current.
QStringList codesShown(TfrmRootBaseInfo& w, const QString& field)
{
    QStringList out;
    for (int r = 0; r < w.rowCount(); ++r) {
        w.setCurrentRow(r);
        out << w.currentValue(field).toString();
    }
    return out;
}

TEST_P(QuickSearch, FindsTheTypedTextLiterallyWithoutRegardToCase)
{
    const PartnerQuickCase& c = GetParam();
    auto w = openList(c.kind);
    // Unchecked cast: it holds because the search cases use customers and suppliers, whose windows
    // share this base.
    auto* p = static_cast<TfrmPartnerInfo*>(w.get());
    EXPECT_FALSE(p->pnlQuik->isVisible());
    // Brings up the search panel, which is hidden when the list opens.
    p->btBB->trigger();
    EXPECT_TRUE(p->pnlQuik->isVisible());
    QTest::keyClicks(p->edtQuikCode, c.code);
    QTest::keyClicks(p->edtQuikName, c.text);
    p->SpeedButton1->click();
    EXPECT_EQ(codesShown(*w, tableOf(c.kind).code), c.expected);
}

// As a pattern, "0%_" would also match "500 off" and "0_o" would match its "0 o"; taken literally
// they find X03 and nothing. Both fields must fit: "0" is in all four codes, and "al" narrows them
// to A01. An empty field does not restrict. In the full list b02 comes last, since capitals sort
// before small letters.
const PartnerQuickCase kQuickCases[] = {
    {"customer_code_part", Kind::Client, "a0", "", {"A01"}},
    {"customer_name_other_case", Kind::Client, "", "ET", {"b02"}},
    {"customer_percent_is_no_wildcard", Kind::Client, "", "0%_", {"X03"}},
    {"customer_underscore_is_no_wildcard", Kind::Client, "", "0_o", {}},
    {"customer_code_and_name", Kind::Client, "0", "al", {"A01"}},
    {"customer_nothing_typed", Kind::Client, "", "", {"A01", "X03", "X04", "b02"}},
    {"supplier_code_part", Kind::Supplier, "x0", "", {"X03", "X04"}},
    {"supplier_name_matches_nothing", Kind::Supplier, "", "Gamma", {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, QuickSearch, ::testing::ValuesIn(kQuickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter in either edit searches as "查询" does; the window's own Enter rule (next
// field) leaves these edits alone.
TEST_P(QuickSearch, EnterInEitherEditSearches)
{
    const PartnerQuickCase& c = GetParam();
    for (bool inName : {false, true}) {
        SCOPED_TRACE(inName ? "Enter in the name edit" : "Enter in the code edit");
        // A new window for each pass, so the second cannot succeed on rows the first search left
        // in the list.
        auto w = openList(c.kind);
        auto* p = static_cast<TfrmPartnerInfo*>(w.get());
        p->btBB->trigger();
        QTest::keyClicks(p->edtQuikCode, c.code);
        QTest::keyClicks(p->edtQuikName, c.text);
        QLineEdit* edit = inName ? p->edtQuikName : p->edtQuikCode;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(codesShown(*w, tableOf(c.kind).code), c.expected);
    }
}

// Each text is stored as a customer's name and then searched for. It must find its own row when
// typed as a name and nothing when typed as a code, with no table changed on the way.
TEST_F(Partners, QuickSearchTakesHostileTextAsPlainText)
{
    const QStringList& hostile = testsupport::InjectionStrings();
    for (int i = 0; i < hostile.size(); ++i)
        seedPartner(Kind::Client, QStringLiteral("11110000%1").arg(i + 10), QStringLiteral("I%1").arg(i), hostile[i]);
    seedPartner(Kind::Client, "1111000099", "Z99", "Plain");
    // Taken before the searches, to be compared with the count after them.
    const int modules = count("XTSqlData");
    auto w = openList(Kind::Client);
    auto* p = static_cast<TfrmPartnerInfo*>(w.get());
    for (int i = 0; i < hostile.size(); ++i) {
        p->edtQuikCode->clear();
        p->edtQuikName->setText(hostile[i]);
        p->SpeedButton1->click();
        // Exactly one row is expected, so no text in the list may be contained in another or in
        // "Plain".
        EXPECT_EQ(codesShown(*w, "ClientCode"), QStringList{QStringLiteral("I%1").arg(i)}) << hostile[i].toStdString();
        p->edtQuikCode->setText(hostile[i]);
        p->edtQuikName->clear();
        p->SpeedButton1->click();
        // The codes are I0, I1 and so on, and Z99, so none of them contains the text.
        EXPECT_EQ(w->rowCount(), 0) << hostile[i].toStdString();
    }
    EXPECT_TRUE(boxes->asked.isEmpty());
    EXPECT_EQ(count("XTSqlData"), modules);
    EXPECT_EQ(count("JBClient"), hostile.size() + 1);
    EXPECT_GE(count("JBUser"), 0);
}

// ---------------------------------------------------------------- picks

TEST_F(Partners, TheSalesmanPickOffersOnlyActiveSalesmen)
{
    // One employee for each reason to be left out: E2 is no salesman and E3 has stopped. Only E1
    // may be offered.
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) values "
                    "('E1', '001', 'Seller', 1, 0), ('E2', '002', 'Clerk', 0, 0), ('E3', '003', 'Gone', 1, 1)");
    for (Kind k : {Kind::Client, Kind::Supplier}) {
        auto w = openList(k);
        // -1 tells a picker that never opened from one that opened empty.
        int offered = -1;
        // Both handlers are registered ahead and are used in that order: this one for the editor,
        // the next for the picker, which opens while this one is still running.
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmPartnerEdit*>(d);
            QTest::keyClicks(e->edtCode, "S1");
            QTest::keyClicks(e->edtName, "With salesman");
            if (k == Kind::Supplier) {
                e->edtEmployee->setFocus();
                QTest::keyClick(e->edtEmployee, Qt::Key_Return);   // Enter opens the pick too
            } else {
                e->btEmployee->click();
            }
            EXPECT_EQ(e->edtEmployee->text(), "Seller");
            e->suibtSave->click();
        });
        onNextDialog([&](QDialog* d) {
            auto* s = qobject_cast<TfrmSelect*>(d);
            ASSERT_NE(s, nullptr);
            offered = s->rowCount();
            s->suibtSelectClick();
        });
        EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(stored(k, "EmployeeNo", "S1").toString(), "E1");
        // The list shows the salesman's name for the new row, although the row itself stores the
        // number E1.
        EXPECT_EQ(w->currentValue("EmployeeName").toString(), "Seller");
    }
}

TEST_F(Partners, CategoryFromTheListTreeOrFromTheCategoryPick)
{
    // AutoCode is the path from the top: the number of Shops, 11110002, follows its parent's
    // 11110001.
    ExecPlain(db(), "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                    "('11110001', '001', 'Retail', 0, '11110001'), "
                    "('11110002', '002', 'Shops', 11110001, '1111000111110002')");
    seedPartner(Kind::Client, "1111000001", "A01", "Alpha");
    auto w = openList(Kind::Client);
    // The single top item stands for all customers; the categories hang below it.
    QTreeWidgetItem* retail = w->suiTreeType->topLevelItem(0)->child(0);
    ASSERT_NE(retail, nullptr);
    w->typeTreeClick(retail);
    // Alpha has no category, so choosing Retail empties the list.
    EXPECT_EQ(w->rowCount(), 0);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        // The category chosen in the tree is filled in for a new customer.
        EXPECT_EQ(e->edtType->text(), "Retail");
        QTest::keyClicks(e->edtCode, "R1");
        QTest::keyClicks(e->edtName, "Retailer");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(stored(Kind::Client, "TypeNo", "R1").toString(), "11110001");
    EXPECT_EQ(w->rowCount(), 1);

    // The top item lifts the filter, so Alpha and the new Retailer both show.
    w->typeTreeClick(w->suiTreeType->topLevelItem(0));
    ASSERT_EQ(w->rowCount(), 2);
    // Rows are ordered by code, so A01 comes before R1.
    w->setCurrentRow(0);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        EXPECT_TRUE(e->edtType->text().isEmpty());
        // Returns after the category window, served by the second handler below, has closed, so
        // the choice can be checked at once.
        e->btType->click();
        EXPECT_EQ(e->edtType->text(), "Shops");
        e->suibtSave->click();
    });
    onNextDialog([&](QDialog* d) {
        auto* t = qobject_cast<TfrmClientTpye*>(d);
        ASSERT_NE(t, nullptr);
        // Shops lies below Retail, so the search has to be recursive. value(0) gives null when
        // nothing matches, where indexing would be out of range.
        t->suitreeBase->setCurrentItem(t->suitreeBase->findItems("Shops", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        t->ReturnSelectedType();
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    EXPECT_EQ(stored(Kind::Client, "TypeNo", "A01").toString(), "11110002");
}

TEST_F(Partners, ViewingOffersNoPicks)
{
    seedPartner(Kind::Supplier, "1111000001", "A01", "Alpha");
    auto w = openList(Kind::Supplier);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmSupplierEdit*>(d);
        EXPECT_FALSE(e->btType->isEnabled());
        EXPECT_FALSE(e->btEmployee->isEnabled());
        EXPECT_FALSE(e->cmbPriceLevel->isEnabled());
        // Calls the slots directly, past the disabled buttons, to see that they refuse by
        // themselves while viewing.
        e->btTypeClick();
        e->btEmployeeClick();
        e->reject();
    });
    w->bViewExecute();
    // The editor is the one dialog shown, so neither call opened a picker.
    EXPECT_EQ(modalShown, 1);
}

// ---------------------------------------------------------------- wiring

TEST_F(Partners, RegisteredPickersTreesEditorsAndMenuWindows)
{
    // Fills the registries, so it must come before the lookups below.
    InstallPartnerWindows();
    for (const char* cls : {"TfrmClientInfo", "TfrmSupplierInfo", "TfrmClientLevelInfo", "TfrmClientTpye", "TfrmSupplierType"})
        EXPECT_TRUE(bool(WindowFactoryFor(QString::fromLatin1(cls)))) << cls;
    // Spelled in small letters on purpose, as the lookup has to ignore case. Created without a
    // parent, the windows belong to these pointers.
    std::unique_ptr<TfrmTypeBase> clientTree(CreateTypeTree("jbclienttype", nullptr));
    std::unique_ptr<TfrmTypeBase> supplierTree(CreateTypeTree("JBSupplierType", nullptr));
    EXPECT_NE(qobject_cast<TfrmClientTpye*>(clientTree.get()), nullptr);
    EXPECT_NE(qobject_cast<TfrmSupplierType*>(supplierTree.get()), nullptr);
    std::unique_ptr<TfrmRootSet> editor(CreateEditor("TfrmClientEdit", nullptr));
    EXPECT_NE(qobject_cast<TfrmClientEdit*>(editor.get()), nullptr);

    seedPartner(Kind::Client, "1111000001", "A01", "Alpha");
    // Both names fit "alp", so only the stop flag set below keeps Alpine out.
    seedPartner(Kind::Client, "1111000002", "A02", "Alpine");
    ExecPlain(db(), "update JBClient set StopFlag=1 where ClientCode='A02'");
    seedPartner(Kind::Supplier, "1111000001", "S01", "Supply");
    int offered = -1;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelectClient*>(d);
        ASSERT_NE(s, nullptr);
        offered = s->rowCount();   // the stopped customer stays out
        s->suibtSelectClick();
    });
    DataSet ds;
    // "alp" is just part of a name, so the picker opens even though a single active customer fits.
    // The chosen row arrives in ds.
    EXPECT_TRUE(FindOrPickClient("ClientName", "alp", "", ds));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(ds.value("ClientCode").toString(), "A01");
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelectSupplier*>(d);
        ASSERT_NE(s, nullptr);
        s->suibtSelectClick();
    });
    // Uses the same data set again, which now must hold the supplier's row.
    EXPECT_TRUE(FindOrPickSupplier("SupplierCode", "s0", "", ds));
    EXPECT_EQ(ds.value("SupplierName").toString(), "Supply");
}

// Adding from a picker goes through the supplier editor too: the empty code becomes 0001 and the
// opening of 33.3 becomes the balance.
TEST_F(Partners, APickerAddsThroughTheSameEditorAndBalanceRules)
{
    auto s = std::make_unique<TfrmSelectSupplier>();
    s->show();
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmSupplierEdit*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtName, "From picker");
        QTest::keyClicks(e->edtOpening, "33.3");
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible()) << boxes->messages().join('|').toStdString();
    });
    s->bAddExecute();
    // The picker lists the new supplier without being opened again.
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_EQ(amount(Kind::Supplier, "NeedPay", "0001"), "33.30");
}

// Each report link carries the object name of a main menu command. That name is the key by which
// the command is found, and both captions must agree, so renaming one side alone fails here.
TEST_F(Partners, ReportLinksCopyTheMainMenuCommandsInOrder)
{
    const QStringList clientReports = {"销售订单汇总表", "销售订单明细表", "销售退回单汇总表", "销售退回单明细表",
                                       "销售出库单汇总表", "销售出库单明细表", "客户销售汇总表", "客户销售明细表",
                                       "客户销售毛利汇总表", "应收款汇总表", "应收款明细表", "客户催款统计表"};
    const QStringList supplierReports = {"采购订单汇总表", "采购订单明细表", "采购退回单汇总表", "采购退回单明细表",
                                         "采购入库单汇总表", "采购入库单明细表", "供应商采购汇总表", "供应商采购明细表",
                                         "应付款汇总表", "应付款明细表", "供应商欠款统计"};
    for (const auto& [kind, captions] : {std::pair{Kind::Client, clientReports}, std::pair{Kind::Supplier, supplierReports}}) {
        auto w = openList(kind);
        auto* p = static_cast<TfrmPartnerInfo*>(w.get());
        QStringList shown;
        for (QAction* a : p->suipopReport->actions()) {
            shown << a->text();
            const MainCommand* c = FindMainCommand(a->objectName());
            // A failure here leaves the whole test, since the next line reads through the pointer.
            ASSERT_NE(c, nullptr) << a->objectName().toStdString();
            EXPECT_EQ(QString::fromUtf8(c->caption), a->text());
        }
        // Comparing the lists as a whole checks order and number as well as the texts.
        EXPECT_EQ(shown, captions);
        EXPECT_TRUE(p->bbtAA->isVisible());
    }
    auto levels = openList(Kind::Level);
    // Levels have no reports, so their window must not carry the menu at all.
    EXPECT_EQ(levels->findChild<QMenu*>("suipopReport"), nullptr);
}

} // namespace
