/*
 * Runs the dialog in which an operator builds filter conditions row by row, and hands the finished
 * filter back to the window that asked. ShowFilterConditionDialog loads the module's fields, opens
 * the window's condition rows if needed, and runs the dialog through a replaceable runner.
 * Choosing a field decides which operators and which value editor appear; adding checks that
 * editor and posts a row. Confirming turns the rows into a condition text, its values and an
 * explanation. The hook stores the values on the window, apart from the text, so both must come
 * from the same run.
 */
#include "FilterConditionDialog.h"
#include "SqlUtil.h"

#include "Buttons.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "MessageBox.h"
#include "LanguageDataSet.h"
#include "Root.h"
#include "SharedRoutines.h"
#include "CurrentSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// A function-local static is built on first use, so code in other files may register pickers even
// during static initialisation. The reference leads to the one shared table, keyed by TypeValue.
QHash<int, FilterValuePicker>& FilterValuePickers()
{
    static QHash<int, FilterValuePicker> pickers;
    return pickers;
}

// Returned by reference so that the runner can be swapped. Callers must judge the outcome by
// IsOK(), because a replacement need not give exec()'s return value.
std::function<int(TfrmFilterCondition*)>& FilterDialogRunner()
{
    static std::function<int(TfrmFilterCondition*)> runner = [](TfrmFilterCondition* d) { return d->exec(); };
    return runner;
}

namespace {

// Covers TypeValue 31 to 33; another value gives an empty list. The texts here are untranslated:
// cmbFieldNameClick translates them for display and keeps the original as item data.
QStringList fixedList(int typeValue)
{
    switch (typeValue) {
    case 31:
        return {QStringLiteral("进货订单"), QStringLiteral("进货退回单")};
    case 32:
        return {QStringLiteral("销售订单"), QStringLiteral("销售退回单")};
    case 33:
        return {QStringLiteral("进货订单"), QStringLiteral("进货单"), QStringLiteral("进货退货单"),
                QStringLiteral("付款单"), QStringLiteral("销售订单"), QStringLiteral("销售单"),
                QStringLiteral("现款销售单"), QStringLiteral("销售退货单"), QStringLiteral("收款单"),
                QStringLiteral("仓库盘点单"), QStringLiteral("仓库调拨单"), QStringLiteral("组装/拆卸单"),
                QStringLiteral("其他出入库"), QStringLiteral("费用单"), QStringLiteral("其他收入单"),
                QStringLiteral("银行存取款")};
    default:
        return {};
    }
}

// Verb and object are looked up separately and the brackets are added afterwards, so the
// translation table needs no entry for the combined sentence. Untranslated, "请选择" with "条件项目"
// gives "请选择【条件项目】！".
QString bracketed(const QString& verb, const QString& what)
{
    return TranslateText(verb) + QStringLiteral("【") + TranslateText(what) + QStringLiteral("】") + QStringLiteral("！");
}

} // namespace

