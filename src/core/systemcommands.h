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

    // Reads the daily-picture page's text into the values above; true when
    // a newer picture is there to download (DailyPictureUrl).
    bool ReadDailyPicturePage(const QString &pageText);

    // Compares the local version with the developer site's page and reports
    // the outcome in the settings window; a newer version with automatic
    // updating on is also announced in the message window.
    void CheckUpdate(const QString &page, qint32 autoUpdate);
    // The update prompt held back while the login panel showed; shown once
    // the login succeeds.
    void showHeldUpdatePrompt();

private:
    void promptUpdate(const QString &remoteVersion);
    Shell &m_shell;
    QString m_heldUpdate;
};
