#pragma once
// The small dialogs of the template manager: the name of a new template, the choice
// of a model template and a template's new name. Modal dialogs on the program's
// dialog base, so that they log, translate and follow the keyboard rules as every
// window does; each one's module number is its form name.
#include "ReportStore.h"
#include "RootDialog.h"

#include <QStandardItemModel>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Name of a new template; the result is the trimmed name, empty when cancelled.
class TfrmRepNameInPut : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmRepNameInPut(QWidget* parent = nullptr);
    QString strReptName;
    QLineEdit* suiEdtName;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;

public slots:
    void suibtSaveClick();
    void suibtCancelClick();
};

// The module's templates to start a new one from; the result is the chosen ReportNo,
// empty when cancelled.
class TfrmReptModel : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmReptModel(QWidget* parent = nullptr);
    QString strModuleModel;
    QString strReptNo;
    QTableView* dbgReptModel;
    QStandardItemModel* dtsReptModel;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;

    // Lists the module's templates; runs on every opening.
    void IniForm() override;

public slots:
    void suibtSaveClick();
    void suibtCancelClick();
    void dbgReptModelDblClick();
};

// A template's new name, taken as typed; empty when cancelled.
class TfrmUpdateRptName : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateRptName(QWidget* parent = nullptr);
    QString strNewName;
    QLineEdit* suiEdit1;
    QPushButton* suiButton2;
    QPushButton* suiButton1;

    // Empties the result; runs on every opening, after the window's own set-up.
    void FormShow();
    void IniForm() override;

public slots:
    void suiButton2Click();
    void suiButton1Click();
};

// Fills a model with the template list (ReportName, SysDefault) of a module; each
// row keeps its ReportNo and default flag under Qt::UserRole and Qt::UserRole + 1.
void FillTemplateList(QStandardItemModel* model, const QList<report::StoredReport>& rows);
// A read-only grid over such a list that selects whole rows, one at a time.
QTableView* TemplateGrid(QWidget* parent, QStandardItemModel* model);
