#pragma once

#include "clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace host {

// The program's clock: one Qt timer armed for the earliest due tick, so an idle
// shell wakes only when something is due.
class RealClock final : public Clock
{
public:
    RealClock();
    ~RealClock() override;
    qint64 now() const override { return m_elapsed.elapsed(); }

protected:
    void scheduleChanged() override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_wake;
};

} // namespace host
