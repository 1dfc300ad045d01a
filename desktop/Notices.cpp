/*
 * Builds two list windows and the editor that each opens: one pair for the notices in FZAffiche,
 * the other for the operator's memos in FZMemory. The list constructors give the base list its
 * table, key, sort field and editor object, while the editors tie their controls to fields of
 * dtsBaseInfo and leave the rest of the saving to the base class. A notice reaches the base edit
 * and delete handlers only after MayChangeNotice has agreed. Memos are held to their owner by a
 * condition placed in the hand-over before the base IniForm runs.
 */
#include "Notices.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DbError.h"
#include "DesktopData.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "SqlUtil.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// A closed or empty data set counts as empty text, and the order of the tests keeps the field from
// being read without a record. A subject of three spaces trims to nothing and is refused as well.
bool noticesTextEmpty(const DataSet& ds, const QString& field)
{
    return !ds.isActive() || ds.isEmpty() || ds.value(field).toString().trimmed().isEmpty();
}

void noticesEmptyFieldBox(const QString& caption)
{
    // Caption and sentence are translated separately with the brackets outside, so each caption
    // needs only its own entry; untranslated, the first check reads 【公告主题】不能为空.
    ShowInfoBox(QStringLiteral("【") + TranslateText(caption) + QStringLiteral("】") + TranslateText(QStringLiteral("不能为空")));
}

} // namespace

// ---------------------------------------------------------------- notice editor

TfrmAfficheEdit::TfrmAfficheEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmAfficheEdit"), owner)
{
    setWindowTitle(QStringLiteral("公告栏编辑"));
    strModuleCName = QStringLiteral("公告栏编辑");
    intCodeWidth = 0;
    auto* form = new QFormLayout(pnlBody);
    suidbAfficheSubject = addEdit(form, "suidbAfficheSubject", QStringLiteral("公告主题"), QStringLiteral("AfficheSubject"));
    suidbAfficheContent = new QPlainTextEdit(pnlBody);
    suidbAfficheContent->setObjectName(QStringLiteral("suidbAfficheContent"));
    form->addRow(QStringLiteral("公告内容"), suidbAfficheContent);
    bindField(suidbAfficheContent, QStringLiteral("AfficheContent"));
    resize(520, 360);
}

// Stops at the first empty field, subject before content, and puts the cursor there; the base
// check runs only once both hold text.
bool TfrmAfficheEdit::CheckInput()
{
    if (noticesTextEmpty(*dtsBaseInfo, QStringLiteral("AfficheSubject"))) {
        noticesEmptyFieldBox(QStringLiteral("公告主题"));
        suidbAfficheSubject->setFocus();
        return false;
    }
    if (noticesTextEmpty(*dtsBaseInfo, QStringLiteral("AfficheContent"))) {
        noticesEmptyFieldBox(QStringLiteral("公告内容"));
        suidbAfficheContent->setFocus();
        return false;
    }
    return TfrmRootSet::CheckInput();
}

void TfrmAfficheEdit::prepareSave()
{
    // Date and author are those of the adding; a change keeps them.
    if (intEdit != 1)
        return;
    // The server's clock keeps stations whose own clocks differ from upsetting the list, which is
    // sorted by AfficheDate.
    dtsBaseInfo->setValue(QStringLiteral("AfficheDate"), GetServerTime());
    dtsBaseInfo->setValue(QStringLiteral("AfficheMan"), GOperatorName);
}

void TfrmAfficheEdit::saveSteps(RecordSave& how)
{
    // A changed notice keeps its UserNo, so editing never hands the notice to another author.
    if (intEdit != 1)
        return;
    // The author's number is what the guard compares; the list does not show it.
    const QString author = GOperatorNo;
    // The step runs after this method has returned, so it holds its own copy of the number. It
    // needs the key it is handed to find the new row.
    how.afterRow = [author](QSqlDatabase& db, const QString& key) {
        ExecQuery(db, QStringLiteral("update FZAffiche set UserNo = ? where AfficheNo = ?"), {author, key});
    };
}

// ---------------------------------------------------------------- notice list

