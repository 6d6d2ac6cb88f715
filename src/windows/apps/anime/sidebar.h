#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

#include <QDate>

#include <memory>
#include <vector>

class Shell;

struct SidebarElements
{
    SidebarElements(QWidget *surface, Shell &shell);
    host::Timer Timer1; // slides out beside the assistant
    host::Timer Timer2; // slides back and closes
    host::Timer Timer3; // adds the day's entries one by one
    host::Shape Shape1;
    host::Image Image1;
    std::vector<std::unique_ptr<host::Label>> 选项卡;
};

// The anime assistant's day chooser: thirteen date tabs around today. It
// slides out beside the assistant when it gets the focus and back when it
// loses it; a tab fills the assistant's list entry by entry.
class Sidebar final : public host::FormOf<SidebarElements, Shell>
{
public:
    explicit Sidebar(Shell &shell);

    static constexpr int kTabs = 13;
    static constexpr int kOpacity = 220;

    // Kept while the sidebar is closed.
    qint16 StepCounter = 0;
    qint16 MarkerPosition = 0;
    qint16 EntryCounter = 0;

    void chooseTab(int k);
    // The assistant's timeline has arrived: a day chosen before is shown.
    void timelineArrived();
    // The date tab k stands for: the day the tabs were made, not the clock's
    // day when it is clicked.
    QDate tabDate(int k) const { return m_today.addDays(-6 + k); }

protected:
    void activated() override;
    void deactivated() override;

private:
    void wire(SidebarElements &e) override;
    void loaded() override;
    void slideOutTick();
    void slideBackTick();
    void entryTick();
    void slide(double step);
    QDate m_today;
    int m_chosenTab = -1; // in this opening
};
