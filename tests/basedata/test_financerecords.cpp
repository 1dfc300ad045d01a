// Settlement accounts, settlement methods, accounting subjects and in/out kinds.
#include "AccountObj.h"
#include "BalanceType.h"
#include "BaseDataTest.h"
#include "BaseDataInstall.h"
#include "DataSet.h"
#include "records/FinanceService.h"
#include "Rights.h"
#include "FindOrPick.h"
#include "InOutTypeInfo.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "RePayTypeInfo.h"
#include "RootMDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Fixture for the finance windows. Its tests mostly follow one course: onNextDialog registers a
// handler, a command of the list window opens the editor, the handler types and saves, and the
// stored rows are then read back by SQL. The helpers cover reading a list, typing, the log and a
// second database connection.
class Finance : public testsupport::BaseDataTest {
protected:
    void TearDown() override
    {
        // The flag is global and the translation test sets it to 1. Resetting it here also works
        // when a test stops at a failed assertion, so the next test does not start with English
        // names.
        GLanguageFlag = 0;
        BaseDataTest::TearDown();
    }

    // Rows of a list by their key.
    static int rowOf(TfrmRootBaseInfo& w, const QString& keyField, const QString& key)
    {
        for (int r = 0; r < w.rowCount(); ++r) {
            // Searching moves the list's current row, and callers rely on it: after a hit,
            // currentValue reads the row found. Without a hit the last row stays current and the
            // result is -1.
            w.setCurrentRow(r);
            if (w.currentValue(keyField).toString() == key)
                return r;
        }
        return -1;
    }
    // Returns the values in list order, so comparisons also check the sorting. The last row is
    // current afterwards.
    static QStringList column(TfrmRootBaseInfo& w, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            out << w.currentValue(field).toString();
        }
        return out;
    }
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is emitted by hand to reach code that listens for it.
    static void chooseSubject(TfrmRePayEdit* e, const QString& typeNo)
    {
        const int i = e->cmbTypeNo->findData(typeNo);
        // A failed assertion leaves just this helper; the calling test carries on.
        ASSERT_GE(i, 0) << typeNo.toStdString();
        e->cmbTypeNo->setCurrentIndex(i);
        emit e->cmbTypeNo->activated(i);
    }
    // Replaces the content through key events. An empty text leaves the box empty, which the
    // required field steps use.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // LogNo gives the order, and the pattern passes over lines without 完毕, so such an entry
    // written later does not hide the editor's own line.
    QString lastLogLine()
    {
        return ScalarQuery(db(), "select ActionContent from XTUserLog where ActionContent like '%完毕%' "
                                 "order by LogNo desc limit 1").toString();
    }
    // PostgreSQL joins the two amounts as text, so they arrive exactly and with their stored
    // scale, as in 1200.00/1700.00, without passing through a double.
    QString stored(const QString& key)
    {
        return ScalarQuery(db(), "select BeginAmount || '/' || Amount from JBAccountDetail where AccSubjectNo = ?", {key})
            .toString();
    }
    // A second workstation on the same account set.
    QSqlDatabase otherConnection()
    {
        // A named connection leaves the default one untouched. The name is fixed, so one such
        // connection can exist at a time and dropOtherConnection has to run before the next is
        // made.
        QSqlDatabase other = QSqlDatabase::addDatabase("QPSQL", "finance_other");
        EXPECT_TRUE(testsupport::Connect(other, accountDb));
        return other;
    }
    static void dropOtherConnection() { QSqlDatabase::removeDatabase("finance_other"); }
    void runElsewhere(const QString& sql)
    {
        {
            // The inner block ends the life of this handle before the connection is removed; Qt
            // reports a connection as still in use while a QSqlDatabase refers to it.
            QSqlDatabase other = otherConnection();
            ExecPlain(other, sql);
            other.close();
        }
        dropOtherConnection();
    }
    // Lock requests of this account set that wait.
    int waitingLocks()
    {
        // pg_locks covers the whole server, so the join narrows it to the current database. A wait
        // for a table lock carries the database's oid and is counted.
        return ScalarQuery(db(), "select count(*) from pg_locks l join pg_database d on d.oid = l.database "
                                 "where not l.granted and d.datname = current_database()").toInt();
    }
};

// ---------------------------------------------------------------- balance

