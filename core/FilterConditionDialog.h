#pragma once
// TfrmFilterCondition: the dialog in which the operator puts conditions together.
#include "FilterCondition.h"
#include "RootDialog.h"

#include <QHash>
#include <functional>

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
