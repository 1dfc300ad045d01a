/*
 * Provides the employee editor, the employee list and the employee picker, and registers these and
 * related windows under string names. The editor binds its controls to the row in dtsBaseInfo:
 * newRecord fills the defaults, CheckInput tests the row, and saveClick wraps the base
 * SaveAndClose. A department is chosen in a modal tree and stored as number and name. The shop and
 * team combos share the sets dtsShop and dtsShopTem; choosing a shop reopens the team set for that
 * shop, and openShopLists brings back the full lists.
 */
#include "EmployeeInfo.h"

#include "BaseDataInstall.h"
#include "Buttons.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "ExpenseInfo.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "ReportLinks.h"
#include "SelectStore.h"
#include "StaffCommon.h"
#include "StoreInfo.h"
#include "BrandInfo.h"
#include "TypeWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// These texts fill the combos and are also joined into the list window's translation list, so a
// value added here reaches both places.
const QStringList kSexes = {QStringLiteral("男"), QStringLiteral("女")};
const QStringList kDiplomas = {QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("中专"),
                               QStringLiteral("高中"), QStringLiteral("大专"), QStringLiteral("本科"),
                               QStringLiteral("硕士"), QStringLiteral("博士")};

// Only whole numbers reach the row: a half-typed number would not convert.
void numbersOnly(QLineEdit* edit, const QString& pattern)
{
    // The validator is a child of the edit and is deleted with it. Since the pattern is anchored
    // at both ends, the whole text must match.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

} // namespace