struct BalanceCase {
    const char* name;
    const char* begin;        // stored when the editor opens
    const char* amount;
    // Empty when nobody else touches the row.
    const char* otherSql;     // run by another workstation while the editor is open
    const char* typed;        // the opening balance saved
    // False when the save must be refused and the editor must stay open.
    bool saved;
    const char* after;        // BeginAmount/Amount stored afterwards
};

// The difference between the new and old opening balance goes onto the balance stored at the time
// of the save, not the one read on opening. With a posting meanwhile, 1200 - 1000 = 200 is added
// to 1550 and gives 1750. Lowering to -600.5 is a difference of -1600.5, so 1500 becomes -100.50.
// In the cents case doubles of that size lie 0.25 apart and could not hold .70 or .90.
TEST_F(Finance, ChangedOpeningBalanceMovesTheStoredBalanceByTheDifference)
{
    const BalanceCase cases[] = {
        {"raised", "1000", "1500", "", "1200", true, "1200.00/1700.00"},
        {"posting meanwhile is kept", "1000", "1500", "update JBAccountDetail set Amount = Amount + 50 where AccSubjectNo = 'A1'",
         "1200", true, "1200.00/1750.00"},
        {"lowered below zero", "1000", "1500", "", "-600.5", true, "-600.50/-100.50"},
        {"opening unchanged keeps the posting", "1000", "1500",
         "update JBAccountDetail set Amount = Amount - 70 where AccSubjectNo = 'A1'", "1000", true, "1000.00/1430.00"},
        {"cents beyond double precision", "0.10", "1234567890123456.70", "", "0.30", true, "0.30/1234567890123456.90"},
        {"opening changed elsewhere is refused", "1000", "1500",
         "update JBAccountDetail set BeginAmount = 1100, Amount = Amount + 100 where AccSubjectNo = 'A1'", "1200", false,
         "1100.00/1600.00"},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row left by the previous case, so each case starts from its own two amounts.
        ExecPlain(db(), "delete from JBAccountDetail where AccSubjectNo = 'A1'");
        // The amounts are bound as text and cast by the database, which keeps all 18 digits of the
        // largest one.
        ExecQuery(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) "
                        "values ('A1', 'B01', 'Bank of tests', '00000005', cast(? as numeric), cast(? as numeric))",
                  {c.begin, c.amount});
        // Message lists are compared as a whole further down, so those of earlier cases must be
        // gone.
        boxes->clear();
        TfrmRePayTypeInfo w;
        w.show();
        w.setCurrentRow(rowOf(w, "AccSubjectNo", "A1"));
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmRePayEdit*>(d);
            ASSERT_NE(e, nullptr);
            // These old values are what the editor read on opening. They are checked before the
            // other workstation changes the row.
            EXPECT_EQ(e->fltOldFirstAmount, Decimal::fromString(c.begin));
            EXPECT_EQ(e->fltOldAmount, Decimal::fromString(c.amount));
            // The foreign change has to fall between the editor's loading and its save; earlier it
            // would simply be loaded, later it could not collide.
            if (*c.otherSql)
                runElsewhere(c.otherSql);
            typeInto(e->edtBeginAmount, c.typed);
            e->suibtSave->click();
            EXPECT_EQ(e->isVisible(), !c.saved);
            if (!c.saved) {
                // Changed elsewhere meanwhile: the reason is shown, no duplicate is claimed.
                EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败！出错原因：记录已被其他用户修改或删除"});
                // The answer is queued before reject(), because leaving with a typed balance may
                // raise a question.
                boxes->answerNext(mrYes);
                e->reject();
            }
        });
        EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
        EXPECT_EQ(stored("A1"), c.after);
        if (c.saved) {
            // The list must show the new balance without being reopened. The section after the
            // slash is the Amount part, 1700.00 in the first case.
            EXPECT_EQ(Decimal::fromVariant(w.currentValue("Amount")).toString(2), QString(c.after).section('/', 1));
        }
    }
}

