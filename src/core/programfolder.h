#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the system keeps its files. A program folder that can be written (a
// build tree, a portable copy) is used in place, as it always was, with or
// without its 配置文件 (the boot reports missing files). An installed
// program may not write where it is installed: it reads its shipped files
// from <prefix>/share/pelorix-os and works in a folder of the user's own,
// $XDG_DATA_HOME/pelorix-os (~/.local/share/pelorix-os), filled from them;
// so does a copy that cannot be written.
namespace programfolder {

struct Folders
{
    QString shipped; // the files as shipped: read, never written
    QString working; // where the system reads and writes its files
    bool perUser = false;
};

struct Environment
{
    QString xdgDataHome; // $XDG_DATA_HOME, empty when unset
    QString home;
    // Whether the running user may write into a folder; access(2) when
    // unset.
    std::function<bool(const QString &folder)> writable;
};

// The folders a user owns, the only ones a fill copies: never the program
// or its libraries.
QStringList userFolders();

// executableFolder is the folder of the running executable.
Folders choose(const QString &executableFolder, const Environment &environment);

struct FillResult
{
    int copied = 0;
    int failed = 0;
    bool skipped = false; // already filled by this version
};

// Copies every shipped file that the working folder lacks, never touching
// one that is there (a user's settings survive any upgrade). Runs when the
// folder is new or was filled by another version, so a file that a new
// version ships, or that went missing, arrives with the upgrade; between
// upgrades the folder is the user's, and the boot's check of the
// configuration files reports what is missing as for any program folder.
// Each file is copied whole or not at all.
FillResult fillIn(const QString &shipped, const QString &working, const QString &version);

// Makes the working folder if needed; false when it cannot be made or
// written (the boot then stops and names it).
bool usable(const QString &working, const Environment &environment = {});

} // namespace programfolder
