#pragma once

#include "core/chrome.h"

#include <memory>

struct FilesElements;

// Lists the pictures and videos of the User folder as large icons; a double
// click opens a picture in the image viewer or plays a video.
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

protected:
    void wireContent(FilesElements &elements) override;
    void contentLoaded() override;

private:
    QPixmap thumbnail(const QString &path) const;
    QList<QPixmap> m_imageList;
};

struct FilesElements
{
    FilesElements(QWidget *surface, Shell &shell);
    host::PictureBox Picture2;
    host::ListView List1;
};
