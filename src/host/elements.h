#pragma once

#include "element.h"
#include "picture.h"

#include <QColor>
#include <QFont>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;

namespace host {

// Draws an optional background colour and a picture at its natural size from
// the top-left corner.
class PictureSurface final : public QWidget
{
public:
    explicit PictureSurface(QWidget *parent);
    void setPicture(const Picture &picture);
    const Picture &picture() const { return m_picture; }
    void setBackColor(const QColor &color);
    QColor backColor() const { return m_back; }
    void setBorderColor(const QColor &color);
    // A wallpaper covers an area (the screen) from the box's top left on any
    // screen: scaled, keeping its aspect ratio, centred on the area and
    // cropped at its edges; the box may be smaller than the area (the lock
    // cover rolling up). With no area a picture is drawn at its own size.
    void setCoverArea(QSize area);
    QSize coverArea() const { return m_coverArea; }
    // A window's own surface paints every one of its pixels while its
    // background colour is opaque: what lies beneath it is then not drawn.
    void setOpaqueWhenFilled(bool opaque);
    // Everything the surface paints, with this opacity (1 for none).
    void setPaintOpacity(double opacity);
    // Whether painting with an opacity looks exactly as the surface drawn
    // whole and then blended: nothing it paints overlaps anything else it
    // paints (a background alone, or an opaque picture covering it all).
    bool paintsOneLayer() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The pixmap to draw for the area, and the part of it that covers the
    // area (in its pixels).
    const QPixmap &coverPixmap(QRect *part);
    Picture m_picture;
    QSize m_coverArea;
    // The picture scaled and cropped for the area when it must be scaled;
    // one that only needs cropping is drawn from itself, with no copy.
    QPixmap m_scaled;
    void updateOpaque();
    bool pictureCovers() const;
    QColor m_back;
    QColor m_border;
    bool m_opaqueWhenFilled = false;
    double m_paintOpacity = 1.0;
};

// Picture box: a container with a background colour and a picture.
class PictureBox final : public Element
{
public:
    explicit PictureBox(QWidget *parent, const QColor &back = Qt::transparent);
    PictureSurface *surface() const { return static_cast<PictureSurface *>(widget()); }
    void setPicture(const Picture &picture);
    const Picture &picture() const;
    void setBackColor(const QColor &color);
    QColor backColor() const;
};

// Image: a picture with no background of its own.
using Image = PictureBox;

class Label final : public Element
{
public:
    explicit Label(QWidget *parent, const QString &caption = {});
    QLabel *label() const;
    QString caption() const;
    void setCaption(const QString &caption);
    void setForeColor(const QColor &color);
    QColor foreColor() const { return m_fore; }
    void setBackColor(const QColor &color); // transparent for none
    void setFont(const QFont &font);
    QFont font() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;
    // Auto size: with word wrap the height follows the text at the current
    // width; without it both width and height follow the text.
    void setAutoSize(bool autoSize);
    void setWordWrap(bool wordWrap);
    // Width of the caption on one line, in twips.
    double textWidth() const;
    // The width another text would take in the label's font, in twips.
    double textWidth(const QString &text) const;
    // Sizes the label to its caption now (with auto size on).
    void adjustSize() { fit(); }

private:
    void fit();
    void applyPalette();
    QColor m_fore = Qt::black;
    QColor m_back = Qt::transparent;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_fitting = false;
};

// A push button; its click arrives through onClick.
class CommandButton final : public Element
{
public:
    CommandButton(QWidget *parent, const QString &caption);
    void setFont(const QFont &font);
};

// Rectangle outline with an optional fill.
class Shape final : public Element
{
public:
    explicit Shape(QWidget *parent, const QColor &border, const QColor &fill = Qt::transparent);
    void setBorderColor(const QColor &color);
};

class TextBox final : public Element
{
public:
    explicit TextBox(QWidget *parent);
    QLineEdit *edit() const;
    // Whether an input method may write into the box (not into a box of
    // digits or a password).
    void allowInputMethod(bool allow);
    QString text() const;
    void setText(const QString &text);
    void setFont(const QFont &font);
    void setFocus();
};

// A straight line between two points of its container (twips).
class Line final : public Element
{
public:
    explicit Line(QWidget *parent, const QColor &color = Qt::black, double widthPx = 1);
    void setPoints(double x1, double y1, double x2, double y2);
    double x1() const { return m_x1; }
    double x2() const { return m_x2; }
    double y1() const { return m_y1; }
    double y2() const { return m_y2; }
    void setX1(double x1) { setPoints(x1, m_y1, m_x2, m_y2); }
    void setX2(double x2) { setPoints(m_x1, m_y1, x2, m_y2); }

private:
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    double m_widthPx;
};

// Pages of which one is shown; elements of a page are built on page(i).
class TabControl final : public Element
{
public:
    TabControl(QWidget *parent, int pages);
    QWidget *page(int index) const;
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    void setCurrentPage(int index);
    // Shows a row of page headers across the top that choose the page.
    void setHeaders(const QStringList &captions);
    // Pages are added and removed at the end only.
    QWidget *addPage(const QString &caption = {});
    void removeLastPage();
    // A caption shows as given, "&" included.
    void setCaption(int index, const QString &caption);
    QString caption(int index) const;
    QTabBar *headers() const { return m_headers; }
    // The current page changed (by a header click or by the program).
    std::function<void(int)> onCurrentChanged;

protected:
    void geometryChanged() override;

private:
    std::vector<QWidget *> m_pages;
    QTabBar *m_headers = nullptr;
    int m_current = 0;
};

// Icon view of items (text and an icon from the list's image list).
class ListView final : public Element
{
public:
    ListView(QWidget *parent, QSize iconSize);
    QListWidget *list() const;
    void addItem(const QString &text, const QPixmap &icon);
    void setItemIcon(int index, const QPixmap &icon);
    int count() const;
    QString itemText(int index) const;
    // Text of the current item; empty when there is none.
    QString currentText() const;
    // Row of the current item; -1 when there is none.
    int currentIndex() const;
    void setCurrentIndex(int index);
};

// A font as the window designs name it: family, size in points, bold.
QFont designFont(const QString &family, double points, bool bold = false);

} // namespace host
