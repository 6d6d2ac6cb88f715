#include "messagewindow.h"

#include "assets.h"
#include "chrome.h"
#include "imagestore.h"
#include "shell.h"

#include "host/accessible.h"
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
    host::describe({{&关闭, QAccessible::Button, QStringLiteral("关闭")},
                    {&确认按钮, QAccessible::Button, QStringLiteral("确定")},
                    {&取消按钮, QAccessible::Button, QStringLiteral("取消")},
                    {&Image2, QAccessible::Button, QStringLiteral("播放")}});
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
    // Its close button, the only one in its title bar, stays in reach.
    chrome::wireSharedDrag(e.Picture1, *this, m_shell.drag, false, [this](QPointF wanted) {
        const MessageElements &e = *m_e;
        return chrome::reachable(screen(), wanted, e.Picture1.height(), e.关闭.left(),
                                 e.关闭.left() + e.关闭.width());
    });
    chrome::wireHover(
            e.关闭, [this] { return m_shell.images().picture(StoreImage::MessageCloseHighlight); });
    e.关闭.onMouseDown = host::onLeft([this] { closePressed(); });
    e.确认按钮.onMouseDown = host::onLeft([this] { confirmPressed(); });
    e.取消按钮.onMouseDown = host::onLeft([this] { unload(); });
    e.Image2.onMouseDown = host::onLeft([this] { playPressed(); });
}

void MessageWindow::destroyElements()
{
    // Whatever the dialog asked goes with it.
    m_current = {};
    m_e.reset();
}

void MessageWindow::loaded()
{
    MessageElements &e = *m_e;
    setTopmost(true);
    // Over a white window (settings, My Files) the white dialog would blend
    // into it: a hairline a shade darker than its title bar keeps it apart.
    setEdge(QColor(196, 196, 204));
    makeLayered();
    setOpacity(0);
    e.Label3.move(e.Picture1.left() + 360, e.Picture1.top() + 600);
    e.确认按钮.setTop(e.Label3.height() + 765);
    e.取消按钮.setTop(e.确认按钮.top());
    e.确认按钮.setLeft(e.Picture1.left() + 600);
    e.取消按钮.setLeft(e.确认按钮.left() + 2300);
    m_current = {};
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

void MessageWindow::present(Message message, bool reload)
{
    // Nothing but the login's notices and the exit question shows over the
    // lock; what a window behind it asks for is shown after the login,
    // unless a dialog the lock set aside comes back then.
    if (!message.overLock && screen().lock().isEngaged()) {
        if (!m_setAside)
            m_aside = std::move(message);
        return;
    }
    // A question opens afresh; a notice takes the window as it stands.
    if (reload)
        unload();
    MessageElements &el = e();
    const bool question = message.kind == Kind::Exit || message.kind == Kind::Question;
    el.确认按钮.setVisible(question);
    el.取消按钮.setVisible(question);
    el.关闭.setVisible(!question);
    el.Image2.setVisible(message.kind == Kind::Entry);
    // Only a caller that centres its text sets the alignment; any other
    // leaves it as the window has it (left once loaded afresh).
    if (message.centred)
        el.Label3.setAlignment(Qt::AlignHCenter);
    m_current = std::move(message);
    setText(m_current.text);
    // Enter confirms a question: its confirm shows that it is the default.
    screen().setDefaultControl(this, question ? el.确认按钮.widget() : nullptr);
    show();
}

void MessageWindow::showNotice(const QString &text, bool centred)
{
    present({Kind::Notice, text, centred, {}, {}}, false);
}

void MessageWindow::showLoginNotice(const QString &text)
{
    present({Kind::Notice, text, false, {}, {}, true}, false);
}

void MessageWindow::askExit(bool centred)
{
    present({Kind::Exit,
             QStringLiteral("真的要退出吗？"),
             centred,
             [this] {
                 MessageElements &e = *m_e;
                 e.确认按钮.setVisible(false);
                 e.取消按钮.setVisible(false);
                 setText(QStringLiteral("正在关闭..."));
                 screen().end(0);
             },
             {},
             true},
            true);
}

void MessageWindow::askUpdate(const QString &text, std::function<void()> openStore)
{
    present({Kind::Question,
             text,
             false,
             [this, openStore = std::move(openStore)] {
                 if (openStore)
                     openStore();
                 unload();
             },
             {}},
            true);
}

void MessageWindow::askNewPassword(std::function<void()> store)
{
    present({Kind::Question,
             QStringLiteral("是否确认设定?"),
             false,
             [this, store = std::move(store)] {
                 setText(QStringLiteral("密码设置成功!"));
                 if (store)
                     store();
             },
             {}},
            false);
}

void MessageWindow::showAnimeEntry(const QString &text, std::function<bool()> play)
{
    present({Kind::Entry, text, false, {}, std::move(play)}, false);
}

void MessageWindow::setText(const QString &text)
{
    MessageElements &el = e();
    el.Label3.setCaption(text);
    m_current.text = text;
    // A screen reader reads the dialog's text with it and with each button.
    host::describe(self(), QAccessible::Dialog, name(), text);
    for (host::PictureBox *button : {&el.确认按钮, &el.取消按钮, &el.关闭, &el.Image2})
        button->widget()->setAccessibleDescription(text);
}

QString MessageWindow::text() { return isLoaded() ? m_e->Label3.caption() : QString(); }

void MessageWindow::confirmPressed()
{
    // Spent at once: a second confirm of the same dialog closes it.
    const std::function<void()> confirm = std::exchange(m_current.confirm, {});
    if (confirm)
        confirm();
    else
        unload();
}

void MessageWindow::closePressed()
{
    if (m_shell.FilesMissing)
        screen().end(0);
    else
        unload();
}

void MessageWindow::playPressed()
{
    const std::function<bool()> play = m_current.play;
    // A page that cannot be shown leaves its notice in this window.
    if (play && play())
        unload();
}

bool MessageWindow::keyPreview(int keyCode, int)
{
    if (!isLoaded())
        return false;
    const bool question = m_current.kind == Kind::Exit || m_current.kind == Kind::Question;
    switch (keyCode) {
    case Qt::Key_Escape:
        if (question)
            unload();
        else
            closePressed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (question)
            confirmPressed();
        else if (m_current.kind == Kind::Entry)
            playPressed();
        else
            closePressed();
        return true;
    default:
        return false;
    }
}

void MessageWindow::setAsideForLock()
{
    if (!isVisible())
        return;
    m_aside = m_current;
    m_aside->text = m_e->Label3.caption();
    m_setAside = true;
    unload();
}

void MessageWindow::bringBack()
{
    m_setAside = false;
    if (std::optional<Message> aside = std::exchange(m_aside, std::nullopt))
        present(std::move(*aside), true);
}
