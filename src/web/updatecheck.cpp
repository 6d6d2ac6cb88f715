/*
 * Decides whether the developer page offers another version: a page holding the unreachable marker
 * gives a network-failure result; otherwise a six-character version cut from the page is compared
 * with ours, and the matching result text is built.
 */
#include "updatecheck.h"

#include "dailypicture.h"
#include "host/textcut.h"

namespace web {

UpdateCheck checkUpdate(const QString &page, const QString &localVersion)
{
    UpdateCheck r;
    if (page.contains(QString::fromUtf16(kUnreachableMarker))) {
        r.unreachable = true;
        r.result = QStringLiteral("网络连接异常，请检查您的网络后再试。");
        return r;
    }
    // Without a "|" the version starts at the page's fourth character.
    r.remoteVersion = host::text::sub(page, host::text::find(page, QStringLiteral("|")) + 4, 6);
    // Plain inequality, so a remote version older than ours also counts as newer.
    r.newer = r.remoteVersion != localVersion;
    r.result = r.newer
            ? QStringLiteral(
                      "检测到新的软件版本，请前往应用商店更新至最新版本\r\n新的软件版本号为:")
                    + r.remoteVersion
            : QStringLiteral("已经是最新版本了！");
    return r;
}

QString updatePrompt(const QString &remoteVersion)
{
    return QStringLiteral("检测到新的软件版本，是否需要更新？\r\n新的软件版本号为:")
            + remoteVersion;
}

} // namespace web
