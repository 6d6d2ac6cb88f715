#include "displayscale.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

namespace host {

double displayScale(QSize devicePixels, double densityScale)
{
    if (devicePixels.isEmpty())
        return 1.0;
    const double ratio = std::min(double(devicePixels.width()) / kDesignScreen.width(),
                                  double(devicePixels.height()) / kDesignScreen.height());
    if (ratio < 1.5)
        return 1.0;
    const double wanted = std::floor(ratio * 4) / 4;
    const double density = densityScale > 0 ? densityScale : 1.0;
    return std::max(1.0, wanted / density);
}

double displayScale(const QScreen *screen)
{
    if (!screen || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return 1.0;
    const double ratio = screen->devicePixelRatio();
    return displayScale((QSizeF(screen->geometry().size()) * ratio).toSize(), ratio);
}

} // namespace host
