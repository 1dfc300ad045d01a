/*
 * Builds the shared editor and list of the partner windows. A derived editor names its fields,
 * captions, category tree and TPartnerBalance and lays out its controls with the add helpers;
 * IniForm then fills them and remembers the opening amount and balance as baselines. Typed amounts
 * go into dtsBaseInfo and refresh a balance preview. On saving, prepareSave completes the row,
 * saveSteps writes it through PartnerRowSave, and the baselines move to the stored values. The
 * list part wires up the quick search panel and the report menu.
 */
#include "PartnerBase.h"

#include "Buttons.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "FilterCondition.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "QuickSearch.h"
#include "ReportLinks.h"
#include "SqlUtil.h"
#include "StaffCommon.h"
#include "TypeBase.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

// ---------------------------------------------------------------- editor

TfrmPartnerEdit::TfrmPartnerEdit(const QString& name, QWidget* owner) : TfrmRootSet(name, owner)
{
    intCodeWidth = 4;
    grid = new QGridLayout(pnlBody);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Columns 1, 3 and 5 hold the controls and share the spare width; the label columns keep their
    // natural size.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    // The save keeps going on a copy without category and salesman.
    disconnect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmPartnerEdit::saveClick);
    // A new row takes the category selected in the owner's tree.
    connect(dtsBaseInfo, &DataSet::newRecord, this, [this] {
        // The handler reads these members when a record is inserted, not when it is connected, so
        // a derived constructor may still set them. Without a selected category or a key field the
        // new row stays without one.
        if (strTypeNOValue.isEmpty() || strTypeKeyField.isEmpty())
            return;
        dtsBaseInfo->setValue(strTypeKeyField, strTypeNOValue);
        if (dtsBaseInfo->hasField(strTypeNameField))
            dtsBaseInfo->setValue(strTypeNameField, strTypeNameValue);
    });
}

// Pair p puts its label in column 2p and its control in column 2p+1. A control over several pairs
// also covers the label columns between: pair 1 with pairs = 2 has its label in column 2 and its
// control in columns 3 to 5.
void TfrmPartnerEdit::place(int row, int pair, const QString& caption, QWidget* control, int pairs)
{
    auto* label = new QLabel(caption, pnlBody);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, pair * 2);
    grid->addWidget(control, row, pair * 2 + 1, 1, pairs * 2 - 1);
}

QLineEdit* TfrmPartnerEdit::addEdit(int row, int pair, const char* name, const QString& caption, const QString& field,
                                    int pairs)
{
    auto* e = new QLineEdit(pnlBody);
    e->setObjectName(QLatin1String(name));
    place(row, pair, caption, e, pairs);
    bindField(e, field);
    return e;
}

// A negative number of decimals leaves the text as it comes, because no handler is connected at
// all.
void TfrmPartnerEdit::showDecimals(QLineEdit* e, int decimals)
{
    if (decimals < 0)
        return;
    // Values put into the edit by the program (not typed) show a fixed number of decimals.
    connect(e, &QLineEdit::textChanged, this, [e, decimals](const QString& text) {
        // setText clears the modified mark and typing sets it, so half-typed input is not
        // reformatted under the operator's cursor.
        if (e->isModified() || text.isEmpty())
            return;
        // The setText below enters this handler again and stops there, since the text then equals
        // its formatted form: with 2 decimals "12.5" becomes "12.50", and the second pass changes
        // nothing.
        const std::optional<Decimal> d = Decimal::parse(text);
        if (d && d->toString(decimals) != text)
            e->setText(d->toString(decimals));
    });
}

