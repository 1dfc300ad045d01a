/*
 * Edits expense and income items and their categories, and lets other windows pick an item. The
 * list and the picker each create a TfrmExepenseEdit for their rows, and that editor opens
 * TfrmExpenseType when the category button is clicked. Much of the behaviour sits in the base
 * classes, so the constructors mainly hand them table, key and field names. A category travels as
 * a pair: TypeNo identifies it and TypeName is what the operator reads, the latter written only
 * where the data set has that field.
 */
#include "ExpenseInfo.h"

#include "Buttons.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "ReportLinks.h"
#include "SqlUtil.h"
#include "StaffCommon.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TfrmExepenseEdit::TfrmExepenseEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmExepenseEdit"), owner)
{
    setWindowTitle(QStringLiteral("费用/收入类别编辑"));
    strModuleCName = QStringLiteral("费用/收入类别编辑");
    strCodeField = QStringLiteral("ExpenseCode");
    strCodeCaption = QStringLiteral("费用编号");
    strNameField = QStringLiteral("ExpenseName");
    strNameCaption = QStringLiteral("费用名称");
    intCodeWidth = 0;   // item codes are always typed
    auto* form = new QFormLayout(pnlBody);
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        return addEdit(form, name, caption, field);
    };
    edtExpenseCode = edit("edtExpenseCode", QStringLiteral("编号"), QStringLiteral("ExpenseCode"));
    edtExpenseName = edit("edtExpenseName", QStringLiteral("名称"), QStringLiteral("ExpenseName"));
    edtType = new QLineEdit(pnlBody);
    edtType->setObjectName(QStringLiteral("edtType"));
    edtType->setReadOnly(true);
    btnType = NewButton(pnlBody, "btnType", QStringLiteral("......."));
    auto* type = new QHBoxLayout;
    type->addWidget(edtType, 1);
    type->addWidget(btnType);
    form->addRow(QStringLiteral("费用项目类别"), type);
    // The edit cannot be typed in; the name changes through btnTypeClick, which writes TypeNo
    // beside it.
    bindField(edtType, QStringLiteral("TypeName"));
    edtMemo = edit("edtMemo", QStringLiteral("备    注"), QStringLiteral("Memo"));
    connect(btnType, &QPushButton::clicked, this, &TfrmExepenseEdit::btnTypeClick);
    ClickOnEnter(edtType, btnType);
    connect(dtsBaseInfo, &DataSet::newRecord, this, &TfrmExepenseEdit::newRecord);
    // If the root's slot stayed connected, one click would run its save as well as saveClick.
    disconnect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmExepenseEdit::saveClick);
}

void TfrmExepenseEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // Mode 3 only shows the item, so the button is off here and btnTypeClick refuses as well. Mode
    // 1 is a new item, whose category name comes from the owner.
    btnType->setEnabled(intEdit != 3);
    if (intEdit == 1)
        edtType->setText(strTypeNameValue);
}

// Runs on the data set's newRecord signal and presets the category handed in by the owner. With
// none handed in the row is left alone, and CheckInput refuses the save while the category edit is
// blank.
void TfrmExepenseEdit::newRecord()
{
    const FieldSignalHold hold(*dtsBaseInfo);
    if (strTypeNOValue.isEmpty())
        return;
    dtsBaseInfo->setValue(QStringLiteral("TypeNo"), strTypeNOValue);
    if (dtsBaseInfo->hasField(QStringLiteral("TypeName")))
        dtsBaseInfo->setValue(QStringLiteral("TypeName"), strTypeNameValue);
}

void TfrmExepenseEdit::btnTypeClick()
{
    if (intEdit == 3)
        return;
    TfrmExpenseType tree(this);
    ShowModal(&tree);
    // The tree window lives in this method's own frame, so its answer can be read until the method
    // ends.
    const WindowHandOver& picked = tree.handBack();
    if (!picked.hasPickedType())
        return;
    // A cancelled pick has already returned, so the row enters editing only when there is a
    // category to write.
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("TypeNo"), picked.pickedTypeNo);
    if (dtsBaseInfo->hasField(QStringLiteral("TypeName")))
        dtsBaseInfo->setValue(QStringLiteral("TypeName"), picked.pickedTypeName);
    edtType->setText(picked.pickedTypeName);
}

bool TfrmExepenseEdit::CheckInput()
{
    if (!TfrmRootSet::CheckInput())
        return false;
    // The type is judged by what the edit shows.
    if (edtType->text().trimmed().isEmpty()) {
        ShowInfoBox(EmptyFieldText(QStringLiteral("费用项目类别")));
        edtType->setFocus();
        return false;
    }
    return true;
}

