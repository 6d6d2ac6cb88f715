#pragma once

#include "core/chrome.h"

#include <QImage>
#include <QObject>

#include <atomic>
#include <map>
#include <memory>

struct FilesElements;

// Lists the pictures and videos of the User folder as large icons; a double
// click opens a picture in the image viewer or plays a video. Every name is
// listed at once with a placeholder tile; the thumbnails are decoded on
// worker threads and fill in, in list order, as they are ready.
class MyFilesWindow final : public ChromeWindowOf<FilesElements>
{
public:
    explicit MyFilesWindow(Shell &shell);
    ~MyFilesWindow() override;

    static ChromeSpec design();
    static constexpr int kIconSize = 48;

    QString UserFolder;
    qint32 NextIcon = 2;

    // The icon list: position 1 is the film icon, pictures follow.
    const QList<QPixmap> &imageList() const { return m_imageList; }
    void openCurrent();
    // Thumbnails of this opening still being decoded.
    int thumbnailsPending() const { return int(m_pictureRows.size()) - m_nextShown; }

    // The 48 x 48 tile of a picture file, decoded at a small size with its
    // EXIF orientation; a grey tile for a file that cannot be decoded. Safe
    // on any thread.
    static QImage thumbnailTile(const QByteArray &path);
    static QImage placeholderTile();

    // Enter opens the selected entry.
    bool keyPreview(int keyCode, int shift) override;

protected:
    void wireContent(FilesElements &elements) override;
    void contentLoaded() override;
    void fadeOutEnded() override;

private:
    void cancelThumbnails();
    void thumbnailReady(int picture, const QImage &tile);
    QList<QPixmap> m_imageList;
    QList<QByteArray> m_rowPaths; // the file of each list row, as the file system names it
    // This opening's decoding: the list row of each picture, the tiles that
    // came before their turn, the next picture to show, and the flag that
    // stops the jobs not started yet when the window closes or reopens.
    std::vector<int> m_pictureRows;
    std::map<int, QImage> m_early;
    int m_nextShown = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::unique_ptr<QObject> m_jobs; // receives the tiles; replaced per opening
};

struct FilesElements
{
    FilesElements(QWidget *surface, Shell &shell);
    host::PictureBox Picture2;
    host::ListView List1;
};
