#pragma once
// The print-template manager of one module: new templates from a model, design,
// rename, delete, export and import; default templates are protected. A modal
// dialog on the program's dialog base (module number "frmReportDesign").
#include "ReportEngine.h"
#include "ReportOutput.h"
#include "ReportStore.h"
#include "ReportTemplate.h"
#include "RootDialog.h"

#include <QStandardItemModel>

class QTableView;
class QToolBar;

namespace report {
class ReportDesignerWindow;
}

class TfrmReportDesign : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmReportDesign(QWidget* parent = nullptr);
    ~TfrmReportDesign() override;

    QString strPrintModule;                 // the module whose templates are managed
    report::ReportInputs frDBDataSet1;      // the calling window's rows
    report::ReportTemplate frReport1;       // the template in hand
    QString reportFileName;                 // the report's file name while designed
    // What a new template without a model starts from: the caller's default list when
    // it has one (no bands: a plain list of the rows' fields).
    report::ReportTemplate startTemplate;

    QToolBar* suitbHead;
    QAction *suitbAdd, *suitbEdit, *suitbPrint, *suitbDeleteOrder, *suitbSave, *suitbQuery, *suitbQuit;
    QTableView* dbgRpt;
    QStandardItemModel* dtsRept;

    // Lists the module's templates; runs on every opening and after each command.
    void IniForm() override;
    int currentReportNo() const;            // 0 without a current row
    void setCurrentReportNo(int reportNo);

public slots:
    void suitbAddClick();
    void suitbEditClick();
    void suitbPrintClick();
    void suitbDeleteOrderClick();
    void suitbSaveClick();
    void suitbQueryClick();
    void bQuitExecute();
    // The designer's save: the current row takes the design, the file name and the module.
    void frDesigner1SaveReport(const QByteArray& xml, const QString& fileName);

protected:
    // The dialogs the commands open; tests answer them without a modal loop.
    virtual QString askNewTemplateName();                    // TfrmRepNameInPut
    virtual QString askModelTemplate();                      // TfrmReptModel: a ReportNo or empty
    virtual QString askNewName();                            // TfrmUpdateRptName
    virtual QString askExportFile(const QString& proposed);  // SaveDialog1
    virtual QString askImportFile();                         // OpenDialog1
    virtual void runDesigner();                              // frDesigner1 on frReport1

    report::ReportStore store() const;
    std::optional<report::StoredReport> currentRow() const;
    bool loadTemplate(const QByteArray& bytes);
};

// The root form's print-menu click: "Designer" opens the manager for the module on
// the window's rows (then the caller rebuilds its menu); a template item ("Pm" +
// ReportNo) is shown or printed with the window's variables.
// startTemplate: what a new template starts from in the manager (nullptr: the rows' fields).
void RunPrintMenuItem(const QString& itemName, const QString& moduleNo, const report::ReportInputs& inputs, QWidget* parent,
                      const report::PrintPreparation& prepare = {}, const report::ReportTemplate* startTemplate = nullptr);
