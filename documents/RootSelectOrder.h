#pragma once
// TfrmRootSelectOrder: the modal dialog in which the operator picks one stored document
// of one kind. The documents of a period are listed page by page in the master grid
// (sorted on the server by a title click), the lines of the current one in the detail
// grid below; the result is the chosen document's number, empty when none was chosen.
// A concrete picker only names its two module SQL keys (SelectOrders.h).
#include "RootSui.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

class DataSet;
class DataSetModel;
class PagedQueryModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;
class TBrimGrid;

// The condition a caller puts on the documents offered: code written by the caller
// with '?' placeholders and its values bound in order, never text an operator typed.
struct SelectOrderCondition {
    QString clause;             // e.g. "SupplierNo = ?"; empty: no condition
    QVariantList values;
    bool auditedOnly = false;   // only audited documents: the status list is fixed on "已审核"

    SelectOrderCondition() = default;
    SelectOrderCondition(QString clauseText, QVariantList boundValues = {})
        : clause(std::move(clauseText)), values(std::move(boundValues))
    {
    }
    // Only audited documents.
    static SelectOrderCondition audited();
    // This condition and another one.
    SelectOrderCondition& andAlso(const SelectOrderCondition& other);
    // The whole condition as it joins the statement (the audit demand included); its
    // values are `values`.
    QString text() const;
    bool isEmpty() const { return clause.trimmed().isEmpty() && !auditedOnly; }
};

class TfrmRootSelectOrder : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmRootSelectOrder(const QString& name, QWidget* parent = nullptr);
    ~TfrmRootSelectOrder() override;

    QString strOrderNo;                 // the result: the chosen document's number
    SelectOrderCondition strWhere;      // the caller's fixed condition (set before the show)
    QString strwhereExplain;            // readable text of the last advanced condition
    QString strMSQL;                    // module SQL of the master and the detail
    QString strDSQL;
    QString strBeginDate;               // the period as last applied ("yyyy-MM-dd")
    QString strEndDate;
    int intGridFlag = 1;                // 1 the master grid had the focus last, 2 the detail grid

    QDateEdit* dbtBeginDate;
    QDateEdit* dbtEndDate;
    QLineEdit* edtOrderNo;
    QComboBox* suicmbStatus;
    QPushButton* btQuery;
    QPushButton* btSelect;
    QPushButton* suiButton3;            // "高级查询"
    QPushButton* suiButton5;            // "导出"
    QPushButton* suiButton6;            // "退出"
    QPushButton* btPrint;               // hidden, without action
    TBrimGrid* dbgMain;
    TBrimGrid* dbgDetail;
    PagedQueryModel* dtsMain;
    DataSet* dtsDetail;
    QTimer* Timer100msDelayOpenDetail;

    void LoadModuleRights() override;
    void IniForm() override;

    // The master's rows and the current one.
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString& field) const;
    // The master's statement and values as last opened (for tests and export).
    QString masterStatement() const { return statement_; }
    QVariantList masterValues() const { return values_; }
    // The condition of the period, number and status as the controls hold them; false
    // (after the period box) when a date is missing.
    bool buildQueryCondition(QString& condition, QVariantList& values);

public slots:
    void btQueryClick();                // "查找"
    void btSelectClick();               // "选择", Enter and double click in the master grid
    void suiButton3Click();             // "高级查询"
    void suiButton5Click();             // "导出"
    void suiButton6Click();             // "退出"
    // Loads the lines of the current master row now (the timer's work).
    void loadDetail();

signals:
    // The detail grid shows the lines of this document (empty: no document).
    void detailLoaded(const QString& orderNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The status list's condition: unaudited, audited or all.
    QString statusCondition() const;
    // Opens the master on the caller's condition joined with `condition`.
    bool openMaster(const QString& condition, const QVariantList& values);
    void masterRowMoved();
    void translateValues();
    void setDateText(QDateEdit* edit, const QString& text);
    QString dateText(const QDateEdit* edit) const;

    DataSetModel* detailModel_;
    QString statement_;
    QVariantList values_;
    bool detailGridReady_ = false;
};

// Makes the picker of a kind of document by the module number of its document window
// ("frmBuyOrder"); nullptr when the kind has no picker. The caller owns it.
TfrmRootSelectOrder* CreateDocumentPicker(const QString& moduleNo, QWidget* owner);
// The module numbers that have a picker.
QStringList DocumentPickerModules();
// Registers the picker of a kind (InstallDocumentWindows does it for the pickers here).
void RegisterDocumentPicker(const QString& moduleNo, std::function<TfrmRootSelectOrder*(QWidget*)> factory);
// Shows the picker of a kind modally (through ShowModal) on the caller's condition and
// returns the chosen number, empty when nothing was chosen or the kind has none.
QString PickDocument(const QString& moduleNo, QWidget* owner, const SelectOrderCondition& condition = {});
