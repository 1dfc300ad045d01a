/*
 * Builds a non-modal help window around a text browser and moves it to a page and chapter on
 * request. The remembered page decides whether a request loads a file or only scrolls, and the
 * contents button uses it to return to the top. The back button follows the browser's own history.
 */
#include "HelpWindow.h"

#include "Language.h"
#include "ProgramIcon.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(TranslateText(QStringLiteral("帮助说明")));
    setWindowIcon(ProgramIcon());
    setModal(false);
    resize(900, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    btBack = new QToolButton(this);
    btBack->setObjectName(QStringLiteral("btBack"));
    btBack->setText(TranslateText(QStringLiteral("返回")));
    btHome = new QToolButton(this);
    btHome->setObjectName(QStringLiteral("btHome"));
    btHome->setText(TranslateText(QStringLiteral("目录")));
    bar->addWidget(btBack);
    bar->addWidget(btHome);
    bar->addStretch();
    layout->addLayout(bar);
    tbManual = new QTextBrowser(this);
    tbManual->setObjectName(QStringLiteral("tbManual"));
    // Links inside the manual move within it; no outside program is started.
    tbManual->setOpenExternalLinks(false);
    layout->addWidget(tbManual);
    btBack->setEnabled(false);
    connect(tbManual, &QTextBrowser::backwardAvailable, btBack, &QWidget::setEnabled);
    connect(btBack, &QToolButton::clicked, tbManual, &QTextBrowser::backward);
    // page_ is read at the click, so the button follows later changes of page. Before the first
    // page is shown it is empty and the click does nothing.
    connect(btHome, &QToolButton::clicked, this, [this] { showChapter(page_, QString()); });
}

bool TfrmHelp::showChapter(const QString& page, const QString& chapter)
{
    // Tested first, so a missing file leaves both the page on view and page_ as they were.
    if (!QFileInfo::exists(page))
        return false;
    QUrl url = QUrl::fromLocalFile(page);
    if (page != page_) {
        page_ = page;
        tbManual->setSource(url);
    }
    if (chapter.isEmpty())
        tbManual->verticalScrollBar()->setValue(0);
    else
        tbManual->scrollToAnchor(chapter);
    return true;
}
