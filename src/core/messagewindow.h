#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

#include <functional>
#include <optional>

class Shell;

struct MessageElements;

// The system's own dialog: every question and notice goes through it. It
// opens growing and fading in. Each kind of message has its own call, and a
// question carries what its confirm does; nothing of an earlier message is
// left behind when another one is shown, closed or cancelled.
class MessageWindow final : public host::Form
{
public:
    explicit MessageWindow(Shell &shell);
    ~MessageWindow() override;

    static constexpr double kDesignLabelHeight = 1365;
    static constexpr double kGrowStep = 120;
    static constexpr int kFadeStep = 5;
    static constexpr int kSettledOpacity = 225;

    qint32 TargetHeight = 0;
    qint32 ShownHeight = 0;
    qint32 FadeAlpha = 0;

    // A notice: the close button only; centred, or in the alignment the
    // dialog has. Asked for while the screen is locked (by a timer or a
    // late answer), it waits for the login.
    void showNotice(const QString &text, bool centred = false);
    // A notice of the login panel itself, shown over the lock.
    void showLoginNotice(const QString &text);
    // The exit question of the desktop and the menu bar: its confirm ends
    // the program.
    void askExit(bool centred);
    // A newer version was found: confirm opens the app store.
    void askUpdate(const QString &text, std::function<void()> openStore);
    // "是否确认设定?": confirm shows "密码设置成功!" and runs store, which may
    // say otherwise through setText(); the dialog stays open, and a second
    // confirm only closes it.
    void askNewPassword(std::function<void()> store);
    // An anime entry: no confirm or cancel, a play picture that runs play
    // (which returns whether the dialog may close) and the close button.
    void showAnimeEntry(const QString &text, std::function<bool()> play);
    // Replaces the text of the dialog as it stands (its buttons unchanged).
    void setText(const QString &text);
    QString text();

    bool isExitQuestion() const { return m_current.kind == Kind::Exit; }

    // The screen is locked: a dialog that is open goes aside (hidden, its
    // question kept) so that the login's own notices can use the window;
    // bringBack() shows it again after the login, or else the last message
    // asked for while locked.
    void setAsideForLock();
    void bringBack();

    bool keyPreview(int keyCode, int shift) override;

private:
    friend struct ::Inspect;
    MessageElements &e();

    enum class Kind { Notice, Exit, Question, Entry };
    struct Message
    {
        Kind kind = Kind::Notice;
        QString text;
        bool centred = false;
        std::function<void()> confirm; // empty: confirm closes
        std::function<bool()> play;
        // Shown over the lock: the login's own notices and the exit
        // question. Any other waits for the login.
        bool overLock = false;
    };

    void createElements(QWidget *surface) override;
    void destroyElements() override;
    void loaded() override;
    void adjustTick();
    void transitionTick();
    void present(Message message, bool reload);
    void confirmPressed();
    void closePressed();
    void playPressed();

    Shell &m_shell;
    std::unique_ptr<MessageElements> m_e;
    Message m_current;
    std::optional<Message> m_aside;
    // m_aside is the dialog the lock set aside, not a later message.
    bool m_setAside = false;
};

struct MessageElements
{
    MessageElements(QWidget *surface, host::Clock &clock);
    host::PictureBox Picture1;
    host::PictureBox 关闭;
    host::Timer 过渡动画; // grows and fades the dialog in
    host::Timer 动态调整; // fits the height to the text, once
    host::Label Label3;
    host::PictureBox 确认按钮;
    host::PictureBox 取消按钮;
    host::PictureBox Image2;
};
