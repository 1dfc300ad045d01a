/*
 * Builds three modal dialogs, two that ask for a name and one that picks a template from a list,
 * together with the list model and grid behind the picker. Each dialog hands its answer over in a
 * public string: the confirming slot fills it and accepts, the cancelling slot empties it and
 * rejects. The caller reads the string once the dialog has closed. The picker also needs input,
 * since its module has to be set before IniForm() loads the list.
 */
#include "TemplateDialogs.h"

#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// clear() removes the header labels along with the rows, so they are set again on each filling.
// The ReportNo and the default flag hang on the item of column 0, and readers must take them from
// there. The model owns the items once appended.
void FillTemplateList(QStandardItemModel* model, const QList<report::StoredReport>& rows)
{
    model->clear();
    model->setHorizontalHeaderLabels({TranslateText(QStringLiteral("报表名称")), TranslateText(QStringLiteral("是否系统默认"))});
    for (const report::StoredReport& r : rows) {
        auto* name = new QStandardItem(r.reportName);
        name->setData(r.reportNo, Qt::UserRole);
        name->setData(r.isDefault, Qt::UserRole + 1);
        name->setEditable(false);
        auto* def = new QStandardItem(r.sysDefault);
        def->setEditable(false);
        model->appendRow({name, def});
    }
}

namespace {

// The stretch comes first and pushes both buttons to the right. The row is made without a parent;
// the layout it is added to takes it over.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QPushButton* DialogButton(const char* text, const char* name, QWidget* parent)
{
    // Chinese captions: the root form translates them when the window shows.
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The name dialogs: a labelled line edit above the buttons.
void LayOutNameDialog(QDialog* dialog, const char* label, QLineEdit* edit, QPushButton* ok, QPushButton* cancel)
{
    // As the default button it answers Enter anywhere in the dialog where no other button takes
    // the key.
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(label), dialog));
    row->addWidget(edit);
    layout->addLayout(row);
    layout->addLayout(ButtonRow(ok, cancel));
    dialog->resize(340, 110);
}

} // namespace

// The view does not take ownership of the model, so the caller keeps the model alive as long as
// the grid.
QTableView* TemplateGrid(QWidget* parent, QStandardItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

TfrmRepNameInPut::TfrmRepNameInPut(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmRepNameInPut"), parent)
{
    setWindowTitle(QStringLiteral("报表名称"));
    suiEdtName = new QLineEdit(this);
    suiEdtName->setObjectName(QStringLiteral("suiEdtName"));
    suibtSave = DialogButton("确  定", "suibtSave", this);
    suibtCancel = DialogButton("取  消", "suibtCancel", this);
    LayOutNameDialog(this, "报表名称", suiEdtName, suibtSave, suibtCancel);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmRepNameInPut::suibtSaveClick);
    connect(suibtCancel, &QPushButton::clicked, this, &TfrmRepNameInPut::suibtCancelClick);
    // Enter in the name saves, as a click on "确  定" does.
    connect(suiEdtName, &QLineEdit::returnPressed, suibtSave, &QPushButton::click);
}

// A name of blanks alone counts as empty: the message appears, the focus returns to the edit and
// the dialog stays open with strReptName untouched. "  A " is stored as "A".
void TfrmRepNameInPut::suibtSaveClick()
{
    const QString name = suiEdtName->text().trimmed();
    if (name.isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("名称")) + QStringLiteral("】") + TranslateText(QStringLiteral("不能为空")));
        suiEdtName->setFocus();
        return;
    }
    strReptName = name;
    accept();
}

void TfrmRepNameInPut::suibtCancelClick()
{
    strReptName.clear();
    reject();
}

TfrmReptModel::TfrmReptModel(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmReptModel"), parent)
{
    setWindowTitle(QStringLiteral("选择模板"));
    // The model comes first because TemplateGrid() connects the grid to it. Both are children of
    // the dialog and go with it.
    dtsReptModel = new QStandardItemModel(this);
    dtsReptModel->setObjectName(QStringLiteral("dtsReptModel"));
    dbgReptModel = TemplateGrid(this, dtsReptModel);
    dbgReptModel->setObjectName(QStringLiteral("dbgReptModel"));
    suibtSave = DialogButton("确  定", "suibtSave", this);
    suibtCancel = DialogButton("取  消", "suibtCancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgReptModel);
    layout->addLayout(ButtonRow(suibtSave, suibtCancel));
    connect(suibtSave, &QPushButton::clicked, this, &TfrmReptModel::suibtSaveClick);
    connect(suibtCancel, &QPushButton::clicked, this, &TfrmReptModel::suibtCancelClick);
    connect(dbgReptModel, &QTableView::doubleClicked, this, &TfrmReptModel::dbgReptModelDblClick);
    resize(420, 320);
}

// strModuleModel must be set before this runs, as it chooses the templates to list. The first row
// is selected so that confirming at once already has a choice; an empty list leaves no current
// row.
void TfrmReptModel::IniForm()
{
    TfrmRootDialog::IniForm();
    FillTemplateList(dtsReptModel, report::ReportStore(DMFM->PADOConnetion1).list(strModuleModel));
    if (dtsReptModel->rowCount() > 0) dbgReptModel->selectRow(0);
}

// The current cell may be in either column, so the number is read from column 0 of its row.
// Without a current row the dialog still accepts, with strReptNo empty, so a caller has to test
// the string.
void TfrmReptModel::suibtSaveClick()
{
    const QModelIndex current = dbgReptModel->currentIndex();
    strReptNo = current.isValid() ? dtsReptModel->item(current.row(), 0)->data(Qt::UserRole).toString() : QString();
    accept();
}

void TfrmReptModel::suibtCancelClick()
{
    strReptNo.clear();
    reject();
}

void TfrmReptModel::dbgReptModelDblClick()
{
    suibtSaveClick();
}

TfrmUpdateRptName::TfrmUpdateRptName(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmUpdateRptName"), parent)
{
    setWindowTitle(QString());   // a dialog without a caption
    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiButton2 = DialogButton("确 定", "suiButton2", this);
    suiButton1 = DialogButton("取 消", "suiButton1", this);
    LayOutNameDialog(this, "报表名称：", suiEdit1, suiButton2, suiButton1);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmUpdateRptName::suiButton2Click);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmUpdateRptName::suiButton1Click);
}

// Drops the name left from an earlier opening, so that until suiButton2Click() runs the result is
// empty.
void TfrmUpdateRptName::FormShow()
{
    strNewName.clear();
}

void TfrmUpdateRptName::IniForm()
{
    TfrmRootDialog::IniForm();
    FormShow();
}

// Blanks around the name are kept and an empty edit is accepted, unlike in TfrmRepNameInPut, so
// any checking is up to the caller.
void TfrmUpdateRptName::suiButton2Click()
{
    strNewName = suiEdit1->text();
    accept();
}

void TfrmUpdateRptName::suiButton1Click()
{
    strNewName.clear();
    reject();
}
