#pragma once
// The program's own help window: the shipped manual of the operator's language in a
// text browser, opened at a chapter. It needs no desktop browser, so help works on any
// workstation (a bare X server included).
#include <QDialog>

class QTextBrowser;
class QToolButton;

class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    // Shows the manual page (a file of the help folder) at the chapter (an <h2 id>;
    // empty: the top). False when the page is not there.
    bool showChapter(const QString& page, const QString& chapter);
    QString shownPage() const { return page_; }

    QTextBrowser* tbManual = nullptr;
    QToolButton* btBack = nullptr;
    QToolButton* btHome = nullptr;

private:
    QString page_;
};
