#pragma once
// Stores: the list window and its record editor (the picker is TfrmSelectStore).
#include "ListWindows.h"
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

// The stores list: a row of the base-data list table (ListWindows.cpp).
class TfrmStoreInfo : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmStoreInfo(QWidget* parent = nullptr) : TfrmListWindow(QStringLiteral("TfrmStoreInfo"), parent) {}
};
