#pragma once

#include <QString>

namespace web {

// The outcome of comparing the developer page's version with ours.
struct UpdateCheck
{
    bool unreachable = false; // the page is the browser's error page
    bool newer = false; // any difference counts as newer
    QString remoteVersion; // six characters after "|" and three more
    QString result; // the settings window's result text
};

UpdateCheck checkUpdate(const QString &page, const QString &localVersion);
// The message-window text announcing a new version.
QString updatePrompt(const QString &remoteVersion);

} // namespace web
