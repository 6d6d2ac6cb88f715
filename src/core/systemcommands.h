#pragma once

#include <QString>
#include <QStringList>

#include "web/timeline.h"

class Shell;

// The web-content module (系统指令集): the routines that read the web pages
// the system depends on, and the values they leave for the rest of the run.
class SystemCommands final
{
public:
    explicit SystemCommands(Shell &shell);
    Q_DISABLE_COPY_MOVE(SystemCommands)

    QString DailyPictureUrl;
    QString DailyPictureInfo;
    QString DailyPictureDate;

    // The chosen day's anime entries: AnimeTitle, AnimeTime, AnimeIndex,
    // AnimeLink.
    web::TimelineLists anime;

    QString dailyPictureFile() const;

    // One tick of the daily-picture page poll. Returns at once while the page
    // loads; otherwise reads it, decides whether a newer picture exists and
    // either starts the download or lets the boot go on. Either way the
    // boot's fade-out starts exactly once.
    void ReadDailyPicturePage();

    // Compares the local version with the developer site's and reports the
    // outcome in the settings window; a newer version with automatic
    // updating on is also announced in the message window.
    void CheckUpdate();
    // The update prompt held back while the login panel showed; shown once
    // the login succeeds.
    void showHeldUpdatePrompt();

private:
    void continueBoot();
    void promptUpdate(const QString &remoteVersion);
    Shell &m_shell;
    QString m_heldUpdate;
};