TfrmAfficheInfo::TfrmAfficheInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmAfficheInfo"), parent)
{
    setWindowTitle(QStringLiteral("公告栏"));
    strModuleCName = QStringLiteral("公告栏");
    strMDataSQL = QStringLiteral("SQLFZAffiche");
    // A condition that every row meets: the window itself narrows nothing.
    strWhere = QStringLiteral("1=1");
    strMTableName = QStringLiteral("FZAffiche");
    strBTableKey = QStringLiteral("AfficheNo");
    strOrderField = QStringLiteral("AfficheDate");
    frmSRootSet = new TfrmAfficheEdit(this);

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("pnlDetail"));
    auto* grid = new QGridLayout(detail);
    grid->setContentsMargins(0, 4, 0, 0);
    dtAfficheDate = new QDateTimeEdit(detail);
    dtAfficheDate->setObjectName(QStringLiteral("dtAfficheDate"));
    dtAfficheDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    dtAfficheDate->setReadOnly(true);
    dtAfficheDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    SetupNullableDateEdit(dtAfficheDate);
    // Stands after SetupNullableDateEdit so that it has the last word on the popup; a read-only
    // date has no use for a calendar.
    dtAfficheDate->setCalendarPopup(false);
    suidbeAfficheMan = new QLineEdit(detail);
    suidbeAfficheMan->setObjectName(QStringLiteral("suidbeAfficheMan"));
    suidbAfficheSubject = new QLineEdit(detail);
    suidbAfficheSubject->setObjectName(QStringLiteral("suidbAfficheSubject"));
    suidbAfficheContent = new QPlainTextEdit(detail);
    suidbAfficheContent->setObjectName(QStringLiteral("suidbAfficheContent"));
    suidbAfficheContent->setMaximumHeight(110);
    for (QLineEdit* e : {suidbeAfficheMan, suidbAfficheSubject})
        e->setReadOnly(true);
    suidbAfficheContent->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("公告日期"), detail), 0, 0);
    grid->addWidget(dtAfficheDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("公告人"), detail), 0, 2);
    grid->addWidget(suidbeAfficheMan, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("公告主题"), detail), 1, 0);
    grid->addWidget(suidbAfficheSubject, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("公告内容"), detail), 2, 0, Qt::AlignTop);
    grid->addWidget(suidbAfficheContent, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The cast is unchecked, so the base constructor must have installed a QVBoxLayout by now.
    static_cast<QVBoxLayout*>(layout())->addWidget(detail);

    // The base handlers are unhooked before the guarded ones are connected. Otherwise one click
    // would run both, and the base one does not ask about the author; the guarded slots call it
    // themselves once the answer is yes.
    disconnect(bEdit, &TBrimAction::execute, this, &TfrmRootBaseInfo::bEditExecute);
    disconnect(bDeleteOrder, &TBrimAction::execute, this, &TfrmRootBaseInfo::bDeleteOrderExecute);
    connect(bEdit, &TBrimAction::execute, this, &TfrmAfficheInfo::guardedEdit);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmAfficheInfo::guardedDelete);
    // Opening or resetting the data can change the current row without a scroll, so all three
    // refill the panel. The loop compiles only while the three signals share one signature.
    for (auto signal : {&DataSet::afterScroll, &DataSet::afterOpen, &DataSet::reset})
        connect(dtsBaseData, signal, this, &TfrmAfficheInfo::showCurrentDetail);
}

void TfrmAfficheInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    // Fills the panel once more after the base has set up, even if no data signal came on the way.
    showCurrentDetail();
}

void TfrmAfficheInfo::showCurrentDetail()
{
    // Without a current row every field is blanked, so the panel does not go on showing a notice
    // that has left the list.
    const bool has = rowCount() > 0 && currentRow() >= 0;
    const QDateTime when = has ? currentValue(QStringLiteral("AfficheDate")).toDateTime() : QDateTime();
    if (when.isValid())
        dtAfficheDate->setDateTime(when);
    else
        dtAfficheDate->setDate(dtAfficheDate->minimumDate());
    suidbeAfficheMan->setText(has ? currentValue(QStringLiteral("AfficheMan")).toString() : QString());
    suidbAfficheSubject->setText(has ? currentValue(QStringLiteral("AfficheSubject")).toString() : QString());
    suidbAfficheContent->setPlainText(has ? currentValue(QStringLiteral("AfficheContent")).toString() : QString());
}

