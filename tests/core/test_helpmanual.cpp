// The help manual the F1 command opens: one page per language, chapter for chapter the
// same, each chapter written in its own language.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString ManualText(const char* file)
{
    QFile f(QStringLiteral(BRIMTEK_SOURCE_DIR "/resources/help/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The chapters (<h2 id="...">) in page order.
QStringList ManualChapters(const QString& html)
{
    QStringList ids;
    static const QRegularExpression h2(QStringLiteral("<h2 id=\"([^\"]+)\">"));
    for (auto it = h2.globalMatch(html); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

int HanCharacters(const QString& s)
{
    int n = 0;
    for (const QChar c : s)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) ++n;
    return n;
}

TEST(HelpManual, BothLanguagesHaveTheSameChaptersOnWhatIsBuilt)
{
    const QString zh = ManualText("manual_zh.html");
    const QString en = ManualText("manual_en.html");
    ASSERT_FALSE(zh.isEmpty());
    ASSERT_FALSE(en.isEmpty());
    const QStringList chapters = ManualChapters(zh);
    EXPECT_EQ(ManualChapters(en), chapters);
    for (const char* needed : {"start", "accounts", "login", "basedata", "lists", "queries", "print", "templates", "documents",
                               "stocktaking", "production", "startpage", "desktop", "administration", "crm", "crmshare",
                               "crmtypes", "bom", "prodqueries", "counter", "import", "labels", "pdaprint", "vouchers", "upgrade"})
        EXPECT_TRUE(chapters.contains(QLatin1String(needed))) << needed;
    // Every navigation link leads to a chapter.
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (const QString& page : {zh, en})
        for (auto it = link.globalMatch(page); it.hasNext();)
            EXPECT_TRUE(chapters.contains(it.next().captured(1)));
    // Each page speaks its language (the English page names a few Chinese variables only).
    EXPECT_GT(HanCharacters(zh), 2000);
    EXPECT_LT(HanCharacters(en), 20);
    EXPECT_GT(en.size(), 8000);
}

// The page speaks of the whole program: no promise of chapters still to come.
TEST(HelpManual, NoChapterIsPromisedForLater)
{
    for (const char* file : {"manual_zh.html", "manual_en.html"}) {
        const QString page = ManualText(file);
        ASSERT_FALSE(page.isEmpty()) << file;
        for (const char* promise : {"as they become available", "提供后", "会增加对应的章节"})
            EXPECT_FALSE(page.contains(QString::fromUtf8(promise))) << file << " " << promise;
    }
}

// The chapter links, as the help window shows them, stand apart: Qt's rich text ignores
// the margins a browser would put between them.
TEST(HelpManual, ChapterLinksDoNotRunTogether)
{
    for (const char* file : {"manual_zh.html", "manual_en.html"}) {
        const QString page = ManualText(file);
        const int from = page.indexOf(QStringLiteral("<nav>"));
        const int to = page.indexOf(QStringLiteral("</nav>"));
        ASSERT_TRUE(from >= 0 && to > from) << file;
        QStringList captions;
        static const QRegularExpression link(QStringLiteral("<a href=\"#[^\"]+\">([^<]+)</a>"));
        for (auto it = link.globalMatch(page.mid(from, to - from)); it.hasNext();)
            captions << it.next().captured(1);
        ASSERT_GT(captions.size(), 20) << file;
        // The line as the help window shows it.
        QTextDocument shown;
        shown.setHtml(page.mid(from, to + 6 - from));
        const QString text = shown.toPlainText().simplified();
        EXPECT_TRUE(text.contains(captions.join(QStringLiteral(" | ")))) << file;
        for (int i = 1; i < captions.size(); ++i)
            EXPECT_FALSE(text.contains(captions[i - 1] + captions[i])) << file << " " << captions[i - 1].toStdString();
    }
}

} // namespace
