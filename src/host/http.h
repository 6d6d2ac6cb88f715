#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

// Blocking transfers. The transfer runs on a worker thread while the calling
// thread waits, so no timer tick or other event of the caller runs inside the
// call. Only http and https addresses are fetched.
namespace host::Http {

// The caller's thread waits for the whole transfer: keep the waits short.
inline constexpr std::chrono::milliseconds kFetchTimeout{8000};
inline constexpr std::chrono::milliseconds kDownloadTimeout{30000};

struct Result
{
    bool ok = false; // a complete 2xx body arrived
    int status = 0; // HTTP status, 0 when no answer
    QByteArray body;
    QString error;
};

Result fetch(const QUrl &url, std::chrono::milliseconds timeout = kFetchTimeout);

// Downloads to path. The old file is replaced only when a complete 2xx body
// arrived (written to a temporary file, then renamed); otherwise it is left
// untouched. Returns whether the file was replaced.
bool download(const QUrl &url, const QString &path,
              std::chrono::milliseconds timeout = kDownloadTimeout);

} // namespace host::Http