TfrmEmployeeEdit::TfrmEmployeeEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmEmployeeEdit"), owner)
{
    setWindowTitle(QStringLiteral("员工资料编辑"));
    strModuleCName = QStringLiteral("员工资料编辑");
    strCodeField = QStringLiteral("EmployeeCode");
    strCodeCaption = QStringLiteral("员工编号");
    strNameField = QStringLiteral("EmployeeName");
    strNameCaption = QStringLiteral("员工姓名");
    intCodeWidth = 3;
    dtsShop = new DataSet(this);
    dtsShopTem = new DataSet(this);

    auto* grid = new QGridLayout(pnlBody);
    int row = 0, col = 0;
    // Two columns of captioned controls, filled left to right.
    auto place = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, pnlBody);
        // Each pair takes label column col * 3 and the control column after it: 0 and 1 on the
        // left, 3 and 4 on the right. Column 2 stays unused between them.
        grid->addWidget(label, row, col * 3);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(extra);
            grid->addLayout(h, row, col * 3 + 1);
        } else {
            grid->addWidget(w, row, col * 3 + 1);
        }
        // The third call, for the department, lands in row 1 on the left and the fourth in row 1
        // on the right. The label is returned so that a caller can hide it along with its control.
        if (++col == 2) {
            col = 0;
            ++row;
        }
        return label;
    };
    // Takes the next free cell pair and binds the field in one go, so the order of the calls below
    // is the order on the form.
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        auto* e = new QLineEdit(pnlBody);
        e->setObjectName(QLatin1String(name));
        place(caption, e);
        bindField(e, field);
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(pnlBody);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto date = [&](const char* name, const QString& caption, const QString& field) {
        auto* d = new QDateEdit(pnlBody);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        place(caption, d);
        bindField(d, field);
        return d;
    };

    edtEmployeeCode = edit("edtEmployeeCode", QStringLiteral("员工编号"), QStringLiteral("EmployeeCode"));
    edtEmployeeName = edit("edtEmployeeName", QStringLiteral("员工姓名"), QStringLiteral("EmployeeName"));
    edtDepartment = new QLineEdit(pnlBody);
    edtDepartment->setObjectName(QStringLiteral("edtDepartment"));
    // Typing is blocked because the name alone would not change DepartmentNo; btnDepartmentClick
    // sets both together.
    edtDepartment->setReadOnly(true);
    btnDepartment = NewButton(pnlBody, "btnDepartment", QStringLiteral("......."));
    place(QStringLiteral("部    门"), edtDepartment, btnDepartment);
    bindField(edtDepartment, QStringLiteral("DepartmentName"));
    cmbSex = combo("cmbSex");
    FillComboWithTexts(cmbSex, kSexes, true);
    place(QStringLiteral("性    别"), cmbSex);
    bindField(cmbSex, QStringLiteral("Sex"));
    cmbDiploma = combo("cmbDiploma");
    FillComboWithTexts(cmbDiploma, kDiplomas, true);
    place(QStringLiteral("学    历"), cmbDiploma);
    bindField(cmbDiploma, QStringLiteral("Diploma"));
    edtAge = edit("edtAge", QStringLiteral("年    龄"), QStringLiteral("Age"));
    // Up to three digits, and the empty text passes too, so the age may be left out.
    numbersOnly(edtAge, QStringLiteral("^\\d{0,3}$"));
    dtpBirthDay = date("dtpBirthDay", QStringLiteral("出生日期"), QStringLiteral("BirthDay"));
    dtpJoinDate = date("dtpJoinDate", QStringLiteral("入职日期"), QStringLiteral("JoinDate"));
    edtDuty = edit("edtDuty", QStringLiteral("职    务"), QStringLiteral("Duty"));
    edtWage = edit("edtWage", QStringLiteral("工    资"), QStringLiteral("Wage"));
    // Either empty or 1 to 14 digits with at most two decimals: 1234.56 passes, 1234.567 and .5 do
    // not.
    numbersOnly(edtWage, QStringLiteral("^(\\d{1,14}(\\.\\d{0,2})?)?$"));
    edtTSRate = edit("edtTSRate", QStringLiteral("提成率(%)"), QStringLiteral("TSRate"));
    // Same form as the wage, with at most five digits before the point and four after it, so
    // 12.3456 passes.
    numbersOnly(edtTSRate, QStringLiteral("^(\\d{1,5}(\\.\\d{0,4})?)?$"));
    edtTelephoe = edit("edtTelephoe", QStringLiteral("电    话"), QStringLiteral("Telephoe"));
    edtFax = edit("edtFax", QStringLiteral("传    真"), QStringLiteral("Fax"));
    edtMobilePhone = edit("edtMobilePhone", QStringLiteral("手    机"), QStringLiteral("MobilePhone"));
    edtEmail = edit("edtEmail", QStringLiteral("E-mail"), QStringLiteral("Email"));
    edtIdCard = edit("edtIdCard", QStringLiteral("身份证号"), QStringLiteral("IdCard"));
    edtMemo = edit("edtMemo", QStringLiteral("备    注"), QStringLiteral("Memo"));

    cmbShop = combo("cmbShop");
    // The labels of the shop and team combos are kept as members because they are shown and hidden
    // together with the combos.
    lblShop = place(QStringLiteral("所 属 店"), cmbShop);
    bindField(cmbShop, QStringLiteral("ShopNo"));
    cmbShopTem = combo("cmbShopTem");
    lblShopTem = place(QStringLiteral("所属柜组"), cmbShopTem);
    bindField(cmbShopTem, QStringLiteral("ShopTemNo"));
    // The casts give the list a single element type; labels and combos mixed would not compile in
    // this loop.
    for (QWidget* w : {static_cast<QWidget*>(lblShop), static_cast<QWidget*>(cmbShop), static_cast<QWidget*>(lblShopTem),
                       static_cast<QWidget*>(cmbShopTem)})
        w->hide();

    auto* flags = new QHBoxLayout;
    chkCountermanFlag = new QCheckBox(QStringLiteral("业务员"), pnlBody);
    chkCountermanFlag->setObjectName(QStringLiteral("chkCountermanFlag"));
    bindField(chkCountermanFlag, QStringLiteral("CountermanFlag"));
    // Shop assistants of the counter program are not kept in this editor: the box
    // stays hidden, and with it the shop and team lists.
    chkQTEmployeeFlag = new QCheckBox(QStringLiteral("导购员"), pnlBody);
    chkQTEmployeeFlag->setObjectName(QStringLiteral("chkQTEmployeeFlag"));
    bindField(chkQTEmployeeFlag, QStringLiteral("QTEmployeeFlag"));
    chkQTEmployeeFlag->hide();
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), pnlBody);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
    flags->addWidget(chkCountermanFlag);
    flags->addWidget(chkQTEmployeeFlag);
    flags->addWidget(chkStopFlag);
    flags->addStretch();
    // The nineteen controls placed above end in row 9 with the right half free, so row is still 9
    // here. Adding one puts the flags in row 10, below the team combo, across columns 0 to 4.
    grid->addLayout(flags, row + 1, 0, 1, 5);

    connect(btnDepartment, &QPushButton::clicked, this, &TfrmEmployeeEdit::btnDepartmentClick);
    // The clicked signal comes from the operator's click and not from setChecked, so loading a
    // record does not run the slot that empties the shop fields.
    connect(chkQTEmployeeFlag, &QCheckBox::clicked, this, &TfrmEmployeeEdit::chkQTEmployeeFlagClick);
    // Index -1 means no shop is chosen and is passed on as an invalid QVariant, which
    // openShopTeams turns into an empty string.
    connect(cmbShop, &QComboBox::currentIndexChanged, this,
            [this](int index) { openShopTeams(index < 0 ? QVariant() : cmbShop->itemData(index)); });
    connect(dtsBaseInfo, &DataSet::newRecord, this, &TfrmEmployeeEdit::newRecord);
    // The save runs the base outline and then clears what a kept copy must not repeat.
    disconnect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    // The disconnect above takes out just the base slot. If it stayed connected, one click would
    // run the base save and saveClick one after the other.
    connect(suibtSave, &QPushButton::clicked, this, &TfrmEmployeeEdit::saveClick);
}

