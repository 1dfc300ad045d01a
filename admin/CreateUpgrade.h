#pragma once
// TfrmCreateUpgrade "制作升级文件": the version rows of XTUpgrade and the package made
// from this account set (Upgrade.dat, the template Data/Kavro.dat, and Pack/ with both
// and a copy of the program), all in the user's data folder; the program runs on.
// TfrmVesionInput "版本号输入" asks the new version; TfrmAbout "关于" names the program
// and the set's version.
#include "RootDialog.h"

#include <QDate>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmVesionInput : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmVesionInput(QWidget* parent = nullptr);
    QLabel* lblLatest;        // "最近版本："
    QLineEdit* edtDate;       // "日期："
    QLineEdit* edtVersion;    // "本次版本号："
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QString latest;           // the set's version when shown
    bool blnSave = false;
    QString version() const;
    QDate date() const;
    void IniForm() override;
    void btnOKClick();
};

class TfrmCreateUpgrade : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmCreateUpgrade(QWidget* parent = nullptr);

    struct VersionRow {
        QString version;      // as stored, "3.94"
        QDate date;
        QString description;
        QString tableSql;
        QString proceViewSql;
        bool stored = false;  // read from XTUpgrade
        bool changed = false;
    };

    QTableWidget* dbgVersions;    // "升级日期" | "版本号"
    QTabWidget* pgSql;
    QPlainTextEdit* memTableSQL;  // "表、字段SQL"
    QPlainTextEdit* memProceViewSQL;
    QPlainTextEdit* memDescription;
    QLabel* lblStatus;
    QProgressBar* pbProgress;
    QPushButton* btnNew;          // "新升级"
    QPushButton* btnEdit;         // "修改"
    QPushButton* btnDelete;       // "删除"
    QPushButton* btnSave;         // "保存"
    QPushButton* btnMake;         // "开始制作升级程序"
    QPushButton* btnExit;         // "退出"

    void IniForm() override;
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    bool btnSaveClick();
    void btnMakeClick();
    const QList<VersionRow>& rows() const { return rows_; }

    // The folder the package is made in: the user's data folder (the program's own
    // folder is read-only).
    QString strPackageFolder;

private:
    void loadRows();
    void showRows(int current);
    void showCurrent();
    void keepMemos();
    void setEditing(bool on);
    bool saveRows(QString* error);

    QList<VersionRow> rows_;
    QStringList deleted_;
    int current_ = -1;
};

class TfrmAbout : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QLabel* lblTitle;
    QLabel* lblVersion;   // "版本号:" V + version
    void IniForm() override;
};
