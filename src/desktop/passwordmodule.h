#pragma once

#include <QString>

#include <functional>

class Shell;
namespace host {
class TextBox;
}

// The desktop password (安全加密算法): a six-digit number kept in key.ini,
// compared as a number. Its two values live for the whole run.
class PasswordModule final
{
public:
    explicit PasswordModule(Shell &shell);
    Q_DISABLE_COPY_MOVE(PasswordModule)

    qint32 SavedKey = 123;
    qint32 KeyLock = 0;

    QString keyFile() const;

    // The password boxes take digits and Backspace only as typed text.
    static void keepDigits(int &keyAscii);
    // Makes a box a password box: digits as typed text, the editing keys
    // as in any box, no context menu (its Paste would pass the filter, and
    // its entries would not be in the system's language); onEnter runs for
    // Enter when given.
    static void makePasswordBox(host::TextBox &box, std::function<void()> onEnter = {});
    static bool allDigits(const QString &text);

    void LoadPassword();
    // After the status bar has rolled up: the login panel replaces the dock
    // and the icons while a password is in force.
    void ApplyLock();
    // The login key: compares the typed digits with the saved number.
    void Login();
    void RemovePassword();
    // Stores the settings window's new password (six digits) in key.ini.
    void SetPassword();

    // Supplied by the settings window: its new-password text and how to
    // empty that box. Without a settings window both do nothing.
    std::function<QString()> newPasswordText;
    // The key file was there but could not be read at the last load.
    bool keyUnreadable() const { return m_keyUnreadable; }
    std::function<void()> clearNewPassword;
    // Hides the settings window's password field, confirm label and hint.
    std::function<void()> hidePasswordControls;
    void clearNewPasswordBox()
    {
        if (clearNewPassword)
            clearNewPassword();
    }

private:
    Shell &m_shell;
    bool m_keyUnreadable = false;
};
