/*
 * Runs a modal editor for one database row: controls in pnlBody are bound to columns of
 * dtsBaseInfo, and what the user changes is written straight into that data set. IniForm opens the
 * row by the mode in intEdit and then walks bindings_, so the bindings and the fields set by the
 * owner must be in place before it runs. loadControls copies the row back into the controls under
 * the loading_ flag, which keeps the change handlers quiet. A save goes from SaveAndClose through
 * CheckInput and RunSave to SaveData, and an exception on the way ends in ShowSaveFailure. The
 * state of the data set, not a flag of the form, tells done whether closing would lose something.
 */
#include "RootSet.h"
#include "Select.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSetRoutines.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTextCursor>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace {
// The column length a plain text edit is held to (a QLineEdit has maxLength).
const char kMaxLengthProperty[] = "brimColumnLength";

} // namespace

// Builds only the frame: pnlBody stays empty for the descendants to fill, and the button row sits
// below it. The stretch factor of 1 gives pnlBody the extra height when the window grows.
TfrmRootSet::TfrmRootSet(const QString& name, QWidget* owner) : TfrmRootDialog(name, owner)
{
    dtsBaseInfo = new DataSet(this);
    dts = new DataSet(this);
    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bl = new QHBoxLayout(bottom);
    suichkContinue = new QCheckBox(QStringLiteral("保留当前数据继续录入"), bottom);
    suichkContinue->setObjectName(QStringLiteral("suichkContinue"));
    suibtSave = new QPushButton(QStringLiteral("保存[F5]"), bottom);
    suibtSave->setObjectName(QStringLiteral("suibtSave"));
    // A push button in a dialog is auto-default, so Enter in an edit box could press it; both
    // buttons turn that off.
    suibtSave->setAutoDefault(false);
    suibtCancel = new QPushButton(QStringLiteral("取消[Esc]"), bottom);
    suibtCancel->setObjectName(QStringLiteral("suibtCancel"));
    suibtCancel->setAutoDefault(false);
    bl->addWidget(suichkContinue);
    bl->addStretch();
    bl->addWidget(suibtSave);
    bl->addWidget(suibtCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlBody, 1);
    v->addWidget(bottom);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    connect(suibtCancel, &QPushButton::clicked, this, &TfrmRootSet::suibtCancelClick);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 clicks the button instead of calling the slot, so both ways to save share one path and
    // view mode, which disables the button, blocks both.
    connect(f5, &QShortcut::activated, this, [this] {
        if (suibtSave->isEnabled())
            suibtSave->click();
    });
}

void TfrmRootSet::IniForm()
{
    TfrmRootDialog::IniForm();
    // Works on copies, because the editor is shown many times and strBaseSQL and baseValues must
    // not grow by a condition at each show.
    QString sql = strBaseSQL;
    QVariantList values = baseValues;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    if (intEdit == 2 || intEdit == 3) {
        // The condition is appended with And, so strBaseSQL must already end inside a where
        // clause. Its placeholder is the last one in the text, which is why the key goes to the
        // end of the values.
        sql += QStringLiteral(" And %1=?").arg(QuotedColumn(db, strTableName, strTableKey));
        values << strKeyValue;
    } else {
        // Add mode matches no row on purpose: the query still delivers the columns, and the row
        // itself is appended by ensureEditing at the first change.
        sql += QStringLiteral(" and 1=2");
    }
    dtsBaseInfo->close();
    try {
        dtsBaseInfo->open(db, sql, values);
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("打开数据")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
    }
    dtsBaseInfo->setUpdateTable(strTableName);
    dtsBaseInfo->setKeyFields({strTableKey});
    // Needs the field definitions of the opened set, so it cannot move above the open.
    applyColumnLimits();
    suibtSave->setEnabled(intEdit != 3);
    SetEditControlsEnabled();
    loadControls();
}

// Sets the state of every matching control, at any depth under pnlBody. In add and change mode it
// also enables boxes that were disabled before, so an editor that wants one kept disabled must do
// so after this call. Date edits are covered by QAbstractSpinBox.
void TfrmRootSet::SetEditControlsEnabled()
{
    for (QWidget* w : pnlBody->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->setEnabled(intEdit != 3);
    }
}

