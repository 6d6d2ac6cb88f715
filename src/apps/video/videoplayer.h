#pragma once

#include "core/chrome.h"
#include "host/mediaview.h"

#include <memory>

struct VideoElements;

// A window around the media player: plays the file My Files hands over, and
// offers a link back to My Files.
class VideoPlayer final : public ChromeWindow
{
public:
    explicit VideoPlayer(Shell &shell);
    ~VideoPlayer() override;

    static ChromeSpec design();
    VideoElements &c();

    // Plays a file (loading the window if needed); the window is not
    // reloaded for a new file.
    void setUrl(const QString &path);

protected:
    void createContent(QWidget *surface) override;
    void destroyContent() override;
    void contentLoaded() override;

private:
    std::unique_ptr<VideoElements> m_c;
};

struct VideoElements
{
    explicit VideoElements(QWidget *surface);
    host::MediaView MediaPlayer;
    host::Label Openfile;
};
