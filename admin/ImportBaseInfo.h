#pragma once
// TfrmImportBaseInfo "基础资料导入": a wizard that reads a workbook (.xls, .xlsx), an
// Access file or a table of another PostgreSQL database, lets the clerk map its columns
// to the fields of a base-data list, and hands the rows to ImportService (all or nothing).
#include "RootDialog.h"
#include "Workbook.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
struct ImportKind;

class TfrmImportBaseInfo : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmImportBaseInfo(QWidget* parent = nullptr);
    ~TfrmImportBaseInfo() override;

    enum Page { pgSource = 0, pgExcel, pgAccess, pgDatabase, pgFields };

    QStackedWidget* pages;
    QRadioButton* rbExcel;
    QRadioButton* rbAccess;
    QRadioButton* rbDatabase;
    QLineEdit* edtExcelPath;
    QPushButton* btnExcelBrowse;
    QLineEdit* edtAccessPath;
    QPushButton* btnAccessBrowse;
    QLineEdit* edtUser;       // "用户名"
    QLineEdit* edtPassword;   // "密码": used for the connection only, never stored
    QLineEdit* edtServer;     // "服务器名": "." is this program's own server
    QLineEdit* edtDatabase;   // "数据库名："
    QComboBox* cmbSourceTable;   // "源数据表"
    QComboBox* cmbDestKind;      // "目的数据表"
    QTableWidget* dbgFiedls;     // "源字段名" | "目的字段名" (a drop-down per row)
    QPlainTextEdit* memLog;      // "导入结果"
    QProgressBar* pbProgress;
    QPushButton* btnImport;      // "开始导入"

    // The buttons of each page: "下一步" / "上一步" / "取消".
    QPushButton* nextButton(int page) const;
    QPushButton* backButton(int page) const;
    QPushButton* cancelButton(int page) const;

    void nextClick();
    void backClick();
    void destKindChange();
    void sourceTableChange();
    void btnImportClick();

    // The destination chosen in the row's drop-down (a field name; empty: not imported).
    QString mappedField(int row) const;
    const report::Sheet& sourceSheet() const { return sheet_; }

private:
    bool connectSource();
    void loadSourceTable(const QString& table);
    void closeSourceDb();

    QList<QPushButton*> next_, back_, cancel_;
    int sourcePage_ = pgExcel;
    QStringList captions_;   // of the destination's shown fields
    QStringList fields_;     // their field names, at the same positions
    report::Sheet sheet_;
    QString sourceDb_;       // connection name of a database source
};
