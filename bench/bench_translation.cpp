// Lookup cost of the translation table: the hash against a scan from the start,
// both over the same texts (every Chinese text of the table); then the hash over
// texts that need cutting, which the scan cannot answer at all. Each side runs five
// times, interleaved; the figures are medians.
#include "BenchStats.h"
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
    const int rounds = 4;
    qsizetype sink = 0;
    const auto hash = [](const QString& s) { return TranslateTo(s, 1); };
    const QList<double> ns = bench::InterleavedMedians(5, {[&] { return nsPerText(whole, rounds, sink, hash); },
                                                           [&] { return nsPerText(whole, rounds, sink, scanLookup); },
                                                           [&] { return nsPerText(cut, rounds, sink, hash); }});
    const double perHash = ns.at(0), perScan = ns.at(1), perCut = ns.at(2);
    std::printf("pairs %lld; whole texts %lld, texts to cut %lld\n"
                "whole texts, TranslateTo (hash): %.0f ns per text\n"
                "whole texts, scan from the start: %.0f ns per text\n"
                "texts to cut, TranslateTo (hash): %.0f ns per text\n(%lld)\n",
                (long long)TranslationTable().size(), (long long)whole.size(), (long long)cut.size(), perHash, perScan,
                perCut, (long long)sink);
    bench::TableRow(QStringLiteral("translation lookup, whole texts"), perHash, QStringLiteral("scan from the start"), perScan,
                    QStringLiteral("ns"));
    return 0;
}
