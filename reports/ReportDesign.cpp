/*
 * Runs the dialog in which one module's print templates are kept: a grid filled from the report
 * store, and commands that work on its current row. A command that has written to the table
 * refills the grid with IniForm, which keeps the row by its report number. Adding and editing load
 * a design into frReport1 and open the designer on it; its save signal comes back to
 * frDesigner1SaveReport, which writes to the row current at that moment. So the right row must be
 * current before the designer opens, and strPrintModule must be set before the dialog is shown.
 */
#include "ReportDesign.h"

#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FailureText.h"
#include "GridExport.h"
#include "Language.h"
#include "MessageBox.h"
#include "ReportDesigner.h"
#include "ReportOutput.h"
#include "Rights.h"
#include "TemplateDialogs.h"
#include "TemplateFactory.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace report;

TfrmReportDesign::TfrmReportDesign(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmReportDesign"), parent)
{
    // Design captions: the root form translates them when the window shows.
    setWindowTitle(QStringLiteral("报表设计"));
    auto* layout = new QVBoxLayout(this);
    suitbHead = new QToolBar(this);
    suitbHead->setObjectName(QStringLiteral("suitbHead"));
    suitbHead->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this](const char* name, const char* caption, void (TfrmReportDesign::*slot)()) {
        QAction* a = suitbHead->addAction(QString::fromUtf8(caption), this, slot);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    suitbAdd = add("suitbAdd", "新 增", &TfrmReportDesign::suitbAddClick);
    suitbEdit = add("suitbEdit", "修 改", &TfrmReportDesign::suitbEditClick);
    suitbPrint = add("suitbPrint", "改名", &TfrmReportDesign::suitbPrintClick);
    suitbDeleteOrder = add("suitbDeleteOrder", "删 除", &TfrmReportDesign::suitbDeleteOrderClick);
    suitbSave = add("suitbSave", "导 出", &TfrmReportDesign::suitbSaveClick);
    suitbQuery = add("suitbQuery", "导 入", &TfrmReportDesign::suitbQueryClick);
    // The quit button runs the window's quit action, as every window's does.
    suitbQuit = suitbHead->addAction(QStringLiteral("退 出"), bQuit, &QAction::trigger);
    suitbQuit->setObjectName(QStringLiteral("suitbQuit"));
    // The button triggers bQuit and the closing hangs on bQuit's execute signal, so both
    // connections are needed for the button to work.
    connect(bQuit, &TBrimAction::execute, this, &TfrmReportDesign::bQuitExecute);
    layout->addWidget(suitbHead);

    dtsRept = new QStandardItemModel(this);
    dtsRept->setObjectName(QStringLiteral("dtsRept"));
    dbgRpt = TemplateGrid(this, dtsRept);
    dbgRpt->setObjectName(QStringLiteral("dbgRpt"));
    layout->addWidget(dbgRpt);
    resize(520, 380);
}

TfrmReportDesign::~TfrmReportDesign() = default;

ReportStore TfrmReportDesign::store() const
{
    // A store is made for each call on the shared connection, so the dialog holds no store state
    // between commands.
    return ReportStore(DMFM->PADOConnetion1);
}

void TfrmReportDesign::IniForm()
{
    TfrmRootDialog::IniForm();
    // The number is read before the refill, because a row's position may change with the list
    // while its report number does not.
    const int keep = currentReportNo();
    FillTemplateList(dtsRept, store().list(strPrintModule));
    dbgRpt->setColumnWidth(0, 260);
    if (keep) setCurrentReportNo(keep);
    // With no row current after that, the first one is taken, so the commands have something to
    // work on; an empty list stays without a current row.
    if (!dbgRpt->currentIndex().isValid() && dtsRept->rowCount() > 0) dbgRpt->selectRow(0);
}

int TfrmReportDesign::currentReportNo() const
{
    const QModelIndex i = dbgRpt->currentIndex();
    if (!i.isValid()) return 0;
    // The report number sits in the user data of column 0, whichever column of the row is current.
    return dtsRept->item(i.row(), 0)->data(Qt::UserRole).toInt();
}

void TfrmReportDesign::setCurrentReportNo(int reportNo)
{
    // A number that is not in the list leaves the current row as it was.
    for (int r = 0; r < dtsRept->rowCount(); ++r)
        if (dtsRept->item(r, 0)->data(Qt::UserRole).toInt() == reportNo) {
            dbgRpt->selectRow(r);
            // currentReportNo reads the current index, not the selection, so it is this index that
            // decides which template a later save goes to.
            dbgRpt->setCurrentIndex(dtsRept->index(r, 0));
            return;
        }
}

std::optional<StoredReport> TfrmReportDesign::currentRow() const
{
    const int no = currentReportNo();
    // Asks the store again instead of using the list, which carries only what the grid needs; 0
    // stands for no current row and loads nothing.
    return no ? store().load(no) : std::nullopt;
}

bool TfrmReportDesign::loadTemplate(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        // A template not designed yet: the caller's list as it prints by default, else a
        // list of the caller's fields to start from.
        if (!startTemplate.bands.isEmpty()) {
            frReport1 = startTemplate;
            frReport1.name = reportFileName;
            return true;
        }
        // Without a row source the field list is empty, and the list template is made from no
        // fields.
        const QStringList fields = frDBDataSet1.sources.isEmpty() ? QStringList() : frDBDataSet1.sources.first().second->fieldNames();
        frReport1 = MakeListTemplate(reportFileName, fields);
        return true;
    }
    // Parsed into a local template first, so that a design that cannot be read leaves frReport1
    // untouched.
    ReportTemplate t;
    QString error;
    if (!t.fromXml(bytes, &error)) {
        ShowErrorBox(error);
        return false;
    }
    frReport1 = t;
    return true;
}