// One dialog goes through the whole table of steps. The four refused saves leave it open, and the
// fifth saves and closes it.
TEST_F(Finance, NewAccountStartsWithItsOpeningBalanceAndKeepsTheRulesOfTheEditor)
{
    TfrmRePayTypeInfo w;
    w.show();
    // Required fields one by one, in the order of the tests.
    const struct {
        const char* code;
        const char* name;
        const char* subject;
        const char* message;
    } steps[] = {
        {"", "", "", "【账户编号】不能为空"},
        {"", "Petty cash", "00000004", "【账户编号】不能为空"},
        {"B9", "", "00000004", "【账户名称】不能为空"},
        {"B9", "Petty cash", "", "【会计科目】不能为空"},
        {"B9", "Petty cash", "00000004", "保存成功"},
    };
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmRePayEdit*>(d);
        ASSERT_NE(e, nullptr);
        // Typed once before the loop, so the balance also has to survive the refused saves to
        // reach the stored row.
        typeInto(e->edtBeginAmount, "250.75");
        for (const auto& s : steps) {
            SCOPED_TRACE(s.message);
            typeInto(e->edtAccSubjectCode, s.code);
            typeInto(e->edtAccSubjectName, s.name);
            if (*s.subject) {
                chooseSubject(e, s.subject);
            } else {
                // An earlier step may have left a subject chosen, so the box is put back to its
                // first entry. That entry has to be the empty one, since the fourth step expects
                // the subject to be missing.
                e->cmbTypeNo->setCurrentIndex(0);
                emit e->cmbTypeNo->activated(0);
            }
            e->suibtSave->click();
            EXPECT_EQ(boxes->messages().last(), s.message);
            EXPECT_TRUE(e->edtAccSubjectCode->text() == s.code);   // no code is proposed
        }
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    // The opening balance is also the first current balance. The coalesce is needed because one
    // null operand would turn the whole concatenation into null.
    EXPECT_EQ(ScalarQuery(db(), "select AccSubjectNo || '|' || TypeNo || '|' || BeginAmount || '|' || Amount || '|' || "
                                "coalesce(SysFlag, 0) from JBAccountDetail where AccSubjectCode = 'B9'").toString(),
              "1111000001|00000004|250.75|250.75|0");
    EXPECT_EQ(lastLogLine(), "新增完毕 结算账户编辑");
    // Three seeded accounts and the new one.
    EXPECT_EQ(w.rowCount(), 4);   // the list was refreshed by the save
    // The search also makes the new row current for the read on the next line.
    ASSERT_GE(rowOf(w, "AccSubjectNo", "1111000001"), 0);
    EXPECT_EQ(w.currentValue("Amount").toString(), "250.75");
}

TEST_F(Finance, SubjectListOffersOnlyTheDirectChildrenOfMonetaryFunds)
{
    // A grandchild under "现金", a sibling of "货币资金" and a new child of it.
    ExecPlain(db(), "insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values "
                    "('11110001', 'G1', 'Drawer', 4, '0000000100000002000000030000000411110001', 0), "
                    "('11110002', 'S1', 'Stock', 2, '000000010000000211110002', 0), "
                    "('11110003', 'C1', 'Savings', 3, '0000000100000002000000031111000003', 0)");
    TfrmRePayTypeInfo w;
    w.show();
    QStringList offered;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmRePayEdit*>(d);
        for (int i = 0; i < e->cmbTypeNo->count(); ++i)
            offered << e->cmbTypeNo->itemData(i).toString() + '=' + e->cmbTypeNo->itemText(i);
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    // Sorting takes the order of the box out of the comparison. The empty entry turns into a bare
    // equals sign, which sorts after the digits and so comes last.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"00000004=现金", "00000005=银行存款", "11110003=Savings", "="}));
}

