#pragma once

#include "apps/anime/animeassistant.h"
#include "core/systemwindow.h"

// What the tests look at inside a window: its elements and the values it
// keeps to itself. The windows of the system reach each other only through
// their methods.
struct Inspect
{
    template<class W>
    static auto &e(W &window)
    {
        return window.e();
    }
    template<class W>
    static auto &c(W &window)
    {
        return window.c();
    }
    static qint32 &autoUpdate(SystemWindow &system) { return system.AutoUpdate; }
    static qint32 &wallpaper(SystemWindow &system) { return system.Wallpaper; }
    static qint32 screenWidth(SystemWindow &system) { return system.ScreenWidth; }
};

// A window's elements (E) or a chrome window's content (C).
template<class W>
auto &E(W &window)
{
    return Inspect::e(window);
}
template<class W>
auto &C(W &window)
{
    return Inspect::c(window);
}