// Answers for the current row and gives true only when MayChangeNotice allows it. With no row it
// refuses silently; a plain no shows the caller's sentence, translated here.
bool TfrmAfficheInfo::authorMayChange(const QString& refusal)
{
    const QVariant key = currentValue(strBTableKey);
    if (rowCount() == 0 || key.isNull())
        return false;
    bool may = false;
    // A failed lookup shows the database's message and refuses, leaving out the sentence about the
    // author, since that question was never answered.
    try {
        may = MayChangeNotice(CurrentSession(), key.toString());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    if (!may)
        ShowInfoBox(TranslateText(refusal));
    return may;
}

void TfrmAfficheInfo::guardedEdit()
{
    // With no editor or no selected row the click does nothing, and the database is not asked.
    if (!frmSRootSet || currentValue(strBTableKey).isNull())
        return;
    if (authorMayChange(QStringLiteral("只有公告人本人才可以修改！")))
        bEditExecute();
}

void TfrmAfficheInfo::guardedDelete()
{
    if (authorMayChange(QStringLiteral("只有公告人本人才可以删除！")))
        bDeleteOrderExecute();
}

// ---------------------------------------------------------------- memo editor

TfrmFZMemoryEdit::TfrmFZMemoryEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmFZMemoryEdit"), owner)
{
    setWindowTitle(QStringLiteral("个人备忘录编辑"));
    strModuleCName = QStringLiteral("个人备忘录编辑");
    intCodeWidth = 0;
    suichkContinue->hide();
    auto* form = new QFormLayout(pnlBody);
    suidbMemoryContent = new QPlainTextEdit(pnlBody);
    suidbMemoryContent->setObjectName(QStringLiteral("suidbMemoryContent"));
    form->addRow(QStringLiteral("备忘内容"), suidbMemoryContent);
    bindField(suidbMemoryContent, QStringLiteral("MemoryContent"));
    // Takes the member pointers by reference, so the controls it creates land in the members that
    // the connections below use. One field is spread over two controls here, which is why
    // loadMoment and storeMoment stand in for bindField.
    auto moment = [&](const char* dateName, const char* timeName, const QString& caption, QDateEdit*& date,
                      QTimeEdit*& time) {
        date = new QDateEdit(pnlBody);
        date->setObjectName(QLatin1String(dateName));
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Only the date can be empty; a time control always holds a time, so the date alone
        // decides whether the moment is null.
        SetupNullableDateEdit(date);
        time = new QTimeEdit(pnlBody);
        time->setObjectName(QLatin1String(timeName));
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        auto* row = new QHBoxLayout;
        row->addWidget(date, 1);
        row->addWidget(time, 1);
        form->addRow(caption, row);
    };
    moment("dtMemoryDate", "dtMemoryTime", QStringLiteral("备忘时间"), dtMemoryDate, dtMemoryTime);
    moment("dtExcutDate", "dtExcutTime", QStringLiteral("执行时间"), dtExcutDate, dtExcutTime);
    suidbchkExcut = new QCheckBox(QStringLiteral("已执行"), pnlBody);
    suidbchkExcut->setObjectName(QStringLiteral("suidbchkExcut"));
    form->addRow(QString(), suidbchkExcut);
    bindField(suidbchkExcut, QStringLiteral("ExcuteFlag"));
    // A change to either half stores both, as the field holds date and time together.
    connect(dtMemoryDate, &QDateEdit::dateChanged, this, [this] { storeMoment(QStringLiteral("MemoryDate"), dtMemoryDate, dtMemoryTime); });
    connect(dtMemoryTime, &QTimeEdit::timeChanged, this, [this] { storeMoment(QStringLiteral("MemoryDate"), dtMemoryDate, dtMemoryTime); });
    connect(dtExcutDate, &QDateEdit::dateChanged, this, [this] { storeMoment(QStringLiteral("ExcutDate"), dtExcutDate, dtExcutTime); });
    connect(dtExcutTime, &QTimeEdit::timeChanged, this, [this] { storeMoment(QStringLiteral("ExcutDate"), dtExcutDate, dtExcutTime); });
    resize(480, 340);
}

void TfrmFZMemoryEdit::IniForm()
{
    // Runs first, because the two loads below read the record from dtsBaseInfo.
    TfrmRootSet::IniForm();
    loadMoment(QStringLiteral("MemoryDate"), dtMemoryDate, dtMemoryTime);
    loadMoment(QStringLiteral("ExcutDate"), dtExcutDate, dtExcutTime);
    if (intEdit != 1)
        return;
    // A new memo belongs to the operator and is dated now, by the server's clock.
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("UserNo"), GOperatorNo);
    const QDateTime now = GetServerTime();
    dtMemoryDate->setDate(now.date());
    // Drops the milliseconds to match the HH:mm:ss on display: 14:05:09.870 becomes 14:05:09.
    dtMemoryTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The controls signal only when their value changes; at exactly midnight the time would
    // already stand at 00:00:00. The direct call stores the moment in any case.
    storeMoment(QStringLiteral("MemoryDate"), dtMemoryDate, dtMemoryTime);
}

