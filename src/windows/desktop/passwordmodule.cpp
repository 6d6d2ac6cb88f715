#include "passwordmodule.h"

#include "core/configstore.h"
#include "core/messagewindow.h"
#include "core/shell.h"
#include "core/systemcommands.h"

#include "bars/dock.h"
#include "bars/statusbar.h"
#include "desktop.h"

#include "host/screen.h"

#include <QLineEdit>

#include <algorithm>

PasswordModule::PasswordModule(Shell &shell)
    : m_shell(shell)
{
}

QString PasswordModule::keyFile() const { return m_shell.path(config::files::key()); }

void PasswordModule::keepDigits(int &keyAscii)
{
    if (!((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8))
        keyAscii = 0;
}

void PasswordModule::makePasswordBox(host::TextBox &box, std::function<void()> onEnter)
{
    box.edit()->setContextMenuPolicy(Qt::NoContextMenu);
    // Digits only: no input method starts here (its candidates would show
    // what is typed, and nothing it writes is a digit).
    box.allowInputMethod(false);
    box.edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData
                                    | Qt::ImhNoPredictiveText);
    box.onKeyPress = [onEnter = std::move(onEnter)](int &keyAscii) {
        if (keyAscii == 13 && onEnter) {
            keyAscii = 0;
            onEnter();
            return;
        }
        keepDigits(keyAscii);
    };
}

bool PasswordModule::allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

void PasswordModule::LoadPassword()
{
    // The raw open creates an empty key file when only the file is missing;
    // an empty or short file means no password.
    config::touchKey(keyFile());
    const std::optional<qint32> key = config::readKeyChecked(keyFile());
    // A key file that is there but cannot be read keeps the lock shut.
    m_keyUnreadable = !key.has_value();
    SavedKey = key.value_or(config::kNoPassword);
    KeyLock = m_keyUnreadable || SavedKey != config::kNoPassword ? 1 : 0;
}

bool PasswordModule::lockedOut() const { return m_shell.screen().lock().isEngaged(); }

void PasswordModule::SetPassword(const QString &typed)
{
    MessageWindow &msg = m_shell.message();
    // Whoever asks: behind the lock the password stays as it is.
    if (lockedOut()) {
        msg.setText(QStringLiteral("密码设置失败!"));
        return;
    }
    if (typed.size() < 6 && (typed.isEmpty() || allDigits(typed))) {
        msg.setText(QStringLiteral("密码设置过短,请重试!"));
        return;
    }
    if (!allDigits(typed) || typed.size() > 6) {
        // Text pasted past the digit filter is refused, never stored.
        msg.setText(QStringLiteral("请输入正确的密码格式!"));
        return;
    }
    // Six digits worth the stored "no password" value would silently
    // switch the lock off: refused.
    if (typed.toInt() == config::kNoPassword) {
        msg.setText(QStringLiteral("该密码不可用,请重试!"));
        return;
    }
    if (!config::writeKey(keyFile(), typed.toInt()))
        msg.setText(QStringLiteral("密码设置失败!"));
}

void PasswordModule::lockScreen()
{
    host::Lock &lock = m_shell.screen().lock();
    if (!lock.isEngaged())
        m_shell.message().setAsideForLock();
    lock.engage({&m_shell.window<StatusBar>(), &m_shell.window<Desktop>(), &m_shell.message()});
    Desktop &desktop = m_shell.window<Desktop>();
    desktop.showIcons(false);
    desktop.showLoginPanel(false);
    m_shell.window<StatusBar>().showMenuButton(false);
}

void PasswordModule::ApplyLock()
{
    if (KeyLock != 1)
        return;
    lockScreen();
    m_shell.window<Dock>().hide();
    m_shell.window<Desktop>().showLoginPanel(true);
    if (m_keyUnreadable)
        m_shell.message().showLoginNotice(QStringLiteral("无法读取密码文件，请检查文件权限。"));
}

void PasswordModule::Login()
{
    Desktop &desktop = m_shell.window<Desktop>();
    const QString typed = desktop.typedPassword();
    if (typed.isEmpty()) {
        m_shell.message().showLoginNotice(QStringLiteral("请输入密码!"));
        return;
    }
    if (m_keyUnreadable) {
        // Read again: the permissions may have been put right meanwhile.
        const std::optional<qint32> key = config::readKeyChecked(keyFile());
        if (!key) {
            m_shell.message().showLoginNotice(QStringLiteral("无法读取密码文件，请检查文件权限。"));
            desktop.clearPassword();
            return;
        }
        m_keyUnreadable = false;
        SavedKey = *key;
    }
    // Six digits are typed, as at setting: the number compared drops the
    // leading zeros of a password such as 012345, and without this five
    // digits would open it.
    bool ok = typed.size() == 6 && allDigits(typed);
    const double value = ok ? typed.toDouble(&ok) : 0;
    if (!ok || value != double(SavedKey)) {
        m_shell.message().showLoginNotice(QStringLiteral("密码输入错误,请重试!"));
        desktop.clearPassword();
        return;
    }
    KeyLock = 0;
    desktop.showLoginPanel(false);
    // What the lock hid comes back as it was, the dialog it set aside too.
    m_shell.screen().lock().release();
    m_shell.window<StatusBar>().showMenuButton(true);
    m_shell.window<Dock>().show();
    desktop.showIcons(true);
    if (m_shell.screen().activeForm() == &desktop)
        desktop.focusFirstIcon();
    m_shell.message().bringBack();
    m_shell.commands().showHeldUpdatePrompt();
}

void PasswordModule::RemovePassword()
{
    if (lockedOut())
        return;
    config::writeKey(keyFile(), config::kNoPassword);
    m_shell.message().showNotice(QStringLiteral("密码已关闭!"));
}
