// Every Chinese text in the program's own sources (code, forms, database scripts)
// must have a pair in the translation table, so that English never shows Chinese.
// A line may opt out of the check with the marker "no-translation" (data that is
// never shown, such as a test of Chinese identifiers).
#include "Language.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool hasChinese(const QString& s)
{
    for (QChar c : s)
        if ((c.unicode() >= 0x3400 && c.unicode() <= 0x9fff) || (c.unicode() >= 0xf900 && c.unicode() <= 0xfaff))
            return true;
    return false;
}

struct Found {
    QString text;
    QString where;
};

int lineAt(const QString& src, qsizetype pos)
{
    return int(QStringView(src).left(pos).count(u'\n')) + 1;
}

bool optedOut(const QString& src, qsizetype pos)
{
    const qsizetype start = src.lastIndexOf(u'\n', pos) + 1;
    qsizetype end = src.indexOf(u'\n', pos);
    if (end < 0)
        end = src.size();
    return QStringView(src).mid(start, end - start).contains(u"no-translation");
}

// String literals of C++ source, comments skipped, escapes resolved.
QList<std::pair<QString, qsizetype>> cppLiterals(const QString& s)
{
    QList<std::pair<QString, qsizetype>> out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            i = s.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i = s.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'') {
            // Character literal (or digit separator: harmless, skips one character).
            for (++i; i < n && s[i] != u'\'' && s[i] != u'\n'; ++i)
                if (s[i] == u'\\')
                    ++i;
        } else if (c == u'"') {
            const bool raw = i > 0 && s[i - 1] == u'R';
            if (raw) {
                const qsizetype paren = s.indexOf(u'(', i);
                const QString delim = u')' + s.mid(i + 1, paren - i - 1) + u'"';
                const qsizetype end = s.indexOf(delim, paren);
                out.append({s.mid(paren + 1, end - paren - 1), i});
                i = end + delim.size() - 1;
                continue;
            }
            QString text;
            const qsizetype start = i;
            for (++i; i < n && s[i] != u'"'; ++i) {
                if (s[i] == u'\\' && i + 1 < n) {
                    const QChar e = s[++i];
                    switch (e.unicode()) {
                    case 'n': text += u'\n'; break;
                    case 'r': text += u'\r'; break;
                    case 't': text += u'\t'; break;
                    default: text += e; break;
                    }
                } else {
                    text += s[i];
                }
            }
            out.append({text, start});
        }
    }
    return out;
}

// Quoted literals of SQL scripts and Chinese words standing outside quotes (aliases),
// comments skipped.
QList<std::pair<QString, qsizetype>> sqlTexts(const QString& s)
{
    QList<std::pair<QString, qsizetype>> out;
    const qsizetype n = s.size();
    QString word;
    qsizetype wordStart = 0;
    auto flushWord = [&] {
        if (!word.isEmpty())
            out.append({word, wordStart});
        word.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            flushWord();
            i = s.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            flushWord();
            i = s.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'' || c == u'"') {
            flushWord();
            QString text;
            const qsizetype start = i;
            for (++i; i < n; ++i) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        ++i;
                        continue;
                    }
                    break;
                }
                text += s[i];
            }
            out.append({text, start});
        } else if (c.unicode() > 0x7f) {
            if (word.isEmpty())
                wordStart = i;
            word += c;
        } else {
            flushWord();
        }
    }
    flushWord();
    return out;
}

QList<std::pair<QString, qsizetype>> uiStrings(const QString& s)
{
    QList<std::pair<QString, qsizetype>> out;
    static const QRegularExpression re(QStringLiteral("<string[^>]*>([^<]*)</string>"));
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(1);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.append({t, m.capturedStart(1)});
    }
    return out;
}

// The Chinese texts of a literal that have no pair. A literal without a pair of its
// own that holds quotes is SQL text (a module statement, a seed row): its quoted
// texts and the Chinese words outside them count then, not the statement.
QStringList unpaired(const QString& text)
{
    if (!hasChinese(text) || !LookupTranslation(text, 1).isEmpty())
        return {};
    if (!text.contains(u'\''))
        return {text};
    QStringList out;
    for (const auto& [inner, pos] : sqlTexts(text))
        if (inner != text)
            out += unpaired(inner);
    return out;
}

QList<Found> untranslated()
{
    const QDir root(QStringLiteral(BRIMTEK_SOURCE_DIR));
    // Every folder of the program; tests, benchmarks, tools and build output are not shown.
    static const QStringList skipped{"tests", "bench", "scripts", "docs", "resources"};
    QList<Found> missing;
    for (const QString& dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(dir) || dir.startsWith(u'.') || dir.startsWith(QStringLiteral("build")))
            continue;
        QDirIterator it(root.filePath(dir), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The screenshot program's rows are what a clerk would type, not the program's texts.
            if (root.relativeFilePath(path).startsWith(QStringLiteral("tools/screens/")))
                continue;
            const bool sql = dir == QStringLiteral("sql");
            const bool ui = path.endsWith(QStringLiteral(".ui"));
            const bool cpp = path.endsWith(QStringLiteral(".cpp")) || path.endsWith(QStringLiteral(".h"));
            if (!sql && !ui && !cpp)
                continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString src = QString::fromUtf8(f.readAll());
            if (!hasChinese(src))
                continue;
            const auto texts = ui ? uiStrings(src) : cpp ? cppLiterals(src) : sqlTexts(src);
            for (const auto& [text, pos] : texts) {
                if (!hasChinese(text) || optedOut(src, pos))
                    continue;
                for (const QString& m : unpaired(text))
                    missing << Found{m, root.relativeFilePath(path) + u':' + QString::number(lineAt(src, pos))};
            }
        }
    }
    return missing;
}

TEST(TranslationCoverage, ScannerFindsLiteralsAndSkipsComments)
{
    const QString cpp = QStringLiteral("// \"注释\"\nauto a = QStringLiteral(\"甲\\n乙\"); /* \"块\" */ char c = '\"';"
                                       " auto b = R\"x(丙\"丁)x\";");
    QStringList got;
    for (const auto& [t, pos] : cppLiterals(cpp))
        got << t;
    EXPECT_EQ(got, QStringList({"甲\n乙", "丙\"丁"}));

    got.clear();
    for (const auto& [t, pos] : sqlTexts(QStringLiteral("-- 注释 'x'\nselect a as 条码, '现金''s' /* '块' */ from t")))
        got << t;
    EXPECT_EQ(got, QStringList({"条码", "现金's"}));

    // SQL inside a literal: its own quoted texts need pairs, the statement does not.
    EXPECT_EQ(unpaired(QStringLiteral("Select Case When f = 1 Then '编号' Else '没有词条甲' End As 没有词条乙 From t")),
              QStringList({"没有词条甲", "没有词条乙"}));
    EXPECT_EQ(unpaired(QStringLiteral("Select * From JBAccountObj Where ParentNo In( Select TypeNo From JBAccountObj "
                                      "Where TypeName='货币资金')")),
              QStringList());
    EXPECT_EQ(unpaired(QStringLiteral("没有词条丙")), QStringList({"没有词条丙"}));
}

TEST(TranslationCoverage, EveryChineseTextOfTheProgramHasAPair)
{
    const QList<Found> missing = untranslated();
    QString report;
    for (const Found& m : missing)
        report += m.where + u'\t' + m.text + u'\n';
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without a pair:\n" << report.toStdString();
}

} // namespace
