#pragma once

// Every reader of outside data, behind one entry point, for the fuzz
// targets (one reader each) and for the corpus regression test (all of
// them, every stored input). Each call must return without a crash, a hang
// or a sanitizer report, whatever the bytes.

#include <QByteArray>
#include <QStringList>

namespace fuzz {

// The readers by name: "config", "key", "daily", "version", "timeline",
// "weather", "page", "picture".
QStringList readers();
// Runs one reader over the bytes; false for an unknown reader.
bool run(const QString &reader, const QByteArray &bytes);

} // namespace fuzz
