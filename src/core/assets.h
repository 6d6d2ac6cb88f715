#pragma once

#include "host/picture.h"

// The pictures compiled in from the artwork generator, by file name
// ("close-button.png"). A name that does not exist gives a null picture.
namespace assets {

QPixmap pixmap(const QString &name);
inline host::Picture picture(const QString &name) { return {pixmap(name), 0, {}}; }

} // namespace assets
