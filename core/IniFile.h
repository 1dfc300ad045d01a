#pragma once
// The workstation's settings file (ConfigServer.ini) and the places the program
// reads from and writes to.
#include <QString>

// Names the program for the user's folders: ~/.config/brimtek and ~/.local/share/brimtek
// (no organisation folder above them). A settings file left by an earlier version in
// ~/.config/brimtek/brimtek is moved up when none stands in its new place.
void SetProgramIdentity();

// Folder of the running executable: what the program ships is found here.
QString AppDir();
// Writable folders of the user: settings, temporary files, picture cache, local cluster.
QString ConfigDir();
QString DataDir();
// Full path of ConfigServer.ini in the user's configuration folder.
QString DefaultIniFileName();

// Value of a key; empty when the file, the section or the key is missing.
// Sections and keys match without regard to case, as INI files always have.
QString ReadIniString(const QString& fileName, const QString& section, const QString& key);
// Writes only when the value differs from what is stored, so an equal value
// leaves the file untouched (and an empty value for a missing key writes nothing).
void WriteIniString(const QString& fileName, const QString& section, const QString& key, const QString& value);

// LanguageFlag of section Language: 0 Chinese, 1 English; text that is no integer counts as 0.
int ReadLanguageFlag(const QString& iniFileName);

// Reversible, length-keeping scrambling of the stored server password. Only read
// for files of older versions: new passwords go to libpq's password file.
QString ScramblePassword(const QString& plain);
QString UnscramblePassword(const QString& stored);

// libpq's password file (PGPASSFILE or ~/.pgpass), kept at mode 0600.
QString PgPassFileName();
// Stores or replaces the password for host:port:*:user. Returns false when the
// file cannot be written.
bool StoreServerPassword(const QString& host, int port, const QString& user, const QString& password);
