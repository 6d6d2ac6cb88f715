/*
 * Builds a video element from a widget that owns a QMediaPlayer, an audio output, a video sink and
 * a bottom row of controls. Each frame from the sink is converted to a QImage, kept as the last
 * frame and painted centred above that row. Any playback error is shown as a fixed Chinese message
 * over the picture. The row's button and sliders drive the player, and the player's signals update
 * them back; MediaView forwards its calls to the surface, and setLocalFile keeps the opened file
 * alive beside the player that reads it.
 */
#include "mediaview.h"

#include "accessible.h"

#include "localfile.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QFile>
#include <QProxyStyle>
#include <QSlider>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>

namespace host {

namespace {
QString clock(qint64 ms)
{
    // Negative times count as zero; for example, 125400 ms gives 125 s, shown as "2:05".
    const qint64 s = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
// A click on a bar moves its handle to the click, as media players do,
// instead of a page step towards it.
class JumpingSliderStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // For the left button, SH_Slider_AbsoluteSetButtons makes the slider jump straight to the
        // clicked value.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

class MediaView::Surface final : public QWidget
{
public:
    explicit Surface(QWidget *parent)
        : QWidget(parent)
        , player(new QMediaPlayer(this))
        , audio(new QAudioOutput(this))
        , sink(new QVideoSink(this))
        , controls(new QWidget(this))
        , playButton(new QToolButton(controls))
        , seek(new QSlider(Qt::Horizontal, controls))
        , time(new QLabel(controls))
        , volume(new QSlider(Qt::Horizontal, controls))
        , reserved(new QWidget(controls))
    {
        auto *barStyle = new JumpingSliderStyle;
        // One style object serves both sliders; it is parented to the surface so it is deleted
        // with it, because setStyle does not take ownership.
        barStyle->setParent(this);
        seek->setStyle(barStyle);
        volume->setStyle(barStyle);
        player->setAudioOutput(audio);
        player->setVideoSink(sink);
        // 0.5 matches the volume slider's starting value of 50 on its 0 to 100 scale.
        audio->setVolume(0.5f);
        controls->setAutoFillBackground(true);
        QPalette pal = controls->palette();
        pal.setColor(QPalette::Window, QColor(240, 241, 245));
        pal.setColor(QPalette::WindowText, QColor(50, 52, 60));
        pal.setColor(QPalette::ButtonText, QColor(50, 52, 60));
        controls->setPalette(pal);
        auto *row = new QHBoxLayout(controls);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(10);
        playButton->setAutoRaise(true);
        playButton->setText(QStringLiteral("▶"));
        playButton->setToolTip(QStringLiteral("播放/暂停"));
        volume->setRange(0, 100);
        volume->setValue(50);
        volume->setFixedWidth(90);
        volume->setToolTip(QStringLiteral("音量"));
        time->setText(clock(0) + QStringLiteral(" / ") + clock(0));
        // A zero-width slot in the row that reserveControlSpace widens to make room for another
        // widget between the button and the progress bar.
        reserved->setFixedWidth(0);
        row->addWidget(playButton);
        row->addWidget(reserved);
        row->addWidget(seek, 1);
        row->addWidget(time);
        row->addWidget(new QLabel(QStringLiteral("音量"), controls));
        row->addWidget(volume);

        QObject::connect(sink, &QVideoSink::videoFrameChanged, this,
                         [this](const QVideoFrame &frame) {
                             // Converted on the CPU: a few milliseconds a frame at 720p.
                             const QImage image = frame.toImage();
                             // A frame that fails to convert is skipped, and the previous picture
                             // stays.
                             if (image.isNull())
                                 return;
                             last = image;
                             ++frames;
                             update();
                         });
        QObject::connect(playButton, &QToolButton::clicked, this, [this] {
            if (player->playbackState() == QMediaPlayer::PlayingState)
                player->pause();
            else
                player->play();
        });
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, this,
                         [this](QMediaPlayer::PlaybackState s) {
                             playButton->setText(s == QMediaPlayer::PlayingState
                                                         ? QStringLiteral("❚❚")
                                                         : QStringLiteral("▶"));
                         });
        QObject::connect(player, &QMediaPlayer::durationChanged, this,
                         [this](qint64 d) { seek->setRange(0, int(d)); });
        QObject::connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
            // While the user holds the handle, position updates do not pull it back; the time
            // label still updates.
            if (!seek->isSliderDown())
                seek->setValue(int(p));
            time->setText(clock(p) + QStringLiteral(" / ") + clock(player->duration()));
        });
        // Pressing (which jumps), dragging and letting go all seek.
        const auto seekToBar = [this] { player->setPosition(seek->sliderPosition()); };
        QObject::connect(seek, &QSlider::sliderPressed, this, seekToBar);
        QObject::connect(seek, &QSlider::sliderMoved, this, seekToBar);
        QObject::connect(seek, &QSlider::sliderReleased, this, seekToBar);
        QObject::connect(volume, &QSlider::valueChanged, this,
                         [this](int v) { audio->setVolume(float(v) / 100.0f); });
        QObject::connect(player, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error, const QString &) {
                             // The engine's own words are English and
                             // technical; the user gets the system's.
                             error = QStringLiteral(
                                     "无法播放此视频，文件可能已损坏或格式不受支持。");
                             update();
                         });
    }

    QMediaPlayer *player;
    QAudioOutput *audio;
    QVideoSink *sink;
    QWidget *controls;
    QToolButton *playButton;
    QSlider *seek;
    QLabel *time;
    QSlider *volume;
    QWidget *reserved;
    QImage last;
    std::unique_ptr<QFile> file; // the open file the player reads from, if any
    int frames = 0;
    QString error;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The control row takes the bottom kControlsHeight pixels at full width, and the video
        // area is everything above it.
        controls->setGeometry(0, height() - kControlsHeight, width(), kControlsHeight);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect area(0, 0, width(), height() - kControlsHeight);
        p.fillRect(area, Qt::black);
        if (!last.isNull()) {
            // Natural size, centred; scaled down only when larger than the area.
            QSize size = last.size();
            // Example: in a 960x500 area, a 1920x1080 frame scales to 888x500 with its aspect
            // kept, while a 640x360 frame stays 640x360.
            if (size.width() > area.width() || size.height() > area.height())
                size.scale(area.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(area.center());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, last);
        }
        if (!error.isEmpty()) {
            p.setPen(QColor(240, 240, 240));
            p.drawText(area, Qt::AlignCenter, error);
        }
    }
};

