/*
 * Provides the settlement account windows: an editor, a list and a picker that both use that
 * editor, and the function that registers the finance windows. The editor reads the subjects
 * afresh on each show, keeps the opening amount in the row by hand and remembers its former value,
 * which WriteSettlementRow receives when the row is saved. List and picker translate account and
 * subject names each time their data opens. InstallFinanceWindows must run before any of these
 * windows is asked for by name.
 */
#include "RePayTypeInfo.h"

#include "AccountObj.h"
#include "BalanceType.h"
#include "BaseData.h"
#include "BaseDataInstall.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "records/FinanceService.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "InOutTypeInfo.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "ReportLinks.h"
#include "StaffCommon.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace {

// The parent subject whose children the editor offers. It is passed on as a lookup value, so it is
// not a caption to be reworded.
const QString kMoneyParent = QStringLiteral("货币资金");

} // namespace

// ---------------------------------------------------------------- editor

TfrmRePayEdit::TfrmRePayEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmRePayEdit"), owner)
{
    setWindowTitle(QStringLiteral("结算账户编辑"));
    strModuleCName = QStringLiteral("结算账户编辑");
    strCodeField = QStringLiteral("AccSubjectCode");
    strCodeCaption = QStringLiteral("账户编号");
    strNameField = QStringLiteral("AccSubjectName");
    strNameCaption = QStringLiteral("账户名称");
    intCodeWidth = 0;   // the account code is typed, never proposed
    dtsListAccount = new DataSet(this);

    auto* form = new QFormLayout(pnlBody);
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        return addEdit(form, name, caption, field);
    };
    edtAccSubjectCode = edit("edtAccSubjectCode", QStringLiteral("账户编号"), QStringLiteral("AccSubjectCode"));
    edtAccSubjectName = edit("edtAccSubjectName", QStringLiteral("账户名称"), QStringLiteral("AccSubjectName"));
    edtBankNo = edit("edtBankNo", QStringLiteral("银行账号"), QStringLiteral("BankNo"));
    cmbTypeNo = new QComboBox(pnlBody);
    cmbTypeNo->setObjectName(QStringLiteral("cmbTypeNo"));
    form->addRow(QStringLiteral("会计科目"), cmbTypeNo);
    // The list is bound by key: the row stores TypeNo while the operator sees the subject's name.
    bindField(cmbTypeNo, QStringLiteral("TypeNo"));
    // The opening balance is read exactly: what the validator lets through that is not
    // a number yet ("-", "1.") stands for no value until the typing goes on.
    edtBeginAmount = edit("edtBeginAmount", QStringLiteral("期初金额"), QString());
    // Up to 16 digits before the point and two after it: "-1234.56" can be typed, the third
    // decimal of "1.234" is refused.
    edtBeginAmount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,16}(\\.\\d{0,2})?$")), edtBeginAmount));
    // The edit was made without a field name, so this handler alone carries typed text into
    // BeginAmount, and IniForm has to show the stored value itself.
    connect(edtBeginAmount, &QLineEdit::textEdited, this, [this](const QString& text) {
        ensureEditing();
        const std::optional<Decimal> v = Decimal::parse(text);
        dtsBaseInfo->setValue(QStringLiteral("BeginAmount"), v ? v->toVariant() : QVariant());
    });
}

void TfrmRePayEdit::IniForm()
{
    // The subjects offered are read on every show, so that new subjects appear.
    try {
        OpenChildSubjects(DMFM->PADOConnetion1, kMoneyParent, *dtsListAccount);
        TranslateSubjectNames(*dtsListAccount, QStringLiteral("TypeName"));
    } catch (const DbError& e) {
        // A failed read is reported and the editor still opens, so the account's other fields can
        // be seen.
        ShowErrorBox(e.message());
    }
    // Filled before the base class's IniForm, so the bound list already has its items when the
    // row's TypeNo is to be shown.
    FillComboFromDataSet(cmbTypeNo, *dtsListAccount, QStringLiteral("TypeNo"), QStringLiteral("TypeName"), true);
    TfrmRootSet::IniForm();
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    // Without a row or without the field the amount is a default Decimal, so a list that does not
    // read Amount can still open the editor.
    auto amount = [&](const QString& field) {
        return any && dtsBaseInfo->hasField(field) ? Decimal::fromVariant(dtsBaseInfo->value(field)) : Decimal();
    };
    // The opening amount before any typing; saveSteps passes it on beside the new one in the row.
    fltOldFirstAmount = amount(QStringLiteral("BeginAmount"));
    fltOldAmount = amount(QStringLiteral("Amount"));
    // setText does not emit textEdited, so showing the value does not put the row into editing.
    edtBeginAmount->setText(any && dtsBaseInfo->hasField(QStringLiteral("BeginAmount"))
                                ? dtsBaseInfo->value(QStringLiteral("BeginAmount")).toString()
                                : QString());
}

// Checks code, name and subject in this order and stops at the first empty one. Without an open
// row the code is reported as missing. Blanks alone do not count as input.
bool TfrmRePayEdit::CheckInput()
{
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    for (const auto& [field, caption] : {std::pair{QStringLiteral("AccSubjectCode"), QStringLiteral("账户编号")},
                                         std::pair{QStringLiteral("AccSubjectName"), QStringLiteral("账户名称")},
                                         std::pair{QStringLiteral("TypeNo"), QStringLiteral("会计科目")}}) {
        if (!any || !dtsBaseInfo->hasField(field) || dtsBaseInfo->value(field).toString().trimmed().isEmpty()) {
            ShowInfoBox(EmptyFieldText(caption));
            return false;
        }
    }
    return true;
}

