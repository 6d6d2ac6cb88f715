#pragma once

#include <QString>

namespace host {

// Everything the system shows is Simplified Chinese, Qt's own texts too (a
// text box's menu, a web view's menu). Installs Qt's Chinese translation of
// the given catalogue ("qtbase", "qtwebengine") from the Qt installation;
// false when it is not there, and the texts stay in English.
bool installChineseTranslation(const QString &catalogue);

} // namespace host