// Both editors write to JBAccountDetail, so a code taken in that table has to be refused in either
// of them, with the same message.
TEST_F(Finance, DuplicateCodeFailsInEitherEditorOfTheAccounts)
{
    const struct {
        const char* name;
        // A factory rather than a window, so that each list is built inside its own case and
        // destroyed before the next one.
        std::function<TfrmRootBaseInfo*()> list;
    } cases[] = {
        {"settlement accounts", [] { return new TfrmRePayTypeInfo; }},
        {"settlement methods", [] { return new TfrmBalanceType; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        std::unique_ptr<TfrmRootBaseInfo> w(c.list());
        w->show();
        onNextDialog([&](QDialog* d) {
            // The two editors are different classes, so their boxes are found by the object names
            // they share.
            auto* code = d->findChild<QLineEdit*>("edtAccSubjectCode");
            auto* name = d->findChild<QLineEdit*>("edtAccSubjectName");
            ASSERT_TRUE(code && name);
            QTest::keyClicks(code, "002");   // the code of "工商银行"
            QTest::keyClicks(name, "Copy");
            // The cast yields null for the settlement method editor, which skips the choice of a
            // subject.
            if (auto* e = qobject_cast<TfrmRePayEdit*>(d))
                chooseSubject(e, "00000005");
            d->findChild<QPushButton*>("suibtSave")->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败，已存在相同编号"});
            boxes->answerNext(mrYes);
            d->reject();
        });
        EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
        // Still the three seeded accounts: the refused copy left no row behind.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBAccountDetail").toInt(), 3);
    }
}

// The first save is tried with just the name typed, which shows that no code is filled in. The
// same dialog is then completed and saved. The row lands in the accounts table with the first
// generated key and a balance of zero.
TEST_F(Finance, SettlementMethodEditorShowsCodeAndNameAndSavesTheAccountRow)
{
    TfrmBalanceType w;
    w.show();
    EXPECT_EQ(column(w, "AccSubjectName"), (QStringList{"现金", "工商银行", "零售账户"}));
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmBalanceTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtAccSubjectName, "Cheque");
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【账户编号】不能为空");   // nothing proposed
        QTest::keyClicks(e->edtAccSubjectCode, "010");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select AccSubjectNo || '|' || Amount from JBAccountDetail where AccSubjectCode = '010'")
                  .toString(),
              "1111000001|0.00");
    EXPECT_EQ(w.rowCount(), 4);
}

// ---------------------------------------------------------------- system rows

TEST_F(Finance, SystemRowsAreNotDeletedThroughTheLists)
{
    // SysFlag is left out here, so the row takes the column's default and must still count as one
    // that can be deleted.
    ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) values "
                    "('A7', 'B07', 'Spare', '00000004')");
    ExecPlain(db(), "insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) values (9, 'Spare', 0, 0)");
    const struct {
        const char* name;
        std::function<TfrmRootBaseInfo*()> list;
        const char* keyField;
        const char* systemKey;
        // Empty when the case has no row of its own to delete.
        const char* ownKey;
        const char* table;
    } cases[] = {
        {"accounts", [] { return new TfrmRePayTypeInfo; }, "AccSubjectNo", "0000000001", "A7", "JBAccountDetail"},
        {"methods", [] { return new TfrmBalanceType; }, "AccSubjectNo", "0000000003", "", "JBAccountDetail"},
        {"in/out kinds", [] { return new TfrmInOutTypeInFo; }, "STInOutTypeNo", "2", "9", "JBSTInOutType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        std::unique_ptr<TfrmRootBaseInfo> w(c.list());
        w->show();
        // Taken per window, because the spare account is already among the rows of the first list.
        const int before = w->rowCount();
        w->setCurrentRow(rowOf(*w, c.keyField, c.systemKey));
        boxes->answerNext(mrYes);
        // run() is expected to return true for a refused delete as well; it tells that the command
        // ran. The error message and the row count tell what came of it.
        EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
        EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"系统默认，不能删除"});
        EXPECT_EQ(w->rowCount(), before);
        if (*c.ownKey) {
            w->setCurrentRow(rowOf(*w, c.keyField, c.ownKey));
            boxes->answerNext(mrYes);
            EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
            EXPECT_EQ(w->rowCount(), before - 1);
        }
    }
    // The spare rows are gone and the seeded ones remain, three accounts and four in/out kinds.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBAccountDetail").toInt(), 3);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBSTInOutType").toInt(), 4);
}

// ---------------------------------------------------------------- in/out kinds

