#pragma once
// Customer levels: the list and its record editor.
#include "ListWindows.h"
#include "RootSet.h"

class QLineEdit;

class TfrmClientLevelEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmClientLevelEdit(QWidget* owner);
    QLineEdit* edtLevelCode;
    QLineEdit* edtLevelName;
};

// The customer levels list: a row of the base-data list table (ListWindows.cpp).
class TfrmClientLevelInfo : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmClientLevelInfo(QWidget* parent = nullptr) : TfrmListWindow(QStringLiteral("TfrmClientLevelInfo"), parent) {}
};
