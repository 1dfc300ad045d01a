#pragma once
// Customer levels: the list and its record editor.
#include "RootBaseInfo.h"
#include "RootSet.h"

class QLineEdit;

class TfrmClientLevelEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmClientLevelEdit(QWidget* owner);
    QLineEdit* edtLevelCode;
    QLineEdit* edtLevelName;
};

class TfrmClientLevelInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmClientLevelInfo(QWidget* parent = nullptr);
};
