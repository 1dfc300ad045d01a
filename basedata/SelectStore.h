#pragma once
// The store picker, and the registration of the framework's windows with the
// routines that open them.
#include "Select.h"

class TfrmSelectStore : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectStore(QWidget* parent = nullptr);
};

// Registers the pickers and category trees with the pick-by-code routines and the
// condition dialog.
void InstallBaseDataWindows();
