#include "messagewindow.h"

#include "assets.h"
#include "chrome.h"
#include "imagestore.h"
#include "shell.h"
#include "systemcommands.h"

#include "host/screen.h"
#include "host/units.h"

using namespace std::chrono_literals;

namespace {
constexpr auto kTransitionInterval = 1ms;
constexpr auto kAdjustInterval = 10ms;

} // namespace

MessageElements::MessageElements(QWidget *surface, host::Clock &clock)
    : Picture1(surface, QColor(244, 244, 246))
    , 关闭(Picture1.widget())
    , 过渡动画(clock, kTransitionInterval, false)
    , 动态调整(clock, kAdjustInterval, false)
    , Label3(surface)
    , 确认按钮(surface)
    , 取消按钮(surface)
    , Image2(surface)
{
    Picture1.setGeometry(0, 0, 4575, 495);
    关闭.setGeometry(120, 0, 480, 480);
    关闭.setPicture(assets::picture(QStringLiteral("message-close.png")));
    关闭.setVisible(false);
    Label3.setGeometry(360, 600, 3705, MessageWindow::kDesignLabelHeight);
    Label3.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5, true));
    Label3.setForeColor(QColor(30, 30, 30));
    Label3.setWordWrap(true);
    Label3.setAutoSize(true);
    确认按钮.setGeometry(600, 2040, 960, 960);
    确认按钮.setPicture(assets::picture(QStringLiteral("confirm-ring.png")));
    取消按钮.setGeometry(2880, 2040, 960, 960);
    取消按钮.setPicture(assets::picture(QStringLiteral("cancel-sign.png")));
    Image2.setGeometry(2040, 2280, 390, 390);
    Image2.setPicture(assets::picture(QStringLiteral("play-triangle.png")));
    Image2.setVisible(false);
}

MessageWindow::MessageWindow(Shell &shell)
    : host::Form(shell.screen(),
                 {QStringLiteral("消息窗口"), 4560, 3015, host::StartPosition::CenterOwner, 0, 0,
                  Qt::white})
    , m_shell(shell)
{
}

MessageWindow::~MessageWindow() = default;

MessageElements &MessageWindow::e()
{
    load();
    return *m_e;
}

void MessageWindow::createElements(QWidget *surface)
{
    m_e = std::make_unique<MessageElements>(surface, m_shell.clock());
    MessageElements &e = *m_e;
    e.动态调整.setHandler([this] { adjustTick(); });
    e.过渡动画.setHandler([this] { transitionTick(); });
    chrome::wireSharedDrag(e.Picture1, *this, m_shell.drag, false);
    chrome::wireHover(e.关闭, [this] { return m_shell.images().picture(6); });
    e.关闭.onMouseDown = [this](int button, int, double, double) {
        if (button != host::LeftButton)
            return;
        if (m_shell.FilesMissing)
            screen().end(0);
        else
            unload();
    };
    e.确认按钮.onMouseDown = [this](int button, int, double, double) {
        if (button == host::LeftButton)
            confirmPressed();
    };
    e.取消按钮.onMouseDown = [this](int button, int, double, double) {
        if (button != host::LeftButton)
            return;
        Systemupdate = false;
        Systemkey = false;
        unload();
    };
    e.Image2.onMouseDown = [this](int button, int, double, double) {
        if (button != host::LeftButton)
            return;
        unload();
        if (m_shell.links.playAnimeEntry)
            m_shell.links.playAnimeEntry();
    };
}

void MessageWindow::destroyElements() { m_e.reset(); }

void MessageWindow::loaded()
{
    MessageElements &e = *m_e;
    setTopmost(true);
    makeLayered();
    setOpacity(0);
    e.Label3.move(e.Picture1.left() + 360, e.Picture1.top() + 600);
    e.确认按钮.setTop(e.Label3.height() + 765);
    e.取消按钮.setTop(e.确认按钮.top());
    e.确认按钮.setLeft(e.Picture1.left() + 600);
    e.取消按钮.setLeft(e.确认按钮.left() + 2300);
    m_exitQuestion = false;
    ShownHeight = 0;
    FadeAlpha = 0;
    TargetHeight = host::toInt32(height());
    setHeight(0);
    e.动态调整.setEnabled(true);
}

void MessageWindow::adjustTick()
{
    MessageElements &e = *m_e;
    const double labelHeight = e.Label3.height();
    if (labelHeight > kDesignLabelHeight && labelHeight + 1650 != height()) {
        setHeight(labelHeight + 1650);
        e.确认按钮.setTop(labelHeight * 1.2);
        e.取消按钮.setTop(e.确认按钮.top());
        TargetHeight = host::toInt32(height());
    }
    e.过渡动画.setEnabled(true);
    e.动态调整.setEnabled(false);
}

void MessageWindow::transitionTick()
{
    MessageElements &e = *m_e;
    if (ShownHeight < TargetHeight) {
        ShownHeight += qint32(kGrowStep);
        // A very tall text would take the opacity past 255; it stays opaque
        // while it grows and settles like every other dialog.
        FadeAlpha = std::min(FadeAlpha + kFadeStep, 255);
        setHeight(ShownHeight);
        makeLayered();
        setOpacity(FadeAlpha);
    } else {
        setHeight(TargetHeight);
        setOpacity(kSettledOpacity);
        e.过渡动画.setEnabled(false);
    }
}

void MessageWindow::confirmPressed()
{
    MessageElements &e = *m_e;
    if (Systemupdate) {
        Systemupdate = false;
        if (m_shell.links.openStore)
            m_shell.links.openStore();
        unload();
    } else if (Systemkey) {
        e.Label3.setCaption(QStringLiteral("密码设置成功!"));
        Systemkey = false;
        if (m_shell.links.storeNewPassword)
            m_shell.links.storeNewPassword();
    } else if (m_exitQuestion) {
        e.确认按钮.setVisible(false);
        e.取消按钮.setVisible(false);
        e.Label3.setCaption(QStringLiteral("正在关闭..."));
        screen().end(0);
    } else {
        // A password notice in the question layout: its OK closes it.
        unload();
    }
}

void MessageWindow::showNotice(const QString &text, bool centred)
{
    MessageElements &el = e();
    el.确认按钮.setVisible(false);
    el.取消按钮.setVisible(false);
    el.关闭.setVisible(true);
    if (centred)
        el.Label3.setAlignment(Qt::AlignHCenter);
    el.Label3.setCaption(text);
    show();
}

void MessageWindow::ask(const QString &text, bool centred)
{
    unload();
    MessageElements &el = e();
    if (centred)
        el.Label3.setAlignment(Qt::AlignHCenter);
    el.Label3.setCaption(text);
    show();
}

void MessageWindow::askExit(bool centred)
{
    ask(QStringLiteral("真的要退出吗？"), centred);
    m_exitQuestion = true;
}
