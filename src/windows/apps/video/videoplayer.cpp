/*
 * A video window with a media view and an "open file" link in its control row. The link shows the
 * My Files window. That window hands the chosen file back through setUrl or setLocalFile and then
 * shows this player. setAside pauses playback and later resumes it only if it was playing, and the
 * keys play, pause and seek.
 */
#include "videoplayer.h"

#include "apps/files/myfileswindow.h"
#include "host/accessible.h"
#include "core/shell.h"

VideoElements::VideoElements(QWidget *surface, Shell &)
    : MediaPlayer(surface)
    , Openfile(surface, QStringLiteral("打开文件"))
{
    MediaPlayer.setGeometry(0, 600, 15735, 8655);
    Openfile.setGeometry(3360, 8880, 615, 255);
    QFont link = host::designFont(QStringLiteral("微软雅黑"), 7.5, true);
    link.setUnderline(true);
    Openfile.setFont(link);
    Openfile.setForeColor(QColor(0, 0, 255));
    Openfile.setAutoSize(true);
    host::describe(Openfile, QAccessible::Link, QStringLiteral("打开文件"));
    Openfile.adjustSize();
    Openfile.widget()->setCursor(Qt::PointingHandCursor);
    Openfile.widget()->raise();
    // The link lies in the player's control row: keep the seek bar clear.
    const int linkRight = int((Openfile.left() + Openfile.width()) / 15.0);
    MediaPlayer.reserveControlSpace(linkRight - 40, Openfile.widget());
}

ChromeSpec VideoPlayer::design()
{
    ChromeSpec s = ChromeSpec::window(QStringLiteral("视频播放器"), {15750, 9780}, {16215, 495},
                                      360, 840);
    s.titleHeightAtLoad = 600;
    s.titleFullWidthAtLoad = true;
    return s;
}

VideoPlayer::VideoPlayer(Shell &shell)
    : ChromeWindowOf<VideoElements>(shell, design())
{
}

VideoPlayer::~VideoPlayer() = default;

// Used for a path that survives decoding as text.
void VideoPlayer::setUrl(const QString &path) { c().MediaPlayer.setUrl(path); }

// Used for a path given by its raw bytes, whose name does not round-trip through decodeName.
void VideoPlayer::setLocalFile(const QByteArray &path) { c().MediaPlayer.setLocalFile(path); }

void VideoPlayer::wireContent(VideoElements &elements)
{
    // Opens the file list, where a video is chosen.
    elements.Openfile.onMouseDown
            = host::onLeft([this] { shell().window<MyFilesWindow>().show(); });
}

void VideoPlayer::contentLoaded()
{
    VideoElements &c = this->c();
    c.MediaPlayer.move(0, 600);
    c.MediaPlayer.setWidth(width());
    // The window's height follows the player's height plus the title bar.
    setHeight(c.MediaPlayer.height() + titleBar().height());
}

void VideoPlayer::setAside(bool aside)
{
    if (!isLoaded())
        return;
    host::MediaView &media = c().MediaPlayer;
    if (aside) {
        // Records whether the video was playing so that only a video paused here is resumed.
        m_playingBeforeLock = media.isPlaying();
        media.pause();
    } else if (std::exchange(m_playingBeforeLock, false)) {
        media.play();
    }
}

// Space toggles playing, and the arrow keys seek back or forward by kSeekStepMs. It returns true
// only for these keys, and only once the window is loaded.
bool VideoPlayer::keyPreview(int keyCode, int)
{
    if (!isLoaded())
        return false;
    host::MediaView &media = c().MediaPlayer;
    switch (keyCode) {
    case Qt::Key_Space:
        media.togglePlaying();
        return true;
    case Qt::Key_Left:
        media.seekBy(-kSeekStepMs);
        return true;
    case Qt::Key_Right:
        media.seekBy(kSeekStepMs);
        return true;
    default:
        return false;
    }
}
