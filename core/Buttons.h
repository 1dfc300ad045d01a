#pragma once
// Push buttons of the windows built in code.
#include <QLatin1String>
#include <QPushButton>
#include <QString>

// A button with its object name (rights, the skin and tests find it by name) that
// never becomes the dialog's default, so Enter in an edit stays with the window's
// own Enter rule instead of pressing the last button that had focus.
inline QPushButton* NewButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    return b;
}
