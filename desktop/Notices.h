#pragma once
// The notice board and the personal memo book: list windows of the base-data
// framework with a record editor each. Every operator reads every notice and only its
// author (or a system user) changes or deletes it; each operator sees only their own
// memos. The simple desktop opens either on one row through a drill condition.
#include "RootBaseInfo.h"
#include "RootSet.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

class TfrmAfficheEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmAfficheEdit(QWidget* owner);

    QLineEdit* suidbAfficheSubject = nullptr;
    QPlainTextEdit* suidbAfficheContent = nullptr;

protected:
    bool CheckInput() override;
    void prepareSave() override;
    void saveSteps(RecordSave& how) override;
};

class TfrmAfficheInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmAfficheInfo(QWidget* parent = nullptr);

    // The read-only detail of the current row below the grid.
    QDateTimeEdit* dtAfficheDate = nullptr;
    QLineEdit* suidbeAfficheMan = nullptr;
    QLineEdit* suidbAfficheSubject = nullptr;
    QPlainTextEdit* suidbAfficheContent = nullptr;

    void IniForm() override;

public slots:
    // Change and delete pass the author guard first.
    void guardedEdit();
    void guardedDelete();

private:
    bool authorMayChange(const QString& refusal);
    void showCurrentDetail();
};

class TfrmFZMemoryEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmFZMemoryEdit(QWidget* owner);

    QPlainTextEdit* suidbMemoryContent = nullptr;
    QDateEdit* dtMemoryDate = nullptr;
    QTimeEdit* dtMemoryTime = nullptr;
    QDateEdit* dtExcutDate = nullptr;
    QTimeEdit* dtExcutTime = nullptr;
    QCheckBox* suidbchkExcut = nullptr;

    void IniForm() override;

protected:
    bool CheckInput() override;

private:
    // The date and the time editor of a column show and write it as one value.
    void loadMoment(const QString& field, QDateEdit* date, QTimeEdit* time);
    void storeMoment(const QString& field, QDateEdit* date, QTimeEdit* time);
    bool loadingMoments_ = false;
};

class TfrmFZMemory : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmFZMemory(QWidget* parent = nullptr);

    void IniForm() override;

private:
    bool ownerJoined_ = false;
};
