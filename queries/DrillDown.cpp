#include "DrillDown.h"

#include "posting/DocumentKind.h"

const QList<QPair<QString, QString>>& DocumentTypeWindows()
{
    // The kinds name their own type names; a kind's window class is its module
    // number with the class prefix (frmBuyOrder: TfrmBuyOrder).
    static const QList<QPair<QString, QString>> table = [] {
        QList<QPair<QString, QString>> rows;
        for (const DocumentKind& kind : DocumentKinds())
            for (const QString& name : kind.typeNames)
                rows.append({name, QStringLiteral("T") + kind.moduleNo});
        return rows;
    }();
    return table;
}

QString DocumentClassOfTypeName(const QString& typeName)
{
    for (const auto& [name, cls] : DocumentTypeWindows())
        if (name == typeName)
            return cls;
    return {};
}
