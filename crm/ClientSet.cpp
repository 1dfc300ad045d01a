/*
 * Builds the entry forms for records that belong to one customer, and saves each under the right
 * customer. The constructors only create controls, bind each to a column and queue the statements
 * for the drop-down lists; nothing is read yet. IniForm then settles which customer is meant,
 * fills the lists and lets TfrmRootSet load the record. strClientNo carries that customer on to
 * the save, where CheckInput looks for empty required fields and prepareSave puts the customer on
 * a new row. TfrmKHStop swaps the save button's handler and adds a step that marks the customer
 * itself.
 */
#include "ClientSet.h"

#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmRootClientSet::TfrmRootClientSet(const QString& name, QWidget* owner) : TfrmRootSet(name, owner)
{
    intCodeWidth = 0;
    // Made here because the derived constructors run after this one and add their rows to it; rows
    // appear in the order of those calls.
    form = new QFormLayout(pnlBody);
}

QDateEdit* TfrmRootClientSet::addDate(const char* name, const QString& caption, const QString& field)
{
    auto* d = new QDateEdit(pnlBody);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    // A plain QDateEdit always holds some date, while a date column may be null, so the control is
    // prepared for "no date" before it is bound.
    SetupNullableDateEdit(d);
    form->addRow(caption, d);
    bindField(d, field);
    return d;
}

QPlainTextEdit* TfrmRootClientSet::addMemo(const char* name, const QString& caption, const QString& field)
{
    auto* m = new QPlainTextEdit(pnlBody);
    m->setObjectName(QLatin1String(name));
    m->setMaximumHeight(80);
    form->addRow(caption, m);
    bindField(m, field);
    return m;
}

// Only registers the list: the combo stays empty until IniForm runs the statement. byClient must
// agree with the statement, since true binds exactly one value (one '?') and false binds none.
QComboBox* TfrmRootClientSet::addLookup(const char* name, const QString& caption, const QString& field,
                                        const QString& sql, const QString& keyField, const QString& nameField,
                                        bool byClient)
{
    auto* c = new QComboBox(pnlBody);
    c->setObjectName(QLatin1String(name));
    form->addRow(caption, c);
    lookups << Lookup{c, sql, keyField, nameField, byClient};
    bindField(c, field);
    return c;
}

// The '?' receives the result of recordClientNo, so an opened record offers the contact persons of
// its own customer, whatever customer was handed over.
QComboBox* TfrmRootClientSet::addLinkMan()
{
    return addLookup("cmbLinkMan", QStringLiteral("联系人"), QStringLiteral("LinkManNo"),
                     QStringLiteral("select LinkManNo, LinkManName from KHContactMan where ClientNo = ? order by LinkManCode"),
                     QStringLiteral("LinkManNo"), QStringLiteral("LinkManName"), true);
}

// coalesce makes a null StopFlag count as 0, so operators whose flag was never set are still
// offered.
QComboBox* TfrmRootClientSet::addOperator(const QString& caption)
{
    return addLookup("cmbUser", caption, QStringLiteral("UserNo"),
                     QStringLiteral("select UserNo, UserName from JBUser where coalesce(StopFlag,0)=0 order by UserCode"),
                     QStringLiteral("UserNo"), QStringLiteral("UserName"));
}

// The caller must have set strTableName, strTableKey, strKeyValue and intEdit before this runs.
// Mode 1 is a new record, which has no stored row to ask; an empty key is treated the same way.
QString TfrmRootClientSet::recordClientNo() const
{
    if (intEdit == 1 || strKeyValue.isEmpty())
        return strClientNo;
    // Table and column names cannot be bound as parameters, so they are quoted into the text; the
    // key value is bound.
    const QSqlDatabase db = DMFM->PADOConnetion1;
    return ScalarQuery(db, QStringLiteral("select ClientNo from %1 where %2 = ?")
                               .arg(QuotedTable(db, strTableName), QuotedColumn(db, strTableName, strTableKey)),
                       {strKeyValue})
        .toString();
}

