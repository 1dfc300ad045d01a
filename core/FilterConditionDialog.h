#pragma once
// TfrmFilterCondition: the dialog in which the operator puts conditions together.
#include "FilterCondition.h"
#include "RootDialog.h"

#include <QHash>
#include <functional>

class TfrmRoot;

// The module's condition fields (XTFCondition rows) on the main connection, with the
// captions translated.
void OpenConditionFields(const QString& moduleNo, DataSet& fields);
// An empty condition row set (XTFilterTemp's layout) on the main connection.
void OpenConditionRows(DataSet& rows);

// The values that belong to the '?' placeholders of the condition the last
// ShowFilterDialog of the window handed back.
QVariantList LastFilterValues(const TfrmRoot* window);
void SetLastFilterValues(TfrmRoot* window, const QVariantList& values);

// Shows the condition dialog for the window's module (the hook behind
// TfrmRoot::ShowFilterDialog); false on cancel or failure.
bool ShowFilterConditionDialog(TfrmRoot* window, TConditionSQL& result);
// What RootHooks().showFilterDialog holds from the start: the dialog, with the condition's
// values left for LastFilterValues. InstallFilterConditionHook puts it back.
bool FilterDialogHook(TfrmRoot* window, QString& condition, QString& explanation);
void InstallFilterConditionHook();

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class DataSetModel;

// The picker behind the value button of a TypeValue: fills the key (or category path)
// and the text shown; false when nothing was chosen. Filled by the subsystems that own
// the pickers.
using FilterValuePicker = std::function<bool(QWidget* owner, QString& realValue, QString& shown)>;
QHash<int, FilterValuePicker>& FilterValuePickers();

class TfrmFilterCondition;
// Shows the dialog modally; tests replace it to act inside the dialog.
std::function<int(TfrmFilterCondition*)>& FilterDialogRunner();

class TfrmFilterCondition : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmFilterCondition(DataSet* fields, DataSet* rows, QWidget* parent = nullptr);

    QString FilterString() const { return strFilterString; }
    QString FilterExplain() const { return strFilterExplain; }
    QVariantList FilterValues() const { return filterValues; }
    bool IsOK() const { return blnIsOK; }

    QString strRealValue;
    QString strFilterString;
    QString strFilterExplain;
    QVariantList filterValues;
    bool blnIsOK = false;
    DataSet* dtsFields;
    DataSet* dtsQuery;

    QComboBox* cmbFieldName;
    QComboBox* cmbOperator;
    QLineEdit* edtValue;
    QPushButton* btSelectType;
    QComboBox* cmbValue;
    QWidget* pnlValue;
    QDateEdit* dteStart;
    QDateEdit* dteEnd;
    QComboBox* suiComboBoxAndOr;
    QPushButton* suitbAdd;
    QPushButton* suibtDelete;
    QPushButton* suibtClear;
    QPushButton* suitbSave;
    QPushButton* suitbCancel;
    QTableView* grdCondition;

public slots:
    void cmbFieldNameClick();
    void suitbAddClick();
    void suibtDeleteClick();
    void suibtClearClick();
    void suitbSaveClick();
    void suitbCancelClick();
    void btSelectTypeClick();

private:
    bool currentField();   // positions dtsFields on the chosen field
    int pickerType_ = 0;
    DataSetModel* model_;
};