TEST_F(Finance, FirstInOutKindGetsKeyOneAndIsNeverASystemKind)
{
    // With an empty table there is no highest key to count on from, and the first new kind must
    // still get 1.
    ExecPlain(db(), "delete from JBSTInOutType");
    TfrmInOutTypeInFo w;
    w.show();
    EXPECT_EQ(w.rowCount(), 0);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmInOutTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【名称】不能为空");
        QTest::keyClicks(e->edtName, "Samples in");
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【出入库类型】不能为空");
        // Neither of the two refused saves may have written a row.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBSTInOutType").toInt(), 0);
        e->rbIn->click();
        // With this box checked the save keeps the editor open on a copy of the row. The name is
        // therefore replaced afterwards, and the box is unchecked so that the second save closes
        // the dialog.
        e->suichkContinue->setChecked(true);
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());   // carries on with a copy
        typeInto(e->edtName, "Samples out");
        e->rbOut->click();
        e->suichkContinue->setChecked(false);
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    // Reads as key, name, direction and system flag: rbIn stores 0, rbOut stores 1, and both rows
    // carry system flag 0.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(STInOutTypeNo || ':' || Name || ':' || InOutFlag || ':' || SysFlag, ',' "
                                "order by STInOutTypeNo) from JBSTInOutType").toString(),
              "1:Samples in:0:0,2:Samples out:1:0");
    // The inbound name ends in a space, which the exact comparison needs.
    EXPECT_EQ(column(w, "InOutTypeName"), (QStringList{"入库类 ", "出库类"}));
    EXPECT_EQ(column(w, "YesNoName"), (QStringList{"否", "否"}));
}

// Runs an add and a change in two editors and compares the newest log line after each. The account
// editor's title stands plain in the line, that of the in/out kinds in brackets.
TEST_F(Finance, LogLinesOfTheEditors)
{
    ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) values "
                    "('A7', 'B07', 'Spare', '00000004')");
    ExecPlain(db(), "insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) values (9, 'Spare', 0, 0)");
    const struct {
        const char* name;
        std::function<TfrmRootBaseInfo*()> list;
        // Chooses between the add and the edit command; for an add the key field and key stay
        // empty.
        bool add;
        const char* keyField;
        const char* key;
        // Fills the open dialog; the loop does the saving, so the entries hold just the input.
        std::function<void(QDialog*)> fill;
        const char* line;
    } cases[] = {
        {"account added", [] { return new TfrmRePayTypeInfo; }, true, "", "",
         [](QDialog* d) {
             auto* e = qobject_cast<TfrmRePayEdit*>(d);
             QTest::keyClicks(e->edtAccSubjectCode, "B10");
             QTest::keyClicks(e->edtAccSubjectName, "Till");
             chooseSubject(e, "00000004");
         },
         "新增完毕 结算账户编辑"},
        {"account changed", [] { return new TfrmRePayTypeInfo; }, false, "AccSubjectNo", "A7",
         [](QDialog* d) { typeInto(qobject_cast<TfrmRePayEdit*>(d)->edtBankNo, "6222"); }, "修改完毕 结算账户编辑"},
        {"kind added", [] { return new TfrmInOutTypeInFo; }, true, "", "",
         [](QDialog* d) {
             auto* e = qobject_cast<TfrmInOutTypeEdit*>(d);
             QTest::keyClicks(e->edtName, "Loan out");
             e->rbOut->click();
         },
         "新增完毕 [其它收发货类型编辑]"},
        {"kind changed", [] { return new TfrmInOutTypeInFo; }, false, "STInOutTypeNo", "9",
         [](QDialog* d) { typeInto(qobject_cast<TfrmInOutTypeEdit*>(d)->edtName, "Spare 2"); },
         "修改完毕 [其它收发货类型编辑]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfrmRootBaseInfo> w(c.list());
        w->show();
        // An edit works on the current row, and rowOf finds the row and makes it current.
        if (!c.add)
            w->setCurrentRow(rowOf(*w, c.keyField, c.key));
        onNextDialog([&](QDialog* d) {
            c.fill(d);
            d->findChild<QPushButton*>("suibtSave")->click();
            EXPECT_FALSE(d->isVisible());
        });
        (c.add ? w->bAdd : w->bEdit)->run();
        EXPECT_EQ(lastLogLine(), c.line);
    }
    // The spare kind holds key 9, so the added one gets 10.
    EXPECT_EQ(ScalarQuery(db(), "select Name from JBSTInOutType where STInOutTypeNo = 10").toString(), "Loan out");
    EXPECT_EQ(ScalarQuery(db(), "select BankNo from JBAccountDetail where AccSubjectNo = 'A7'").toString(), "6222");
}

