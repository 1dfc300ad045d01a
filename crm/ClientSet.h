#pragma once
// TfrmRootClientSet: the editor of one record kept about a customer (contact, person,
// service, interview, contract, stop). It knows the customer the record belongs to;
// a new record takes that customer, an opened one keeps its own.
#include "RootSet.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QPlainTextEdit;

class TfrmRootClientSet : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmRootClientSet(const QString& name, QWidget* owner);

    QString strClientNo;   // the customer (ClientNo) of a new record
    void IniForm() override;

protected:
    // Required fields, checked in this order: column and its subject in the message.
    struct Required {
        QString field;
        QString caption;
    };
    QList<Required> required;
    // A list filled when the editor opens, from a statement with the customer bound
    // where it holds a '?'.
    struct Lookup {
        QComboBox* combo;
        QString sql;
        QString keyField;
        QString nameField;
        bool byClient;
    };
    QList<Lookup> lookups;

    QFormLayout* form;
    QDateEdit* addDate(const char* name, const QString& caption, const QString& field);
    QPlainTextEdit* addMemo(const char* name, const QString& caption, const QString& field);
    QComboBox* addLookup(const char* name, const QString& caption, const QString& field, const QString& sql,
                         const QString& keyField, const QString& nameField, bool byClient = false);
    // The usual lookups: contact persons of the customer, operators not stopped.
    QComboBox* addLinkMan();
    QComboBox* addOperator(const QString& caption);

    bool CheckInput() override;
    void prepareSave() override;
    QString savedLogLine(bool isNew) const override;
    // The customer the record belongs to: the one handed over for a new record, else
    // the record's own.
    QString recordClientNo() const;
};

class TfrmContactEdit : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmContactEdit(QWidget* owner);
    void IniForm() override;
    QLineEdit* edtNo;   // "编  号": the record's key, read only
};

class TfrmContactManEdit : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmContactManEdit(QWidget* owner);
};

class TfrmKHServer : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmKHServer(QWidget* owner);
};

class TfrmKHInterview : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmKHInterview(QWidget* owner);
};

class TfrmKHCompact : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmKHCompact(QWidget* owner);
};

// The stop of cooperation: its save also marks the customer stopped, in the same
// transaction; the dialog stays open afterwards.
class TfrmKHStop : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmKHStop(QWidget* owner);
    void saveOnly();

protected:
    void saveSteps(RecordSave& how) override;
};
