#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

class Shell;

struct MessageElements;

// The system's own dialog: every question and notice goes through it. It
// opens growing and fading in; its confirm button opens the app store (update
// prompt), stores a new password (password prompt) or ends the program.
class MessageWindow final : public host::Form
{
public:
    explicit MessageWindow(Shell &shell);
    ~MessageWindow() override;

    static constexpr double kDesignLabelHeight = 1365;
    static constexpr double kGrowStep = 120;
    static constexpr int kFadeStep = 5;
    static constexpr int kSettledOpacity = 225;

    MessageElements &e();

    // Mode flags; they belong to the window object and outlive unloads.
    bool Systemupdate = false;
    bool Systemkey = false;

    qint32 TargetHeight = 0;
    qint32 ShownHeight = 0;
    qint32 FadeAlpha = 0;

    // Notice layout (close button only) with the text, then shown.
    void showNotice(const QString &text, bool centred = false);
    // Reloads the window in its question layout with the text and shows it.
    void ask(const QString &text, bool centred = false);
    // The exit question of the desktop and the menu bar: the only dialog
    // whose plain confirm ends the program.
    void askExit(bool centred);
    bool isExitQuestion() const { return m_exitQuestion; }

private:
    void createElements(QWidget *surface) override;
    void destroyElements() override;
    void loaded() override;
    void adjustTick();
    void transitionTick();
    void confirmPressed();

    Shell &m_shell;
    std::unique_ptr<MessageElements> m_e;
    bool m_exitQuestion = false;
};

struct MessageElements
{
    MessageElements(QWidget *surface, host::Clock &clock);
    host::PictureBox Picture1;
    host::PictureBox 关闭;
    host::Timer 过渡动画;
    host::Timer 动态调整;
    host::Label Label3;
    host::PictureBox 确认按钮;
    host::PictureBox 取消按钮;
    host::PictureBox Image2;
};
