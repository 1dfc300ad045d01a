// The condition dialog behind TfrmRoot::ShowFilterDialog.
#include "BaseDataTest.h"
#include "DataSet.h"
#include "FilterCondition.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "InjectionStrings.h"
#include "Root.h"
#include "SelectStore.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test builds a TfrmRoot for module frmProbe, installs a lambda in FilterDialogRunner that
// plays the user, and calls ShowFilterDialog. The lambda works on the dialog's widgets and
// handlers directly, and its return value stands where the result of exec() would be.
class ConditionDialog : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // Five rows belong to frmProbe and one to frmOther, so a dialog that ignored ModuleNo
        // would offer six fields. The DataType and TypeValue pairs differ on purpose: the tests
        // expect a free text edit for StoreName, a number check for Qty, two dates for BillDate, a
        // picker button for a.StoreNo and a list for BillType. DemandFlag is 0 throughout, so no
        // field is required until a test changes that.
        ExecPlain(db(), "insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo) "
                        "values ('frmProbe', 'StoreName', '仓库名称', 1, 1, 0, 1), "
                        "('frmProbe', 'Qty', '数量', 2, 1, 0, 2), "
                        "('frmProbe', 'BillDate', '日期', 3, 2, 0, 3), "
                        "('frmProbe', 'a.StoreNo', '仓库', 5, 13, 0, 4), "
                        "('frmProbe', 'BillType', '单据类型', 5, 33, 0, 5), "
                        "('frmOther', 'Secret', '秘密', 1, 1, 0, 1)");
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 'ST01', 'Main')");
    }
    void TearDown() override
    {
        // The runner outlives the test, and the lambdas capture locals of the test body by
        // reference. Putting exec() back keeps a later caller from running a lambda whose locals
        // are gone.
        FilterDialogRunner() = [](TfrmFilterCondition* d) { return d->exec(); };
        BaseDataTest::TearDown();
    }
    static void choose(TfrmFilterCondition* d, const QString& field)
    {
        // Qt emits no activated signal for an index set by code, so the click handler is called by
        // hand afterwards. The order matters: the handler has to find the new field already
        // current.
        d->cmbFieldName->setCurrentIndex(d->cmbFieldName->findData(field));
        d->cmbFieldNameClick();
    }
};

TEST_F(ConditionDialog, FieldsOfferTheirComparisonsAndValueControls)
{
    TfrmRoot w("frmProbe");
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        EXPECT_EQ(d->cmbFieldName->count(), 5);   // the module's own fields only
        choose(d, "StoreName");
        EXPECT_EQ(d->cmbOperator->count(), 6);
        EXPECT_EQ(d->cmbOperator->currentData().toString(), "包含");
        // isHidden() reads the widget's own state, so it works here although the lambda never
        // shows the dialog; isVisible() would also depend on the parents.
        EXPECT_FALSE(d->edtValue->isHidden());
        EXPECT_FALSE(d->edtValue->isReadOnly());
        EXPECT_TRUE(d->btSelectType->isHidden());
        choose(d, "BillDate");
        EXPECT_FALSE(d->pnlValue->isHidden());
        EXPECT_EQ(d->dteStart->date(), QDate::currentDate().addDays(-15));
        EXPECT_EQ(d->dteEnd->date(), QDate::currentDate());
        choose(d, "a.StoreNo");
        EXPECT_TRUE(d->edtValue->isReadOnly());
        EXPECT_FALSE(d->btSelectType->isHidden());
        choose(d, "BillType");
        EXPECT_FALSE(d->cmbValue->isHidden());
        EXPECT_EQ(d->cmbValue->count(), 16);
        d->suitbCancelClick();
        return 0;
    };
    // The text starts as "x" so that the emptiness check proves the call cleared it and did not
    // merely leave it alone.
    QString c = "x", e;
    // The result is true even though the dialog was cancelled and the runner gave 0; here the
    // cancellation shows in the empty condition.
    EXPECT_TRUE(w.ShowFilterDialog(c, e));
    EXPECT_TRUE(c.isEmpty());
}

