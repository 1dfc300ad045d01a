#pragma once
// A file dialog's model lists a folder on a thread of its own. A test that reads the
// dialog's rows waits until the model has loaded that folder: it says so by its signal,
// or, where it did before anyone listened, every row it holds has its type already.
#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

inline bool WaitForFolderListed(QFileSystemModel* model, const QString& folder)
{
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    const QString wanted = QDir::cleanPath(folder);
    const auto listed = [&] {
        for (const QList<QVariant>& args : loaded)
            if (QDir::cleanPath(args.value(0).toString()) == wanted)
                return true;
        const QModelIndex root = model->index(folder);
        const int rows = model->rowCount(root);
        if (rows == 0)
            return false;
        for (int r = 0; r < rows; ++r)
            if (model->index(r, 2, root).data().toString().isEmpty())
                return false;
        return true;
    };
    const bool ok = QTest::qWaitFor(listed, 20000);
    QCoreApplication::processEvents();
    return ok;
}
