#pragma once
// TfrmRootSui: a window in the program's skinned frame.
#include "Root.h"

class TfrmRootSui : public TfrmRoot {
    Q_OBJECT
public:
    explicit TfrmRootSui(const QString& name, QWidget* parent = nullptr);

    // Style of the frame ("MacOS"); the skin itself is the program's style sheet.
    QString skinStyle() const { return QStringLiteral("MacOS"); }
};
