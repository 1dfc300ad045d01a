#pragma once
// TfrmSystemLog "系统日志": the operation log read page by page, sorted by the server
// on the marked titles, filtered with bound values, and pruned of exactly the rows
// shown (UserLogService checks the right and records the clearing).
#include "system/AdminServices.h"
#include "RootDialog.h"

class PagedQueryModel;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;
class QTableView;

class TfrmSystemLog : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSystemLog(QWidget* parent = nullptr);

    QLineEdit* edtBeginDate;    // yyyy-MM-dd; anything else adds no date term
    QLineEdit* edtEndDate;
    QLineEdit* edtComputer;
    QLineEdit* edtContent;
    QLineEdit* edtUserCode;
    QLineEdit* edtUserName;     // read-only, the picked operator's name
    QPushButton* btnPickUser;   // "......."
    QPushButton* btnQuery;      // "查 询"
    QPushButton* btnClear;      // "清除日志"
    QPushButton* btnQuit;
    QTableView* dbgLog;
    PagedQueryModel* dtsLog;

    // The filter as the inputs now say.
    LogFilter filter() const;
    void btnQueryClick();
    void btnClearClick();
    void btnPickUserClick();
    // Marks a title for sorting (again: the other direction).
    void titleClick(int section);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openList();
    QStyledItemDelegate* adminNames_ = nullptr;
    QStyledItemDelegate* logLines_ = nullptr;
    LogFilter shown_;   // the filter of the rows now listed
    bool opened_ = false;
};
