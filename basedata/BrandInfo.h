#pragma once
// Brands: the list window and its record editor.
#include "RootBaseInfo.h"
#include "RootSet.h"

class QLineEdit;
class QCheckBox;

class TfrmBrandSet : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmBrandSet(QWidget* owner);
    QLineEdit* edtBrandCode;
    QLineEdit* edtBrandName;
    QLineEdit* edtProduceArea;
    QLineEdit* edtProducerName;
    QLineEdit* edtTelephone;
    QLineEdit* edtMemo;
    QCheckBox* chkStopFlag;
};

class TfrmBrandInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmBrandInfo(QWidget* parent = nullptr);
};
