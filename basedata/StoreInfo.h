#pragma once
// Stores: the list window and its record editor (the picker is TfrmSelectStore).
#include "RootBaseInfo.h"
#include "RootSet.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmStoreEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmStoreEdit(QWidget* owner);

    QLineEdit* edtStoreCode;
    QLineEdit* edtStoreName;
    QLineEdit* edtPlace;
    QLineEdit* edtLAndHeight;
    QLineEdit* edtEmployee;      // read-only: the keeper's name
    QPushButton* btnEmployee;
    QCheckBox* chkMrpFlag;       // hidden in this editor
    QCheckBox* chkStopFlag;
    QLineEdit* edtMemo;

    void IniForm() override;

public slots:
    void btnEmployeeClick();

protected:
    bool CheckInput() override;
};

class TfrmStoreInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmStoreInfo(QWidget* parent = nullptr);
    void IniForm() override;
};
