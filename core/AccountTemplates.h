#pragma once
// The account-set templates the program ships: pg_dump files of databases built
// from the scripts under sql/ (Data/Kavro.dat an empty set, Data/yszt.dat the
// demonstration set). Account creation restores one of them.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The *.sql files of a folder, in name order (the order they run in).
QStringList SqlScriptsIn(const QString& folder);

// Stores the schema versions of the account-set scripts in the set they built (one
// XTUpgrade row per version, its scripts as its table script; SchemaVersions.h), so
// the set stands at the newest version and a package written from it carries them
// all. A script whose version cannot be told is said in a box and gives false.
bool RecordScriptVersions(const QSqlDatabase& set, const QStringList& accountScripts);

// Posts the demonstration set's documents through the engine (its scripts list them
// unaudited, DemonstrationPostings.h). A document refused is said in a box and gives false.
bool PostDemonstrationSet(const QSqlDatabase& set);

// Builds a scratch database on the server of `maintenance` from the scripts, dumps
// it into fileName and drops it again. A failing script or dump is reported
// through the message boxes and gives false; the scratch database is dropped
// either way.
// alsoFromSet, when given, runs on the built set before it is dropped (the build
// writes the upgrade package from it); its false fails the whole.
bool WriteAccountTemplate(const QSqlDatabase& maintenance, const QStringList& scripts, const QString& fileName,
                          const std::function<bool(const QSqlDatabase& set)>& alsoFromSet = {});
