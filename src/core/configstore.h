#pragma once

#include <QPointF>
#include <QString>

#include <optional>

// The small files under 配置文件 and how they are read and written. Every
// write is atomic (temporary file, then rename), so a crash or a full disk
// never leaves a half-written setting behind.
namespace config {

// Where the files live, relative to the program folder.
namespace files {
inline QString folder() { return QStringLiteral("配置文件"); }
inline QString desktopWallpaper() { return QStringLiteral("配置文件/Desktopwallpaper.ini"); }
inline QString lock() { return QStringLiteral("配置文件/Lock.ini"); }
inline QString update() { return QStringLiteral("配置文件/Update.ini"); }
inline QString key() { return QStringLiteral("配置文件/key.ini"); }
inline QString serverInformation() { return QStringLiteral("配置文件/Serverinformation.ini"); }
inline QString sites() { return QStringLiteral("配置文件/Sites.ini"); }
// name is a desktop icon's file (desktopicons.h).
inline QString icon(const QString &name) { return QStringLiteral("配置文件/Application/") + name; }
inline QString dailyPicture() { return QStringLiteral("壁纸/必应美图.jpg"); }
} // namespace files

inline constexpr qint32 kNoPassword = 123;

// Removes what interrupted writes left in the program folder's
// configuration and wallpaper folders: "<name>.<six letters or digits>"
// beside a file the system writes. Returns how many went.
int removeStrayTemporaries(const QString &programFolder);

// True when a file (not a directory) of that name exists.
bool fileExists(const QString &path);

// Replaces the file with text followed by CR LF.
bool writeLine(const QString &path, const QString &text);

// The first field of the first line (up to a comma or the line end), leading
// blanks skipped. Empty when the file cannot be read.
QString readFirstField(const QString &path);
// The first line without its line end, as long as a line of these formats
// can be (1 KiB); empty for anything but a regular file, which is never
// waited on.
QString readFirstLine(const QString &path);

// The first field as a whole number; nothing when the file is missing, empty
// or does not start with a number. A fraction rounds half to even.
std::optional<qint32> readLeadingNumber(const QString &path);
std::optional<qint32> parseLeadingNumber(const QString &field);

// key.ini: a little-endian signed 32-bit number at offset 0; only those four
// bytes are read. A file shorter than 4 bytes (or missing) reads as
// kNoPassword.
qint32 readKey(const QString &path);
// The same, but nothing when the file is there and cannot be read (no
// permission; a folder, FIFO or device in its place): a lock must not open
// on an error.
std::optional<qint32> readKeyChecked(const QString &path);
// Writes the 4 bytes at offset 0 and keeps any bytes after them without
// reading them (written in place over a longer file, otherwise the file is
// replaced whole). The file is readable by its owner only.
bool writeKey(const QString &path, qint32 value);
// Creates an empty key file when missing (the raw open of the password
// module does this); false when it cannot (the folder is missing).
bool touchKey(const QString &path);

// Icon position lines: "currX:<left>| currY:<top>\".
QString formatIconPosition(double left, double top);
// Nothing when a tag is missing or a number cannot be read.
std::optional<QPointF> parseIconPosition(const QString &line);

} // namespace config
