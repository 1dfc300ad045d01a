#pragma once
// Print templates kept per module in XTReport. Every change is written at once.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace report {

struct StoredReport {
    int reportNo = 0;
    QString reportName;
    QString moduleNo;
    QByteArray report;
    bool isDefault = false;
    QString sysDefault;   // "是" or "否", translated
};

class ReportStore {
public:
    explicit ReportStore(QSqlDatabase db) : db_(std::move(db)) {}

    // The module's templates in the order the server returns them.
    QList<StoredReport> list(const QString& moduleNo) const;
    std::optional<StoredReport> load(int reportNo) const;
    // A new row; the database gives its number.
    int insert(const QString& reportName, const QString& moduleNo, const QByteArray& report = {});
    void saveDesign(int reportNo, const QByteArray& report, const QString& reportName, const QString& moduleNo);
    void rename(int reportNo, const QString& reportName);
    void remove(int reportNo);

    // An imported file's name: without its folder, the first template extension in
    // it removed without regard to case.
    static QString importedName(const QString& filePath);
    // An exported file's name: the extension is appended, always.
    static QString exportedFileName(const QString& chosenName);

private:
    QSqlDatabase db_;
};

} // namespace report
