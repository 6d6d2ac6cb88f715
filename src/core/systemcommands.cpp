/*
 * Turns the text of fetched pages into the values the rest of the run uses. ReadDailyPicturePage
 * fills the daily-picture fields and says whether a download is due. CheckUpdate stores the
 * developer page, reports the comparison, and either prompts at once or keeps the version in
 * m_heldUpdate until showHeldUpdatePrompt runs after login.
 */
#include "systemcommands.h"

#include "shell.h"

#include "configstore.h"
#include "messagewindow.h"
#include "web/dailypicture.h"
#include "web/updatecheck.h"

#include <QFileInfo>

SystemCommands::SystemCommands(Shell &shell)
    : m_shell(shell)
{
}

QString SystemCommands::dailyPictureFile() const
{
    return m_shell.path(config::files::dailyPicture());
}

bool SystemCommands::ReadDailyPicturePage(const QString &pageText)
{
    const web::DailyPicturePage page = web::readDailyPicturePage(pageText);
    // On an unreachable page only the info text changes; the URL and date keep their earlier
    // values.
    if (page.unreachable) {
        DailyPictureInfo = web::dailyPictureFailureInfo();
        return false;
    }
    DailyPictureInfo = web::dailyPictureInfo(m_shell.sites().dailyBase, page.description);
    DailyPictureDate = page.dateText;

    // A page that is too short, a date that cannot be read or an address that
    // never ends are not worth a download; a missing picture always is.
    bool newer = false;
    if (page.pieces >= 23 && page.date) {
        const QFileInfo file(dailyPictureFile());
        // The download is due when the picture file is absent or is a day older than the page. A
        // file modified on the 3rd and a page dated the 4th give daysTo 1, so it is due; the same
        // day gives 0.
        newer = !file.exists() || file.lastModified().date().daysTo(*page.date) >= 1;
    }
    if (!newer || !page.pictureUrlClosed || page.pictureUrl.isEmpty())
        return false;
    DailyPictureUrl = page.pictureUrl;
    return true;
}

void SystemCommands::CheckUpdate(const QString &page, qint32 autoUpdate)
{
    const WindowLinks &links = m_shell.links;
    const QString local = links.installedVersion ? links.installedVersion() : QString();
    // The page is saved as received, even when the check then finds it unreachable.
    config::writeLine(m_shell.path(config::files::serverInformation()), page);
    const web::UpdateCheck check = web::checkUpdate(page, local);
    if (links.reportUpdateResult)
        links.reportUpdateResult(check.result);
    // Only an autoUpdate value of exactly 1 leads to a prompt.
    if (check.unreachable || !check.newer || autoUpdate != 1)
        return;
    // Nothing that opens a window may run over the login panel.
    if (links.lockEngaged && links.lockEngaged())
        m_heldUpdate = check.remoteVersion;
    else
        promptUpdate(check.remoteVersion);
}

void SystemCommands::promptUpdate(const QString &remoteVersion)
{
    m_shell.message().askUpdate(web::updatePrompt(remoteVersion), m_shell.links.openAppStore);
}

void SystemCommands::showHeldUpdatePrompt()
{
    if (m_heldUpdate.isEmpty())
        return;
    // The held version is emptied before the prompt, so a second call shows nothing.
    promptUpdate(std::exchange(m_heldUpdate, QString()));
}