// Workstation A holds the table while it adds a kind; B's add waits and then takes the
// next key instead of the same one.
TEST_F(Finance, InOutKeysOfTwoWorkstationsDoNotCollide)
{
    QSqlDatabase a = otherConnection();
    // Opens a transaction that stays open until the commit below. Until then the lock is held and
    // the row from A is invisible to other connections.
    ExecPlain(a, "begin");
    // This mode conflicts with itself and with the lock an insert takes, but not with plain reads,
    // so B can open its query and has to wait when it writes.
    ExecPlain(a, "lock table JBSTInOutType in share row exclusive mode");
    // Key 5 follows the four seeded kinds. If B worked out its key before getting the lock, it
    // would not see this row and would arrive at 5 too.
    ExecPlain(a, "insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) values (5, 'From A', 0, 0)");

    // Written by the thread and read after join(), which makes the values visible here without a
    // lock.
    QString failure;
    int keyOfB = 0;
    std::thread b([&] {
        const QString name = QStringLiteral("finance_b");
        {
            // A Qt database connection may be used only in the thread that created it, so B opens
            // its own, under its own name.
            QSqlDatabase conn = QSqlDatabase::addDatabase("QPSQL", name);
            if (!testsupport::Connect(conn, accountDb)) {
                failure = "no connection";
            } else {
                try {
                    DataSet row;
                    // Fetches the columns without a row; the new row is then appended to the empty
                    // set.
                    row.open(conn, "select * from JBSTInOutType where 1=2");
                    row.setUpdateTable("JBSTInOutType");
                    row.setKeyFields({"STInOutTypeNo"});
                    row.append();
                    row.setValue("Name", "From B");
                    row.setValue("InOutFlag", 1);
                    row.setValue("SysFlag", 0);
                    // The key is not set beforehand. WriteInOutType assigns it to the row, from
                    // where the next line reads it.
                    WriteInOutType(ProgramActsSession(conn), row, true);
                    keyOfB = row.value("STInOutTypeNo").toInt();
                } catch (const std::exception& e) {
                    // An exception leaving the thread function would end the whole program, so its
                    // text is carried out to the test instead.
                    failure = QString::fromUtf8(e.what());
                }
            }
            conn.close();
        }
        // Comes after the block, when the data set and the connection handle that used this name
        // are gone.
        QSqlDatabase::removeDatabase(name);
    });
    // B is waiting for A's lock before A commits.
    QElapsedTimer t;
    t.start();
    // Polls until a lock request is seen waiting. The limit of ten seconds keeps the test from
    // hanging when B fails early, for example without a connection.
    while (waitingLocks() == 0 && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_GT(waitingLocks(), 0);
    // The commit releases the lock B waits for. It has to precede join(), or both sides would wait
    // for each other.
    ExecPlain(a, "commit");
    b.join();
    a.close();
    // Clears the last handle to the connection, so that its name can be removed on the next line.
    a = QSqlDatabase();
    dropOtherConnection();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(keyOfB, 6);
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(Name, ',' order by STInOutTypeNo) from JBSTInOutType "
                                "where STInOutTypeNo > 4").toString(),
              "From A,From B");
}

// ---------------------------------------------------------------- subjects

