#pragma once
// TfrmAllCheckMsg ("盘点单检查信息框"): what the summation of the count entries found
// suspicious — goods of the list that no entry counted (possibly missed, left) and
// goods counted that the list lacks (possibly counted in excess, right). At the audit
// it also asks to confirm: blnOK is true only after "确 定".
#include "RootDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmAllCheckMsg : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAllCheckMsg(QWidget* parent = nullptr);

    // The store's name, the two lists (as WholeCountListText words them) and whether
    // the audit asks to confirm (Label3 and Label4 shown).
    void setContents(const QString& storeName, const QString& missed, const QString& excess, bool auditCheck);

    bool blnOK = false;

    QLabel* lblStoreName;
    QPlainTextEdit* suiMemo1;
    QPlainTextEdit* suiMemo2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();
};
