#pragma once
// TfrmRootSet: the modal editor of one base-data row (add, change, view). Its owner
// (a list or a pick dialog) creates it once and sets its fields before every show;
// after a save it sends WM_REFRESH_LIST to the owner.
//
// Every editor saves in one outline: the window checks its input and asks its
// questions (CheckInput), prepares the row (prepareSave), and one service call
// (SaveRecord, with the editor's own steps from saveSteps) writes everything in one
// transaction. A failure is worded in one place (ShowSaveFailure); after the commit,
// and only then, the owner's list is refreshed and the log line written.
#include "DataSet.h"
#include "FailureText.h"
#include "records/RecordService.h"
#include "RootDialog.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmRootSet : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmRootSet(const QString& name, QWidget* owner);

    // Set by the owner before every show.
    QString strTableName;
    QString strTableKey;
    QString strBaseSQL;        // module SQL with "1=1" (change, view) or "1=2" (add)
    QVariantList baseValues;   // values of '?' placeholders in strBaseSQL
    QString strKeyValue;
    int intEdit = 1;           // 1 add, 2 change, 3 view
    QString strTypeNOValue;
    QString strTypeNameValue;

    DataSet* dtsBaseInfo;
    DataSet* dts;              // scratch row of AddData
    QWidget* pnlBody;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;
    QCheckBox* suichkContinue;

    void IniForm() override;
    // The save outline: prepareSave, one SaveRecord with the editor's saveSteps, then
    // saved(), the owner's refresh and the log line. Throws DbError / DataSetError.
    void SaveData();
    // The module whose add and change rights a save of this editor needs (empty: none).
    QString RightsModule() const;
    // Starts a new row holding the values of the current one.
    void AddData();
    void SetEditControlsEnabled();

    // A control shows and edits a column of the row.
    void bindField(QLineEdit* edit, const QString& field);
    void bindField(QCheckBox* box, const QString& field);
    // A list stores the current item's data (see FillComboFromDataSet, FillComboWithTexts);
    // an empty list entry (no data) stores null.
    void bindField(QComboBox* combo, const QString& field);
    // A date (or date and time) edit; its minimum date stands for null and shows blank.
    void bindField(QDateTimeEdit* edit, const QString& field);
    void bindField(QPlainTextEdit* edit, const QString& field);
    QWidget* controlOf(const QString& field) const;

    // The save command: input checks, SaveData, the short "saved" hint, then keep
    // going on a copy or close; a failure is shown and the row stays editable.
    bool SaveAndClose();
    // SaveData, with a failure shown (ShowSaveFailure). Returns whether it saved.
    bool RunSave();

public slots:
    void suibtSaveClick();
    void suibtCancelClick();

protected:
    // The descendant's input checks; the code column is filled first when empty.
    virtual bool CheckInput();
    // Every editable number box holds a number (or nothing); else its field's message.
    bool CheckNumberInput();
    // A text of the row holding a NUL or half a character (it cannot be stored as
    // shown) is refused naming its field.
    bool CheckTextInput();
    // Column of the code and name (checked for "不能为空"); empty: no check.
    QString strCodeField;
    QString strNameField;
    QString strCodeCaption;
    QString strNameCaption;
    int intCodeWidth = 3;      // width of the numeric code proposed for an empty code; 0: none

    // Steps of the save outline an editor fills in.
    // The row's own values before the write (flags, defaults); no writes here.
    virtual void prepareSave() {}
    // The editor's writes beyond the plain row (hooks of RecordSave).
    virtual void saveSteps(RecordSave& how) { Q_UNUSED(how); }
    // After the commit, the refresh and the log: the editor's state follows the stored row.
    virtual void saved() {}
    // The log line of a save.
    virtual QString savedLogLine(bool isNew) const;
    // What the failure wording needs to know of this editor: captions of its fields
    // (the bound controls' form labels, the code and name captions), its code column.
    virtual FailureContext failureContext() const;
    // The one place a failed save becomes the window's message; the row stays
    // editable and the focus goes to the field named, else the code.
    void ShowSaveFailure(const std::exception& error);

    void done(int r) override;
    void loadControls();
    // Puts the row into edit state (a new row when the set is empty).
    void ensureEditing();
    // The row holds changes not yet written.
    bool RowHasChanges() const;
    // Fills an empty code column with the next numeric code of intCodeWidth digits
    // (numbered over codeTable, the editor's own table when empty).
    void ProposeCode(const QString& codeTable = QString());
    // Sets a flag column to 0 when it is null.
    void ZeroIfNull(const QString& field);
    // A line edit in a row of the form, bound to a column.
    QLineEdit* addEdit(QFormLayout* form, const char* name, const QString& caption, const QString& field);

private:
    // The bound column is a number (known once the row is open).
    bool isNumberField(const QString& field) const;
    // Holds the bound boxes to their columns: text to the column's length, numbers to
    // digits (a validator an editor set itself is kept).
    void applyColumnLimits();

    struct Binding {
        QPointer<QWidget> control;
        QString field;
    };
    QList<Binding> bindings_;
    bool loading_ = false;
};

// List helpers for bound lists: items show a text and carry the stored value.
class DataSet;
// One item per row: shows displayField, stores keyField. A leading blank item when asked.
void FillComboFromDataSet(QComboBox* combo, const DataSet& ds, const QString& keyField, const QString& displayField,
                          bool blankFirst = false);
// Items that store the text itself and show its translation ("男", "女" ...).
void FillComboWithTexts(QComboBox* combo, const QStringList& texts, bool blankFirst = false);
// Holds a line edit bound by hand to a text column to the column's length (known
// from the open data set; nothing changes when it is not known).
void LimitToColumn(QLineEdit* edit, const DataSet& ds, const QString& field);
// A date edit that can show and hold "no date": its minimum stands for null.
void SetupNullableDateEdit(QDateTimeEdit* edit);
