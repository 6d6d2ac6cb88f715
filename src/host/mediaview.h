#pragma once

#include "element.h"

#include <QImage>
#include <QUrl>

#include <memory>

class QMediaPlayer;
class QAudioOutput;
class QVideoSink;
class QVideoFrame;

namespace host {

// A media player that paints its frames itself (so it fades with its form and
// shows in screenshots), with its own play/pause, seek, time and volume
// controls along the bottom. Setting a source starts playing.
class MediaView final : public Element
{
public:
    explicit MediaView(QWidget *parent);
    ~MediaView() override;

    void setUrl(const QString &pathOrUrl);
    QString url() const { return m_url; }
    void play();
    void pause();
    bool isPlaying() const;
    int volume() const;
    void setVolume(int percent);
    qint64 position() const;
    qint64 duration() const;
    // Frames painted so far, and the last one.
    int framesShown() const;
    QImage lastFrame() const;
    QString errorText() const;
    QMediaPlayer *player() const;

    static constexpr int kControlsHeight = 36;
    // Leaves room in the control row, after the play button, for an element
    // of the form that lies over it (the video player's file link).
    void reserveControlSpace(int pixels);

private:
    class Surface;
    Surface *surface() const;
    QString m_url;
};

} // namespace host
