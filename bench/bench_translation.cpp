// Lookup cost of the translation table: the hash against a scan from the start,
// both over the same texts (every Chinese text of the table); then the hash over
// texts that need cutting, which the scan cannot answer at all.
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

template <typename Lookup>
static double nsPerText(const QStringList& texts, int rounds, qsizetype& sink, Lookup lookup)
{
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rounds; ++r)
        for (const QString& s : texts)
            sink += lookup(s).size();
    return double(t.nsecsElapsed()) / (double(rounds) * double(texts.size()));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList whole, cut;
    for (const TranslationPair& p : TranslationTable())
        if (!p.chinese.isEmpty()) {
            whole << p.chinese;
            cut << p.chinese + QStringLiteral(":") << p.chinese + QStringLiteral("|") + p.chinese;
        }
    const int rounds = 20;
    qsizetype sink = 0;
    const auto hash = [](const QString& s) { return TranslateTo(s, 1); };
    const double perHash = nsPerText(whole, rounds, sink, hash);
    const double perScan = nsPerText(whole, rounds, sink, scanLookup);
    const double perCut = nsPerText(cut, rounds, sink, hash);
    std::printf("pairs %lld; whole texts %lld, texts to cut %lld\n"
                "whole texts, TranslateTo (hash): %.0f ns per text\n"
                "whole texts, scan from the start: %.0f ns per text\n"
                "texts to cut, TranslateTo (hash): %.0f ns per text\n(%lld)\n",
                (long long)TranslationTable().size(), (long long)whole.size(), (long long)cut.size(), perHash, perScan,
                perCut, (long long)sink);
    return 0;
}
