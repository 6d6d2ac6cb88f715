#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QObject;

// Transfers of http and https addresses, on worker threads. The blocking
// forms wait for the result (no timer tick or other event of the caller runs
// inside the call); the screen's thread uses the later forms, which return at
// once and hand the result to a receiver's thread when it is there.
namespace host::Http {

// The caller's thread waits for the whole transfer: keep the waits short.
inline constexpr std::chrono::milliseconds kFetchTimeout{8000};
inline constexpr std::chrono::milliseconds kDownloadTimeout{30000};

// Shortens every bound on a transfer (this file's and the page reader's) to
// at most cap; zero, the default, leaves each as asked. For tests that wait
// out a server that never answers.
void setTimeoutCap(std::chrono::milliseconds cap);
std::chrono::milliseconds capped(std::chrono::milliseconds timeout);

// The program ends: every transfer under way gives up within a tenth of a
// second, and none starts any more.
void stopTransfers();
// Waits at most bound for the transfers to end; false if some still run.
bool waitForTransfers(std::chrono::milliseconds bound);

struct Result
{
    bool ok = false; // a complete 2xx body arrived
    int status = 0; // HTTP status, 0 when no answer
    QByteArray body;
    QString error;
};

Result fetch(const QUrl &url, std::chrono::milliseconds timeout = kFetchTimeout);

// Whether a body may replace the file (a picture that decodes, say).
using Accept = std::function<bool(const QByteArray &body)>;

// Downloads to path. The old file is replaced only when a complete 2xx body
// arrived that accept takes (written to a temporary file, then renamed);
// otherwise it is left untouched. A link at path is replaced by the file,
// never written through. Returns whether the file was replaced.
bool download(const QUrl &url, const QString &path,
              std::chrono::milliseconds timeout = kDownloadTimeout, const Accept &accept = {});

// The result goes to done on receiver's thread; when the receiver is gone
// by then, nobody is called.
void fetchLater(const QUrl &url, QObject *receiver, std::function<void(const Result &)> done,
                std::chrono::milliseconds timeout = kFetchTimeout);
void downloadLater(const QUrl &url, const QString &path, QObject *receiver,
                   std::function<void(bool replaced)> done, const Accept &accept = {},
                   std::chrono::milliseconds timeout = kDownloadTimeout);

} // namespace host::Http