void TfrmRootClientSet::IniForm()
{
    // The lists first, so that the record's values find their items.
    const QString client = recordClientNo();
    // Each list is read on its own: when one statement fails, its message is shown, that combo
    // stays unfilled and the loop goes on with the next list.
    for (const Lookup& l : lookups) {
        DataSet rows;
        try {
            rows.open(DMFM->PADOConnetion1, l.sql, l.byClient ? QVariantList{client} : QVariantList{});
        } catch (const DbError& e) {
            ShowErrorBox(e.message());
            continue;
        }
        FillComboFromDataSet(l.combo, rows, l.keyField, l.nameField, true);
    }
    // Loads the record into the controls, so it has to come after the loop above.
    TfrmRootSet::IniForm();
    // For an existing record the stored customer replaces whatever the caller had set. Later
    // steps, such as the update in TfrmKHStop::saveSteps, take the customer from strClientNo.
    if (intEdit != 1)
        strClientNo = client;
}

// Stops at the first missing field, so one message appears at a time. It looks at the values in
// dtsBaseInfo, not at the controls, and text of blanks only counts as empty. For a contact with
// means and kind chosen but a content of two spaces, the first two entries pass, the third trims
// to nothing, and the message names 联系内容. The base class's own check runs only when the whole list
// has passed.
bool TfrmRootClientSet::CheckInput()
{
    for (const Required& r : required) {
        const bool empty = !dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty()
                           || dtsBaseInfo->value(r.field).toString().trimmed().isEmpty();
        if (!empty)
            continue;
        ShowInfoBox(QStringLiteral("【") + TranslateText(r.caption) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("不能为空")));
        // A required column without a bound control gives no widget; the message then stands alone
        // and the save is still refused.
        if (QWidget* w = controlOf(r.field))
            w->setFocus();
        return false;
    }
    return TfrmRootSet::CheckInput();
}

// A new row gets its ClientNo here, as no editor has a control for it. For a stored row the
// direction is reversed: the row decides, and strClientNo follows it.
void TfrmRootClientSet::prepareSave()
{
    if (intEdit == 1)
        dtsBaseInfo->setValue(QStringLiteral("ClientNo"), strClientNo);
    else
        strClientNo = dtsBaseInfo->value(QStringLiteral("ClientNo")).toString();
}

// Without translation, a new contact record gives 新增完毕联系记录 and a changed one 修改完毕联系记录.
QString TfrmRootClientSet::savedLogLine(bool isNew) const
{
    return TranslateText(isNew ? QStringLiteral("新增完毕") : QStringLiteral("修改完毕")) + strModuleCName;
}

// ---------------------------------------------------------------- the editors

