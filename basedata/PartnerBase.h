#pragma once
// What the customer and supplier windows share: the list with its quick search and
// its report links, and the editor that keeps the partner's running balance safe.
#include "records/PartnerBalance.h"
#include "QuickSearch.h"
#include "RootBaseInfo.h"
#include "RootSet.h"

#include <functional>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TfrmTypeBase;

class TfrmPartnerEdit : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmPartnerEdit(const QString& name, QWidget* owner);

    // The opening balance and the balance as the row was opened. A save shifts the
    // stored balance by the change of the opening balance; the balance read here is
    // only shown, never written back.
    Decimal fltOldFirstAmount;
    Decimal fltOldBalance;

    QLineEdit* edtCode = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtType = nullptr;        // shows the category's name
    QPushButton* btType = nullptr;       // "......."
    QLineEdit* edtEmployee = nullptr;    // shows the salesman's name
    QPushButton* btEmployee = nullptr;   // "......."
    QComboBox* cmbPriceLevel = nullptr;  // index = PriceLevel (blank first item = 0)
    QComboBox* cmbAccounType = nullptr;  // index = AccounType
    QLineEdit* edtOpening = nullptr;     // PreAmount
    QLineEdit* edtBalance = nullptr;     // the running balance, read only

    void IniForm() override;

public slots:
    void btTypeClick();
    void btEmployeeClick();
    void saveClick();

protected:
    bool CheckInput() override;
    void prepareSave() override;
    // The row is written without its balance, which is shifted in place by the change
    // of the opening balance; afterRowWritten follows in the same transaction.
    void saveSteps(RecordSave& how) override;
    // Before the row is written (the window's part: values of the row).
    virtual void prepareRow(bool isNew) { Q_UNUSED(isNew); }
    // After the row and the balance were written, inside the transaction.
    virtual void afterRowWritten(const QString& key, bool isNew)
    {
        Q_UNUSED(key);
        Q_UNUSED(isNew);
    }
    // Lookup lists read on every show (before the row's values are shown again).
    virtual void openLookups() {}

    TPartnerBalance balance;
    QString strTypeKeyField;      // "TypeNo", "SupplierTypeNo"
    QString strTypeNameField;     // "TypeName", "SupplierTypeName"
    std::function<TfrmTypeBase*(QWidget* owner)> typeTree;
    QStringList priceLevelTexts;  // "销价级别1" .. or "进价级别1" ..

    // Form building: label and control in a grid of three label/control pairs.
    QGridLayout* grid = nullptr;
    void place(int row, int pair, const QString& caption, QWidget* control, int pairs = 1);
    QLineEdit* addEdit(int row, int pair, const char* name, const QString& caption, const QString& field, int pairs = 1);
    // An exact amount: only numbers are taken, never through floating point. Shown
    // with `decimals` digits after the point (-1: as few as the value needs).
    QLineEdit* addAmount(int row, int pair, const char* name, const QString& caption, const QString& field,
                         int decimals = 2);
    // A value documents keep: shown, never edited here.
    QLineEdit* addShown(int row, int pair, const char* name, const QString& caption, const QString& field,
                        int decimals = 2);
    // A read-only name with its "......." button.
    QLineEdit* addPicked(int row, int pair, const char* name, const QString& caption, const QString& field,
                         QPushButton*& button, const char* buttonName);
    void buildCommonLists(int row, int pair);

private:
    void showBalancePreview();
    void showDecimals(QLineEdit* e, int decimals);
    bool fieldEmpty(const QString& field) const;
};

class TfrmPartnerInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    TfrmPartnerInfo(const QString& name, QWidget* parent);

    TQuickSearchPanel* pnlQuik;  // quick search, hidden until "快速查询"
    QLineEdit* edtQuikCode;
    QLineEdit* edtQuikName;
    QPushButton* SpeedButton1;
    QAction* btBB;               // "快速查询"
    QAction* bbtAA = nullptr;    // "报表", made with the first report link
    QMenu* suipopReport = nullptr;

    // The quick search on these columns, under these captions.
    void setQuickSearch(const QString& codeField, const QString& codeCaption, const QString& nameField,
                        const QString& nameCaption);
    // The "报表" drop-down with copies of these main-menu commands (by name).
    void setReportMenuItems(const QStringList& commandNames);

public slots:
    void SpeedButton1Click();
    void btBBClick();
};