void TfrmExepenseEdit::saveClick()
{
    // Read before SaveAndClose, so the choice that counts is the one that stood at the click.
    const bool keepGoing = suichkContinue->isChecked();
    if (!SaveAndClose() || !keepGoing)
        return;
    // CheckInput judges the category by this text, so the next item needs one shown again before
    // it can be saved.
    edtType->clear();
}

// ---------------------------------------------------------------- list and picker

TfrmExpenseInfo::TfrmExpenseInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmExpenseInfo"), parent)
{
    setWindowTitle(QStringLiteral("费用/收入项目资料"));
    strMDataSQL = QStringLiteral("SQLExpense");
    strMTableName = QStringLiteral("JBExpense");
    strBTableKey = QStringLiteral("ExpenseNo");
    strWhere = QStringLiteral("1=1");
    typeTable = {QStringLiteral("JBExpenseType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    SetupTypeTree(QStringLiteral("费用/收入类别"));
    frmSRootSet = new TfrmExepenseEdit(this);
    // The seeded kinds are shown in the operator's language, other names as written.
    connect(dtsBaseData, &DataSet::afterOpen, this, [this] { TranslateExpenseKinds(*dtsBaseData, QStringLiteral("TypeName")); });
}

void TfrmExpenseInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    SetReportMenuItems(ReportDropDown(this),
                       {QStringLiteral("N148"), QStringLiteral("N149"), QStringLiteral("N154"), QStringLiteral("N155"),
                        QStringLiteral("N142"), QStringLiteral("N143"), QStringLiteral("N4"), QStringLiteral("N5"),
                        QStringLiteral("-"), QStringLiteral("N7"), QStringLiteral("N8")});
}

TfrmSelectExpense::TfrmSelectExpense(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectExpense"), parent)
{
    setWindowTitle(QStringLiteral("选择费用/收入项目"));
    strMDataSQL = QStringLiteral("SQLSelectExpense");
    strRightModuleNo = QStringLiteral("frmExpenseInfo");
    strTableKey = QStringLiteral("ExpenseNo");
    strCodeFieldName = QStringLiteral("ExpenseCode");
    strNameFieldName = QStringLiteral("ExpenseName");
    typeTable = {QStringLiteral("JBExpenseType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    frmSRootSet = new TfrmExepenseEdit(this);
}

void TfrmSelectExpense::IniForm()
{
    TfrmSelect::IniForm();
    QTreeWidgetItem* root = suiTreeSelect->topLevelItem(0);
    if (!root)
        return;
    // Income items for the other-income document, expense items for the rest: the
    // first or the second top category in the server's order.
    const int top = handOver().pickIncomeItems ? 0 : 1;
    // With pickIncomeItems set, top is 0, otherwise 1. In a tree with a single category the
    // expense case stops here (1 >= 1), while the income case goes on (0 < 1).
    if (top >= root->childCount())
        return;
    QTreeWidgetItem* node = root->child(top);
    suiTreeSelect->setCurrentItem(node);
    // The category's items, narrowed by what was typed (the clerk's code or name).
    QVariantList values;
    const QString condition = HasNodeData(node) ? AutoCodeCondition(NodeData(node).AutoValue, values) : QStringLiteral("1=1");
    // The bound values must follow the order of the question marks: the category's first, then
    // those of the typed addition. A node without data gives 1=1, which keeps the text after the
    // leading And valid.
    openRows(QStringLiteral(" And ") + condition + typedAddition_, values + typedValues_);
    // When something was typed, the chosen row stays even if the caller asked for none.
    if (noRowChosenAtOpening && typedAddition_.isEmpty())
        clearChosenRow();
    goToTypedCode();
    // The keyboard is in the rows, where Enter takes the chosen one.
    dbgSelect->setFocus();
}

// ---------------------------------------------------------------- category tree

TfrmExpenseTypeEdit::TfrmExpenseTypeEdit(QWidget* parent) : TfrmTypeEdit(QStringLiteral("frmExpenseTypeEdit"), parent)
{
    setWindowTitle(QStringLiteral("费用/收入类别编辑"));
    strFieldCode = QStringLiteral("TypeCode");
    strFieldName = QStringLiteral("TypeName");
}

TfrmExpenseType::TfrmExpenseType(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmExpenseType"), QStringLiteral("费用/收入类别"), parent)
{
    types = {QStringLiteral("JBExpenseType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    frmTypeEdit = new TfrmExpenseTypeEdit(this);
    // Comes last, so that the table names and the category editor are already in place when it
    // runs.
    FormCreate();
}