void TfrmRootSet::bindField(QLineEdit* edit, const QString& field)
{
    bindings_.append({edit, field});
    // textEdited fires for typing but not for setText, so code that fills the box itself must also
    // set the column.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (loading_)
            return;
        ensureEditing();
        if (isNumberField(field)) {
            // A number is taken once it reads as one; a half-typed "-" or "." leaves
            // the column empty, and the input check refuses what never becomes one.
            const std::optional<Decimal> d = Decimal::parse(text.trimmed());
            // The row and the box can differ here: typing "-" stores null while the box still
            // shows "-". CheckNumberInput therefore reads the box and not the row.
            dtsBaseInfo->setValue(field, d ? d->toVariant() : QVariant());
            return;
        }
        // An emptied box stores null, not an empty string.
        dtsBaseInfo->setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    });
}

void TfrmRootSet::bindField(QCheckBox* box, const QString& field)
{
    bindings_.append({box, field});
    // toggled also fires when code calls setChecked, so without the loading_ test showing a row
    // would already put it into edit state. A null column shows as unchecked and stays null until
    // the box is toggled; see ZeroIfNull.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (loading_)
            return;
        ensureEditing();
        dtsBaseInfo->setValue(field, on ? 1 : 0);
    });
}

void TfrmRootSet::bindField(QComboBox* combo, const QString& field)
{
    bindings_.append({combo, field});
    // activated comes only from a choice by the user; setting the index in code does not reach the
    // row.
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        if (loading_)
            return;
        ensureEditing();
        const QVariant v = index < 0 ? QVariant() : combo->itemData(index);
        // An item without data and an item whose data is an empty string both store null.
        dtsBaseInfo->setValue(field, v.isValid() && !v.toString().isEmpty() ? v : QVariant());
    });
}

namespace {
// Stands for "no date" in the date edits, so a real 1900-01-01 in a column cannot be told from
// null once it is edited.
const QDate kNullDate(1900, 1, 1);
}

void LimitToColumn(QLineEdit* edit, const DataSet& ds, const QString& field)
{
    const int i = ds.fieldIndex(field);
    if (i < 0)
        return;
    // The limit is only ever lowered: with a column of 20, a box at Qt's default length goes to
    // 20, while a box already held to 10 stays at 10.
    const FieldDef& def = ds.fieldDef(i);
    // An editor may keep a shorter limit of its own.
    if (def.kind == FieldKind::Text && def.size > 0 && edit->maxLength() > def.size)
        edit->setMaxLength(def.size);
}

bool TfrmRootSet::isNumberField(const QString& field) const
{
    const int i = dtsBaseInfo->fieldIndex(field);
    if (i < 0)
        return false;
    return IsNumberKind(dtsBaseInfo->fieldDef(i).kind);
}

void TfrmRootSet::applyColumnLimits()
{
    for (const Binding& b : bindings_) {
        // The QPointer turns null when a bound control is deleted, so a binding may outlive its
        // control.
        if (!b.control)
            continue;
        const int i = dtsBaseInfo->fieldIndex(b.field);
        if (i < 0)
            continue;
        const FieldDef& def = dtsBaseInfo->fieldDef(i);
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data())) {
            if (def.kind == FieldKind::Text) {
                // Only text columns get a length limit; numbers are held by the pattern built
                // below.
                LimitToColumn(e, *dtsBaseInfo, b.field);
            } else if (isNumberField(b.field) && !e->validator()) {
                // Digits, one sign and, but for whole numbers, one point: letters
                // cannot be typed. An editor with a validator of its own keeps it.
                const bool whole = def.kind == FieldKind::Integer || (def.kind == FieldKind::Decimal && def.scale == 0);
                // For a decimal column, size counts all digits and scale those after the point.
                // Size 10 and scale 2 leave 8 before the point and give [-+]?\d{0,8}(\.\d{0,2})?,
                // so 12345678.90 can be typed and a ninth leading digit cannot. Size 5 and scale 0
                // give [-+]?\d{0,5}. Other number kinds get no digit count.
                const QString digits = def.kind == FieldKind::Decimal && def.size > def.scale && def.scale >= 0
                                           ? QStringLiteral("\\d{0,%1}").arg(def.size - def.scale)
                                           : QStringLiteral("\\d*");
                const QString fraction = whole ? QString()
                                         : def.kind == FieldKind::Decimal && def.scale > 0
                                             ? QStringLiteral("(\\.\\d{0,%1})?").arg(def.scale)
                                             : QStringLiteral("(\\.\\d*)?");
                // The pattern must let unfinished input through, so an empty text, "-" or "."
                // passes it; CheckNumberInput settles those at save. The box owns the validator,
                // and at the next show it counts as already set and is left alone.
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[-+]?") + digits + fraction), e));
            }
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control.data())) {
            // Only noted here; the textChanged handler of bindField reads it. A box without the
            // property reads as 0, which means no limit.
            if (def.kind == FieldKind::Text && def.size > 0)
                p->setProperty(kMaxLengthProperty, def.size);
        }
    }
}

