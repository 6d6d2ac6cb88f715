// The message window: its grow-and-fade opening, its tall-text layout and
// the branches of its buttons.
#include "apps/files/myfileswindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/store/appstorewindow.h"
#include "core/chrome.h"
#include "core/configstore.h"
#include "core/imagestore.h"
#include "core/messagewindow.h"
#include "desktop/passwordmodule.h"

#include "testmain.h"
#include "testshell.h"

#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Drives the message dialog through a simulated shell and checks its behaviour. Each test builds a
// TestShell, opens the dialog with askExit, showNotice, askUpdate or askNewPassword, and then runs
// the opening through the helper open, which steps the shell clock one frame per call. After that
// it presses buttons or keys and checks three things: whether the screen has ended, whether the
// dialog is still loaded, and what caption and key file contents are left behind. The confirm
// callbacks passed to askUpdate and askNewPassword capture local state, so each test can see
// exactly which question's confirm actually ran.
class TestMessage final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // Runs the opening to its end; returns the number of growth ticks.
    static int open(TestShell &t, MessageWindow &msg)
    {
        // The first step after a show runs the size adjustment (动态调整) and only then starts the
        // growth timer (过渡动画), so it is not counted as a tick.
        t.advance(kFrame); // the size adjustment
        int ticks = 0;
        // The cap of 200 stops the loop if the growth timer never switches off; the returned count
        // would then be 200 and fail any tick comparison.
        while (E(msg).过渡动画.enabled() && ticks < 200) {
            t.advance(kFrame);
            ++ticks;
        }
        return ticks;
    }

