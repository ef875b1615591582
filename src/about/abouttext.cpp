/*
 * Builds the About box's text from version numbers, which programVersion takes from the build's
 * VELMORA_VERSION values, and a fixed list of five lines.
 */
#include "about/abouttext.h"

#include <QStringList>

VersionNumbers programVersion() {
    return {VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH};
}

QString aboutText(const VersionNumbers& version) {
    const QStringList lines{
        QStringLiteral("KORVA for Windows95 "),
        QStringLiteral("V-%1.%2 [Build:%3]")
            .arg(version.major)
            .arg(version.minor)
            .arg(version.revision),
        QStringLiteral("Copyright (C) 2026 The Velmora developers. "
                       "Free to use, copy and share; no warranty of any kind."),
        QStringLiteral("E-Mail : velmora-dev@example.org"),
        QStringLiteral("URL : https://velmora.example.org/"),
    };
    // The revision fills the Build field, so version 1, 2, 3 gives "V-1.2 [Build:3]".
    return lines.join(QStringLiteral("\r\n"));
}
