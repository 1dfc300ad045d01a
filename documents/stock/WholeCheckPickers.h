#pragma once
// The pickers of the whole stock-taking and of its count entries, opened by the
// query command of their windows.
#include "RootSelectOrder.h"

// "选择盘点单（方法二）"
class TfrmSelectCKAllCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKAllCheck(QWidget* parent = nullptr);
};

// "选择盘点数录入单（方法二）"
class TfrmSelectInputCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectInputCheck(QWidget* parent = nullptr);
};

// Registers both pickers for the module numbers of their document windows.
void RegisterWholeCheckPickers();
