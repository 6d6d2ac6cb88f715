#pragma once

#include <QString>

namespace host {

// The window designs name Windows fonts; map them to Noto CJK SC so Chinese
// text looks the same whatever LANG is, and serif Chinese never falls back to
// Japanese forms.
void installFontSubstitutions();

// Points fontconfig (and with it the web views) at fonts.conf in the given
// folder when it exists. Must run before the application object exists.
void useFontConfig(const QString &folder);

// Hands back the resident pages of the CJK font files once what was drawn
// from them is in the glyph cache; they return from the disk cache when a new
// text needs them.
void releaseFontPages();

} // namespace host
