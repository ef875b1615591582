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
    QIcon icon(QStringLiteral(":/velmora.png"));
    icon.addFile(QStringLiteral(":/velmora-256.png"));
    QApplication::setWindowIcon(icon);
    loadQtTranslations(app);
    substituteJapaneseFonts();
}
