#pragma once

#include "webwire.h"

#include <QObject>
#include <QSize>

#include <functional>
#include <map>
#include <memory>

class QProcess;

namespace host {

// The web engine's process as the shell sees it: started for the first view
// and ended with the last one, so that nothing of the engine stays once the
// browser closes. The views it serves are numbered; its messages go to the
// view they concern.
class WebProcess final : public QObject, public std::enable_shared_from_this<WebProcess>
{
public:
    using Receiver = std::function<void(const web::Message &)>;

    // The process the views share: the running one, else a new one for a
    // screen of this size (in pixels) and ratio.
    static std::shared_ptr<WebProcess> shared(QSize screenPixels, qreal ratio);
    // Where the engine's program is (beside the browser's library).
    static void setProgram(const QString &path);

    ~WebProcess() override;
    Q_DISABLE_COPY_MOVE(WebProcess)

    // A new view of the engine; its messages go to receive.
    qint32 open(Receiver receive);
    // Takes a view the engine opened for a page's new window.
    void adopt(qint32 view, Receiver receive);
    void close(qint32 view);
    template<typename... Fields>
    void send(web::Kind kind, qint32 view, const Fields &...fields)
    {
        write(web::encode(kind, view, fields...));
    }
    bool running() const;

private:
    WebProcess(QSize screenPixels, qreal ratio);
    void write(const QByteArray &bytes);
    void readOutput();

    QProcess *m_process;
    web::Reader m_reader;
    std::map<qint32, Receiver> m_views;
    qint32 m_nextId = 1;
};

} // namespace host
