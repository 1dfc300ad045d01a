// main() for the Qt Test program of a test folder; see QtTestMain.h.
#include "QtTestMain.h"
#include "TestRun.h"
#include "TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// Built on first use, so a registration made during static initialisation finds the map ready
// whichever file is initialised first. The map also sorts the runs by name.
std::map<std::string, QtTestRun>& Registry()
{
    static std::map<std::string, QtTestRun> runs;
    return runs;
}

// "tests/test_x.cpp" gives "test_x", the name the command line has to use.
std::string FileStem(const char* path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).completeBaseName().toStdString();
}

// Copies the SKIP lines of a plain-text Qt Test log to the skip file, as
// "Class::function(): reason".
void CopySkips(const QString& log, const std::string& skipFile)
{
    QFile in(log);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QFile out(QString::fromStdString(skipFile));
    if (!out.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream lines(&in);
    QTextStream skips(&out);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (!line.startsWith(QLatin1String("SKIP")))
            continue;
        // "SKIP   : T::f() no server" loses everything up to the first colon, then ") " becomes
        // "): ", which leaves "T::f(): no server".
        QString entry = line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
        const qsizetype call = entry.indexOf(QLatin1String(") "));
        if (call >= 0)
            entry.replace(call, 2, QStringLiteral("): "));
        skips << entry << '\n';
    }
    in.close();
    // The log was only a source for the skips, so it goes once they are copied.
    in.remove();
}

int Run(const std::string& name, QtTestRun run, int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    // A caller who passes -o keeps his own outputs; no log is added and no skips are copied.
    bool ownOutput = false;
    for (int i = 1; i < argc; ++i)
        ownOutput = ownOutput || std::string(argv[i]) == "-o";
    const std::string skipFile = SkipFile(name);
    // Declared outside the block because args points into its buffer until the run ends.
    std::string logArg;
    if (!skipFile.empty() && !ownOutput) {
        // The console log as usual, and a plain-text copy to pick the skips from.
        logArg = skipFile + ".log,txt";
        // Qt Test takes char*, not const char*, so these are writable arrays instead of literals.
        // The options go in right behind the program name.
        static char o[] = "-o";
        static char console[] = "-,txt";
        args.insert(args.begin() + 1, {o, logArg.data(), o, console});
    }
    // argv ends with a null that argc does not count, hence size() - 1 below.
    args.push_back(nullptr);
    const int result = run(static_cast<int>(args.size()) - 1, args.data());
    if (!logArg.empty())
        CopySkips(QString::fromStdString(skipFile + ".log"), skipFile);
    return result;
}

} // namespace

bool RegisterQtTest(const char* sourcePath, QtTestRun run)
{
    Registry()[FileStem(sourcePath)] = run;
    return true;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is made, so this comes before any run. A
    // platform set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    testsupport::ReportMessageBoxMisuseAsFailures();
    const auto& registry = testsupport::Registry();
    const std::string file = testsupport::TakeSourceFileArgument(argc, argv);
    if (!file.empty()) {
        const auto it = registry.find(file);
        if (it == registry.end()) {
            std::fprintf(stderr, "No Qt Test class is written in a file named %s\n", file.c_str());
            return 1;
        }
        return testsupport::Run(it->first, it->second, argc, argv);
    }
    // With no file named, every registered class runs in name order and the results are added up.
    int failures = 0;
    for (const auto& [name, run] : registry)
        failures += testsupport::Run(name, run, argc, argv);
    return failures;
}
