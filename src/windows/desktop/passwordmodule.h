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
    // Stores 123 and says so.
    void RemovePassword();
    // Stores a new password of six digits in key.ini; anything else is
    // refused, and the dialog that asked says why.
    void SetPassword(const QString &typed);
    // The key file was there but could not be read at the last load.
    bool keyUnreadable() const { return m_keyUnreadable; }

    // From the start of a lock to the login only the cover, the desktop
    // with its login panel and the login's notices are there: every other
    // window is hidden and comes back as it was after the login.
    void lockScreen();

private:
    // The screen is locked: nothing may change the password now.
    bool lockedOut() const;
    Shell &m_shell;
    bool m_keyUnreadable = false;
};
