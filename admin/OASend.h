#pragma once
// TfrmOASend "OA信息发送": operators moved from the list of all operators to the
// receivers, and one message sent to them all in one transaction (MessageService).
#include "RootDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfrmOASend : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOASend(QWidget* parent = nullptr);

    QTableWidget* dbgSource;     // "系统操作员列表"
    QTableWidget* dbgReceiver;   // "信息接收员列表"
    QPushButton* btnOne;         // ">"
    QPushButton* btnAll;         // ">>"
    QPushButton* btnBack;        // "<"
    QPushButton* btnBackAll;     // "<<"
    QLineEdit* edtSubject;
    QPlainTextEdit* memMsg;
    QPushButton* btnSend;        // "发 送"
    QPushButton* btnQuit;        // "退 出"

    void btnSendClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLists();
    static void moveRow(QTableWidget* from, QTableWidget* to, int row);
    static void moveAll(QTableWidget* from, QTableWidget* to);
    bool opened_ = false;
};