// Enter belongs to the window's own rule (next field): no button of the row takes it.
TEST_F(ConditionDialog, RowButtonsNeverBecomeTheDefault)
{
    TfrmRoot w("frmProbe");
    QStringList seen;
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        d->show();   // showing makes the first auto-default button the dialog's default
        for (const char* name : {"suitbAdd", "suibtDelete", "suibtClear", "suitbSave", "suitbCancel"}) {
            auto* b = d->findChild<QPushButton*>(QLatin1String(name));
            // A button that is not found is skipped instead of dereferenced; the comparison of the
            // collected names after the call then reports it.
            if (!b)
                continue;
            seen << b->objectName();
            EXPECT_FALSE(b->autoDefault()) << name;
            EXPECT_FALSE(b->isDefault()) << name;
        }
        d->suitbCancelClick();
        return 0;
    };
    QString c, e;
    w.ShowFilterDialog(c, e);
    EXPECT_EQ(seen, QStringList({"suitbAdd", "suibtDelete", "suibtClear", "suitbSave", "suitbCancel"}));
}

TEST_F(ConditionDialog, AddRefusesIncompleteRows)
{
    TfrmRoot w("frmProbe");
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        // The refusals come in a fixed order: no field chosen, then no value, then a value of the
        // wrong kind. For Qty, "12a" is refused and "12.5" passes, so fractions count as numbers.
        d->suitbAddClick();
        EXPECT_EQ(boxes->messages().last(), "请选择【条件项目】！");
        choose(d, "StoreName");
        d->suitbAddClick();
        EXPECT_EQ(boxes->messages().last(), "请输入【条件值】！");
        choose(d, "Qty");
        d->edtValue->setText("12a");
        d->suitbAddClick();
        EXPECT_EQ(boxes->messages().last(), "您输入的不是数字！");
        d->edtValue->setText("12.5");
        d->suitbAddClick();
        EXPECT_EQ(d->dtsQuery->recordCount(), 1);
        d->suitbCancelClick();
        return 0;
    };
    QString c, e;
    w.ShowFilterDialog(c, e);
    EXPECT_TRUE(c.isEmpty());
    // Cancelled rows are still there on the next opening.
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        // This call goes through the same window w as the first, which is how the row added before
        // the cancel can still be found.
        EXPECT_EQ(d->dtsQuery->recordCount(), 1);
        d->suibtClearClick();
        EXPECT_EQ(d->dtsQuery->recordCount(), 0);
        // With no required field, saving an empty row set is accepted and yields an empty
        // condition.
        d->suitbSaveClick();
        return 1;
    };
    w.ShowFilterDialog(c, e);
    EXPECT_TRUE(c.isEmpty());
}

// A value holding a NUL comes only by paste: the add refuses it naming the field in the
// program's words, and no condition row is made of it.
TEST_F(ConditionDialog, AValueHoldingANulIsRefusedNamingTheField)
{
    TfrmRoot w("frmProbe");
    // Counted inside the lambda and compared with the number of strings after the call, so a
    // runner that was never called cannot pass unnoticed.
    int tried = 0;
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        d->show();
        choose(d, "StoreName");
        for (const QString& nul : testsupport::NulStrings()) {
            // The trace is in hex because a NUL cannot be read in plain output.
            SCOPED_TRACE(nul.toUtf8().toHex().toStdString());
            QGuiApplication::clipboard()->setText(nul);
            d->edtValue->setFocus();
            // Selecting everything makes the paste replace the previous string instead of
            // extending it.
            d->edtValue->selectAll();
            QTest::keyClick(d->edtValue, Qt::Key_V, Qt::ControlModifier);
            // If the edit dropped the NUL on paste, the refusal below would prove nothing about
            // it.
            EXPECT_TRUE(d->edtValue->text().contains(QChar(0)));
            boxes->clear();
            QTest::mouseClick(d->suitbAdd, Qt::LeftButton);
            ++tried;
            // value() gives an empty string when no message was shown, where last() on an empty
            // list would be undefined. The message must use the caption 仓库名称, not the field name
            // StoreName.
            EXPECT_EQ(boxes->messages().value(boxes->messages().size() - 1), QStringLiteral("【仓库名称】不能含有空字符"));
            EXPECT_EQ(d->dtsQuery->recordCount(), 0);
        }
        d->suitbCancelClick();
        return 0;
    };
    QString c, e;
    w.ShowFilterDialog(c, e);
    EXPECT_EQ(tried, testsupport::NulStrings().size());
    EXPECT_TRUE(c.isEmpty());
}