private Q_SLOTS:
    void oneLineTextGrowsInTwentySevenTicks()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.askExit(true);
        QVERIFY(msg.isTopmost());
        // askExit has already fixed TargetHeight, but the window starts at zero height until the
        // frames run.
        QCOMPARE(msg.height(), 0.0);
        QCOMPARE(msg.TargetHeight, 3015);
        t.advance(kFrame);
        QVERIFY(E(msg).过渡动画.enabled());
        QVERIFY(!E(msg).动态调整.enabled());
        // Each growth tick adds 120 to ShownHeight: 26 ticks give 26 × 120 = 3120, already past
        // the target of 3015. The window height is not yet clamped, and FadeAlpha sits at 130
        // while growing.
        t.advance(26 * kFrame);
        QCOMPARE(msg.ShownHeight, 3120);
        QCOMPARE(msg.FadeAlpha, 130);
        QCOMPARE(msg.opacity(), 130);
        // The 27th tick snaps the height to 3015, stops the timer and settles opacity at 225, so
        // 27 = ceil(3015 / 120) + 1.
        t.advance(kFrame);
        QCOMPARE(msg.height(), 3015.0);
        QCOMPARE(msg.opacity(), 225);
        QVERIFY(!E(msg).过渡动画.enabled());
        QCOMPARE(E(msg).Label3.alignment(), Qt::AlignHCenter);
        // For one-line text the confirm button sits at a fixed offset below the design label
        // height.
        QCOMPARE(E(msg).确认按钮.top(), MessageWindow::kDesignLabelHeight + 765);
    }

    void tallTextMakesTheWindowTaller()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        QString text;
        // Seven long lines push the label above 1365, so the layout takes the branch that sizes
        // the window from the label.
        for (int i = 0; i < 7; ++i)
            text += QStringLiteral("这是一段很长的更新日志，用来撑高消息窗口的文字区域。\r\n");
        msg.showNotice(text, true);
        const double label = E(msg).Label3.height();
        // On failure the message prints the actual label height, which shows whether the tall
        // branch was reached at all.
        QVERIFY2(label > 1365, qPrintable(QString::number(label)));
        const int ticks = open(t, msg);
        // In the tall layout the target is label + 1650 and both buttons sit at label × 1.2. For
        // example, a label of 1500 gives a target of 3150 and ceil(3150 / 120) + 1 = 28 ticks.
        QCOMPARE(msg.TargetHeight, int(label + 1650));
        QCOMPARE(msg.height(), label + 1650);
        QCOMPARE(E(msg).确认按钮.top(), label * 1.2);
        QCOMPARE(E(msg).取消按钮.top(), label * 1.2);
        QCOMPARE(ticks, int(std::ceil((label + 1650) / 120.0)) + 1);
        QCOMPARE(msg.opacity(), 225);
    }

    void exactMultipleAndVeryTallStillSettle_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("peak");
        // 3120 is exactly 26 × 120, so the last growth tick lands on the target itself; 9000 lies
        // past 6120, where opacity stays at 255 throughout the growth.
        QTest::newRow("multiple of 120") << 3120 << 130;
        QTest::newRow("past 6120 stays opaque while growing") << 9000 << 255;
    }
    void exactMultipleAndVeryTallStillSettle()
    {
        QFETCH(int, target);
        QFETCH(int, peak);
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.showNotice(QStringLiteral("短"));
        // One step lets the short notice's size adjustment run first, so the overwrite below is
        // the target that the growth actually heads for.
        t.advance(kFrame);
        msg.TargetHeight = target;
        int highest = 0;
        while (E(msg).过渡动画.enabled()) {
            t.advance(kFrame);
            // Opacity is sampled only while the timer is still running, so the settled 225 never
            // counts towards the peak.
            if (E(msg).过渡动画.enabled())
                highest = std::max(highest, msg.opacity());
        }
        QCOMPARE(highest, peak);
        QCOMPARE(msg.height(), double(target));
        QCOMPARE(msg.opacity(), 225);
    }

    void confirmEndsTheProgram()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.askExit(false);
        open(t, msg);
        // A right click on the confirm button is ignored; only the left button answers the
        // question.
        t.click(E(msg).确认按钮, Qt::RightButton, {480, 480});
        QVERIFY(!t.screen().hasEnded());
        t.click(E(msg).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(t.screen().hasEnded());
        QCOMPARE(t.screen().exitCode(), 0);
        // Once the program has ended, the label shows the closing caption and the confirm button
        // is hidden, so it cannot be pressed twice.
        QCOMPARE(E(msg).Label3.caption(), QStringLiteral("正在关闭..."));
        QVERIFY(!E(msg).确认按钮.isVisible());
    }

    void cancelOnlyCloses()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.askExit(false);
        open(t, msg);
        t.click(E(msg).取消按钮, Qt::LeftButton, {480, 480});
        // Cancel unloads the dialog and leaves the screen running.
        QVERIFY(!msg.isLoaded());
        QVERIFY(!t.screen().hasEnded());
    }

    void updatePromptOpensTheStore()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.askUpdate(
                QStringLiteral("检测到新的软件版本，是否需要更新？\r\n新的软件版本号为:V3.1.0"),
                [&] { shell.window<AppStoreWindow>().show(); });
        open(t, msg);
        t.click(E(msg).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!t.screen().hasEnded());
        QVERIFY(shell.window<AppStoreWindow>().isVisible());
        QVERIFY(!msg.isLoaded());
    }

    // A question's confirm belongs to that question: whatever came before
    // (answered, left open, cancelled, closed by a key, or replaced by a
    // notice), the exit question's confirm ends the program, and nothing
    // of the earlier question runs.
    void confirmDoesWhatItsOwnQuestionAsks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("left");
        QTest::newRow("update prompt left open") << "update"
                                                 << "open";
        QTest::newRow("update prompt cancelled") << "update"
                                                 << "cancel";
        QTest::newRow("update prompt closed by Esc") << "update"
                                                     << "esc";
        QTest::newRow("update prompt, then a notice") << "update"
                                                      << "notice";
        QTest::newRow("password question left open") << "password"
                                                     << "open";
        QTest::newRow("password question cancelled") << "password"
                                                     << "cancel";
        QTest::newRow("password question closed by Esc") << "password"
                                                         << "esc";
        QTest::newRow("password question, then a notice") << "password"
                                                          << "notice";
    }
    void confirmDoesWhatItsOwnQuestionAsks()
    {
        QFETCH(QString, before);
        QFETCH(QString, left);
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        bool storeOpened = false;
        bool passwordStored = false;
        // Opens a first question whose callback only sets a flag, so a stale confirm would show up
        // as a true flag.
        if (before == QLatin1String("update"))
            msg.askUpdate(QStringLiteral("检测到新的软件版本"), [&] { storeOpened = true; });
        else
            msg.askNewPassword([&] { passwordStored = true; });
        open(t, msg);
        if (left == QLatin1String("cancel"))
            t.click(E(msg).取消按钮, Qt::LeftButton, {480, 480});
        else if (left == QLatin1String("esc"))
            t.key(Qt::Key_Escape);
        else if (left == QLatin1String("notice"))
            msg.showNotice(QStringLiteral("锁屏壁纸设置成功！"));
        // After a cancel or Esc the first question must be unloaded; a notice replaces it and
        // keeps the dialog loaded, and "open" leaves it loaded as it was.
        if (left != QLatin1String("open"))
            QVERIFY(left == QLatin1String("notice") || !msg.isLoaded());
        // The exit question is then asked over whatever state is left, and Return has to end the
        // program without running either earlier callback.
        msg.askExit(false);
        open(t, msg);
        t.key(Qt::Key_Return);
        QVERIFY(t.screen().hasEnded());
        QCOMPARE(E(msg).Label3.caption(), QStringLiteral("正在关闭..."));
        QVERIFY(!storeOpened);
        QVERIFY(!passwordStored);
    }

    // Enter confirms a question, Esc cancels it; a notice goes on either.
    void keysAnswerTheDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("open");
        // Both Return and keypad Enter confirm, Esc cancels and unloads, and any other key leaves
        // the dialog open; a notice closes on Enter and on Esc alike.
        QTest::newRow("exit, Enter") << "exit" << int(Qt::Key_Return) << true << true;
        QTest::newRow("exit, keypad Enter") << "exit" << int(Qt::Key_Enter) << true << true;
        QTest::newRow("exit, Esc") << "exit" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("exit, a letter") << "exit" << int(Qt::Key_A) << false << true;
        QTest::newRow("notice, Enter") << "notice" << int(Qt::Key_Return) << false << false;
        QTest::newRow("notice, Esc") << "notice" << int(Qt::Key_Escape) << false << false;
    }
    void keysAnswerTheDialog()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        QFETCH(bool, ended);
        QFETCH(bool, open);
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        if (dialog == QLatin1String("exit"))
            msg.askExit(false);
        else
            msg.showNotice(QStringLiteral("密码已关闭!"));
        // The qualified name is needed because the fetched bool open hides the helper inside this
        // method.
        TestMessage::open(t, msg);
        t.key(key);
        QCOMPARE(t.screen().hasEnded(), ended);
        QCOMPARE(msg.isLoaded(), open);
    }

    // Enter on a question does what its confirm does: the update prompt
    // opens the store, "是否确认设定?" stores the password.
    void enterConfirmsTheQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("update prompt") << "update";
        QTest::newRow("是否确认设定?") << "password";
    }
    void enterConfirmsTheQuestion()
    {
        QFETCH(QString, question);
        // Uses the default TestShell and a full boot, because both questions here are raised by
        // the desktop flow rather than called directly.
        TestShell t;
        const bool update = question == QLatin1String("update");
        // Setting the version before build lets the run after boot raise the update prompt, whose
        // text ends with that version.
        if (update)
            t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        if (update) {
            QVERIFY(t.stepUntil([&] { return shell.message().isVisible(); }));
            QVERIFY(t.messageText().endsWith(QStringLiteral("V9.9.9")));
        } else {
            t.askToSetPassword(QStringLiteral("111111"));
            QCOMPARE(t.messageText(), QStringLiteral("是否确认设定?"));
        }
        t.settleMessage();
        // Return is only delivered to the active form, so the dialog must hold focus before the
        // key is sent.
        QCOMPARE(t.screen().activeForm(), &shell.message());
        t.key(Qt::Key_Return);
        if (update) {
            QVERIFY(shell.window<AppStoreWindow>().isVisible());
        } else {
            QCOMPARE(t.messageText(), QStringLiteral("密码设置成功!"));
            // The key file has to hold exactly these four bytes after the 111111 entry.
            QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")),
                     QByteArray("\x07\xb2\x01\x00", 4));
        }
    }

    // The digits stored are those in the box when the confirm is pressed:
    // edited while the question is open, the new ones.
    void thePasswordIsReadAtTheConfirm()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // Unloads anything the boot left in the dialog, so the password question opens on its own.
        shell.message().unload();
        t.askToSetPassword(QStringLiteral("111111"));
        QCOMPARE(t.messageText(), QStringLiteral("是否确认设定?"));
        SettingsElements &c = C(shell.window<SettingsWindow>());
        t.settleMessage();
        // The box is cleared and retyped after the question is already up; the confirm must store
        // 222222, which is why the expected bytes differ from the 111111 case.
        c.密码设定.setText({});
        QTest::keyClicks(c.密码设定.edit(), QStringLiteral("222222"));
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QCOMPARE(t.messageText(), QStringLiteral("密码设置成功!"));
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), QByteArray("\x0e\x64\x03\x00", 4));
    }

    // Over a white window the white dialog keeps an edge of its own: along
    // its sides the screen shows a line darker than the dialog inside and
    // the window outside.
    void theDialogStandsOutFromAWhiteWindow()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        shell.message().unload();
        shell.window<MyFilesWindow>().show();
        t.advance(17 * kFrame);
        MessageWindow &msg = shell.message();
        msg.askExit(false);
        t.settleMessage();
        // Posted events are flushed and the screen repainted so the grab shows the settled dialog
        // rather than an older frame.
        QCoreApplication::sendPostedEvents();
        t.screen().repaint();
        const QImage shown
                = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                        QImage::Format_RGB32);
        const QRect d = msg.surface()->geometry();
        const QRect files = shell.window<MyFilesWindow>().surface()->geometry();
        // The dialog, widened by 2 pixels, must lie inside the files window, so the outside
        // samples fall on the white window and not the desktop.
        QVERIFY(files.contains(d.adjusted(-2, -2, 2, 2)));
        const auto grey = [&](int x, int y) { return qGray(shown.pixel(x, y)); };
        // Each side: a point on the edge and the way inwards.
        const std::pair<QPoint, QPoint> sides[] = {{{d.left(), d.center().y()}, {1, 0}},
                                                   {{d.right(), d.center().y()}, {-1, 0}},
                                                   {{d.center().x(), d.bottom()}, {0, -1}}};
        for (const auto &[edge, inwards] : sides) {
            const int line = grey(edge.x(), edge.y());
            const QPoint in = edge + inwards * 3;
            const QPoint out = edge - inwards * 3;
            // The edge pixel must be more than 20 grey levels darker than both the point 3 pixels
            // inside and the point 3 pixels outside.
            QVERIFY2(line + 20 < grey(out.x(), out.y()) && line + 20 < grey(in.x(), in.y()),
                     qPrintable(QStringLiteral("edge %1 inside %2 outside %3")
                                        .arg(line)
                                        .arg(grey(in.x(), in.y()))
                                        .arg(grey(out.x(), out.y()))));
        }
    }

    // A notice that does not centre its text keeps the alignment the
    // dialog has; only a centred one, or a question that opens it afresh,
    // sets it.
    void noticesKeepTheAlignment_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("centred");
        QTest::newRow("after a centred notice") << "centred notice" << true;
        QTest::newRow("after the menu bar's centred question") << "centred question" << true;
        // A non-centred question opened afresh resets the alignment, so the notices that follow
        // are not centred.
        QTest::newRow("after the desktop's question, opened afresh") << "question" << false;
        QTest::newRow("in a dialog opened afresh") << "" << false;
    }
    void noticesKeepTheAlignment()
    {
        QFETCH(QString, before);
        QFETCH(bool, centred);
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        if (before == QLatin1String("centred notice"))
            msg.showNotice(QStringLiteral("锁屏壁纸设置成功！"), true);
        else if (before == QLatin1String("centred question"))
            msg.askExit(true);
        else if (before == QLatin1String("question"))
            msg.askExit(false);
        // Two notices in a row are checked, so the alignment also has to survive one notice
        // replacing another.
        for (const char *text : {"密码已关闭!", "图片尺寸过大，显示可能不完全"}) {
            msg.showNotice(QString::fromUtf8(text));
            QCOMPARE(bool(E(msg).Label3.label()->alignment() & Qt::AlignHCenter), centred);
        }
    }

    void passwordPrompt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("six digits stored") << "012345"
                                           << "密码设置成功!" << QByteArray("\x39\x30\x00\x00", 4);
        QTest::newRow("too short") << "1234"
                                   << "密码设置过短,请重试!" << QByteArray("\x7b\x00\x00\x00", 4);
        QTest::newRow("pasted letters refused")
                << "12a456"
                << "请输入正确的密码格式!" << QByteArray("\x7b\x00\x00\x00", 4);
        // Worth the stored "no password": it would switch the lock off.
        QTest::newRow("value of no password refused")
                << "000123"
                << "该密码不可用,请重试!" << QByteArray("\x7b\x00\x00\x00", 4);
    }
    void passwordPrompt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, key);
        TestShell t({false, true});
        Shell &shell = t.build();
        // The callback writes and then clears this copy; an empty box later proves that the
        // confirm ran the callback.
        QString box = typed;
        MessageWindow &msg = shell.message();
        msg.askNewPassword([&] {
            shell.window<PasswordModule>().SetPassword(box);
            box.clear();
        });
        open(t, msg);
        QCOMPARE(E(msg).Label3.caption(), QStringLiteral("是否确认设定?"));
        t.click(E(msg).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!t.screen().hasEnded());
        QVERIFY(msg.isVisible());
        QCOMPARE(E(msg).Label3.caption(), shown);
        QVERIFY(box.isEmpty());
        // Every refused entry leaves the key file with the same four bytes, so a refusal never
        // writes.
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), key);
        // The confirm is spent: a second one is an OK that closes the
        // notice, never a shut-down.
        t.click(E(msg).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!t.screen().hasEnded());
        QVERIFY(!msg.isLoaded());
    }

    void anUnwritableKeyFileIsReported()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        // A folder where the key file belongs: the write cannot succeed.
        QFile::remove(t.path(QStringLiteral("配置文件/key.ini")));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("配置文件/key.ini"))));
        MessageWindow &msg = shell.message();
        msg.askNewPassword(
                [&] { shell.window<PasswordModule>().SetPassword(QStringLiteral("456789")); });
        open(t, msg);
        t.click(E(msg).确认按钮, Qt::LeftButton, {480, 480});
        QCOMPARE(E(msg).Label3.caption(), QStringLiteral("密码设置失败!"));
        QVERIFY(!t.screen().hasEnded());
    }

    void noticeCloseButton()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.showNotice(QStringLiteral("锁屏壁纸设置成功！"), true);
        open(t, msg);
        QVERIFY(!E(msg).确认按钮.isVisible());
        // Hovering with no button pressed switches the close picture to store index 6.
        t.moveTo(E(msg).关闭, {240, 240}, Qt::NoButton);
        QCOMPARE(E(msg).关闭.picture().storeIndex, 6);
        // As with the confirm button, a right click does not close the dialog.
        t.click(E(msg).关闭, Qt::RightButton, {240, 240});
        QVERIFY(msg.isLoaded());
        t.click(E(msg).关闭, Qt::LeftButton, {240, 240});
        QVERIFY(!msg.isLoaded());
        QVERIFY(!t.screen().hasEnded());
    }

    void titleBarDrags()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        MessageWindow &msg = shell.message();
        msg.askExit(false);
        open(t, msg);
        const double left = msg.left();
        // The 600-pixel move between press and release is what shifts the dialog's left edge; the
        // release point does not add to it.
        t.press(E(msg).Picture1, Qt::LeftButton, {2000, 200});
        t.moveTo(E(msg).Picture1, {2600, 200});
        t.release(E(msg).Picture1, Qt::LeftButton, {2000, 200});
        QCOMPARE(msg.left(), left + 600);
    }
};

PELORIX_TEST_MAIN(TestMessage)
#include "tst_message.moc"
