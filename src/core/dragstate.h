#pragma once

#include <QtGlobal>

// The one drag record shared by the desktop icons and the title bars: only one
// of them can be held at a time. Positions are signed 16-bit twips.
struct DragState
{
    bool Dragging = false;
    qint16 GrabX = 0;
    qint16 GrabY = 0;
    qint16 NewLeft = 0;
    qint16 NewTop = 0;
};

// The anime assistant's and the app store's own drag record.
struct WindowDragRecord
{
    bool Dragging = false;
    qint32 GrabX = 0;
    qint32 GrabY = 0;
};
