#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Geometry is kept in twips (15 per logical pixel at 96 dpi), the unit the
// configuration files and the window layouts speak. Pixels only appear at the
// Qt boundary.
namespace host {

inline constexpr double kTwipsPerPixel = 15.0;

// Banker's rounding, the rule the system uses whenever it stores a
// fractional value in a whole-number variable.
inline double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    return std::nearbyint(v); // default FE_TONEAREST rounds halves to even
}

// Rounds half to even and clamps to the signed 16-bit range: a drag past the
// range stops at its end instead of wrapping or failing.
inline qint16 toInt16(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = roundHalfEven(v);
    if (r <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    if (r >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    return static_cast<qint16>(r);
}

inline qint32 toInt32(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = roundHalfEven(v);
    if (r <= std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (r >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(r);
}

inline int twipsToPixels(double twips) { return toInt32(twips / kTwipsPerPixel); }

inline double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

} // namespace host
