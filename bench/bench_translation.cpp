// Lookup cost of the translation table over the same texts (every Chinese text of
// the table): TranslateTo against its floor, a bare QHash of the same pairs asked the
// same texts, which is the least any lookup by whole text can cost. A scan from the
// start is printed beside them for scale, and TranslateTo over texts that need cutting,
// which neither the hash nor the scan can answer. Each side runs five times,
// interleaved; the figures are medians.
#include "BenchStats.h"
#include "Language.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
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
    // The floor: the same pairs in a plain hash, the first English of a text kept as the
    // table's own lookup keeps it.
    QHash<QString, QString> bare;
    for (const TranslationPair& p : TranslationTable())
        if (!p.chinese.isEmpty() && !bare.contains(p.chinese))
            bare.insert(p.chinese, p.english);
    const int rounds = 4;
    qsizetype sink = 0;
    const auto translate = [](const QString& s) { return TranslateTo(s, 1); };
    const auto bareLookup = [&bare](const QString& s) { return bare.value(s); };
    const QList<double> ns = bench::InterleavedMedians(5, {[&] { return nsPerText(whole, rounds, sink, translate); },
                                                           [&] { return nsPerText(whole, rounds, sink, bareLookup); },
                                                           [&] { return nsPerText(whole, rounds, sink, scanLookup); },
                                                           [&] { return nsPerText(cut, rounds, sink, translate); }});
    const double perTranslate = ns.at(0), perBare = ns.at(1), perScan = ns.at(2), perCut = ns.at(3);
    std::printf("pairs %lld; whole texts %lld, texts to cut %lld\n"
                "whole texts, TranslateTo: %.0f ns per text\n"
                "whole texts, bare QHash of the same pairs (floor): %.0f ns per text\n"
                "whole texts, scan from the start (for scale): %.0f ns per text\n"
                "texts to cut, TranslateTo: %.0f ns per text\n(%lld)\n",
                (long long)TranslationTable().size(), (long long)whole.size(), (long long)cut.size(), perTranslate, perBare,
                perScan, perCut, (long long)sink);
    bench::TableRow(QStringLiteral("translation lookup, whole texts"), perTranslate, QStringLiteral("bare QHash"), perBare,
                    QStringLiteral("ns"));
    return 0;
}
