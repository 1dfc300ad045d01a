/*
 * Gives the root form a default title and skin property.
 */
#include "RootSui.h"

TfrmRootSui::TfrmRootSui(const QString& name, QWidget* parent) : TfrmRoot(name, parent)
{
    setWindowTitle(QStringLiteral("frmRoot1"));
    setProperty("skin", skinStyle());
}
