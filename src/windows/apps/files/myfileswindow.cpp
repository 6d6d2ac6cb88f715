#include "myfileswindow.h"

#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "host/accessible.h"
#include "core/assets.h"
#include "core/messagewindow.h"
#include "core/shell.h"

#include "host/localfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

FilesElements::FilesElements(QWidget *surface, Shell &)
    : Picture2(surface, QColor(224, 224, 224))
    , List1(surface, QSize(MyFilesWindow::kIconSize, MyFilesWindow::kIconSize))
{
    Picture2.setGeometry(0, 480, 10095, 495);
    List1.setGeometry(0, 960, 10095, 5055);
    host::name(List1.widget(), QStringLiteral("文件"));
}

ChromeSpec MyFilesWindow::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("我的文件"), {10080, 6075}, {10095, 495}, 120, 600);
    s.titleHeightAtLoad = 600;
    return s;
}

MyFilesWindow::MyFilesWindow(Shell &shell)
    : ChromeWindowOf<FilesElements>(shell, design())
{
}

MyFilesWindow::~MyFilesWindow()
{
    if (m_cancel)
        m_cancel->store(true);
}

void MyFilesWindow::wireContent(FilesElements &elements)
{
    elements.List1.onDoubleClick = [this] { openCurrent(); };
}

QImage MyFilesWindow::placeholderTile()
{
    QImage tile(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(224, 224, 224));
    return tile;
}

QImage MyFilesWindow::thumbnailTile(const QByteArray &path)
{
    // Decoded at a small size: the list only ever shows 48 x 48, and a JPEG
    // decoded at an eighth of its size costs a fraction of the whole.
    const std::unique_ptr<QFile> file = host::openLocal(path);
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    QImage tile(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    if (image.isNull()) {
        // A picture that cannot be decoded is still listed, as a grey tile.
        p.fillRect(tile.rect(), QColor(192, 192, 192));
        return tile;
    }
    const QImage fitted = image.width() > kIconSize || image.height() > kIconSize
            ? image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
    p.drawImage(QPointF((kIconSize - fitted.width()) / 2.0, (kIconSize - fitted.height()) / 2.0),
                fitted);
    return tile;
}

namespace {

// Thumbnails decode on every core, at a lower priority than the screen's
// thread: when it has a frame to draw it gets a core at once.
// Owned by the application, so its threads are waited for and gone while
// the application ends, not in the last moment of the process's exit, where
// a thread still unwinding would be seen as leaking its state.
QThreadPool &decodePool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(QThread::idealThreadCount());
    }
    return *pool;
}

void yieldToTheScreen()
{
    thread_local bool lowered = false;
    if (!std::exchange(lowered, true))
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
}

} // namespace

void MyFilesWindow::contentLoaded()
{
    FilesElements &c = this->c();
    c.Picture2.setHeight(600);
    c.List1.setGeometry(0, 1100, width(), height() - 1100);
    cancelThumbnails();
    m_imageList = {assets::pixmap(QStringLiteral("film.png"))};
    NextIcon = 2;
    UserFolder = shell().path(QStringLiteral("User"));
    // A missing folder lists nothing. Names that are not UTF-8 are listed
    // too, and opened by the bytes of their paths.
    const QPixmap placeholder = QPixmap::fromImage(placeholderTile());
    QList<QByteArray> pictures;
    m_rowPaths.clear();
    for (const host::LocalName &name : host::listFiles(UserFolder)) {
        const QByteArray path = host::localPath(UserFolder, name);
        if (name.text.contains(QLatin1String(".jpg"))) {
            m_imageList.append(placeholder);
            m_pictureRows.push_back(c.List1.count());
            pictures << path;
            c.List1.addItem(name.text, placeholder);
            m_rowPaths << path;
            ++NextIcon;
        } else if (name.text.contains(QLatin1String(".mkv"))) {
            c.List1.addItem(name.text, m_imageList.at(0));
            m_rowPaths << path;
        }
    }
    // Started in list order; the shared pool runs as many at once as there
    // are cores.
    auto cancel = m_cancel;
    for (int i = 0; i < int(pictures.size()); ++i) {
        auto *watcher = new QFutureWatcher<QImage>(m_jobs.get());
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, i] {
            watcher->deleteLater();
            if (!watcher->isCanceled())
                thumbnailReady(i, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(&decodePool(), [path = pictures.at(i), cancel] {
            yieldToTheScreen();
            return cancel->load() ? QImage() : thumbnailTile(path);
        }));
    }
}

void MyFilesWindow::fadeOutEnded() { cancelThumbnails(); }

void MyFilesWindow::cancelThumbnails()
{
    // Jobs not started yet return at once; answers still on their way go
    // with the receiver.
    if (m_cancel)
        m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_jobs = std::make_unique<QObject>();
    m_pictureRows.clear();
    m_early.clear();
    m_nextShown = 0;
}

void MyFilesWindow::thumbnailReady(int picture, const QImage &tile)
{
    m_early[picture] = tile;
    FilesElements &c = this->c();
    // Shown in list order: a tile that is early waits for those before it.
    for (auto it = m_early.find(m_nextShown); it != m_early.end(); it = m_early.find(m_nextShown)) {
        const QPixmap icon = QPixmap::fromImage(it->second);
        m_imageList[m_nextShown + 1] = icon;
        c.List1.setItemIcon(m_pictureRows.at(size_t(m_nextShown)), icon);
        m_early.erase(it);
        ++m_nextShown;
    }
}

void MyFilesWindow::openCurrent()
{
    const int row = this->c().List1.currentIndex();
    if (row < 0 || row >= m_rowPaths.size())
        return;
    const QString name = this->c().List1.currentText();
    const QByteArray path = m_rowPaths.at(row);
    if (name.contains(QLatin1String(".jpg"))) {
        const host::Picture picture = host::Picture::fromLocalPath(path);
        if (picture.isNull()) {
            shell().message().showNotice(QStringLiteral("无法打开这张图片，文件可能已损坏。"));
            return;
        }
        shell().window<ImageViewer>().open(picture);
    } else if (name.contains(QLatin1String(".mkv"))) {
        // What replaced the listed file may be no file at all (a FIFO the
        // player would wait on for good).
        if (!host::isRegularFile(path)) {
            shell().message().showNotice(
                    QStringLiteral("无法播放此视频，文件可能已损坏或格式不受支持。"));
            return;
        }
        // A name that is not UTF-8 is played from the open file.
        const QString asText = QFile::decodeName(path);
        if (QFile::encodeName(asText) == path)
            shell().window<VideoPlayer>().setUrl(asText);
        else
            shell().window<VideoPlayer>().setLocalFile(path);
        shell().window<VideoPlayer>().show();
    }
}

bool MyFilesWindow::keyPreview(int keyCode, int)
{
    if (!isLoaded() || (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter))
        return false;
    if (c().List1.currentIndex() < 0)
        return false;
    openCurrent();
    return true;
}