QLineEdit* TfrmPartnerEdit::addAmount(int row, int pair, const char* name, const QString& caption, const QString& field,
                                      int decimals)
{
    QLineEdit* e = addEdit(row, pair, name, caption, field);
    showDecimals(e, decimals);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), e));
    // The plain text binding would refuse "-" or "." while they are being typed: an
    // amount is taken once it reads as a number, and an empty edit is null.
    disconnect(e, &QLineEdit::textEdited, this, nullptr);
    // This must follow the disconnect above, which would otherwise remove it too. The decimals
    // handler survives because it listens to textChanged. Text that does not parse, such as a lone
    // "-", returns early and leaves the row's last value in place.
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        const QString t = text.trimmed();
        const std::optional<Decimal> d = t.isEmpty() ? std::optional<Decimal>() : Decimal::parse(t);
        if (!t.isEmpty() && !d)
            return;
        ensureEditing();
        dtsBaseInfo->setValue(field, d ? d->toVariant() : QVariant());
        // Only the opening amount moves the balance, so the other amounts leave the preview alone.
        if (field.compare(balance.openingField, Qt::CaseInsensitive) == 0)
            showBalancePreview();
    });
    return e;
}

QLineEdit* TfrmPartnerEdit::addShown(int row, int pair, const char* name, const QString& caption, const QString& field,
                                     int decimals)
{
    QLineEdit* e = addEdit(row, pair, name, caption, field);
    showDecimals(e, decimals);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The Tab key passes over a field that cannot be edited.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Returns the edit and hands the button back through the reference, so the caller's member is
// filled. Edit and button sit in a box of their own because place puts a single widget into a grid
// cell; the box is therefore also the label's buddy.
QLineEdit* TfrmPartnerEdit::addPicked(int row, int pair, const char* name, const QString& caption, const QString& field,
                                      QPushButton*& button, const char* buttonName)
{
    auto* box = new QWidget(pnlBody);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto* e = new QLineEdit(box);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    button = NewButton(box, buttonName, QStringLiteral("......."));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    h->addWidget(e, 1);
    h->addWidget(button);
    place(row, pair, caption, box);
    bindField(e, field);
    return e;
}

// Takes two neighbouring pairs. Neither list is bound to a field: IniForm sets their positions
// from the row and prepareSave writes the positions back, so a change to one needs the other.
void TfrmPartnerEdit::buildCommonLists(int row, int pair)
{
    cmbPriceLevel = new QComboBox(pnlBody);
    cmbPriceLevel->setObjectName(QStringLiteral("cmbPriceLevel"));
    place(row, pair, QStringLiteral("价格级别"), cmbPriceLevel);
    cmbAccounType = new QComboBox(pnlBody);
    cmbAccounType->setObjectName(QStringLiteral("cmbAccounType"));
    place(row, pair + 1, QStringLiteral("结算方式"), cmbAccounType);
}

void TfrmPartnerEdit::IniForm()
{
    TfrmRootSet::IniForm();
    openLookups();
    // The two lists stand for numbers: their positions are the stored values.
    FillComboWithTexts(cmbPriceLevel, priceLevelTexts, true);
    FillComboWithTexts(cmbAccounType, {QStringLiteral("收货"), QStringLiteral("月结")});
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    // A missing row, a missing field or a null gives position 0, and so does a value outside the
    // list: a stored AccounType of 5 with two items shows the first one.
    const auto index = [&](const char* field, QComboBox* combo) {
        const int v = any && dtsBaseInfo->hasField(QLatin1String(field)) ? dtsBaseInfo->value(QLatin1String(field)).toInt() : 0;
        combo->setCurrentIndex(v >= 0 && v < combo->count() ? v : 0);
    };
    index("PriceLevel", cmbPriceLevel);
    index("AccounType", cmbAccounType);
    loadControls();
    // The row may have no field for the category's name, so on a new row the edit is filled from
    // the name handed over by the owner.
    if (intEdit == 1)
        edtType->setText(strTypeNameValue);
    // These are the baselines of the preview and of the save, taken before the operator can type.
    fltOldFirstAmount = any ? Decimal::fromVariant(dtsBaseInfo->value(balance.openingField)) : Decimal(0);
    fltOldBalance = any ? Decimal::fromVariant(dtsBaseInfo->value(balance.balanceField)) : Decimal(0);
    btType->setEnabled(intEdit != 3);
    btEmployee->setEnabled(intEdit != 3);
    edtCode->setFocus();
}

// Shows the opened balance shifted by the change of the opening amount: balance 500.00, opening
// amount 100.00 changed to 130 gives 530.00. For a new row both baselines count as zero, whatever
// the members hold, so the balance equals the opening amount. Nothing is written to the row here.
void TfrmPartnerEdit::showBalancePreview()
{
    // A window need not have a balance edit.
    if (!edtBalance)
        return;
    const Decimal opened = intEdit == 1 ? Decimal(0) : fltOldFirstAmount;
    const Decimal base = intEdit == 1 ? Decimal(0) : fltOldBalance;
    const Decimal now = Decimal::fromVariant(dtsBaseInfo->value(balance.openingField));
    edtBalance->setText((base + now - opened).toString(2));
}

// A closed or empty data set and an absent field count as empty too, and they are tested first so
// that value is asked only for a field that exists. Blanks alone are no value.
bool TfrmPartnerEdit::fieldEmpty(const QString& field) const
{
    return !dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty() || !dtsBaseInfo->hasField(field)
           || dtsBaseInfo->value(field).toString().trimmed().isEmpty();
}

bool TfrmPartnerEdit::CheckInput()
{
    // Comes before the test below, so that a proposed code is already in the row when the code is
    // checked.
    ProposeCode();
    // Name before code.
    for (const auto& [field, caption] : {std::pair{strNameField, strNameCaption}, std::pair{strCodeField, strCodeCaption}}) {
        if (fieldEmpty(field)) {
            ShowInfoBox(EmptyFieldText(caption));
            if (QWidget* w = controlOf(field))
                w->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmPartnerEdit::prepareSave()
{
    const bool isNew = intEdit == 1;
    // A blank category is stored as null, not as an empty string.
    if (fieldEmpty(strTypeKeyField))
        dtsBaseInfo->setValue(strTypeKeyField, QVariant());
    ZeroIfNull(QStringLiteral("StopFlag"));
    // A list without a current item reports -1, which is stored as 0.
    dtsBaseInfo->setValue(QStringLiteral("PriceLevel"), qMax(cmbPriceLevel->currentIndex(), 0));
    dtsBaseInfo->setValue(QStringLiteral("AccounType"), qMax(cmbAccounType->currentIndex(), 0));
    // Runs last, so the derived window sees the values set above and can still replace them.
    prepareRow(isNew);
}

// The three steps share one PartnerRowSave. It needs the database handle that only writeRow
// receives, so the optional starts empty and the shared pointer keeps it alive after this function
// returns. afterRow and committed dereference it and therefore rely on writeRow having run.
void TfrmPartnerEdit::saveSteps(RecordSave& how)
{
    auto save = std::make_shared<std::optional<PartnerRowSave>>();
    how.writeRow = [this, save](QSqlDatabase& db, BatchWriter&) {
        // emplace replaces whatever an earlier run of this step left behind.
        save->emplace(db, *dtsBaseInfo, balance);
        (*save)->write(fltOldFirstAmount);
    };
    how.afterRow = [this, save, isNew = how.isNew](QSqlDatabase&, const QString&) {
        afterRowWritten((*save)->key(), isNew);
    };
    // The baselines move only here. If writing the row or the step after it fails, they still hold
    // the values the row was opened with, and the next attempt starts from the same opening
    // amount.
    how.committed = [this, save] {
        (*save)->markWritten();
        // The row as stored now is the one a further save relates to.
        fltOldFirstAmount = (*save)->opening();
        fltOldBalance = (*save)->balance();
    };
}

void TfrmPartnerEdit::saveClick()
{
    // Read before the save, which may close the window. Entry goes on only if the save succeeded,
    // the window is still shown and the data set stands on a newly inserted row.
    const bool keepGoing = suichkContinue->isChecked();
    if (!SaveAndClose() || !keepGoing || !isVisible() || dtsBaseInfo->state() != DataSet::State::Insert)
        return;
    // Only the two edits start empty: the copied row keeps its category and salesman,
    // which the next save writes unless the operator picks others.
    edtType->clear();
    // clear does not emit textEdited, the signal the field binding listens to, so the row's own
    // values are untouched.
    edtEmployee->clear();
    edtCode->setFocus();
}

void TfrmPartnerEdit::btTypeClick()
{
    if (intEdit == 3 || !typeTree)
        return;
    std::unique_ptr<TfrmTypeBase> tree(typeTree(this));
    ShowModal(tree.get());
    // A reference into the tree window, valid only while the unique_ptr holds it, that is until
    // this slot returns.
    const WindowHandOver& picked = tree->handBack();
    if (!picked.hasPickedType())
        return;
    // Editing starts only after a category was really picked, so a cancelled tree leaves the row
    // unchanged.
    ensureEditing();
    dtsBaseInfo->setValue(strTypeKeyField, picked.pickedTypeNo);
    if (dtsBaseInfo->hasField(strTypeNameField))
        dtsBaseInfo->setValue(strTypeNameField, picked.pickedTypeName);
    edtType->setText(picked.pickedTypeName);
}

void TfrmPartnerEdit::btEmployeeClick()
{
    if (intEdit == 3)
        return;
    // The employee picker opens on the salesmen.
    DataSet ds;
    // CountermanFlag=1 limits the choice to salesmen. A cancelled or empty result returns before
    // the row is put into editing.
    if (!FindOrPickEmployee(QStringLiteral("EmployeeName"), QString(), QStringLiteral("CountermanFlag=1"), ds) || ds.isEmpty())
        return;
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("EmployeeNo"), ds.value(QStringLiteral("EmployeeNo")));
    const QString name = ds.value(QStringLiteral("EmployeeName")).toString();
    if (dtsBaseInfo->hasField(QStringLiteral("EmployeeName")))
        dtsBaseInfo->setValue(QStringLiteral("EmployeeName"), name);
    // Set directly because the row may lack the EmployeeName field; EmployeeNo is what links the
    // salesman.
    edtEmployee->setText(name);
}

// ---------------------------------------------------------------- list

TfrmPartnerInfo::TfrmPartnerInfo(const QString& name, QWidget* parent) : TfrmRootBaseInfo(name, parent)
{
    pnlQuik = new TQuickSearchPanel(this, bExcel, "edtQuikCode", "edtQuikName");
    pnlQuik->trimText = true;
    // These members only point to the panel's own action, edits and button, which live as long as
    // the panel.
    btBB = pnlQuik->btBB;
    edtQuikCode = pnlQuik->edtCode;
    edtQuikName = pnlQuik->edtName;
    SpeedButton1 = pnlQuik->SpeedButton1;
}

// The casts let ILIKE work on columns that are not text, such as numbers. The names go into the
// statement as they are, so they must be written in code and never come from input.
void TfrmPartnerInfo::setQuickSearch(const QString& codeField, const QString& codeCaption, const QString& nameField,
                                     const QString& nameCaption)
{
    pnlQuik->codeField = QStringLiteral("CAST(%1 AS text)").arg(codeField);
    pnlQuik->nameField = QStringLiteral("CAST(%1 AS text)").arg(nameField);
    pnlQuik->setCaptions(codeCaption, nameCaption);
}

// The panel already connects its own action and button. Connecting btBB to this slot as well would
// toggle twice per click and leave the panel as it was.
void TfrmPartnerInfo::btBBClick()
{
    pnlQuik->toggle();
}

void TfrmPartnerInfo::SpeedButton1Click()
{
    pnlQuik->search();
}

void TfrmPartnerInfo::setReportMenuItems(const QStringList& commandNames)
{
    suipopReport = ReportDropDown(this);
    // Looked up by object name after ReportDropDown, which supplies the drop-down; before this
    // call bbtAA is null.
    bbtAA = findChild<QAction*>(QStringLiteral("bbtAA"));
    SetReportMenuItems(suipopReport, commandNames);
}
