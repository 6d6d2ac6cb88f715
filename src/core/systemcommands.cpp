#include "systemcommands.h"

#include "bootscreen.h"
#include "shell.h"
#include "systemwindow.h"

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

void SystemCommands::continueBoot()
{
    if (m_shell.boot().isLoaded())
        m_shell.boot().e().Timer2.setEnabled(true);
}

void SystemCommands::ReadDailyPicturePage()
{
    SystemElements &sys = m_shell.system().e();
    if (sys.Spareserver.busy())
        return;
    const web::DailyPicturePage page = web::readDailyPicturePage(sys.Spareserver.documentText());
    if (page.unreachable) {
        DailyPictureInfo = web::dailyPictureFailureInfo();
        continueBoot();
        sys.Getpicurlservice.setEnabled(false);
        return;
    }
    DailyPictureInfo = web::dailyPictureInfo(m_shell.sites().dailyBase, page.description);
    DailyPictureDate = page.dateText;

    // A page that is too short, a date that cannot be read or an address that
    // never ends are not worth a download; a missing picture always is.
    bool newer = false;
    if (page.pieces >= 23 && page.date) {
        const QFileInfo file(dailyPictureFile());
        newer = !file.exists() || file.lastModified().date().daysTo(*page.date) >= 1;
    }
    if (newer && page.pictureUrlClosed && !page.pictureUrl.isEmpty()) {
        DailyPictureUrl = page.pictureUrl;
        sys.Getpicservice.setEnabled(true);
    } else {
        continueBoot();
    }
    sys.Getpicurlservice.setEnabled(false);
}

void SystemCommands::CheckUpdate()
{
    const WindowLinks &links = m_shell.links;
    const QString local = links.localVersion ? links.localVersion() : QString();
    SystemElements &sys = m_shell.system().e();
    const QString page = sys.连接远程服务器.documentText();
    config::writeLine(m_shell.path(config::files::serverInformation()), page);
    const web::UpdateCheck check = web::checkUpdate(page, local);
    if (links.showUpdateResult)
        links.showUpdateResult(check.result);
    if (check.unreachable) {
        sys.Updateservice.setEnabled(false);
        return;
    }
    if (check.newer && m_shell.system().AutoUpdate == 1) {
        // Nothing that opens a window may run over the login panel.
        if (links.isLocked && links.isLocked())
            m_heldUpdate = check.remoteVersion;
        else
            promptUpdate(check.remoteVersion);
    }
}

void SystemCommands::promptUpdate(const QString &remoteVersion)
{
    m_shell.message().askUpdate(web::updatePrompt(remoteVersion), m_shell.links.openStore);
}

void SystemCommands::showHeldUpdatePrompt()
{
    if (m_heldUpdate.isEmpty())
        return;
    promptUpdate(std::exchange(m_heldUpdate, QString()));
}