MediaView::MediaView(QWidget *parent)
    : Element(new Surface(parent))
{
    name(surface()->playButton, QStringLiteral("播放/暂停"));
    name(surface()->seek, QStringLiteral("播放进度"));
    name(surface()->volume, QStringLiteral("音量"));
    describe(*this, QAccessible::Animation, QStringLiteral("视频"));
}

MediaView::~MediaView()
{
    // Stops playback only while the surface widget still exists.
    if (widget())
        surface()->player->stop();
}

MediaView::Surface *MediaView::surface() const { return static_cast<Surface *>(widget()); }

void MediaView::setUrl(const QString &pathOrUrl)
{
    m_url = pathOrUrl;
    Surface *s = surface();
    s->error.clear();
    s->last = QImage();
    // A string containing "://" is taken as a URL; anything else, including an empty string, is
    // taken as a local path.
    const QUrl url = pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl)
                                                              : QUrl::fromLocalFile(pathOrUrl);
    // The new source is set before the old file is released, so the player has already left that
    // device when it closes.
    s->player->setSource(url);
    s->file.reset();
    // An empty argument clears the source without starting playback.
    if (!pathOrUrl.isEmpty())
        s->player->play();
    s->update();
}

void MediaView::setLocalFile(const QByteArray &path)
{
    // m_url keeps only the decoded form for display; the player gets the exact bytes through
    // localUrl.
    m_url = QFile::decodeName(path);
    Surface *s = surface();
    s->error.clear();
    s->last = QImage();
    std::unique_ptr<QFile> file = openLocal(path);
    if (!file) {
        // On failure the previous source is dropped, so nothing stale keeps playing, and the error
        // message shows at once.
        s->player->setSource({});
        s->error = QStringLiteral("无法播放此视频，文件可能已损坏或格式不受支持。");
    } else {
        // The player switches to the new device before the move below destroys the old file in
        // s->file.
        s->player->setSourceDevice(file.get(), localUrl(path));
        s->player->play();
    }
    s->file = std::move(file);
    s->update();
}

qint64 MediaView::position() const { return surface()->player->position(); }

bool MediaView::isPlaying() const
{
    return surface()->player->playbackState() == QMediaPlayer::PlayingState;
}

void MediaView::play() { surface()->player->play(); }

void MediaView::pause() { surface()->player->pause(); }

void MediaView::togglePlaying()
{
    if (isPlaying())
        pause();
    else
        play();
}

void MediaView::seekBy(qint64 ms)
{
    QMediaPlayer *player = surface()->player;
    // Stays between 0 and the duration; for example, at 3000 ms, seekBy(-5000) goes to 0. While
    // the duration is 0 or below, every seek lands on 0.
    player->setPosition(std::clamp<qint64>(player->position() + ms, 0,
                                           std::max<qint64>(player->duration(), 0)));
}

int MediaView::volume() const { return surface()->volume->value(); }

qint64 MediaView::duration() const { return surface()->player->duration(); }

int MediaView::framesShown() const { return surface()->frames; }

QImage MediaView::lastFrame() const { return surface()->last; }

QString MediaView::errorText() const { return surface()->error; }

void MediaView::reserveControlSpace(int pixels, QWidget *occupant)
{
    Surface *s = surface();
    s->reserved->setFixedWidth(std::max(pixels, 0));
    // Tab reaches it where it stands in the row.
    if (occupant) {
        // Puts the occupant between the play button and the progress bar in tab order, matching
        // its place in the row.
        QWidget::setTabOrder(s->playButton, occupant);
        QWidget::setTabOrder(occupant, s->seek);
    }
}

} // namespace host
