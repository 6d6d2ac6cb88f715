#pragma once

#include "element.h"

#include <QImage>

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
    // Plays a local file named by the bytes of its path (a name that is not
    // UTF-8, which no URL the player takes can carry).
    void setLocalFile(const QByteArray &path);
    QString url() const { return m_url; }
    bool isPlaying() const;
    void play();
    void pause();
    void togglePlaying();
    // Moves the position by ms (back when negative), within the video.
    void seekBy(qint64 ms);
    int volume() const;
    qint64 duration() const;
    qint64 position() const;
    // Frames painted so far, and the last one.
    int framesShown() const;
    QImage lastFrame() const;
    QString errorText() const;

    static constexpr int kControlsHeight = 36;
    // Leaves room in the control row, after the play button, for an element
    // of the form that lies over it (the video player's file link), which
    // Tab then reaches between the play button and the position.
    void reserveControlSpace(int pixels, QWidget *occupant = nullptr);

private:
    class Surface;
    Surface *surface() const;
    QString m_url;
};

} // namespace host
