#pragma once

#include "host/picture.h"

// The pictures compiled in from the artwork generator, by file name
// ("close-button.png"). A name that does not exist gives a null picture.
namespace assets {

QPixmap pixmap(const QString &name);
// Whether the screen draws at more than one device pixel per design pixel;
// the pictures then come from their versions drawn at twice the pixels.
// Asked on the screen's thread.
bool wantsDoublePixels();
// A picture decoded on any thread, from its version at twice the pixels
// where doublePixels asks for one and there is one.
QImage image(const QString &name, bool doublePixels);
inline host::Picture picture(const QString &name) { return {pixmap(name), 0, {}}; }

} // namespace assets
