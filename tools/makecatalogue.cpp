// Builds the goods catalogue file (an SQLite database) from its SQL text:
//     brimtek-makecatalogue <script.sql> <output.db>
// The file is written beside the output under a temporary name and renamed when
// complete, so a failed run never leaves half a catalogue behind.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <script.sql> <output.db>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    namespace fs = std::filesystem;
    const fs::path out(argv[2]);
    const fs::path tmp = fs::path(out).concat(".tmp");
    std::error_code ec;
    if (out.has_parent_path())
        fs::create_directories(out.parent_path(), ec);
    fs::remove(tmp, ec);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", tmp.string().c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    const std::string script = "begin;\n" + text.str() + "\ncommit;\n";
    const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : "error");
        sqlite3_free(error);
        sqlite3_close(db);
        fs::remove(tmp, ec);
        return 1;
    }
    sqlite3_close(db);
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