void SetupNullableDateEdit(QDateTimeEdit* edit)
{
    edit->setMinimumDate(kNullDate);
    // Qt shows this text in place of the minimum value. It has to be a space, since an empty
    // string would switch the feature off.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCalendarPopup(true);
}

void TfrmRootSet::bindField(QDateTimeEdit* edit, const QString& field)
{
    SetupNullableDateEdit(edit);
    bindings_.append({edit, field});
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit, field](const QDateTime& when) {
        if (loading_)
            return;
        ensureEditing();
        // Any time on the null date counts as null too. Otherwise the displayed sections decide
        // the type: an edit showing hours stores date and time, one showing only year, month and
        // day stores a plain date.
        if (when.date() <= kNullDate)
            dtsBaseInfo->setValue(field, QVariant());
        else if (edit->displayedSections() & QDateTimeEdit::TimeSections_Mask)
            dtsBaseInfo->setValue(field, when);
        else
            dtsBaseInfo->setValue(field, when.date());
    });
}

void TfrmRootSet::bindField(QPlainTextEdit* edit, const QString& field)
{
    bindings_.append({edit, field});
    // textChanged fires for setPlainText as well as for typing, hence the loading_ test here and
    // the blocked signals further down.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
        if (loading_)
            return;
        QString text = edit->toPlainText();
        // A plain text edit has no maximum length of its own: what goes past the
        // column is cut off as it is typed or pasted.
        const int limit = edit->property(kMaxLengthProperty).toInt();
        if (limit > 0 && text.size() > limit) {
            // Taken before the text is replaced, because setPlainText moves the cursor to the
            // start. The cut is always at the end: with a limit of 5, typing X after "ab" in
            // "abcde" gives "abXcde", which becomes "abXcd" with the cursor still behind the X at
            // 3.
            const int at = qMin(edit->textCursor().position(), limit);
            text.truncate(limit);
            {
                // Without the block, setPlainText would enter this handler again in the middle of
                // the cut.
                const QSignalBlocker block(edit);
                edit->setPlainText(text);
            }
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(at);
            edit->setTextCursor(cursor);
        }
        ensureEditing();
        dtsBaseInfo->setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    });
}

void FillComboFromDataSet(QComboBox* combo, const DataSet& ds, const QString& keyField, const QString& displayField,
                          bool blankFirst)
{
    combo->clear();
    // The blank item carries no data, which is what bindField stores as null and what loadControls
    // looks for when the column is null.
    if (blankFirst)
        combo->addItem(QString());
    // A closed set leaves the list empty, or with just the blank item.
    if (!ds.isActive())
        return;
    const int fk = ds.fieldIndex(keyField), fd = ds.fieldIndex(displayField);
    for (int i = 0; i < ds.recordCount(); ++i)
        combo->addItem(ds.valueAt(i, fd).toString(), ds.valueAt(i, fk));
}

