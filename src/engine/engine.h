#pragma once

#include "wire/webwire.h"

#include <QObject>
#include <QSize>

#include <map>
#include <memory>

class QSocketNotifier;
class QWebEnginePage;
class EngineView;

// The web engine's side of the conversation with the shell: reads the
// shell's messages from standard input, keeps the views it opened, and
// writes what happens in them to the protocol's output. The process ends
// when the shell closes its input (the shell ended or let go of it).
class Engine final : public QObject
{
public:
    // output: the protocol's output; frames: the socket the frames' memory
    // goes over.
    Engine(int output, int frames);
    ~Engine() override;
    Q_DISABLE_COPY_MOVE(Engine)

    template<class M>
    void send(qint32 view, M message)
    {
        write(wire::encode(view, std::move(message)));
    }
    // Sends the memory of a view's two frame buffers; its generation names
    // it in the Buffers message that follows.
    quint32 sendBuffers(int first, int second);
    // A page asks for a new window: a view of its own that the shell is told
    // of, and decides where to show (or closes).
    QWebEnginePage *openWindowFor(qint32 opener);

protected:
    // Paints, cursor changes and menus of every view pass here.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EngineView *owner(const QObject *object) const;
    void reportComposing();
    void readInput();
    void handle(const wire::Message &message);
    void write(const QByteArray &bytes);
    EngineView *find(qint32 id) const;
    void input(EngineView &view, const wire::Message &message);

    int m_output;
    wire::FrameSocket m_frames;
    quint32 m_generation = 0;
    bool m_greeted = false;
    QSocketNotifier *m_input;
    wire::Reader m_reader;
    std::map<qint32, std::unique_ptr<EngineView>> m_views;
    // Views the engine opens count down, so they never meet the shell's.
    qint32 m_nextOwnId = -1;
};
