/*
 * Declares the three customer windows as thin layers over the partner and picker base classes. The
 * editor is the one with its own fields and overrides: lookup lists, each filled from its data
 * set, and hooks around the writing of a row.
 */
#pragma once
// Customers: the list, the record editor and the picker.
#include "PartnerBase.h"
#include "Select.h"

class DataSet;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

class TfrmClientEdit : public TfrmPartnerEdit {
    Q_OBJECT
public:
    explicit TfrmClientEdit(QWidget* owner);

    // A second name for the base class member, without storage of its own: a change under either
    // name shows under both.
    Decimal& fltOldRecive = fltOldBalance;   // NeedRecive as the row was opened (shown only)

    QComboBox* cmbClientLevel;
    QComboBox* cmbSource;
    QComboBox* cmbStatus;
    QComboBox* cmbCredit;
    QComboBox* cmbClientKind;
    QComboBox* cmbIndustry;
    QPlainTextEdit* memDemand;
    QCheckBox* chkNewFlag;
    QCheckBox* chkStopFlag;

    // Created by the constructor and owned by the editor; openLookups opens them and fills the
    // lists above.
    DataSet* dtsLevel;
    DataSet* dtsSource;
    DataSet* dtsStatus;
    DataSet* dtsCredit;
    DataSet* dtsClientKind;
    DataSet* dtsIndustry;

protected:
    void openLookups() override;
    void prepareRow(bool isNew) override;
    void afterRowWritten(const QString& key, bool isNew) override;
};

class TfrmClientInfo : public TfrmPartnerInfo {
    Q_OBJECT
public:
    explicit TfrmClientInfo(QWidget* parent = nullptr);
};

class TfrmSelectClient : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectClient(QWidget* parent = nullptr);
};