void TfrmFZMemoryEdit::loadMoment(const QString& field, QDateEdit* date, QTimeEdit* time)
{
    // Setting the controls fires their change signals. Without the flag, merely loading would put
    // the record into editing and, between the two calls, store the new date with the old time.
    loadingMoments_ = true;
    const QDateTime v = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty() ? dtsBaseInfo->value(field).toDateTime()
                                                                             : QDateTime();
    date->setDate(v.isValid() ? v.date() : date->minimumDate());
    time->setTime(v.isValid() ? v.time() : QTime(0, 0));
    loadingMoments_ = false;
}

void TfrmFZMemoryEdit::storeMoment(const QString& field, QDateEdit* date, QTimeEdit* time)
{
    if (loadingMoments_ || intEdit == 3)
        return;
    ensureEditing();
    // The minimum date stands for no date and stores null, whatever the time shows; a real date
    // with 08:30 is stored as one value.
    if (date->date() <= date->minimumDate())
        dtsBaseInfo->setValue(field, QVariant());
    else
        dtsBaseInfo->setValue(field, QDateTime(date->date(), time->time()));
}

bool TfrmFZMemoryEdit::CheckInput()
{
    // Tests the control rather than the field, by the same minimum-date rule as storeMoment. A
    // time left at 00:00:00 is accepted.
    if (!dtExcutDate->date().isValid() || dtExcutDate->date() <= dtExcutDate->minimumDate()) {
        ShowErrorBox(QStringLiteral("【") + TranslateText(QStringLiteral("执行时间")) + QStringLiteral("】")
                     + TranslateText(QStringLiteral("不能为空")));
        dtExcutDate->setFocus();
        return false;
    }
    // A check box that was never touched can leave the flag null; it is made zero, meaning not
    // done, before the base check and the save.
    ZeroIfNull(QStringLiteral("ExcuteFlag"));
    return TfrmRootSet::CheckInput();
}

// ---------------------------------------------------------------- memo list

TfrmFZMemory::TfrmFZMemory(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmFZMemory"), parent)
{
    setWindowTitle(QStringLiteral("个人备忘录"));
    strModuleCName = QStringLiteral("个人备忘录");
    strMDataSQL = QStringLiteral("SQLFZMemory");
    strWhere = QStringLiteral("1=1");
    strMTableName = QStringLiteral("FZMemory");
    strBTableKey = QStringLiteral("FZMemoryNo");
    strOrderField = QStringLiteral("MemoryDate");
    frmSRootSet = new TfrmFZMemoryEdit(this);
    // Each opening brings the values back as the database holds them, so the translation is
    // repeated every time.
    connect(dtsBaseData, &DataSet::afterOpen, this,
            [this] { TranslateFieldValues(*dtsBaseData, QStringLiteral("ExcuteName")); });
}

void TfrmFZMemory::IniForm()
{
    // The operator's own memos only, whatever drill condition the opener handed; the
    // operator number is bound like the drill's values.
    if (!ownerJoined_) {
        // Joined once for the life of the window: a second pass would wrap the condition again and
        // add the operator number twice.
        ownerJoined_ = true;
        WindowHandOver h = handOver();
        // The brackets keep an Or in the opener's condition from slipping past the owner test: "a
        // = ? Or b = ?" becomes "UserNo = ? And (a = ? Or b = ?)".
        h.drillWhere = h.hasDrill() ? QStringLiteral("UserNo = ? And (") + h.drillWhere + QStringLiteral(")")
                                    : QStringLiteral("UserNo = ?");
        // Goes to the front because its placeholder comes first; appended, it would shift every
        // drill value by one place.
        h.drillValues.prepend(GOperatorNo);
        // h is a copy, so it has to be set back, and before the base IniForm so that its loading
        // sees the joined condition.
        setHandOver(h);
    }
    TfrmRootBaseInfo::IniForm();
}