// The item data stays the untranslated text, so the stored value does not depend on the language
// the list was shown in.
void FillComboWithTexts(QComboBox* combo, const QStringList& texts, bool blankFirst)
{
    combo->clear();
    if (blankFirst)
        combo->addItem(QString());
    for (const QString& t : texts)
        combo->addItem(TranslateText(t), t);
}

// Column names are compared without regard to case, and the first match wins. Callers must be
// ready for null, both for a column without a control and for a control that was deleted.
QWidget* TfrmRootSet::controlOf(const QString& field) const
{
    for (const Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    return nullptr;
}

// Has to run before a setValue on the row. In add mode the set is empty until then, so the first
// change creates the row, and an add form that was never touched closes without a question.
void TfrmRootSet::ensureEditing()
{
    // The data source's automatic edit: the first change starts the row.
    if (dtsBaseInfo->state() == DataSet::State::Edit || dtsBaseInfo->state() == DataSet::State::Insert)
        return;
    if (dtsBaseInfo->isEmpty())
        dtsBaseInfo->append();
    else
        dtsBaseInfo->edit();
}

void TfrmRootSet::loadControls()
{
    // Check boxes, date edits and plain text edits signal a change even when code sets them.
    // Without the flag, loading would write the values back and leave an unchanged row in edit
    // state.
    loading_ = true;
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    for (const Binding& b : bindings_) {
        if (!b.control || !dtsBaseInfo->hasField(b.field))
            continue;
        const QVariant v = any ? dtsBaseInfo->value(b.field) : QVariant();
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data()))
            e->setText(v.toString());
        else if (auto* c = qobject_cast<QCheckBox*>(b.control.data()))
            c->setChecked(v.toInt() == 1);
        else if (auto* cb = qobject_cast<QComboBox*>(b.control.data())) {
            // Compares trimmed texts without regard to case, so a stored "A01 " finds an item
            // holding "a01". A null picks the first item without data. A value the list does not
            // hold leaves nothing selected, but the column keeps it until the user chooses an
            // item.
            int at = -1;
            if (!v.isNull())
                for (int i = 0; i < cb->count() && at < 0; ++i)
                    if (cb->itemData(i).isValid()
                        && cb->itemData(i).toString().trimmed().compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0)
                        at = i;
            if (at < 0 && v.isNull())
                for (int i = 0; i < cb->count() && at < 0; ++i)
                    if (!cb->itemData(i).isValid())
                        at = i;
            cb->setCurrentIndex(at);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control.data())) {
            // The minimum is the null date and shows blank; the change it signals is ignored
            // because loading_ is set.
            if (v.isNull())
                d->setDateTime(d->minimumDateTime());
            else if (v.typeId() == QMetaType::QDate)
                d->setDate(v.toDate());
            else
                d->setDateTime(v.toDateTime());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control.data()))
            p->setPlainText(v.toString());
    }
    loading_ = false;
}

// Changes already posted to the set but not yet written count as well, not only a row in edit
// state.
bool TfrmRootSet::RowHasChanges() const
{
    return dtsBaseInfo->state() == DataSet::State::Edit || dtsBaseInfo->state() == DataSet::State::Insert
           || dtsBaseInfo->hasPendingChanges();
}

// Never replaces a code that is present, so it can be called when the form opens and again from
// CheckInput. An empty set counts as having no code; the row is then created to hold the proposal.
void TfrmRootSet::ProposeCode(const QString& codeTable)
{
    if (strCodeField.isEmpty() || intCodeWidth <= 0 || !dtsBaseInfo->isActive())
        return;
    if (!dtsBaseInfo->isEmpty() && dtsBaseInfo->hasField(strCodeField)
        && !dtsBaseInfo->value(strCodeField).toString().trimmed().isEmpty())
        return;
    QString code;
    NextNumericCode(codeTable.isEmpty() ? strTableName : codeTable, strCodeField, intCodeWidth, code);
    // No number came back: the code stays empty, and CheckInput asks the user for it if
    // strCodeField is required.
    if (code.isEmpty())
        return;
    ensureEditing();
    dtsBaseInfo->setValue(strCodeField, code);
    // setValue alone does not touch the box, so the controls are read again from the row.
    loadControls();
}

