#pragma once
// TfrmBackUp "备份数据" and TfrmDataBaseRestore "恢复数据": the path asked for, the work
// done by BackupService. A finished restore ends the program so that the operator
// logs in again on the restored data.
#include "RootDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmBackUpBase : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmBackUpBase(const QString& name, const char* caption, const char* startCaption, QWidget* parent);
    QLabel* lblAccount;
    QLabel* lblPath;
    QLineEdit* edtPath;
    QPushButton* btnBrowse;   // "......."
    QProgressBar* pbProgress;
    QPushButton* btnStart;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    // The typed path checked: false after the box (empty, folder missing, or a bare
    // name the operator did not want in the default folder).
    bool checkPath(const char* emptyCaption);
    // The file dialog of "......." (save or open), opened in startFolder(); the name
    // chosen, empty when cancelled.
    QString askFile(bool save, const QString& title, const QString& filter);
    // Where the file dialogs open: the folder of the last backup saved, else the user's
    // documents (the home folder when there is none).
    static QString startFolder();
    static void keepFolderOf(const QString& file);
};

class TfrmBackUp : public TfrmBackUpBase {
    Q_OBJECT
public:
    explicit TfrmBackUp(QWidget* parent = nullptr);
    void btnStartClick();
    void btnBrowseClick();
};

class TfrmDataBaseRestore : public TfrmBackUpBase {
    Q_OBJECT
public:
    explicit TfrmDataBaseRestore(QWidget* parent = nullptr);
    void btnStartClick();
    void btnBrowseClick();
    // What a finished restore does: ends the program (tests replace it).
    static std::function<void()>& endProgram();
};