// Keeps plain pointers to both data sets and does not delete them, so they must outlive the
// dialog. The set-up below copes with either being null.
TfrmFilterCondition::TfrmFilterCondition(DataSet* fields, DataSet* rows, QWidget* parent)
    : TfrmRootDialog(QStringLiteral("frmFilterCondition"), parent), dtsFields(fields), dtsQuery(rows)
{
    setWindowTitle(QStringLiteral("查找条件设置"));
    auto* top = new QGridLayout;
    cmbFieldName = new QComboBox(this);
    cmbFieldName->setObjectName(QStringLiteral("cmbFieldName"));
    cmbOperator = new QComboBox(this);
    cmbOperator->setObjectName(QStringLiteral("cmbOperator"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    btSelectType = new QPushButton(QStringLiteral("......."), this);
    btSelectType->setObjectName(QStringLiteral("btSelectType"));
    // Hidden is more than a look here: suitbAddClick reads this button's state to tell a typed
    // value from a picked one.
    btSelectType->hide();
    cmbValue = new QComboBox(this);
    cmbValue->setObjectName(QStringLiteral("cmbValue"));
    cmbValue->hide();
    pnlValue = new QWidget(this);
    pnlValue->setObjectName(QStringLiteral("pnlValue"));
    auto* dl = new QHBoxLayout(pnlValue);
    dl->setContentsMargins(0, 0, 0, 0);
    dteStart = new QDateEdit(pnlValue);
    dteEnd = new QDateEdit(pnlValue);
    dteStart->setDisplayFormat(QString::fromLatin1(kDateFormat));
    dteEnd->setDisplayFormat(QString::fromLatin1(kDateFormat));
    dl->addWidget(new QLabel(QStringLiteral("开始日期:"), pnlValue));
    dl->addWidget(dteStart);
    dl->addWidget(new QLabel(QStringLiteral("结束日期:"), pnlValue));
    dl->addWidget(dteEnd);
    pnlValue->hide();
    suiComboBoxAndOr = new QComboBox(this);
    suiComboBoxAndOr->setObjectName(QStringLiteral("suiComboBoxAndOr"));
    suiComboBoxAndOr->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
    suiComboBoxAndOr->setProperty("keyItems", QStringList{QStringLiteral("并且"), QStringLiteral("或者")});

    top->addWidget(new QLabel(QStringLiteral("条件项目:"), this), 0, 0);
    top->addWidget(cmbFieldName, 0, 1);
    top->addWidget(cmbOperator, 0, 2);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(edtValue);
    valueRow->addWidget(btSelectType);
    valueRow->addWidget(cmbValue);
    valueRow->addWidget(pnlValue);
    top->addLayout(valueRow, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("连接符号:"), this), 1, 0);
    top->addWidget(suiComboBoxAndOr, 1, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        QPushButton* b = NewButton(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    suitbAdd = button("suitbAdd", QStringLiteral("添  加"));
    suibtDelete = button("suibtDelete", QStringLiteral("删  除"));
    suibtClear = button("suibtClear", QStringLiteral("清  空"));
    suitbSave = button("suitbSave", QStringLiteral("确  定"));
    suitbCancel = button("suitbCancel", QStringLiteral("取  消"));

    grdCondition = new QTableView(this);
    grdCondition->setObjectName(QStringLiteral("grdCondition"));
    grdCondition->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCondition->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new DataSetModel(dtsQuery, this);
    // Rows change through the add, delete and clear buttons, so the grid itself must not write to
    // the data set.
    model_->setReadOnly(true);
    grdCondition->setModel(model_);
    // These columns hold keys and codes the operator has no use for. A field the row set lacks
    // yields -1 and is skipped.
    for (const char* hidden : {"FieldsName", "DataType", "TypeValue", "Operator", "CValue1", "CValue2", "CValueName"}) {
        const int i = dtsQuery ? dtsQuery->fieldIndex(QLatin1String(hidden)) : -1;
        if (i >= 0)
            grdCondition->setColumnHidden(i, true);
    }
    // The shown columns carry captions, never the row set's field names; the data set
    // keeps them when "清  空" opens it again.
    static const std::pair<const char*, const char*> captions[] = {
        {"CFieldName", "条件项目"}, {"OperatorC", "比较符"}, {"AndOr", "连接符号"}, {"CValue", "条件值"}};
    for (const auto& [field, caption] : captions) {
        const int i = dtsQuery ? dtsQuery->fieldIndex(QLatin1String(field)) : -1;
        if (i >= 0)
            dtsQuery->fieldDef(i).caption = TranslateText(QString::fromUtf8(caption));
    }
    // The captions were changed after the model was attached, so the change has to be announced
    // for the headers to follow.
    if (dtsQuery)
        dtsQuery->notifyFieldDefsChanged();
    grdCondition->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdCondition->horizontalHeader()->setStretchLastSection(true);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(grdCondition);

    // The combo shows the caption and carries FieldsName as item data; currentField looks the row
    // up by that data, so two fields with the same caption stay distinct.
    if (dtsFields && dtsFields->isActive())
        for (int i = 0; i < dtsFields->recordCount(); ++i)
            cmbFieldName->addItem(dtsFields->valueAt(i, dtsFields->fieldIndex(QStringLiteral("CFieldName"))).toString(),
                                  dtsFields->valueAt(i, dtsFields->fieldIndex(QStringLiteral("FieldsName"))));
    // Filling an empty combo selects its first item by itself. Resetting to -1 makes currentField
    // fail until the operator really picks a field.
    cmbFieldName->setCurrentIndex(-1);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the reset
    // above does not trigger the slot.
    connect(cmbFieldName, qOverload<int>(&QComboBox::activated), this, &TfrmFilterCondition::cmbFieldNameClick);
    connect(suitbAdd, &QPushButton::clicked, this, &TfrmFilterCondition::suitbAddClick);
    connect(suibtDelete, &QPushButton::clicked, this, &TfrmFilterCondition::suibtDeleteClick);
    connect(grdCondition, &QTableView::doubleClicked, this, &TfrmFilterCondition::suibtDeleteClick);
    connect(suibtClear, &QPushButton::clicked, this, &TfrmFilterCondition::suibtClearClick);
    connect(suitbSave, &QPushButton::clicked, this, &TfrmFilterCondition::suitbSaveClick);
    connect(suitbCancel, &QPushButton::clicked, this, &TfrmFilterCondition::suitbCancelClick);
    connect(btSelectType, &QPushButton::clicked, this, &TfrmFilterCondition::btSelectTypeClick);
    TranslateComboBoxEh(suiComboBoxAndOr);
}

// Moves the cursor of dtsFields as well as answering. The value() calls in cmbFieldNameClick and
// suitbAddClick read that current row, so this must succeed before them.
bool TfrmFilterCondition::currentField()
{
    if (!dtsFields || cmbFieldName->currentIndex() < 0)
        return false;
    return dtsFields->locate(QStringLiteral("FieldsName"), cmbFieldName->currentData());
}

// Rebuilds the operator list from DataType and picks the value editor from TypeValue: 1 is free
// text, 2 a date range, 10 to 26 a picker, 31 to 34 a fixed list. Any other TypeValue leaves the
// editors as they were.
void TfrmFilterCondition::cmbFieldNameClick()
{
    if (!currentField())
        return;
    const int dataType = dtsFields->value(QStringLiteral("DataType")).toInt();
    const int typeValue = dtsFields->value(QStringLiteral("TypeValue")).toInt();
    const QStringList ops = ConditionOperators(dataType);
    cmbOperator->clear();
    // The translated operator is for the eye; the item data keeps the original, which
    // suitbAddClick stores in Operator while the shown text goes to OperatorC.
    for (const QString& op : ops)
        cmbOperator->addItem(TranslateText(op), op);
    // indexOf gives -1 when the default is not among the operators; max turns that into 0, the
    // first entry. With no operators at all the combo stays at -1, and suitbAddClick refuses the
    // row.
    cmbOperator->setCurrentIndex(std::max(0, int(ops.indexOf(DefaultConditionOperator(dataType)))));

    // Exactly one of the three editors is left visible. suitbAddClick relies on this to know where
    // the value comes from.
    auto showOnly = [&](QWidget* w) {
        for (QWidget* c : {static_cast<QWidget*>(edtValue), static_cast<QWidget*>(cmbValue), pnlValue})
            c->setVisible(c == w);
    };
    // A key picked for the previous field must not be stored with the new one.
    strRealValue.clear();
    if (typeValue == 1) {
        showOnly(edtValue);
        edtValue->clear();
        edtValue->setReadOnly(false);
        btSelectType->hide();
    } else if (typeValue == 2) {
        showOnly(pnlValue);
        btSelectType->hide();
        // Starts with a range of the last 15 days: on 20 March it offers 5 March to 20 March.
        dteStart->setDate(QDate::currentDate().addDays(-15));
        dteEnd->setDate(QDate::currentDate());
    } else if (typeValue >= 10 && typeValue <= 26) {
        showOnly(edtValue);
        edtValue->clear();
        // The text may come from the picker alone; typing would let it drift from the key in
        // strRealValue.
        edtValue->setReadOnly(true);
        btSelectType->show();
        // 23 and 24 keep the picker chosen before (no picker of their own).
        if (typeValue != 23 && typeValue != 24)
            pickerType_ = typeValue;
    } else if (typeValue >= 31 && typeValue <= 34) {
        showOnly(cmbValue);
        btSelectType->hide();
        // Without this the entries of the previous list would remain above the new ones.
        cmbValue->clear();
        if (typeValue == 34)
            cmbValue->addItems({QStringLiteral("1"), QStringLiteral("0")});
        else
            for (const QString& s : fixedList(typeValue))
                cmbValue->addItem(TranslateText(s), s);
    }
}

void TfrmFilterCondition::btSelectTypeClick()
{
    // constFind leaves the table unchanged for a type without a picker, whereas operator[] would
    // insert an empty function, and calling that throws.
    const auto it = FilterValuePickers().constFind(pickerType_);
    if (it == FilterValuePickers().constEnd())
        return;
    QString real, shown;
    // The key and its shown text change together. A picker that returns false clears both, so an
    // earlier choice does not survive a cancelled one.
    if (it.value()(this, real, shown)) {
        strRealValue = real;
        edtValue->setText(shown);
    } else {
        strRealValue.clear();
        edtValue->clear();
    }
}

// Makes all its checks before append(), so a refused input shows a message, sets the focus and
// leaves the row set untouched. dtsQuery must be present and open by then.
void TfrmFilterCondition::suitbAddClick()
{
    // Besides testing for a choice, this puts dtsFields back on the chosen row, from which the
    // field columns are copied below.
    if (!currentField()) {
        ShowInfoBox(bracketed(QStringLiteral("请选择"), QStringLiteral("条件项目")));
        cmbFieldName->setFocus();
        return;
    }
    if (cmbOperator->currentIndex() < 0) {
        ShowInfoBox(bracketed(QStringLiteral("请选择"), QStringLiteral("比较符")));
        cmbOperator->setFocus();
        return;
    }
    const int dataType = dtsFields->value(QStringLiteral("DataType")).toInt();
    // Visibility as set by the field choice (the dialog need not be on screen).
    const bool editShown = !edtValue->isHidden();
    const bool listShown = !cmbValue->isHidden();
    const bool datesShown = !pnlValue->isHidden();
    if (editShown) {
        if (edtValue->text().trimmed().isEmpty()) {
            ShowInfoBox(bracketed(QStringLiteral("请输入"), QStringLiteral("条件值")));
            edtValue->setFocus();
            return;
        }
        // An empty result means the text is accepted; otherwise it is the message to show. The
        // translated field caption is passed along for it.
        if (const QString refusal = UnsendableTextRefusal(
                TranslateText(dtsFields->value(QStringLiteral("CFieldName")).toString()), edtValue->text());
            !refusal.isEmpty()) {
            ShowInfoBox(refusal);
            edtValue->setFocus();
            return;
        }
        if (suiComboBoxAndOr->currentText().isEmpty()) {
            ShowInfoBox(bracketed(QStringLiteral("请选择"), QStringLiteral("连接符号")));
            cmbFieldName->setFocus();
            return;
        }
        // DataType 2 is the one type whose text must read as a number.
        if (dataType == 2 && !IsNumberText(edtValue->text())) {
            ShowInfoBox(TranslateText(QStringLiteral("您输入的不是数字")) + QStringLiteral("！"));
            edtValue->setFocus();
            return;
        }
    } else if (listShown) {
        if (cmbValue->currentText().trimmed().isEmpty()) {
            ShowInfoBox(bracketed(QStringLiteral("请输入"), QStringLiteral("条件值")));
            cmbValue->setFocus();
            return;
        }
    } else if (datesShown) {
        // Uses the same format as the values stored below, so the texts tested are the texts that
        // get posted.
        const QString s = dteStart->date().toString(QString::fromLatin1(kDateFormat));
        const QString e = dteEnd->date().toString(QString::fromLatin1(kDateFormat));
        if (!IsDateText(s) || !IsDateText(e)) {
            ShowInfoBox(bracketed(QStringLiteral("请输入"), QStringLiteral("起止日期")));
            dteStart->setFocus();
            return;
        }
    }
    dtsQuery->append();
    // These four columns have the same name in both data sets and are copied straight from the
    // chosen field's row.
    for (const char* f : {"FieldsName", "CFieldName", "DataType", "TypeValue"})
        dtsQuery->setValue(QLatin1String(f), dtsFields->value(QLatin1String(f)));
    dtsQuery->setValue(QStringLiteral("Operator"), cmbOperator->currentData().toString());
    dtsQuery->setValue(QStringLiteral("OperatorC"), cmbOperator->currentText());
    dtsQuery->setValue(QStringLiteral("AndOr"), suiComboBoxAndOr->currentText());
    if (editShown) {
        // CValue1 takes the picked key when the picker button is in use, else the typed text;
        // CValue takes what the grid shows. If a picker returns key "012" and text "North", the
        // row holds CValue1 "012" and CValue "North".
        dtsQuery->setValue(QStringLiteral("CValue1"), btSelectType->isHidden() ? edtValue->text() : strRealValue);
        dtsQuery->setValue(QStringLiteral("CValue"), edtValue->text());
    } else if (listShown) {
        dtsQuery->setValue(QStringLiteral("CValue1"), cmbValue->currentText());
        dtsQuery->setValue(QStringLiteral("CValue"), cmbValue->currentText());
    } else if (datesShown) {
        const QString s = dteStart->date().toString(QString::fromLatin1(kDateFormat));
        const QString e = dteEnd->date().toString(QString::fromLatin1(kDateFormat));
        // A date range is the one case that fills CValue2; the grid shows both ends joined with "
        // - ".
        dtsQuery->setValue(QStringLiteral("CValue1"), s);
        dtsQuery->setValue(QStringLiteral("CValue2"), e);
        dtsQuery->setValue(QStringLiteral("CValue"), s + QStringLiteral(" - ") + e);
    }
    dtsQuery->post();
}

// Serves both the delete button and a double click on a row.
void TfrmFilterCondition::suibtDeleteClick()
{
    if (dtsQuery && dtsQuery->isActive() && !dtsQuery->isEmpty()) {
        const QModelIndex cur = grdCondition->currentIndex();
        // The grid's row number is used unchanged as the record number, so the model must list
        // records in data set order. Without a current cell, the data set's own current record is
        // deleted.
        if (cur.isValid())
            dtsQuery->setRecNo(cur.row());
        dtsQuery->deleteRecord();
    }
}

void TfrmFilterCondition::suibtClearClick()
{
    if (!dtsQuery || !dtsQuery->isActive())
        return;
    // Returns to the first row before each delete, so the cursor position after a deletion does
    // not matter. The loop ends because the set shrinks by one row each time.
    while (!dtsQuery->isEmpty()) {
        dtsQuery->first();
        dtsQuery->deleteRecord();
    }
    dtsQuery->cancelUpdates();
    dtsQuery->reopen();
}

// Refuses to close while a field with DemandFlag 1 has no row among the conditions. Otherwise it
// builds the filter, stores the results and accepts.
void TfrmFilterCondition::suitbSaveClick()
{
    QStringList allowed;
    if (dtsFields && dtsFields->isActive()) {
        const int fn = dtsFields->fieldIndex(QStringLiteral("FieldsName"));
        const int df = dtsFields->fieldIndex(QStringLiteral("DemandFlag"));
        for (int i = 0; i < dtsFields->recordCount(); ++i) {
            const QString name = dtsFields->valueAt(i, fn).toString();
            // Collects the field names that go to BuildConditionSQL along with the rows; it stays
            // empty when no field list is open.
            allowed << name;
            // DemandFlag is optional: a field set without that column demands nothing.
            if (df >= 0 && dtsFields->valueAt(i, df).toInt() == 1) {
                bool present = false;
                const int qf = dtsQuery->fieldIndex(QStringLiteral("FieldsName"));
                // Names are compared without regard to case, so a row for "billdate" satisfies a
                // demanded "BillDate".
                for (int j = 0; j < dtsQuery->recordCount() && !present; ++j)
                    present = dtsQuery->valueAt(j, qf).toString().compare(name, Qt::CaseInsensitive) == 0;
                if (!present) {
                    // Shown as it stands (the hint is not translated).
                    QString text = QStringLiteral("查询条件 [%s] 为必须添加的条件！%s请将它添加到查询条件中。");
                    // The text has two "%s": the last becomes a line break and the remaining one
                    // the field name.
                    text.replace(text.lastIndexOf(QStringLiteral("%s")), 2, QStringLiteral("\r"));
                    text.replace(text.indexOf(QStringLiteral("%s")), 2, name);
                    ShowInfoBox(text);
                    return;
                }
            }
        }
    }
    // The condition, its explanation and its values come from one call and are stored together,
    // before accept() lets the caller go on to read them.
    const TConditionSQL c = BuildConditionSQL(*dtsQuery, allowed);
    strFilterString = c.condition;
    strFilterExplain = c.explanation;
    filterValues = c.values;
    blnIsOK = true;
    accept();
}

// The conditions already added stay in dtsQuery; cancelling drops the filter text, not the rows.
void TfrmFilterCondition::suitbCancelClick()
{
    blnIsOK = false;
    strFilterString.clear();
    reject();
}

bool ShowFilterConditionDialog(TfrmRoot* window, TConditionSQL& result)
{
    // Cleared first, so a cancelled or failed run hands back no leftover condition.
    result = {};
    if (!window)
        return false;
    // A failure while loading or showing ends as false, and no exception reaches the caller.
    try {
        DataSet fields;
        OpenConditionFields(window->ModuleNo(), fields);
        // The row set is held by the window rather than the dialog, so conditions entered once are
        // there again at the next opening.
        if (!window->dtsQuery)
            window->dtsQuery = new DataSet(window);
        // Opened when inactive; opening it every time would replace the rows kept from before.
        if (!window->dtsQuery->isActive())
            OpenConditionRows(*window->dtsQuery);
        auto* dlg = new TfrmFilterCondition(&fields, window->dtsQuery, window);
        FilterDialogRunner()(dlg);
        // True is returned whenever the dialog ran; after a cancel the result simply stays empty.
        if (dlg->IsOK()) {
            result.condition = dlg->FilterString();
            result.values = dlg->FilterValues();
            result.explanation = dlg->FilterExplain();
        }
        // Deleted here because the dialog points at the local field set, which goes away at the
        // end of this block.
        delete dlg;
        return true;
    } catch (...) {
        return false;
    }
}

bool FilterDialogHook(TfrmRoot* window, QString& condition, QString& explanation)
{
    TConditionSQL c;
    const bool ok = ShowFilterConditionDialog(window, c);
    condition = c.condition;
    explanation = c.explanation;
    // Stored after a cancel too, as an empty list, so old values cannot be paired with the new,
    // empty condition.
    SetLastFilterValues(window, c.values);
    return ok;
}

void InstallFilterConditionHook()
{
    RootHooks().showFilterDialog = &FilterDialogHook;
}

void OpenConditionFields(const QString& moduleNo, DataSet& fields)
{
    // The session's database is the main connection, so the data module must exist before this is
    // called.
    OpenConditionFields(CurrentSession().db, moduleNo, fields);
    // Translated in the loaded rows themselves, so the combo and the CFieldName copied into a
    // condition row both get the translation.
    TranslateFieldValues(fields, QStringLiteral("CFieldName"));
}

void OpenConditionRows(DataSet& rows)
{
    OpenConditionRows(CurrentSession().db, rows);
}

// The values live in a dynamic property of the window. A null window or a property not yet set
// gives an empty list.
QVariantList LastFilterValues(const TfrmRoot* window)
{
    return window ? window->property("brimFilterValues").toList() : QVariantList();
}

void SetLastFilterValues(TfrmRoot* window, const QVariantList& values)
{
    if (window)
        window->setProperty("brimFilterValues", values);
}
