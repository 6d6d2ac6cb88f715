#pragma once

#include <QString>

#include <array>

// The three desktop icons, in the order of their position files: the
// element that shows each, the file under 配置文件/Application that keeps
// its place, and the name of the window it opens. The desktop, the icon
// service, the boot's file check and the configuration store all go by
// this one list.
struct DesktopIcon
{
    QString element;
    QString file;
    QString opens;
};

inline const std::array<DesktopIcon, 3> &desktopIcons()
{
    static const std::array<DesktopIcon, 3> icons = {{
            {QStringLiteral("Bilibili"), QStringLiteral("Bilibili.ini"), QStringLiteral("B站助手")},
            {QStringLiteral("OSstore"), QStringLiteral("OSstore.ini"), QStringLiteral("应用商店")},
            {QStringLiteral("Weather"), QStringLiteral("OSweather.ini"), QStringLiteral("天气")},
    }};
    return icons;
}
