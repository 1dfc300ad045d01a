#pragma once
// Document windows by the type names the all-documents query shows ("进货订单" ...).
#include <QList>
#include <QPair>
#include <QString>

// The type names in the order they are compared, each with its window class.
const QList<QPair<QString, QString>>& DocumentTypeWindows();
// The window class of a type name; empty for a name not in the table.
QString DocumentClassOfTypeName(const QString& typeName);