void TfrmEmployeeEdit::openShopLists()
{
    // One try block covers both queries: if the shops fail to open, the teams are not read either,
    // and the error is shown once.
    const QSqlDatabase db = DMFM->PADOConnetion1;
    try {
        dtsShop->close();
        dtsShop->open(db, QStringLiteral("Select * From QTShop"));
        // Filling the combo can change its index, which would run openShopTeams in the middle of
        // this function. The blocker holds cmbShop's signals until the try block ends.
        const QSignalBlocker block(cmbShop);
        FillComboFromDataSet(cmbShop, *dtsShop, QStringLiteral("ShopNo"), QStringLiteral("ShopNAme"), true);
        dtsShopTem->close();
        // Reads the teams of all shops, unlike openShopTeams, which uses the same set with a
        // filter on ShopNo.
        dtsShopTem->open(db, QStringLiteral("Select * From QTShopTem"));
        FillComboFromDataSet(cmbShopTem, *dtsShopTem, QStringLiteral("ShopTemNo"), QStringLiteral("ShopTemName"), true);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmEmployeeEdit::openShopTeams(const QVariant& shopNo)
{
    // The teams of the shop now chosen.
    try {
        // The set may still hold the full list or another shop's teams, so it is closed before
        // being opened with the new parameter.
        dtsShopTem->close();
        dtsShopTem->open(DMFM->PADOConnetion1, QStringLiteral("Select * From QTShopTem Where ShopNo=?"),
                         {shopNo.isValid() ? shopNo.toString() : QString()});
        // The combo is rebuilt from the narrowed set, so teams of other shops can no longer be
        // chosen.
        FillComboFromDataSet(cmbShopTem, *dtsShopTem, QStringLiteral("ShopTemNo"), QStringLiteral("ShopTemName"), true);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmEmployeeEdit::IniForm()
{
    // The combos get their entries before the base IniForm runs.
    openShopLists();
    TfrmRootSet::IniForm();
    btnDepartment->setEnabled(intEdit != 3);
    if (intEdit == 1) {
        // For a new employee the input shows the department name handed to the editor, the same
        // value newRecord writes to the row.
        edtDepartment->setText(strTypeNameValue);
        // A new employee is a salesman until the operator says otherwise.
        const QSignalBlocker block(chkCountermanFlag);
        // newRecord sets CountermanFlag to 1 in the row; this brings the box in line with it while
        // its signals are held.
        chkCountermanFlag->setChecked(true);
    }
}

void TfrmEmployeeEdit::newRecord()
{
    // Lives to the end of the function and so covers all the setValue calls below.
    const FieldSignalHold hold(*dtsBaseInfo);
    dtsBaseInfo->setValue(QStringLiteral("CountermanFlag"), 1);
    // Without a department number both department fields are left untouched. The name is written
    // only when the query delivers that field, while the number is written in either case.
    if (!strTypeNOValue.isEmpty()) {
        dtsBaseInfo->setValue(QStringLiteral("DepartmentNo"), strTypeNOValue);
        if (dtsBaseInfo->hasField(QStringLiteral("DepartmentName")))
            dtsBaseInfo->setValue(QStringLiteral("DepartmentName"), strTypeNameValue);
    }
}

void TfrmEmployeeEdit::btnDepartmentClick()
{
    if (intEdit == 3)
        return;
    // ShowModal comes back before the choice is read. The tree is a local object, so the picked
    // values have to be used before this function ends.
    TfrmDepartMent tree(this);
    ShowModal(&tree);
    const WindowHandOver& picked = tree.handBack();
    // The test stands before ensureEditing, so closing the tree without a choice does not put the
    // row into edit state.
    if (!picked.hasPickedType())
        return;
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("DepartmentNo"), picked.pickedTypeNo);
    if (dtsBaseInfo->hasField(QStringLiteral("DepartmentName")))
        dtsBaseInfo->setValue(QStringLiteral("DepartmentName"), picked.pickedTypeName);
    // Set directly as well, so the name appears even when the row has no DepartmentName field.
    edtDepartment->setText(picked.pickedTypeName);
}

void TfrmEmployeeEdit::chkQTEmployeeFlagClick(bool checked)
{
    if (!dtsBaseInfo->isActive())
        return;
    // Taking the mark away empties both shop fields, so the row does not keep a shop and team that
    // CheckInput asks for only when QTEmployeeFlag is 1. The controls are reloaded to show this
    // before they are hidden.
    if (!checked) {
        ensureEditing();
        dtsBaseInfo->setValue(QStringLiteral("ShopNo"), QVariant());
        dtsBaseInfo->setValue(QStringLiteral("ShopTemNo"), QVariant());
        loadControls();
    }
    for (QWidget* w : {static_cast<QWidget*>(lblShop), static_cast<QWidget*>(cmbShop), static_cast<QWidget*>(lblShopTem),
                       static_cast<QWidget*>(cmbShopTem)})
        w->setVisible(checked);
}

bool TfrmEmployeeEdit::CheckInput()
{
    // Runs ahead of the checks, so a code it puts into the row counts as filled in when
    // EmployeeCode is tested.
    ProposeCode();
    // The name is asked for before the code.
    const struct {
        QString field, caption;
    } required[] = {{strNameField, strNameCaption}, {strCodeField, strCodeCaption}};
    for (const auto& r : required) {
        if (FieldIsEmpty(*dtsBaseInfo, r.field)) {
            ShowInfoBox(EmptyFieldText(r.caption));
            // A field without a control gives null here; the message is shown and the save refused
            // all the same.
            if (QWidget* w = controlOf(r.field))
                w->setFocus();
            return false;
        }
    }
    // A null flag converts to 0, so the shop and team are required only when the flag is really
    // set to 1.
    if (dtsBaseInfo->value(QStringLiteral("QTEmployeeFlag")).toInt() == 1) {
        const struct {
            QString field, caption;
            QWidget* control;
        } shop[] = {{QStringLiteral("ShopNo"), QStringLiteral("导购员所属店"), cmbShop},
                    {QStringLiteral("ShopTemNo"), QStringLiteral("导购员所属柜组"), cmbShopTem}};
        for (const auto& s : shop) {
            if (FieldIsEmpty(*dtsBaseInfo, s.field)) {
                ShowInfoBox(EmptyFieldText(s.caption));
                s.control->setFocus();
                return false;
            }
        }
    }
    ensureEditing();
    // A blank department is stored as null, so the row does not carry an empty or space-only
    // string as a department number.
    if (dtsBaseInfo->value(QStringLiteral("DepartmentNo")).toString().trimmed().isEmpty())
        dtsBaseInfo->setValue(QStringLiteral("DepartmentNo"), QVariant());
    ZeroIfNull(QStringLiteral("StopFlag"));
    // Returns without calling the base CheckInput, so every check this editor needs has to stand
    // in this function.
    return true;
}

void TfrmEmployeeEdit::saveClick()
{
    // Read before the save, so the decision rests on the box as it stood when the button was
    // clicked.
    const bool keepGoing = suichkContinue->isChecked();
    // A refused save and a save without the continue mark both end here; only a successful save
    // that goes on to another employee reaches the reset.
    if (!SaveAndClose() || !keepGoing)
        return;
    // The copy starts without a department shown and with the full lists.
    edtDepartment->clear();
    // Choosing a shop may have narrowed the team list during the last entry; this reads all teams
    // again.
    openShopLists();
}

// ---------------------------------------------------------------- list and picker

TfrmEmployeeInfo::TfrmEmployeeInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmEmployeeInfo"), parent)
{
    setWindowTitle(QStringLiteral("员工资料"));
    strMDataSQL = QStringLiteral("SQLEmployee");
    strMTableName = QStringLiteral("JBEmployee");
    strBTableKey = QStringLiteral("EmployeeNo");
    // A condition that is true for each row, so by itself it leaves nothing out.
    strWhere = QStringLiteral("1=1");
    // Table, key field and name field of the departments, set before SetupTypeTree is called.
    typeTable = {QStringLiteral("JBDepartMent"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")};
    SetupTypeTree(QStringLiteral("部门资料"));
    frmSRootSet = new TfrmEmployeeEdit(this);
    // Sex and diploma are stored as written and shown translated.
    connect(dtsBaseData, &DataSet::afterOpen, this, [this] {
        // Tied to afterOpen, so the translation is applied again whenever the set is reopened. The
        // joined list runs 男,女,小学 and so on to 博士; it is split by commas, so no entry may contain
        // one.
        TranslateListedValues(*dtsBaseData, QStringLiteral("Sex,Diploma"), (kSexes + kDiplomas).join(QLatin1Char(',')));
    });
}

void TfrmEmployeeInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    // Added after the base IniForm has run, to the drop-down that ReportDropDown finds for this
    // window.
    SetReportMenuItems(ReportDropDown(this),
                       {QStringLiteral("N178"), QStringLiteral("N179"), QStringLiteral("N190"), QStringLiteral("N191")});
}

TfrmSelectEmployee::TfrmSelectEmployee(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectEmployee"), parent)
{
    setWindowTitle(QStringLiteral("选择员工"));
    strMDataSQL = QStringLiteral("SQLSelectEmployee");
    // The same name TfrmEmployeeInfo passes to its base, so picker and list share one module name.
    strRightModuleNo = QStringLiteral("frmEmployeeInfo");
    strTableKey = QStringLiteral("EmployeeNo");
    strCodeFieldName = QStringLiteral("EmployeeCode");
    strNameFieldName = QStringLiteral("EmployeeName");
    typeTable = {QStringLiteral("JBDepartMent"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")};
    // The picker has an editor of its own, separate from the one the list window creates.
    frmSRootSet = new TfrmEmployeeEdit(this);
}

// ---------------------------------------------------------------- registration

void InstallStaffWindows()
{
    // The lambdas only describe how to build a window; nothing is created until one is called. The
    // strings are lookup keys, so a changed spelling has to be changed wherever the window is
    // asked for.
    RegisterEditor(QStringLiteral("TfrmEmployeeEdit"), [](QWidget* owner) { return new TfrmEmployeeEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmStoreEdit"), [](QWidget* owner) { return new TfrmStoreEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmBrandEdit"), [](QWidget* owner) { return new TfrmBrandEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmExepenseEdit"), [](QWidget* owner) { return new TfrmExepenseEdit(owner); });
    // Salesmen are picked among the employees; the routine narrows the rows.
    RegisterSelectDialog(QStringLiteral("Employee"), [] { return new TfrmSelectEmployee; });
    // Both keys build the same dialog class.
    RegisterSelectDialog(QStringLiteral("Salesman"), [] { return new TfrmSelectEmployee; });
    RegisterSelectDialog(QStringLiteral("Expense"), [] { return new TfrmSelectExpense; });
    RegisterSelectDialog(QStringLiteral("Store"), [] { return new TfrmSelectStore; });
    RegisterTypeTree(QStringLiteral("JBExpenseType"), [](QWidget* owner) { return new TfrmExpenseType(owner); });
    // The second argument is left unnamed because the window does not use it; the factory
    // signature still requires it.
    RegisterWindowFactory(QStringLiteral("TfrmEmployeeInfo"), [](QWidget* owner, int) { return new TfrmEmployeeInfo(owner); });
    RegisterListWindow(QStringLiteral("TfrmStoreInfo"));
    RegisterListWindow(QStringLiteral("TfrmBrandInfo"));
    RegisterWindowFactory(QStringLiteral("TfrmExpenseInfo"), [](QWidget* owner, int) { return new TfrmExpenseInfo(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmExpenseType"), [](QWidget* owner, int) { return new TfrmExpenseType(owner); });
}