// Does nothing when there is no row yet, so it never creates one. The bound control is not
// refreshed, which makes no difference for a check box, as null and 0 both show unchecked.
void TfrmRootSet::ZeroIfNull(const QString& field)
{
    if (!dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty() || !dtsBaseInfo->hasField(field)
        || !dtsBaseInfo->value(field).isNull())
        return;
    ensureEditing();
    dtsBaseInfo->setValue(field, 0);
}

QLineEdit* TfrmRootSet::addEdit(QFormLayout* form, const char* name, const QString& caption, const QString& field)
{
    auto* e = new QLineEdit(pnlBody);
    e->setObjectName(QLatin1String(name));
    form->addRow(caption, e);
    // With an empty column name the box is created but not bound, and the caller has to load and
    // store it.
    if (!field.isEmpty())
        bindField(e, field);
    return e;
}

QString TfrmRootSet::RightsModule() const
{
    // The list that opened the editor holds the add and change rights of its rows; a
    // picker, which has no rights of its own, names the list it stands for; an editor
    // opened beside another (a store added from the shop editor) goes by the list that
    // one stands for.
    const QWidget* owner = parentWidget();
    if (const auto* picker = qobject_cast<const TfrmSelect*>(owner))
        return picker->strRightModuleNo;
    if (const auto* editor = qobject_cast<const TfrmRootSet*>(owner))
        return editor->RightsModule();
    if (const auto* list = qobject_cast<const TfrmRoot*>(owner))
        return list->ModuleNo();
    return {};
}

void TfrmRootSet::SaveData()
{
    const bool isNew = intEdit == 1;
    // A save without any typing still needs a row in edit state, since prepareSave may set values
    // in it; on an untouched add form this appends the row.
    ensureEditing();
    prepareSave();
    RecordSave how;
    how.table = strTableName;
    how.keyField = strTableKey;
    how.isNew = isNew;
    how.moduleNo = RightsModule();
    saveSteps(how);
    // A failure leaves by exception, so the key, the owner's list and the log stay as they were.
    const QString key = SaveRecord(CurrentSession(), *dtsBaseInfo, how);
    // An empty result keeps the key the editor already has.
    if (!key.isEmpty())
        strKeyValue = key;
    // From here on the row is stored: the owner's list, the log and the editor follow.
    SendRefreshList(parentWidget());
    ::WriteUserLog(GOperatorNo, savedLogLine(isNew));
    saved();
}

QString TfrmRootSet::savedLogLine(bool isNew) const
{
    return TranslateText(isNew ? QStringLiteral("新增完毕") : QStringLiteral("修改完毕")) + QLatin1Char(' ')
           + strModuleCName;
}

FailureContext TfrmRootSet::failureContext() const
{
    FailureContext c;
    for (const Binding& b : bindings_) {
        if (!b.control)
            continue;
        // A control without a label adds no entry, and messages then fall back to the column name.
        const QString caption = FormCaptionOf(b.control);
        if (!caption.isEmpty())
            c.caption(b.field, caption);
    }
    if (!strCodeField.isEmpty() && !strCodeCaption.isEmpty())
        c.caption(strCodeField, strCodeCaption);
    if (!strNameField.isEmpty() && !strNameCaption.isEmpty())
        c.caption(strNameField, strNameCaption);
    // The table key stands in for editors that have no code column.
    c.codeField = strCodeField.isEmpty() ? strTableKey : strCodeField;
    return c;
}

