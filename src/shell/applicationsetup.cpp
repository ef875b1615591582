#include "shell/applicationsetup.h"

#include "common/programtexts.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The standard dialogs and message-box buttons in Japanese.
void loadQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// The stored default faces, shown in the gothic faces this system has.
void substituteJapaneseFonts() {
    QFont::insertSubstitution(ProportionalGothicFace, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(GothicFace, QStringLiteral("IPAGothic"));
}

} // namespace

void prepareApplication(QApplication& app) {
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(VELMORA_VERSION_MAJOR)
                                            .arg(VELMORA_VERSION_MINOR)
                                            .arg(VELMORA_VERSION_PATCH));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    // The sizes a window manager draws for a window; desktops find the
    // larger ones through the desktop entry's installed icon.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/velmora-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    loadQtTranslations(app);
    substituteJapaneseFonts();
}
