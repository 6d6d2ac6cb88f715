/*
 * Feeds arbitrary bytes to one named reader of the program and throws away whatever it returns, so
 * only the parsing itself is exercised. run picks the reader by the name it is given, turns the
 * bytes into what that reader takes (UTF-8 text, a temporary file, pieces of the wire stream or an
 * image buffer) and calls the parsing functions in turn. readers lists the names run accepts.
 * steer lets leading bytes also choose small numbers, such as the piece size of the wire stream
 * and the day bounds of the timeline.
 */
#include "readers.h"

#include "core/configstore.h"
#include "core/sites.h"
#include "net/htmlserializer.h"
#include "host/picture.h"
#include "wire/webwire.h"
#include "web/dailypicture.h"
#include "web/timeline.h"
#include "web/updatecheck.h"
#include "web/weather.h"

#include <QBuffer>
#include <QDate>
#include <QImageReader>
#include <QTemporaryFile>

namespace fuzz {

namespace {

// The first two bytes choose numbers the input also steers (day bounds).
int steer(const QByteArray &bytes, int at, int range)
{
    // A missing byte gives 0; otherwise the byte is read unsigned, 0 to 255, before the modulo,
    // e.g. byte 0xC8 is 200 and with range 64 gives 8.
    return bytes.size() > at ? int(uchar(bytes.at(at))) % range : 0;
}

} // namespace

// Every message the bytes hold, read as each kind its side takes.
template<class... M>
void readWire(const QByteArray &bytes)
{
    // One reader takes every piece in order, so a message cut between two pieces is read through
    // the same reader.
    wire::Reader reader;
    // In pieces, as a pipe delivers them.
    const int piece = 1 + steer(bytes, 0, 64);
    // The piece size is 1 to 64 bytes: a first byte of 200 gives 1 + 8 = 9; mid clips the last
    // piece to what is left.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.mid(at, piece));
        // Every message ready after this piece is taken before the next piece is appended.
        while (const std::optional<wire::Message> message = reader.next()) {
            (wire::decode<M>(*message), ...);
            // A Buffers message also has its pixels passed to frameBytes.
            if (const auto buffers = wire::decode<wire::msg::Buffers>(*message))
                wire::frameBytes(buffers->pixels);
        }
    }
}

// These strings must match the names run compares against.
QStringList readers()
{
    return {QStringLiteral("config"),     QStringLiteral("key"),         QStringLiteral("daily"),
            QStringLiteral("version"),    QStringLiteral("timeline"),    QStringLiteral("weather"),
            QStringLiteral("page"),       QStringLiteral("picture"),     QStringLiteral("wire-shell"),
            QStringLiteral("wire-engine")};
}

// Returns true for any known name, whatever the parse gives; false only for an unknown name.
bool run(const QString &reader, const QByteArray &bytes)
{
    // Invalid UTF-8 becomes replacement characters here, while some readers below take the raw
    // bytes instead.
    const QString text = QString::fromUtf8(bytes);
    if (reader == QLatin1String("config")) {
        // The leading number, the first line and the icon position line.
        config::parseLeadingNumber(text);
        // Section 0 is the text before the first newline, or the whole text if it has none.
        config::parseIconPosition(text.section(QLatin1Char('\n'), 0, 0));
        SiteAddresses::fromText(bytes);
        return true;
    }
    if (reader == QLatin1String("key")) {
        // If the temporary file cannot be opened, nothing is read but the result is still true.
        QTemporaryFile file;
        if (file.open()) {
            file.write(bytes);
            // Flushed so that the readers, which open the file by name, see all the bytes.
            file.flush();
            config::readKeyChecked(file.fileName());
            config::readLeadingNumber(file.fileName());
            config::readFirstLine(file.fileName());
        }
        return true;
    }
    if (reader == QLatin1String("daily")) {
        const web::DailyPicturePage page = web::readDailyPicturePage(text);
        web::dailyPictureInfo(QStringLiteral("http://x/"), page.description);
        web::parsePageDate(text);
        return true;
    }
    if (reader == QLatin1String("version")) {
        web::checkUpdate(text, QStringLiteral("V3.0.0"));
        return true;
    }
    if (reader == QLatin1String("timeline")) {
        const QString timeline = web::Utf8ToText(bytes);
        web::TimelineLists lists;
        // The day is 0 to 255 days after the start, since a byte never reaches 366.
        const QDate day = QDate(2026, 1, 1).addDays(steer(bytes, 0, 366));
        const web::DayRange r = web::dayRange(timeline, day);
        // In the second call the bounds come straight from bytes 1 and 2: low is -50 to 205, high
        // -10 to 16310, so low may be negative or above high; two zero bytes give -50 and -10.
        web::ParseTimeline(timeline, QStringLiteral("{.*?}"), r.lo, r.hi, QStringLiteral("x"),
                           lists);
        // Bounds from the input itself, as broken day keys would give.
        web::ParseTimeline(timeline, QStringLiteral("{.*?}"), steer(bytes, 1, 256) - 50,
                           steer(bytes, 2, 256) * 64 - 10, QStringLiteral("x"), lists);
        return true;
    }
    if (reader == QLatin1String("weather")) {
        web::readWeatherPage(text);
        return true;
    }
    if (reader == QLatin1String("page")) {
        // The first line is the content type the server would send.
        const qsizetype eol = bytes.indexOf('\n');
        // Without a newline the type is empty and all the bytes are the body; "text/html\n<p>"
        // gives type "text/html" and body "<p>".
        const QByteArray type = eol < 0 ? QByteArray() : bytes.left(eol);
        const QByteArray body = eol < 0 ? bytes : bytes.mid(eol + 1);
        host::documentInnerHtml(host::decodePage(body, type).toUtf8());
        return true;
    }
    if (reader == QLatin1String("wire-shell")) {
        // What the shell reads of the engine.
        using namespace wire::msg;
        // Each message is tried as every kind listed here.
        readWire<Hello, Buffers, Frame, Loading, Title, Location, NewWindow, Cursor, Composing,
                 Menu, ScriptResult, Pong>(bytes);
        return true;
    }
    if (reader == QLatin1String("wire-engine")) {
        // What the engine reads of the shell.
        using namespace wire::msg;
        readWire<Hello, Open, Close, Resize, Show, Navigate, Refresh, RunScript, Mouse, Wheel, Key,
                 Compose, Focus, Leave, FrameShown, Ping>(bytes);
        return true;
    }
    if (reader == QLatin1String("picture")) {
        // The result is ignored; the bytes still go to the image reader below.
        host::isPicture(bytes);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader thumbnail(&buffer);
        // Applies the orientation stored in the picture before scaling.
        thumbnail.setAutoTransform(true);
        const QSize full = thumbnail.size();
        // The size is invalid when the header cannot be read; then no scaled size is set and read
        // is still tried. A 4000 by 3000 picture asks for 48 by 36.
        if (full.isValid())
            thumbnail.setScaledSize(full.scaled(48, 48, Qt::KeepAspectRatio));
        thumbnail.read();
        return true;
    }
    return false;
}

} // namespace fuzz