TfrmContactEdit::TfrmContactEdit(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmContactEdit"), owner)
{
    setWindowTitle(QStringLiteral("编辑联系记录"));
    strModuleCName = QStringLiteral("联系记录");
    // Not bound to a column: IniForm writes the key into it, and it stays read only because the
    // key is not for typing.
    edtNo = new QLineEdit(pnlBody);
    edtNo->setObjectName(QStringLiteral("edtNo"));
    edtNo->setReadOnly(true);
    form->addRow(QStringLiteral("编  号"), edtNo);
    addDate("dtpContactDate", QStringLiteral("联系日期"), QStringLiteral("ContactDate"));
    addLookup("cmbMeans", QStringLiteral("联系方式"), QStringLiteral("CMeansNo"),
              QStringLiteral("select CMeansNo, CMeansName from KHContactMeans order by CMeansName"),
              QStringLiteral("CMeansNo"), QStringLiteral("CMeansName"));
    addLookup("cmbKind", QStringLiteral("联系性质"), QStringLiteral("CKindNo"),
              QStringLiteral("select CKindNo, CKindNAme from KHContactKind order by CKindNAme"), QStringLiteral("CKindNo"),
              QStringLiteral("CKindNAme"));
    addLinkMan();
    addMemo("memContent", QStringLiteral("联系内容"), QStringLiteral("Content"));
    addMemo("memBackMsg", QStringLiteral("反馈信息"), QStringLiteral("BackMsg"));
    addDate("dtpNextDate", QStringLiteral("下次联系日期"), QStringLiteral("NextDdate"));
    // The first text of each pair must be the column given when the control was bound, or
    // CheckInput cannot find the control to focus. The order decides which missing field is
    // reported first.
    required = {{QStringLiteral("CMeansNo"), QStringLiteral("联系方式")},
                {QStringLiteral("CKindNo"), QStringLiteral("联系性质")},
                {QStringLiteral("Content"), QStringLiteral("联系内容")}};
}

void TfrmContactEdit::IniForm()
{
    TfrmRootClientSet::IniForm();
    edtNo->setText(strKeyValue);
    if (intEdit == 1) {
        // The order matters: the data set must be in edit state before setValue, and setValue
        // changes the data set only, so loadControls is needed to show the date. An invalid QTime
        // with a valid date gives midnight, so the default is today at 00:00.
        ensureEditing();
        dtsBaseInfo->setValue(QStringLiteral("ContactDate"), QDateTime(QDate::currentDate(), QTime()));
        loadControls();
    }
}

// Uses the code and name fields of TfrmRootSet and leaves the required list empty, so CheckInput
// passes straight on to the base class's check.
TfrmContactManEdit::TfrmContactManEdit(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmContactManEdit"), owner)
{
    setWindowTitle(QStringLiteral("编辑联系人"));
    strModuleCName = QStringLiteral("联系人");
    strCodeField = QStringLiteral("LinkManCode");
    strCodeCaption = QStringLiteral("联系人编号");
    strNameField = QStringLiteral("LinkManName");
    strNameCaption = QStringLiteral("联系人名称");
    addEdit(form, "edtCode", strCodeCaption, strCodeField);
    addEdit(form, "edtName", strNameCaption, strNameField);
    addEdit(form, "edtDepartment", QStringLiteral("部门"), QStringLiteral("Department"));
    auto* sex = new QComboBox(pnlBody);
    sex->setObjectName(QStringLiteral("cmbSex"));
    // The two choices are fixed texts, so this combo is not queued as a lookup and IniForm does
    // not refill it.
    FillComboWithTexts(sex, {QStringLiteral("男"), QStringLiteral("女")}, true);
    form->addRow(QStringLiteral("性别"), sex);
    bindField(sex, QStringLiteral("Sex"));
    addEdit(form, "edtDuty", QStringLiteral("职务"), QStringLiteral("Duty"));
    addDate("dtpBirthDate", QStringLiteral("出生日期"), QStringLiteral("BirthDate"));
    addEdit(form, "edtTelePhone", QStringLiteral("电话"), QStringLiteral("TelePhone"));
    addEdit(form, "edtMobilPhone", QStringLiteral("手机"), QStringLiteral("MobilPhone"));
    addEdit(form, "edtEmail", QStringLiteral("电子邮件"), QStringLiteral("Email"));
    addEdit(form, "edtQQ", QStringLiteral("QQ"), QStringLiteral("QQ"));
    addEdit(form, "edtMSN", QStringLiteral("MSN"), QStringLiteral("MSN"));
    addEdit(form, "edtAddress", QStringLiteral("地址"), QStringLiteral("Address"));
    addEdit(form, "edtMemo", QStringLiteral("备注"), QStringLiteral("Memo"));
    auto* main = new QCheckBox(QStringLiteral("主联系人"), pnlBody);
    main->setObjectName(QStringLiteral("chkMainFlag"));
    // The check box carries its own caption, hence the empty row label.
    form->addRow(QString(), main);
    bindField(main, QStringLiteral("MainFlag"));
}

TfrmKHServer::TfrmKHServer(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmKHServer"), owner)
{
    setWindowTitle(QStringLiteral("客户服务记录"));
    strModuleCName = QStringLiteral("服务记录");
    addDate("dtpServerDate", QStringLiteral("服务日期"), QStringLiteral("ServerDate"));
    addEdit(form, "edtServerDays", QStringLiteral("服务天数"), QStringLiteral("ServerDays"));
    addOperator(QStringLiteral("受理人编号"));
    addLinkMan();
    addEdit(form, "edtContactPhone", QStringLiteral("联系电话"), QStringLiteral("ContactPhone"));
    addEdit(form, "edtMobilePhone", QStringLiteral("手机"), QStringLiteral("MobilePohne"));
    addMemo("memServerContent", QStringLiteral("服务内容"), QStringLiteral("ServerContent"));
    addEdit(form, "edtMethod", QStringLiteral("处理方法"), QStringLiteral("Method"));
    required = {{QStringLiteral("UserNo"), QStringLiteral("受理人编号")},
                {QStringLiteral("ServerContent"), QStringLiteral("服务内容")}};
}

TfrmKHInterview::TfrmKHInterview(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmKHInterview"), owner)
{
    setWindowTitle(QStringLiteral("客户回访记录编辑"));
    strModuleCName = QStringLiteral("回访记录");
    addDate("dtpInterviewDate", QStringLiteral("回访日期"), QStringLiteral("InterviewDate"));
    addEdit(form, "edtInterviewTime", QStringLiteral("回访时间"), QStringLiteral("InterViewTime"));
    // Reads the table kept on the 回访类型 page of TfrmKHBaseData; a type added there is offered the
    // next time this editor opens, because IniForm reads the list again.
    addLookup("cmbInterviewType", QStringLiteral("回访类型"), QStringLiteral("InteviewTypeNo"),
              QStringLiteral("select InteviewTypeNo, InteviewTypeName from KHBInterviewType order by InteviewTypeName"),
              QStringLiteral("InteviewTypeNo"), QStringLiteral("InteviewTypeName"));
    addOperator(QStringLiteral("受理人编号"));
    addLinkMan();
    addMemo("memInterviewContent", QStringLiteral("回访内容"), QStringLiteral("InterviewContent"));
    addMemo("memBackMsg", QStringLiteral("客户反馈"), QStringLiteral("BackMSG"));
    required = {{QStringLiteral("UserNo"), QStringLiteral("受理人编号")},
                {QStringLiteral("InterviewContent"), QStringLiteral("回访内容")}};
}

TfrmKHCompact::TfrmKHCompact(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmKHCompact"), owner)
{
    setWindowTitle(QStringLiteral("客户相关合同编辑"));
    strModuleCName = QStringLiteral("相关合同");
    addEdit(form, "edtCompactName", QStringLiteral("合同主题"), QStringLiteral("CompactName"));
    addDate("dtpEndorseDate", QStringLiteral("签订日期"), QStringLiteral("EndorseDate"));
    addDate("dtpExcueDate", QStringLiteral("执行日期"), QStringLiteral("ExcueDate"));
    addDate("dtpEndDate", QStringLiteral("截止日期"), QStringLiteral("EndDate"));
    addOperator(QStringLiteral("负责人"));
    addLinkMan();
    addMemo("memCompactContent", QStringLiteral("合同内容"), QStringLiteral("CompactContent"));
    // Only subject and content are demanded by this list; the dates, the operator and the contact
    // person are not checked here.
    required = {{QStringLiteral("CompactName"), QStringLiteral("合同主题")},
                {QStringLiteral("CompactContent"), QStringLiteral("合同内容")}};
}

TfrmKHStop::TfrmKHStop(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmKHStop"), owner)
{
    setWindowTitle(QStringLiteral("终止合作编辑"));
    strModuleCName = QStringLiteral("终止合作");
    addDate("dtpStopDate", QStringLiteral("终止日期"), QStringLiteral("StopDate"));
    addMemo("memReasons", QStringLiteral("终止原因"), QStringLiteral("Reasons"));
    required = {{QStringLiteral("Reasons"), QStringLiteral("终止原因")}};
    // saveOnly does not look at this box, so it is not offered.
    suichkContinue->hide();
    // The dialog stays open after a save.
    disconnect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    // Takes the place of the base handler removed above. With both connected, one click would run
    // two saves.
    connect(suibtSave, &QPushButton::clicked, this, &TfrmKHStop::saveOnly);
}

void TfrmKHStop::saveOnly()
{
    // Mode 3 is a record opened for viewing and is not saved. The tests run from left to right, so
    // RunSave is reached only after CheckInput has passed, and a failed save leaves the mode as it
    // was.
    if (intEdit == 3 || !CheckInput() || !RunSave())
        return;
    intEdit = 2;   // from here on the stored record is edited
    // Shows the row as it stands after the save, now that the dialog goes on with it.
    loadControls();
    ShowInfoBoxTimed(TranslateText(QStringLiteral("保存成功")));
}

void TfrmKHStop::saveSteps(RecordSave& how)
{
    // The customer number is copied into the function, which therefore does not depend on this
    // dialog. The update uses the connection passed in, so that it belongs to the same transaction
    // as the record. It runs on later saves too, where setting the flag to 1 again changes
    // nothing.
    const QString client = strClientNo;
    how.afterRow = [client](QSqlDatabase& db, const QString&) {
        ExecQuery(db, QStringLiteral("update JBClient set StopFlag = 1 where ClientNo = ?"), {client});
    };
}
