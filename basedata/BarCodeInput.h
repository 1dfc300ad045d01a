#pragma once
// TfrmBarCodeInPut: enters or shows one extra barcode of a goods and the unit it
// stands for. The caller sets strBarCode, intBarType and blnEdit, shows it modally
// and reads strBarCode (empty: cancelled) and intBarType afterwards.
#include "RootDialog.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmBarCodeInPut : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmBarCodeInPut(QWidget* parent = nullptr);

    QString strBarCode;    // in: shown; out: entered, empty when cancelled
    int intBarType = 0;    // 0 base unit, 1 small unit, 2 big unit
    int blnEdit = 1;       // 1: entry allowed; anything else: show only

    QLineEdit* suidbBarCode;
    QRadioButton* rbBaseUnit;
    QRadioButton* rbSmallUnit;
    QRadioButton* rbBigUnit;
    QPushButton* suibtOK;
    QPushButton* suibtCancel;

public slots:
    void suibtOKClick();
    void suibtCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    QButtonGroup* units_;
};