QString TfrmReportDesign::askNewTemplateName()
{
    TfrmRepNameInPut dialog(this);
    dialog.exec();
    // The dialog's result code is not looked at: the callers take an empty string as a cancelled
    // question. The two questions below work the same way.
    return dialog.strReptName;
}

QString TfrmReportDesign::askModelTemplate()
{
    TfrmReptModel dialog(this);
    dialog.strModuleModel = strPrintModule;
    dialog.exec();
    return dialog.strReptNo;
}

QString TfrmReportDesign::askNewName()
{
    TfrmUpdateRptName dialog(this);
    dialog.exec();
    return dialog.strNewName;
}

QString TfrmReportDesign::askExportFile(const QString& proposed)
{
    return QFileDialog::getSaveFileName(this, TranslateText(QStringLiteral("导 出")), proposed, TemplateDialogFilter(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString TfrmReportDesign::askImportFile()
{
    return QFileDialog::getOpenFileName(this, TranslateText(QStringLiteral("导 入")), QString(), TemplateDialogFilter());
}

void TfrmReportDesign::runDesigner()
{
    ReportDesignerWindow designer(this);
    designer.setInputs(frDBDataSet1);
    // The designer takes a copy, so its edits reach this window only through the saveReport
    // signal, which arrives while exec is still running.
    designer.setTemplate(frReport1);
    designer.setFileName(reportFileName);
    connect(&designer, &ReportDesignerWindow::saveReport, this, &TfrmReportDesign::frDesigner1SaveReport);
    designer.exec();
}

namespace {

// A set older than the program takes no template: said before anything is asked.
bool RefusedInOlderSet()
{
    try {
        RequireCurrentSet(CurrentSession());
        return false;
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return true;
    }
}

// Runs a write of the templates' table; its failure is shown in the words of a failed
// save or delete (the refusal alone where the set refuses it). False when it failed.
template <class Write>
bool Written(FailedAction action, Write write)
{
    // The write is handed in as a lambda, so that a DbError ends here as a message and the command
    // can simply return.
    try {
        write();
        return true;
    } catch (const DbError& e) {
        FailureContext context;
        context.action = action;
        ShowErrorBox(FailureText(e, context));
        return false;
    }
}

} // namespace

void TfrmReportDesign::suitbAddClick()
{
    if (RefusedInOlderSet()) return;
    const QString name = askNewTemplateName();
    if (name.isEmpty()) return;
    const QString model = askModelTemplate();
    QByteArray start;
    if (!model.isEmpty()) {
        // A model number without a stored row leaves start empty, and loadTemplate then builds the
        // starting design as if no model had been chosen.
        if (const auto row = store().load(model.toInt())) start = row->report;
    }
    // With or without a model the new template gets a row of its own, so that a save in
    // the designer can never land on another template.
    int no = 0;
    // The row is inserted without a design before the designer opens; it stays in the list even
    // when the designer is closed without saving.
    if (!Written(FailedAction::Save, [&] { no = store().insert(name, strPrintModule); })) return;
    IniForm();
    // Makes the new row current, since the designer's save writes to the current row.
    setCurrentReportNo(no);
    reportFileName = name;
    if (!loadTemplate(start)) return;
    // A design copied from a model still carries the model's name, so the new one is set after
    // loading.
    frReport1.name = name;
    runDesigner();
    IniForm();
}

void TfrmReportDesign::suitbEditClick()
{
    const auto row = currentRow();
    if (!row || row->reportName.isEmpty()) return;
    if (row->isDefault) {
        ShowInfoBox(TranslateText(QStringLiteral("系统默认样式不能修改，如需修改请新增一个样式再修改")) + QStringLiteral("！"));
        return;
    }
    reportFileName = row->reportName;
    if (!loadTemplate(row->report)) return;
    runDesigner();
    IniForm();
}

void TfrmReportDesign::frDesigner1SaveReport(const QByteArray& xml, const QString& fileName)
{
    const int no = currentReportNo();
    if (!no) return;
    if (!Written(FailedAction::Save, [&] { store().saveDesign(no, xml, fileName, strPrintModule); })) return;
    // Done only after the write went through, so frReport1 follows the stored design and not a
    // refused one.
    frReport1.fromXml(xml);
}

void TfrmReportDesign::suitbPrintClick()
{
    const auto row = currentRow();
    if (!row) return;
    // Default templates are turned away before the new name is asked for.
    if (row->isDefault) {
        ShowInfoBox(TranslateText(QStringLiteral("系统默认样式不能改名")) + QStringLiteral("！"));
        return;
    }
    const QString name = askNewName();
    if (name.isEmpty()) return;
    if (!Written(FailedAction::Save, [&] { store().rename(row->reportNo, name); })) return;
    IniForm();
}

void TfrmReportDesign::suitbDeleteOrderClick()
{
    const auto row = currentRow();
    if (row && row->isDefault) {
        ShowInfoBox(TranslateText(QStringLiteral("系统默认样式不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("您确实要删除吗？"))) != mrYes) return;
    if (!row) return;
    if (!Written(FailedAction::Delete, [&] { store().remove(row->reportNo); })) return;
    IniForm();
}

void TfrmReportDesign::suitbSaveClick()
{
    const auto row = currentRow();
    if (!row) return;
    const QString chosen = askExportFile(SafeFileName(row->reportName));
    if (chosen.isEmpty()) return;
    QFile f(ReportStore::exportedFileName(chosen));
    // A write of fewer bytes than the design has counts as a failure too. The design goes out byte
    // for byte, in the form the import reads back.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(row->report) != row->report.size()) {
        ShowErrorBox(TranslateText(QStringLiteral("无法写入文件: %1 (%2)")).arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        return;
    }
    f.close();
    ShowInfoBox(TranslateText(QStringLiteral("导出")) + TranslateText(QStringLiteral("成功")) + QStringLiteral("！"));
}

void TfrmReportDesign::suitbQueryClick()
{
    if (RefusedInOlderSet()) return;
    const QString file = askImportFile();
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("无法打开文件: %1").arg(file));
        return;
    }
    int no = 0;
    // The template's name is derived from the file's name, and the new row's number is kept to
    // make it current after the refill.
    if (!Written(FailedAction::Save, [&] { no = store().insert(ReportStore::importedName(file), strPrintModule, f.readAll()); }))
        return;
    IniForm();
    setCurrentReportNo(no);
}

void TfrmReportDesign::bQuitExecute()
{
    close();
}

void RunPrintMenuItem(const QString& itemName, const QString& moduleNo, const ReportInputs& inputs, QWidget* parent,
                      const report::PrintPreparation& prepare, const report::ReportTemplate* startTemplate)
{
    if (itemName == QLatin1String("Designer")) {
        TfrmReportDesign manager(parent);
        // Module, rows and starting design are set between construction and exec, because IniForm
        // lists by strPrintModule when the window opens.
        manager.strPrintModule = moduleNo;
        manager.frDBDataSet1 = inputs;
        // With a null pointer startTemplate keeps no bands, which makes loadTemplate fall back to
        // a list of the rows' fields.
        if (startTemplate) manager.startTemplate = *startTemplate;
        manager.exec();
        return;
    }
    PrintStoredReport(itemName, inputs, parent, prepare);
}
