#pragma once

#include <QStringList>

namespace host {

// Asks the kernel to reclaim the resident pages of the mapped files whose
// path contains one of the given names (a library no longer in use, say).
// Only what can be read back from the file is dropped; the pages return on
// their next use. Returns the number of kilobytes that were resident there.
qint64 releaseMappedPages(const QStringList &names);

// Hands the allocator's free pages back to the system, in every arena: what
// a torn-down engine freed would otherwise stay resident until reused.
void releaseFreeHeap();

} // namespace host