TEST_F(ConditionDialog, RequiredFieldsBlockTheAcceptance)
{
    ExecPlain(db(), "update XTFCondition set DemandFlag=1 where FieldsName='BillDate'");
    TfrmRoot w("frmProbe");
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        d->suitbSaveClick();
        // A refused save leaves IsOK() false and the dialog usable, so the missing row can be
        // added and the save tried again.
        EXPECT_FALSE(d->IsOK());
        EXPECT_EQ(boxes->messages().last(), "查询条件 [BillDate] 为必须添加的条件！\r请将它添加到查询条件中。");
        choose(d, "BillDate");
        d->dteStart->setDate(QDate(2026, 12, 1));
        d->dteEnd->setDate(QDate(2026, 12, 3));
        d->suitbAddClick();
        d->suitbSaveClick();
        EXPECT_TRUE(d->IsOK());
        return 1;
    };
    QString c, e;
    EXPECT_TRUE(w.ShowFilterDialog(c, e));
    EXPECT_EQ(c, "((BillDate>=? and BillDate<?))");
    // The chosen end day is included by binding the day after it with "<": 2026-12-03 becomes
    // BillDate<2026-12-04, which also matches times late on the 3rd. The explanation keeps the day
    // as chosen.
    EXPECT_EQ(LastFilterValues(&w), (QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 4)}));
    EXPECT_EQ(e, "【时间段：2026-12-01 - 2026-12-03】 ");
}

TEST_F(ConditionDialog, ThePickerBehindTheValueButtonGivesTheKey)
{
    TfrmRoot w("frmProbe");
    // Set before the click that needs it, because the picker opens and closes inside
    // btSelectType->click().
    onNextDialog([](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        ASSERT_NE(s, nullptr);
        s->suibtSelect->click();
    });
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        choose(d, "a.StoreNo");
        d->btSelectType->click();
        EXPECT_EQ(d->edtValue->text(), "Main");
        // The edit shows the store's name while strRealValue keeps its key. The condition binds
        // the key S1, and the explanation repeats the name Main.
        EXPECT_EQ(d->strRealValue, "S1");
        d->suitbAddClick();
        d->suitbSaveClick();
        return 1;
    };
    QString c, e;
    EXPECT_TRUE(w.ShowFilterDialog(c, e));
    EXPECT_EQ(LastFilterValues(&w), QVariantList{"S1"});
    EXPECT_EQ(e, "【仓库：Main】 ");
}


// The rows' grid names its shown columns by caption in either language, never by the
// row set's field names.
TEST_F(ConditionDialog, GridHeadersAreCaptionsInBothLanguages)
{
    struct Case {
        int language;
        QStringList headers;
    };
    const Case cases[] = {
        {0, {"条件项目", "比较符", "连接符号", "条件值"}},
        {1, {"Condition item", "Comparison", "Connector", "Condition value"}},
    };
    for (const Case& c : cases) {
        // Set before the window and its dialog are created, so both are built in the language
        // under test.
        GLanguageFlag = c.language;
        TfrmRoot w("frmProbe");
        QStringList shown;
        FilterDialogRunner() = [&](TfrmFilterCondition* d) {
            QAbstractItemModel* m = d->grdCondition->model();
            for (int i = 0; i < m->columnCount(); ++i)
                if (!d->grdCondition->isColumnHidden(i))
                    shown << m->headerData(i, Qt::Horizontal).toString();
            return 0;
        };
        QString condition, explanation;
        w.ShowFilterDialog(condition, explanation);
        EXPECT_EQ(shown, c.headers) << "language " << c.language;
    }
    // The fixture's own TearDown restores the runner but not the language, so the test puts it
    // back.
    GLanguageFlag = 0;
}

} // namespace
