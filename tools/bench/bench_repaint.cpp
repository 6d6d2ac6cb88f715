// Cost of one repaint of the whole screen in the states the shell animates:
// the desktop at rest, a window half faded in, and the message window
// growing. Run: build/tools/bench/pelorix-bench-repaint [-iterations N]
#include "apps/settings/settingswindow.h"
#include "core/messagewindow.h"

#include "testmain.h"
#include "testshell.h"

#include <QTest>

class BenchRepaint final : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestShell> m_t;

private Q_SLOTS:
    void initTestCase()
    {
        m_t = std::make_unique<TestShell>();
        m_t->build();
        QVERIFY(m_t->bootToDesktop());
        m_t->rollUp();
    }

    void desktopAtRest()
    {
        QBENCHMARK {
            m_t->screen().repaint();
        }
    }

    void windowHalfFaded()
    {
        SettingsWindow &s = m_t->shell().window<SettingsWindow>();
        s.show();
        m_t->advance(8 * 16);
        QVERIFY(s.opacity() > 0 && s.opacity() < 255);
        QBENCHMARK {
            m_t->screen().repaint();
        }
        s.unload();
    }

    void messageGrowing()
    {
        MessageWindow &msg = m_t->shell().message();
        msg.askExit(true);
        m_t->advance(12 * 16);
        QBENCHMARK {
            m_t->screen().repaint();
        }
        msg.unload();
    }

    void cleanupTestCase() { m_t.reset(); }
};

PELORIX_TEST_MAIN(BenchRepaint)
#include "bench_repaint.moc"
