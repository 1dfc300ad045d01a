// Lookup cost of the translation table: the hash against a scan from the start,
// over every Chinese text of the table and over texts that need cutting.
#include "Language.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

static QString scanLookup(const QString& text)
{
    for (const TranslationPair& p : TranslationTable())
        if (p.chinese == text)
            return p.english;
    return {};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList texts;
    for (const TranslationPair& p : TranslationTable())
        if (!p.chinese.isEmpty())
            texts << p.chinese << p.chinese + QStringLiteral(":") << p.chinese + QStringLiteral("|") + p.chinese;
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    qsizetype sink = 0;
    for (int r = 0; r < rounds; ++r)
        for (const QString& s : texts)
            sink += TranslateTo(s, 1).size();
    const double perText = double(t.nsecsElapsed()) / (rounds * texts.size());
    t.restart();
    for (int r = 0; r < rounds; ++r)
        for (const TranslationPair& p : TranslationTable())
            sink += scanLookup(p.chinese).size();
    const double perScan = double(t.nsecsElapsed()) / (rounds * TranslationTable().size());
    std::printf("pairs %lld, texts %lld\nTranslateTo (hash): %.0f ns per text\nwhole-text scan: %.0f ns per lookup\n(%lld)\n",
                (long long)TranslationTable().size(), (long long)texts.size(), perText, perScan, (long long)sink);
    return 0;
}
