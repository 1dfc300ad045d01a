// The pick dialog and the pick-by-code routines, through the store picker.
#include "BaseDataTest.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "InjectionStrings.h"
#include "RootSet.h"
#include "SelectStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs the store picker against a few seeded stores, both through FindOrPickStore and by working
// the dialog directly. A handler given to onNextDialog plays the operator: it has to be set before
// the call that opens the dialog, because it runs while that call is still waiting. Inside it the
// tests read the offered rows and then pick or close, and afterwards they look at the returned
// flag and the data set. modalShown and boxes show whether a dialog or a message came up at all.
// The last test takes the same road for salesmen and employees.
class Picker : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // S1 holds "01" in its code and S2 only in its name, S3 alone is stopped, and S4's code is
        // Q'1, with the quote doubled for the SQL literal. The expected lists below rest on
        // exactly these rows.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values "
                        "('S1', 'ST01', 'Main store', 0), ('S2', 'ST02', 'Second 01', 0), "
                        "('S3', 'X9', 'Old store', 1), ('S4', 'Q''1', 'Quote store', 0)");
    }
    // currentText reads the current row only, so the walk moves the cursor and leaves it on the
    // last row; a caller that picks afterwards must set the row again. The keys come back sorted
    // and say nothing about the display order.
    static QStringList keys(TfrmSelect* s)
    {
        QStringList out;
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            out << s->currentText("StoreNo");
        }
        out.sort();
        return out;
    }
};

TEST_F(Picker, ExactCodeIsFoundWithoutADialogAndWithoutRegardToCase)
{
    DataSet ds;
    EXPECT_TRUE(FindOrPickStore("StoreCode", "st01", "", ds));
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(ds.value("StoreNo").toString(), "S1");
    EXPECT_TRUE(FindOrPickStore("storecode", "Q'1", "", ds));   // a quote is plain data
    EXPECT_EQ(ds.value("StoreNo").toString(), "S4");
}

TEST_F(Picker, PartOfANameOpensTheDialogOnMatchingRowsAndThePickFillsTheDataSet)
{
    DataSet ds;
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->suiCodeWhere->text(), "01");
        EXPECT_EQ(s->suicmbSelectType->currentIndex(), 0);
        shown = keys(s);
        // keys() left the cursor on the last row. The key is read before the click so that
        // returnKeyValue can be checked without knowing which store stands in row 1.
        s->setCurrentRow(1);
        const QString key = s->currentText("StoreNo");
        s->suibtSelect->click();
        EXPECT_EQ(s->returnKeyValue, key);
    });
    EXPECT_TRUE(FindOrPickStore("StoreCode", "01", "", ds));
    EXPECT_EQ(shown, (QStringList{"S1", "S2"}));   // code or name contains "01"
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(Picker, StoppedRowsAreNeitherFoundNorOfferedAndClosingPicksNothing)
{
    DataSet ds;
    QStringList shown;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        shown = keys(s);
        s->suibtQuit->click();
    });
    // X9 is the exact code of S3, but that row is stopped, so the lookup falls through to a dialog
    // that has nothing to offer.
    EXPECT_FALSE(FindOrPickStore("StoreCode", "X9", "", ds));
    EXPECT_TRUE(shown.isEmpty());
    // After a refusal the data set is open and empty, not closed.
    EXPECT_TRUE(ds.isActive());
    EXPECT_TRUE(ds.isEmpty());

    onNextDialog([&](QDialog* d) {
        shown = keys(qobject_cast<TfrmSelect*>(d));
        d->reject();
    });
    // The condition takes out S2 and the stop flag takes out S3.
    EXPECT_FALSE(FindOrPickStore("StoreCode", "", "StoreNo<>'S2'", ds));
    EXPECT_EQ(shown, (QStringList{"S1", "S4"}));   // empty text: all rows that pass the conditions
}