TEST_F(Finance, SubjectTreeAddsWithNoteAndRefusesDeletesItMustNot)
{
    TfrmAccountObj t;
    t.show();
    // Searches all levels of the tree by exact text and gives null when nothing matches.
    auto find = [&](const QString& text) {
        const auto items = t.suitreeBase->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    };
    QTreeWidgetItem* money = find("货币资金");
    ASSERT_NE(money, nullptr);
    // The current node becomes the parent of the subject that is added.
    t.suitreeBase->setCurrentItem(money);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmAccountObjEdit*>(d);
        ASSERT_NE(e, nullptr);
        e->suidbCode->setText("1010103");
        e->suidnName->setText("Alipay");
        e->suidbMemo->setText("online wallet");
        e->suibtSave->click();
    });
    EXPECT_TRUE(t.bAdd->run()) << "t.bAdd did not run";
    // AutoCode is the path from the root in groups of eight digits: 00000001, 00000002 and
    // 00000003 for the ancestors, then the new key 11110001.
    EXPECT_EQ(ScalarQuery(db(), "select TypeNo || '|' || ParentNo || '|' || AutoCode || '|' || Memo || '|' || SysFlag "
                                "from JBAccountObj where TypeCode = '1010103'").toString(),
              "11110001|3|00000001000000020000000311110001|online wallet|0");
    // Two root subjects that differ in use: the account inserted next refers to Filed, while
    // nothing refers to Unused.
    ExecPlain(db(), "insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values "
                    "('11110002', 'X1', 'Unused', 0, '11110002', 0), ('11110003', 'X2', 'Filed', 0, '11110003', 0)");
    ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) values "
                    "('A8', 'B08', 'Filed account', '11110003')");
    TfrmAccountObj again;   // the tree is read once per window
    auto findAgain = [&](const QString& text) {
        const auto items = again.suitreeBase->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    };
    // Each refusal has its own reason: a node with children, a system row, and a subject that an
    // account uses. The last two nodes are free and have to go.
    const struct {
        const char* node;
        const char* refusal;   // empty: deleted
    } cases[] = {
        {"货币资金", "该节点包含下级子结点，不能删除！"},
        {"现金", "系统默认，不能删除"},
        {"Filed", "该记录可能已经发生业务关系！不能删除"},
        {"Alipay", ""},
        {"Unused", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        boxes->clear();
        QTreeWidgetItem* node = findAgain(c.node);
        ASSERT_NE(node, nullptr);
        again.suitreeBase->setCurrentItem(node);
        boxes->answerNext(mrYes);
        EXPECT_TRUE(again.bDeleteOrder->run()) << "again.bDeleteOrder did not run";
        if (*c.refusal) {
            EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{c.refusal});
            EXPECT_NE(findAgain(c.node), nullptr);
        } else {
            EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty());
            // The node must vanish from the open window too, since its tree is not read again.
            EXPECT_EQ(findAgain(c.node), nullptr);
        }
    }
    // Of the three subjects with such keys, Alipay and Unused were deleted and Filed remains.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBAccountObj where TypeNo like '1111%'").toInt(), 1);

    // The note is shown and kept on a rename.
    TfrmAccountObj third;
    const auto items = third.suitreeBase->findItems("Filed", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    third.suitreeBase->setCurrentItem(items.first());
    // The note is changed after the window has read its tree, so seeing it in the editor shows
    // that the editor fetches the row afresh.
    ExecPlain(db(), "update JBAccountObj set Memo = 'keep me' where TypeNo = '11110003'");
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmAccountObjEdit*>(d);
        EXPECT_EQ(e->suidbMemo->text(), "keep me");
        e->suidnName->setText("Filed 2");
        e->suibtSave->click();
    });
    EXPECT_TRUE(third.bEdit->run()) << "third.bEdit did not run";
    EXPECT_EQ(ScalarQuery(db(), "select TypeName || '|' || Memo from JBAccountObj where TypeNo = '11110003'").toString(),
              "Filed 2|keep me");
}

// ---------------------------------------------------------------- translation, picker, menu

TEST_F(Finance, SeededNamesShowTranslatedInListsPickerAndTree)
{
    // Set before the windows are built, so that their texts are read in the other language;
    // TearDown sets it back.
    GLanguageFlag = 1;
    TfrmRePayTypeInfo w;
    w.show();
    w.setCurrentRow(rowOf(w, "AccSubjectNo", "0000000002"));
    EXPECT_EQ(w.currentValue("AccSubjectName").toString(), "ICBC");
    EXPECT_EQ(w.currentValue("TypeName").toString(), "Bank Deposits");
    TfrmInOutTypeInFo kinds;
    kinds.show();
    EXPECT_EQ(column(kinds, "YesNoName").first(), "Yes");
    EXPECT_EQ(column(kinds, "InOutTypeName").mid(0, 2), (QStringList{"Inbound ", "Outbound"}));
    TfrmAccountObj tree;
    EXPECT_FALSE(tree.suitreeBase->findItems("Monetary Funds", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

    InstallFinanceWindows();
    // Filled while the picker is open and compared after it has closed.
    QString shownName, shownSubject;
    onNextDialog([&](QDialog* d) {
        auto* p = qobject_cast<TfrmSelectRePay*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->rowCount(), 1);   // "零售账户" only: its code 003 contains "3"
        shownName = p->currentText("AccSubjectName");
        shownSubject = p->currentText("AccountTypeName");
        p->suibtSelect->click();
    });
    DataSet ds;
    // No account has exactly the code 3, so the picker opens even though a single row contains it.
    // The account selected there comes back in ds.
    EXPECT_TRUE(FindOrPickAccount("AccSubjectCode", "3", "", ds));
    EXPECT_EQ(shownName, "Retail Account");
    EXPECT_EQ(shownSubject, "Cash");
    // The names are shown translated, but the key handed back is the stored one.
    EXPECT_EQ(ds.value("AccSubjectNo").toString(), "0000000003");
}

TEST_F(Finance, PickerRefusesToChangeSystemAccounts)
{
    TfrmSelectRePay p;
    p.show();
    ASSERT_EQ(p.rowCount(), 3);
    p.setCurrentRow(0);
    p.suibtEdit->click();
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"系统默认，不能修改"});
    // The refusal must come before an editor opens, so no modal dialog may have been counted.
    EXPECT_EQ(modalShown, 0);
}

