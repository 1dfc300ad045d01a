#pragma once
// Accounting subjects (JBAccountObj): the category tree under which every settlement
// account is filed, and its edit dialog with code, name and note.
#include "TypeBase.h"

class QLineEdit;

class TfrmAccountObjEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmAccountObjEdit(QWidget* parent);
    QLineEdit* suidbMemo;   // "科目注释"
    void IniForm() override;
};

class TfrmAccountObj : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmAccountObj(QWidget* parent = nullptr);

public slots:
    // A system subject, or one with accounts filed under it, is refused before the
    // tree's own delete (which refuses subjects with children).
    void deleteSubject();
};