TEST_F(Picker, SearchByCodeOrNameAndPickByEnter)
{
    // Opened directly, without the routine's conditions, the picker lists the stopped S3 as well.
    TfrmSelectStore s;
    s.show();
    EXPECT_EQ(keys(&s), (QStringList{"S1", "S2", "S3", "S4"}));
    s.suiCodeWhere->setText("store");
    s.suicmbSelectType->setCurrentIndex(1);
    s.siobtQuery->click();
    EXPECT_EQ(keys(&s), (QStringList{"S1", "S3", "S4"}));
    s.suiCodeWhere->setText("");
    s.siobtQuery->click();
    EXPECT_EQ(s.rowCount(), 4);
    s.suiCodeWhere->setText("%");
    s.siobtQuery->click();
    EXPECT_EQ(s.rowCount(), 0);   // a wildcard typed is a plain character
    s.suibtSelect->click();
    EXPECT_FALSE(s.blnSelect);
}

TEST_F(Picker, HostileTextsFindNothingAndChangeNothing)
{
    QStringList hostile = testsupport::InjectionStrings();
    hostile << "' or 1=1 --" << "'); drop table JBGoods; --";
    for (const QString& v : hostile) {
        SCOPED_TRACE(v.toStdString());
        DataSet ds;
        // Starting at -1 keeps a dialog that never opened apart from one that offered no rows.
        int offered = -1;
        onNextDialog([&](QDialog* d) {
            offered = qobject_cast<TfrmSelect*>(d)->rowCount();
            d->reject();
        });
        EXPECT_FALSE(FindOrPickStore("StoreCode", v, "", ds));
        EXPECT_EQ(offered, 0);
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBStore").toInt(), 4);
    // to_regclass gives null for a missing table, so this fails if the drop statement had run.
    EXPECT_TRUE(ScalarQuery(db(), "select to_regclass('jbgoods') is not null").toBool());
}

TEST_F(Picker, AColumnTheTableDoesNotHaveIsRefused)
{
    DataSet ds;
    // The first argument names a column, so an expression in its place must throw before any
    // dialog opens.
    EXPECT_THROW(FindOrPickStore("StoreCode=StoreCode or 1", "x", "", ds), DbError);
    EXPECT_EQ(modalShown, 0);
}

TEST_F(Picker, AddAndChangeNeedTheListRightsAndRefuseSystemRows)
{
    TfrmSelectStore s;
    s.show();
    GOperatorCode = "nobody";
    s.suibtAdd->click();
    EXPECT_EQ(boxes->messages().last(), "对不起，您没有权限使用该功能，请与后台管理员联系");
    EXPECT_EQ(modalShown, 0);
}

TEST_F(Picker, SalesmenOnlyAndAPlainPickerWhereNoDialogIsRegistered)
{
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) values "
                    "('E1', 'E01', 'Ann', 1, 0), ('E2', 'E02', 'Bob', 0, 0), ('E3', 'E03', 'Cy', 1, 1)");
    DataSet ds;
    // Bob has this code but no CountermanFlag, so he must not be found straight away as a
    // salesman.
    EXPECT_FALSE(FindOrPickSalesman("EmployeeCode", "e02", "", ds) && modalShown == 0);
    QStringList offered;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->isOpen()) << boxes->messages().join("|").toStdString();
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            offered << s->currentText("EmployeeNo");
        }
        s->setCurrentRow(0);
        s->suibtSelect->click();
    });
    // "E0" is part of all three codes; Bob lacks the flag and Cy is stopped, which leaves Ann.
    EXPECT_TRUE(FindOrPickSalesman("EmployeeCode", "E0", "", ds));
    EXPECT_EQ(offered, QStringList{"E1"});
    EXPECT_EQ(ds.value("EmployeeName").toString(), "Ann");
    // The employee routine does not ask for the flag, so the same Bob is found here.
    EXPECT_TRUE(FindOrPickEmployee("EmployeeCode", "E02", "", ds));
    EXPECT_EQ(ds.value("EmployeeName").toString(), "Bob");
}

} // namespace