TEST_F(Finance, ReportLinksRunTheMainMenuCommands)
{
    TfrmRePayTypeInfo w;
    QStringList items;
    // Flattens the menu to text, with a dash for a separator, so one comparison covers names,
    // captions, order and grouping.
    for (QAction* a : w.suipopReport->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + '=' + a->text());
    EXPECT_EQ(items, (QStringList{"N106=采购付款单汇总表", "N107=采购付款单明细表", "-", "N112=销售收款单汇总表",
                                  "N113=销售收款单明细表", "-", "NReportBankTotal=现金银行汇总表",
                                  "NReportBankDetail=现金银行明细表"}));
    // Turns null by itself if the window is destroyed elsewhere, which keeps the delete at the end
    // from hitting a dead object.
    QPointer<QWidget> opened;
    RegisterWindowFactory("TfrmQryAccountTotal", [&](QWidget* owner, int) {
        auto* r = new TfrmRootMDI("frmQryAccountTotal", owner);
        opened = r;
        return r;
    });
    TfrmMain main;
    main.show();
    // Stands in for popping up the menu. The enabled state of the entries is read after this
    // signal, with the main window already there.
    emit w.suipopReport->aboutToShow();
    // Separators count as actions, which puts the bank total at index 6 and the bank detail at 7.
    QAction* bank = w.suipopReport->actions().at(6);
    EXPECT_TRUE(bank->isEnabled());
    EXPECT_FALSE(w.suipopReport->actions().at(7)->isEnabled());   // not built yet
    bank->trigger();
    EXPECT_FALSE(opened.isNull());
    // The factory holds a reference to the local variable opened, so it must not stay registered
    // after the test returns.
    UnregisterWindowFactory("TfrmQryAccountTotal");
    delete opened.data();
}

TEST_F(Finance, MainMenuOpensTheFinanceWindows)
{
    InstallFinanceWindows();
    TfrmMain main;
    main.show();
    for (const char* command : {"NJBPayType", "NJBOtherInOut"}) {
        QWidget* w = main.runCommand(command);
        ASSERT_TRUE(w) << command;
        // Adding 1 to the target skips its first character, so a class name such as TfrmX is
        // compared with the object name frmX.
        EXPECT_EQ(w->objectName(), FindMainCommand(command)->target + 1);
    }
    // The settlement methods open once, as a module window.
    auto methods = [] {
        int n = 0;
        // Counts by object name over all widgets of the application, so a second copy would be
        // found wherever it was opened; the repeated command has to reuse the first window.
        for (QWidget* w : QApplication::allWidgets())
            n += w->objectName() == "frmBalanceType";
        return n;
    };
    main.runCommand("NJBPayKind");
    main.runCommand("NJBPayKind");
    EXPECT_EQ(methods(), 1);
    // Calls the factory directly, without a menu command. The pointer is declared after main and
    // so destroyed first, which takes the window off its owner before the owner goes.
    std::unique_ptr<QWidget> tree(WindowFactoryFor("TfrmAccountObj")(&main, -1));
    EXPECT_TRUE(qobject_cast<TfrmAccountObj*>(tree.get()));
    EXPECT_FALSE(MissingWindowClasses().contains("TfrmRePayTypeInfo"));
}

} // namespace
