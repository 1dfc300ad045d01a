/*
 * Translates Chinese interface text through a table read once from the program's resources, and
 * holds the current language that the rest of the program reads. A text is looked up whole first,
 * then in pieces with its ASCII tail set aside, and comes back unchanged where nothing is found.
 * Small helpers that classify, split and measure text follow.
 */
#include "Language.h"

#include <QFile>
#include <QHash>

// Stays outside the anonymous namespace: Q_INIT_RESOURCE declares an external function and cannot
// be used inside a namespace.
static void initTranslationResource()
{
    // The table lives in a static library: its resource must be registered by hand.
    Q_INIT_RESOURCE(translations);
}

namespace {

// Tabs and line breaks separate fields and lines in the table, so texts holding them are written
// escaped. One pass from the left reads \\n as a backslash and an n, not a line break. An unknown
// escape keeps both characters, and a lone backslash at the end stays.
QString unescape(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field[++i];
        switch (n.unicode()) {
        case 't': out += u'\t'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: out += c; out += n; break;
        }
    }
    return out;
}

struct Table {
    QList<TranslationPair> pairs;
    // An index, not a pointer, because pairs may move its elements as it grows.
    QHash<QString, qsizetype> first;   // Chinese text -> index of its first pair

    Table()
    {
        initTranslationResource();
        QFile f(QStringLiteral(":/translations/zh_en.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("translation table missing from the program's resources");
        const QString all = QString::fromUtf8(f.readAll());
        for (QStringView line : QStringView(all).split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Only the first tab separates. A line without one gets an empty English text, which
            // lookups report as not translated.
            const qsizetype tab = line.indexOf(u'\t');
            TranslationPair p;
            p.chinese = unescape(tab < 0 ? line : line.left(tab));
            if (tab >= 0)
                p.english = unescape(line.mid(tab + 1));
            // A scan from the start finds the first of duplicate Chinese texts.
            if (!first.contains(p.chinese))
                first.insert(p.chinese, pairs.size());
            pairs << p;
        }
    }
};

const Table& table()
{
    // Built on the first call and constant from then on, so references into it stay valid.
    static const Table t;
    return t;
}

bool isTailChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return true;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    switch (u) {
    case '(': case ')': case '&': case ' ': case '[': case ']': case '%': case ':': case '+':
        return true;
    default:
        return false;
    }
}

// A part is looked up as it stands and, failing that, without its blanks.
QString translatePart(const QString& part, int language)
{
    QString t = LookupTranslation(part, language);
    if (!t.isEmpty())
        return t;
    QString compact = part;
    compact.remove(u' ');
    t = LookupTranslation(compact, language);
    return t.isEmpty() ? part : t;
}

} // namespace

const QList<TranslationPair>& TranslationTable()
{
    return table().pairs;
}

// Empty means not in the table, no English text, or a language other than 0 and 1; callers take
// all of these as untranslated.
QString LookupTranslation(const QString& text, int language)
{
    const Table& t = table();
    const auto it = t.first.constFind(text);
    if (it == t.first.cend())
        return {};
    const TranslationPair& p = t.pairs[*it];
    return language == 0 ? p.chinese : language == 1 ? p.english : QString();
}

QString TranslateTo(const QString& text, int language)
{
    if (language == 0)
        return text;
    const QString whole = LookupTranslation(text, language);
    if (!whole.isEmpty())
        return whole;

    // Sets aside trailing keys, numbers and brackets so that one entry serves many captions:
    // 编号(F2): is looked up as 编号 and gets (F2): back. Text made only of such characters is
    // returned as it is.
    qsizetype cut = text.size();
    while (cut > 0 && isTailChar(text[cut - 1]))
        --cut;
    if (cut == 0)
        return text;
    const QString tail = text.mid(cut);
    QString head = text.left(cut);
    QString separator;
    QString rest;
    // A bar is not a tail character, so it stays in head. Each side is translated by itself, and
    // further bars are handled by the recursive call; in 编号|ABC the tail is ABC and rest is empty.
    const qsizetype bar = head.indexOf(u'|');
    if (bar >= 0) {
        rest = head.mid(bar + 1);
        head.truncate(bar);
        separator = QStringLiteral("|");
    }
    head = translatePart(head, language);
    if (!rest.isEmpty())
        rest = rest.contains(u'|') ? TranslateTo(rest, language) : translatePart(rest, language);
    return head + separator + rest + tail;
}

int& TranslationLanguage()
{
    // Returned by reference, so assigning to the call switches the language for later
    // translations; texts already translated stay as they are.
    static int language = 0;
    return language;
}

QString TranslateText(const QString& text)
{
    return TranslateTo(text, TranslationLanguage());
}

QString FileDialogFilter(const QString& label, const QString& patterns)
{
    // The patterns stay outside the translation: the dialog reads them between ASCII brackets.
    return TranslateText(label) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

bool IsAllDigits(const QString& text)
{
    // Blanks at the ends are ignored here but not in IsAllLetters. Empty text passes both tests.
    for (QChar c : text.trimmed())
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsAllLetters(const QString& text)
{
    for (QChar c : text)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

bool IsDigitsOrLetters(const QString& text)
{
    // The text must be wholly of one kind: 12 and AB pass, A1 does not.
    return IsAllDigits(text) || IsAllLetters(text);
}

int SplitText(const QString& text, QChar separator, QStringList& list)
{
    // Appends to what list already holds, and the count returned includes those earlier entries.
    // Empty text adds one empty part.
    list += text.split(separator);
    return int(list.size());
}

QString TranslateAdminText(const QString& text)
{
    // Only this exact name is translated; any other text is returned as stored, even if the table
    // has an entry for it.
    return text == QStringLiteral("系统管理员") ? TranslateText(text) : text;
}

QString TranslateStampText(const QString& text)
{
    return text == QStringLiteral("手机端用户") || text == QStringLiteral("零售收银员") ? TranslateText(text)
                                                                                      : TranslateAdminText(text);
}

QString TranslateExpenseKindText(const QString& text)
{
    static const QStringList kinds{QStringLiteral("收入类"), QStringLiteral("支出类"), QStringLiteral("对方垫付"),
                                   QStringLiteral("我方垫付"), QStringLiteral("自营费用")};
    return kinds.contains(text) ? TranslateText(text) : text;
}

int AnsiByteLength(const QString& text)
{
    // GBK: one byte for ASCII, two for every other character of the basic plane,
    // four (as GB18030 writes them) for characters beyond it.
    int n = 0;
    // AB中 counts 1 + 1 + 2 = 4. A surrogate pair is one character of 4 bytes, so its second half
    // is skipped; a half without its partner counts 2.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            n += 1;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            n += 4;
            ++i;
        } else
            n += 2;
    }
    return n;
}
