/*
 * Builds the My Files window: a grey picture strip above an icon list, placed in design units at
 * construction and resized once the content has loaded. contentLoaded reads the User folder in
 * name order. Each name containing .jpg gets a 48 x 48 thumbnail, and each name containing .mkv
 * gets the shared film icon. A double click on the list calls openCurrent, which passes the chosen
 * picture to the image viewer or the video path to the video player.
 */
#include "myfileswindow.h"

#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "core/assets.h"
#include "core/messagewindow.h"
#include "core/shell.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

FilesElements::FilesElements(QWidget *surface, Shell &)
    : Picture2(surface, QColor(224, 224, 224))
    , List1(surface, QSize(MyFilesWindow::kIconSize, MyFilesWindow::kIconSize))
{
    Picture2.setGeometry(0, 480, 10095, 495);
    List1.setGeometry(0, 960, 10095, 5055);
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

MyFilesWindow::~MyFilesWindow() = default;

void MyFilesWindow::wireContent(FilesElements &elements)
{
    elements.List1.onDoubleClick = [this] { openCurrent(); };
}

QPixmap MyFilesWindow::thumbnail(const QString &path) const
{
    // Decoded at a small size: the list only ever shows 48 x 48.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // An invalid size leaves the reader unscaled, so nothing is computed from it.
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    QPixmap tile(kIconSize, kIconSize);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    if (image.isNull()) {
        // A picture that cannot be decoded is still listed, as a grey tile.
        p.fillRect(tile.rect(), QColor(192, 192, 192));
        return tile;
    }
    // Centres the scaled picture on the transparent tile. A 48 x 36 image is drawn at (0, 6),
    // which leaves transparent bands of 6 pixels above and below.
    p.drawImage(QPointF((kIconSize - image.width()) / 2.0, (kIconSize - image.height()) / 2.0),
                image);
    return tile;
}

void MyFilesWindow::contentLoaded()
{
    FilesElements &c = this->c();
    c.Picture2.setHeight(600);
    c.List1.setGeometry(0, 1100, width(), height() - 1100);
    m_imageList = {assets::pixmap(QStringLiteral("film.png"))};
    // Starts at 2 because index 0 already holds the film icon. Each picture is appended at index
    // NextIcon - 1: the first at 1, the second at 2, and so on.
    NextIcon = 2;
    UserFolder = shell().path(QStringLiteral("User"));
    // A missing folder lists nothing.
    const QStringList names = QDir(UserFolder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // A name counts as a picture when it contains .jpg anywhere, case-sensitive. This test
        // comes first, so a name containing both .jpg and .mkv is listed as a picture.
        if (name.contains(QLatin1String(".jpg"))) {
            m_imageList.append(thumbnail(UserFolder + QLatin1Char('/') + name));
            c.List1.addItem(name, m_imageList.at(NextIcon - 1));
            ++NextIcon;
        } else if (name.contains(QLatin1String(".mkv"))) {
            c.List1.addItem(name, m_imageList.at(0));
        }
    }
}

void MyFilesWindow::openCurrent()
{
    const QString name = this->c().List1.currentText();
    const QString path = UserFolder + QLatin1Char('/') + name;
    // Uses the same substring tests as the listing, so each name opens the way its icon suggests.
    if (name.contains(QLatin1String(".jpg"))) {
        const host::Picture picture = host::Picture::fromFile(path);
        // The file is decoded again at full size. A file that showed only as a grey tile in the
        // list gets the notice here instead of the viewer.
        if (picture.isNull()) {
            shell().message().showNotice(QStringLiteral("无法打开这张图片，文件可能已损坏。"));
            return;
        }
        shell().imageViewer().open(picture);
    } else if (name.contains(QLatin1String(".mkv"))) {
        shell().videoPlayer().setUrl(path);
        shell().videoPlayer().show();
    }
}
