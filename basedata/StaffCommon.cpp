/*
 * Gives the base-data editors a filter that turns Enter into a button click, a message for a
 * missing value and a test for emptiness.
 */
#include "StaffCommon.h"

#include "DataSet.h"
#include "Language.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

class EnterClicks : public QObject {
public:
    EnterClicks(QLineEdit* edit, QPushButton* button) : QObject(edit), edit_(edit), button_(button)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && watched == edit_ && button_) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button_->isEnabled()) {
                button_->click();
                // Enter is consumed here; with the button disabled it takes its usual way.
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* edit_;
    // The button may go before the edit does; the pointer then turns null and the filter lets
    // Enter pass.
    QPointer<QPushButton> button_;
};

} // namespace

void ClickOnEnter(QLineEdit* edit, QPushButton* button)
{
    new EnterClicks(edit, button);
}

QString EmptyFieldText(const QString& caption)
{
    return QStringLiteral("【") + TranslateText(caption) + QStringLiteral("】") + TranslateText(QStringLiteral("不能为空"));
}

bool FieldIsEmpty(const DataSet& ds, const QString& field)
{
    return !ds.isActive() || ds.isEmpty() || !ds.hasField(field) || ds.value(field).toString().trimmed().isEmpty();
}
