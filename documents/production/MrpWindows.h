#pragma once
// The planning dialogs of the production menu: the sales-order demand integration
// (TfrmSCSOmrpBala, a wizard of three pages), the demand-integration query that
// projects a goods' stock (TfrmQrySCRequery) and the MRP run (TfrmMRPCalculate). They
// ask and show; the balance, its confirmation and the runs are services of
// engine/mrp/Mrp.h.
#include "DataSet.h"
#include "RootDialog.h"
#include "mrp/Mrp.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TBrimGrid;
class DataSetModel;

class TfrmQrySCRequery : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmQrySCRequery(QWidget* parent = nullptr);

    int intIsZhenghe = 1;    // 1: the confirmed balance; 0: the run runId's
    int blnClick = 0;        // 1: query as soon as shown
    qint64 runId = 0;

    QLineEdit* suiEdtGoodsCode = nullptr;
    QLineEdit* suiGoodsName = nullptr;
    QPushButton* suiButton2 = nullptr;     // "......."
    QPushButton* suiBtQuery = nullptr;     // "查 询"
    QComboBox* suiComboBox1 = nullptr;     // "日", "周", "月"
    QCheckBox* suiChkIsSafe = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblUnit = nullptr;
    QLabel* lblOpening = nullptr;
    QLabel* lblSafety = nullptr;
    QLabel* lblPlanDate = nullptr;
    QTabWidget* pgcPages = nullptr;
    TBrimGrid* dbgTSSTQty = nullptr;
    TBrimGrid* dbgDetailData = nullptr;
    DataSet* dtsTSSTQty = nullptr;
    DataSet* dtsDetailData = nullptr;

public slots:
    void suiBtQueryClick();
    void suiButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearGrids();
    void setLabels(const QString& model, const QString& unit, const QString& opening, const QString& safety,
                   const QString& date);
    DataSetModel* qtyModel_ = nullptr;
    DataSetModel* detailModel_ = nullptr;
    bool shownOnce_ = false;
};

class TfrmSCSOmrpBala : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSCSOmrpBala(QWidget* parent = nullptr);
    ~TfrmSCSOmrpBala() override;

    QStackedWidget* PageCntrol1 = nullptr;
    QCheckBox* suiChkIsSave = nullptr;     // "考虑安全库存"
    TBrimGrid* dbgAutoPlan = nullptr;
    TBrimGrid* dbgSCSuggest = nullptr;
    DataSet* dtsAutoPlan = nullptr;
    DataSet* dtsSCSuggest = nullptr;
    QPushButton* spbtSelectAll = nullptr;  // "全  选"
    QPushButton* spbtClear = nullptr;      // "全 清"
    QPushButton* suiBtNext = nullptr;      // page 1 "下一步"
    QPushButton* suiBtCancel = nullptr;    // page 1 "取消"
    QPushButton* suiButton3 = nullptr;     // "整合查询"
    QPushButton* suibtPre = nullptr;       // page 2 "上一步"
    QPushButton* suiBtMrpNext = nullptr;   // page 2 "下一步"
    QPushButton* suibtMrpCancel = nullptr; // page 2 "取消"
    QPushButton* suiButton1 = nullptr;     // "确  认"
    QPushButton* suiButton4 = nullptr;     // page 3 "上一步"
    QPushButton* suiButton5 = nullptr;     // page 3 "取消"

    // The run whose rows were written for the projection (0: none yet).
    qint64 runId() const { return runId_; }
    // Dates the opening rows of the next step (invalid: the server's date and time).
    QDateTime openingDate;

public slots:
    void spbtSelectAllClick();
    void spbtClearClick();
    void suiBtNextClick();
    void suibtPreClick();
    void suiBtMrpNextClick();
    void suiButton3Click();
    void suiButton4Click();
    void suiButton1Click();
    void suiBtCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openLines();
    void setAllTicks(bool on);
    // The last step: what it balanced and the suggestions shown. Its rows are
    // written as run runId_ only when the projection reads them (runWritten_) and at
    // confirmation.
    DemandStep step_;
    bool runWritten_ = false;
    qint64 runId_ = 0;
    bool shownOnce_ = false;
};

class TfrmMRPCalculate : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmMRPCalculate(QWidget* parent = nullptr);

    TBrimGrid* dbgMrpCalculate = nullptr;
    DataSet* dtsMrpCalculate = nullptr;
    QLineEdit* edtMrpOrder = nullptr;
    QCheckBox* chkIsSafe = nullptr;        // "考虑安全库存"
    QCheckBox* chkIsLose = nullptr;        // "考虑损耗率"
    QPushButton* spbtSelectAll = nullptr;
    QPushButton* spbtClear = nullptr;
    QPushButton* suiButton1 = nullptr;     // "运  算"
    QPushButton* suiButton2 = nullptr;     // "取  消"

public slots:
    void suiButton1Click();
    void spbtSelectAllClick();
    void spbtClearClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openPlans();
    void showNextNumber();   // the number the next run would draw, shown before it is drawn
    bool shownOnce_ = false;
};

// Registers the three dialogs for their production-menu commands.
void InstallMrpWindows();
