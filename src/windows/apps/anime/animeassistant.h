#pragma once

#include "core/chrome.h"

#include "net/http.h"

#include <QObject>

#include <memory>
#include <vector>

struct AnimeElements;

// The daily anime list: fetches the whole timeline when it opens; the
// sidebar's day tabs fill its date line and entries; an entry shows its
// details in the message window, from where its page opens in the browser.
class AnimeAssistant final : public ChromeWindowOf<AnimeElements>
{
public:
    explicit AnimeAssistant(Shell &shell);
    ~AnimeAssistant() override;

    static ChromeSpec design();
    static QString hint() { return QStringLiteral("请选择日期来查看每日番剧更新"); }
    static QString loadingText() { return QStringLiteral("正在加载..."); }
    // Until the timeline has arrived (or failed) for this opening.
    bool timelineLoading() const { return m_loading; }
    static QString fetchFailedText()
    {
        return QStringLiteral("暂时无法获取番剧时间表，请检查网络后重新打开。");
    }
    static constexpr double kEntryPitch = 500;

    // The whole timeline as it arrived this opening; empty when it failed.
    const QString &timelineText() const { return strHtml; }
    // The entry whose details the dialog shows.
    qint16 indexMark() const { return IndexMark; }

    // The day sidebar fills the window: a day's title and its first entry
    // line, the lines after it one by one, or all but the first removed.
    void showDay(const QString &title, const QString &firstLine);
    void addEntry(const QString &text);
    void removeEntriesAfterFirst();
    int entryCount();

protected:
    void wireContent(AnimeElements &elements) override;
    void contentLoaded() override;
    void fadeOutEnded() override;

private:
    friend struct ::Inspect;
    QString strHtml;
    qint16 IndexMark = 0;
    void timelineArrived(const host::Http::Result &r);
    bool m_loading = false;
    quint64 m_opening = 0;
    QObject m_transfers; // receives the answers; gone with the window
    void wireEntry(host::Label &entry, int index);
    void entryPressed(int index);
    // The entry's play picture: its page in the browser's first tab.
    bool playEntry();
};

struct AnimeElements
{
    AnimeElements(QWidget *surface, Shell &shell);
    host::CommandButton Command2;
    host::Label 日期;
    std::vector<std::unique_ptr<host::Label>> 内容;
};
