/*
 * Maps the Windows font names that window designs use onto Noto CJK SC families, points fontconfig
 * at a bundled config, and hands back the CJK font files' resident pages.
 */
#include "fonts.h"

#include "residency.h"

#include <QFile>
#include <QFont>

namespace host {

void installFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")};
    // Tried in order: without the serif CJK face, the sans CJK face still gives Chinese forms.
    const QStringList serif{QStringLiteral("Noto Serif CJK SC"),
                            QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), sans);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), sans);
    // The light cut: Noto's DemiLight face, chosen by weight.
    QFont::insertSubstitutions(
            QStringLiteral("微软雅黑 Light"),
            {QStringLiteral("Noto Sans CJK SC DemiLight"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("新宋体"), serif);
}

void useFontConfig(const QString &folder)
{
    const QString conf = folder + QStringLiteral("/fonts.conf");
    // A FONTCONFIG_FILE already set in the environment wins over the folder's file.
    if (QFile::exists(conf) && qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
}

void releaseFontPages()
{
    // Passes file-name fragments that cover both the sans and the serif CJK font files.
    releaseMappedPages({QStringLiteral("NotoSansCJK"), QStringLiteral("NotoSerifCJK")});
}

} // namespace host