// Turns any exception into one DbError for FailureText, finds the column at fault where the kind
// of failure allows it, and moves the focus there after the message is closed.
void TfrmRootSet::ShowSaveFailure(const std::exception& error)
{
    FailureContext context = failureContext();
    const auto* db = dynamic_cast<const DbError*>(&error);
    // A DataSetError gives its text directly; what() is decoded as UTF-8 for everything else.
    const DbError failure = db ? *db
                               : DbError(dynamic_cast<const DataSetError*>(&error)
                                             ? static_cast<const DataSetError&>(error).text()
                                             : QString::fromUtf8(error.what()));
    QString field;
    // The column is searched by comparing the row with the table, so an open row is needed. This
    // asks the database again and can fail itself.
    if (failure.kind() == DbFailure::TooLong && dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty()) {
        try {
            context.tooLongField = TooLongField(CurrentSession().db, strTableName, *dtsBaseInfo, &context.tooLongLimit);
        } catch (const DbError&) {
            // Only the wording loses its field: the failure itself is still shown below.
        }
        field = context.tooLongField;
    } else if (failure.kind() == DbFailure::DuplicateKey || failure.kind() == DbFailure::NotNull) {
        field = FailedColumn(failure);
    }
    ShowErrorBox(FailureText(failure, context));
    QWidget* focus = field.isEmpty() ? nullptr : controlOf(field);
    // The column may be unknown or have no control in this editor; the code box is the fallback,
    // and without one the focus stays.
    if (!focus)
        focus = controlOf(strCodeField);
    if (focus)
        focus->setFocus();
    // done asks about unsaved data only in Edit or Insert state, so a row the failed save left in
    // Browse goes back to edit; otherwise closing would drop the input without a question.
    if (dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty() && dtsBaseInfo->state() == DataSet::State::Browse)
        dtsBaseInfo->edit();
}

// The values take a detour through dts, because appending to dtsBaseInfo makes the new blank row
// current and the old one can no longer be read through value().
void TfrmRootSet::AddData()
{
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    strKeyValue.clear();
    const QSqlDatabase db = DMFM->PADOConnetion1;
    dts->close();
    // Opened without rows, just to get the columns of the table. Columns that strBaseSQL adds from
    // elsewhere are not among them and are skipped by hasField.
    dts->open(db, QStringLiteral("select * from %1 where 1=2").arg(QuotedTable(db, strTableName)));
    dts->append();
    QVariantHash copy;
    if (dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty())
        for (const QString& f : dtsBaseInfo->fieldNames())
            if (dts->hasField(f))
                dts->setValue(f, dtsBaseInfo->value(f));
    dts->post();
    if (!dtsBaseInfo->isActive())
        dtsBaseInfo->open();
    if (dtsBaseInfo->state() != DataSet::State::Insert) {
        dtsBaseInfo->append();
        intEdit = 1;
    }
    // The key is left out so that the copy does not carry the identity of the old row. The code is
    // copied like any other column unless it is the key itself, and ProposeCode then leaves it
    // alone, so the user has to change it.
    for (const QString& f : dts->fieldNames())
        if (dtsBaseInfo->hasField(f) && f.compare(strTableKey, Qt::CaseInsensitive) != 0)
            dtsBaseInfo->setValue(f, dts->value(f));
    loadControls();
}

// An override that still wants the proposed code, the text check and the required fields has to
// call this one.
bool TfrmRootSet::CheckInput()
{
    // A missing row or column counts as empty, so saving an untouched add form is refused here
    // unless a code and name are filled in or not required.
    auto empty = [this](const QString& field) {
        return !dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty() || !dtsBaseInfo->hasField(field)
               || dtsBaseInfo->value(field).toString().trimmed().isEmpty();
    };
    ProposeCode();
    // First, so that no check of an editor that reads the server sends such a text.
    if (!CheckTextInput())
        return false;
    for (const auto& [field, caption] : {std::pair{strCodeField, strCodeCaption}, std::pair{strNameField, strNameCaption}}) {
        if (!field.isEmpty() && empty(field)) {
            ShowInfoBox(QStringLiteral("【") + TranslateText(caption) + QStringLiteral("】")
                        + TranslateText(QStringLiteral("不能为空")));
            if (QWidget* w = controlOf(field))
                w->setFocus();
            return false;
        }
    }
    return CheckNumberInput();
}