void TfrmRePayEdit::saveSteps(RecordSave& how)
{
    // isNew is copied because the step runs after this function has returned, while
    // fltOldFirstAmount is read through this and so has its value at the time of writing.
    how.writeRow = [this, isNew = how.isNew](QSqlDatabase& db, BatchWriter& writer) {
        WriteSettlementRow(db, *dtsBaseInfo, fltOldFirstAmount, isNew, writer);
    };
}

// Moves the baselines after a save, for an editor that stays open. Opened with 100, saved with 150
// and then changed to 170, the second save relates to 150 and not to 100.
void TfrmRePayEdit::saved()
{
    // From here on the row stands as written.
    fltOldFirstAmount = Decimal::fromVariant(dtsBaseInfo->value(QStringLiteral("BeginAmount")));
    // Amount is optional in the row; without it the former value stays.
    if (dtsBaseInfo->hasField(QStringLiteral("Amount")))
        fltOldAmount = Decimal::fromVariant(dtsBaseInfo->value(QStringLiteral("Amount")));
}

// ---------------------------------------------------------------- list

TfrmRePayTypeInfo::TfrmRePayTypeInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmRePayTypeInfo"), parent)
{
    setWindowTitle(QStringLiteral("结算账户"));
    strMDataSQL = QStringLiteral("SQLRePayTypeInfo");
    strMTableName = QStringLiteral("JBAccountDetail");
    strBTableKey = QStringLiteral("AccSubjectNo");
    strWhere = QStringLiteral("1=1");
    frmSRootSet = new TfrmRePayEdit(this);
    // Hooked to afterOpen rather than done once, because each reopening, for instance after a
    // search, brings the stored names back.
    connect(dtsBaseData, &DataSet::afterOpen, this, [this] {
        TranslateAccountNames(*dtsBaseData, QStringLiteral("AccSubjectName"));
        TranslateSubjectNames(*dtsBaseData, QStringLiteral("TypeName"));
    });
    suipopReport = ReportDropDown(this);
    // Payments, receipts and the cash and bank reports, as in the main menu; "" is a line.
    for (const char* command : {"N106", "N107", "", "N112", "N113", "", "NReportBankTotal", "NReportBankDetail"})
        AddReportMenuItem(suipopReport, QString::fromLatin1(command));
}

// ---------------------------------------------------------------- picker

TfrmSelectRePay::TfrmSelectRePay(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectRePay"), parent)
{
    setWindowTitle(QStringLiteral("选择结算账户"));
    strMDataSQL = QStringLiteral("SQLSelectRePay");
    strRightModuleNo = QStringLiteral("frmRePayTypeInfo");
    strTableKey = QStringLiteral("AccSubjectNo");
    strCodeFieldName = QStringLiteral("AccSubjectCode");
    strNameFieldName = QStringLiteral("AccSubjectName");
    // The picker has an editor of its own, of the same class as the list's, so an account follows
    // the same checks and save steps in both places.
    frmSRootSet = new TfrmRePayEdit(this);
    blnPaged = false;   // a short list whose names are translated after opening
    // The subject's name is called AccountTypeName in this data set, not TypeName as in the list.
    connect(dtsSelect, &DataSet::afterOpen, this, [this] {
        TranslateAccountNames(*dtsSelect, QStringLiteral("AccSubjectName"));
        TranslateSubjectNames(*dtsSelect, QStringLiteral("AccountTypeName"));
    });
}

// ---------------------------------------------------------------- registration

namespace {

// "结算方式" is a dialog command of the main menu, but the window lists like
// "结算账户": it opens once in the MDI area, and the command gets no dialog to run.
QWidget* openBalanceType(QWidget* owner, const WindowHandOver& handOver)
{
    // QPointer turns null when the window is deleted, so the next command builds a new one instead
    // of using a dangling pointer.
    static QPointer<TfrmListWindow> open;
    if (!open) {
        // The row is dereferenced unchecked: the table of list windows must contain
        // "TfrmBalanceType" in exactly this spelling. Owner and handOver count only here; a later
        // command merely brings the open window to the front.
        open = CreateListWindow(*FindListWindowRow(QStringLiteral("TfrmBalanceType")), owner, handOver);
        open->showAsChild();
    } else if (QMdiSubWindow* sub = open->subWindow()) {
        // An MDI child is activated through its area; a window outside any sub-window is raised by
        // itself in the last branch.
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        open->raise();
        open->activateWindow();
    }
    return nullptr;
}

} // namespace

void InstallFinanceWindows()
{
    // Made without a parent, so whoever asks for the dialog has to delete it.
    RegisterSelectDialog(QStringLiteral("Account"), [] { return new TfrmSelectRePay; });
    RegisterTypeTree(QStringLiteral("JBAccountObj"), [](QWidget* owner) { return new TfrmAccountObj(owner); });
    RegisterEditor(QStringLiteral("TfrmRePayEdit"), [](QWidget* owner) { return new TfrmRePayEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmBalanceTypeEdit"), [](QWidget* owner) { return new TfrmBalanceTypeEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmInOutTypeEdit"), [](QWidget* owner) { return new TfrmInOutTypeEdit(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmRePayTypeInfo"),
                          [](QWidget* owner, int) { return new TfrmRePayTypeInfo(owner); });
    // Has a factory of its own instead of RegisterListWindow, which is how the window is kept to a
    // single instance.
    RegisterWindowFactory(QStringLiteral("TfrmBalanceType"),
                          [](QWidget* owner, const WindowHandOver& handOver) { return openBalanceType(owner, handOver); });
    // The odd capitals are part of the name: rows are found with case counted, so this must match
    // the table letter for letter.
    RegisterListWindow(QStringLiteral("TfrmInOutTypeInFo"));
    RegisterWindowFactory(QStringLiteral("TfrmAccountObj"), [](QWidget* owner, int) { return new TfrmAccountObj(owner); });
}
