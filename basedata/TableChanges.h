#pragma once
// Open list windows follow rows changed elsewhere: whoever writes rows of a table says
// so here, and every open list that shows that table, or refers to it in its
// statement, reads again.
#include <QObject>
#include <QString>

class TableChanges : public QObject {
    Q_OBJECT
public:
    static TableChanges& instance();
    // Rows of `table` were added, changed or deleted (by `from`, which need not
    // hear of its own change).
    static void announce(const QString& table, const QObject* from = nullptr);

signals:
    void rowsChanged(const QString& table, const QObject* from);

private:
    TableChanges() = default;
};

// Whether a statement names a table (as a whole word, without regard to case).
bool StatementRefersTo(const QString& sql, const QString& table);
