#pragma once

#include "core/chrome.h"
#include "host/mediaview.h"

#include <memory>

struct VideoElements;

// A window around the media player: plays the file My Files hands over, and
// offers a link back to My Files.
class VideoPlayer final : public ChromeWindowOf<VideoElements>
{
public:
    explicit VideoPlayer(Shell &shell);
    ~VideoPlayer() override;

    static ChromeSpec design();

    // Plays a file (loading the window if needed); the window is not
    // reloaded for a new file.
    void setUrl(const QString &path);
    void setLocalFile(const QByteArray &path);

    // Paused while the screen is locked; plays on after the login.
    void setAside(bool aside) override;
    // Space plays and pauses, the arrows seek.
    bool keyPreview(int keyCode, int shift) override;
    static constexpr qint64 kSeekStepMs = 5000;

protected:
    void wireContent(VideoElements &elements) override;
    void contentLoaded() override;

private:
    bool m_playingBeforeLock = false;
};

struct VideoElements
{
    VideoElements(QWidget *surface, Shell &shell);
    host::MediaView MediaPlayer;
    host::Label Openfile;
};