// Looks at every column of the row, bound or not, and stops at the first bad one. A set that is
// closed or has no row passes.
bool TfrmRootSet::CheckTextInput()
{
    if (!dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty())
        return true;
    const FailureContext context = failureContext();
    const QStringList fields = dtsBaseInfo->fieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant value = dtsBaseInfo->value(i);
        if (!HoldsNul(value) && !HoldsHalfCharacter(value))
            continue;
        const QString& field = fields.at(i);
        // Captions are looked up by lower-case column name; then the name and code captions are
        // tried, and at last the column name itself is shown.
        QString caption = context.captions.value(field.toLower());
        if (caption.isEmpty() && field.compare(strNameField, Qt::CaseInsensitive) == 0)
            caption = strNameCaption;
        if (caption.isEmpty() && field.compare(strCodeField, Qt::CaseInsensitive) == 0)
            caption = strCodeCaption;
        ShowInfoBox(UnsendableTextRefusal(TranslateText(caption.isEmpty() ? field : caption), value));
        if (QWidget* w = controlOf(field))
            w->setFocus();
        return false;
    }
    return true;
}

bool TfrmRootSet::CheckNumberInput()
{
    const FailureContext context = failureContext();
    for (const Binding& b : bindings_) {
        auto* e = qobject_cast<QLineEdit*>(b.control.data());
        // Boxes the user cannot change are skipped, as a refusal there could not be answered.
        if (!e || e->isReadOnly() || !e->isEnabled() || !isNumberField(b.field))
            continue;
        const QString text = e->text().trimmed();
        // An empty box passes, since null is allowed; "12.5" passes, a lone "-" is refused.
        if (text.isEmpty() || Decimal::parse(text))
            continue;
        const QString caption = context.captions.value(b.field.toLower());
        ShowInfoBox(QStringLiteral("【") + TranslateText(caption.isEmpty() ? b.field : caption) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("必须是数字")) + QStringLiteral("！"));
        // A box on a page not shown (a tab of the goods card) brings its page up first.
        for (QWidget* w = e; w && w != this; w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        e->setFocus();
        return false;
    }
    return true;
}

bool TfrmRootSet::RunSave()
{
    // Every editor's save comes here, its own input checks or not: a text the server
    // cannot take as shown is refused naming its field, and nothing is written.
    if (!CheckTextInput())
        return false;
    try {
        SaveData();
    } catch (const std::exception& e) {
        ShowSaveFailure(e);
        return false;
    }
    return true;
}

bool TfrmRootSet::SaveAndClose()
{
    // The order matters: view mode never saves, and nothing is written until the checks have
    // passed. CheckInput can be overridden, which is why RunSave tests the text again.
    if (intEdit == 3 || !CheckInput() || !RunSave())
        return false;
    // Shows values that were set in the row during the save, not typed.
    loadControls();
    ShowInfoBoxTimed(TranslateText(QStringLiteral("保存成功")));
    if (suichkContinue->isChecked()) {
        // The form stays open on an unsaved copy in Insert state, so closing it now brings up the
        // question in done.
        AddData();
        if (QWidget* w = controlOf(strCodeField))
            w->setFocus();
    } else {
        // Names the base class on purpose: the override below would be free to ask about unsaved
        // data right after a save.
        TfrmRootDialog::done(QDialog::Accepted);
    }
    return true;
}

void TfrmRootSet::suibtSaveClick()
{
    SaveAndClose();
}

void TfrmRootSet::suibtCancelClick()
{
    // reject ends in done, so Cancel and Esc both pass the question about unsaved data.
    reject();
}

// Every way of closing passes here except the one after a successful save. View mode is never
// asked about.
void TfrmRootSet::done(int r)
{
    if ((intEdit == 1 || intEdit == 2) && dtsBaseInfo->isActive()
        && (dtsBaseInfo->state() == DataSet::State::Edit || dtsBaseInfo->state() == DataSet::State::Insert)
        && (!dtsBaseInfo->isEmpty() || dtsBaseInfo->state() == DataSet::State::Insert)) {
        // Any answer but yes keeps the window open with the row still in edit state.
        if (AskQuestionBox(TranslateText(QStringLiteral("数据没有保存，确实要退出吗？"))) != mrYes)
            return;
        // Drops the open edit first and then changes that were posted but not written. The editor
        // object is reused for the next show, so they must not stay behind.
        dtsBaseInfo->cancel();
        dtsBaseInfo->cancelUpdates();
    }
    TfrmRootDialog::done(r);
}
