#include "common/programtexts.h"
#include "common/qtseams.h"
#include "dialogs/qtcommondialogbackend.h"
#include "shell/frmmdi.h"
#include "common/settingsstore.h"

#include <QApplication>
#include <QFont>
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

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.png")));
    loadQtTranslations(app);
    substituteJapaneseFonts();

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings;
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    window.Load();
    return QApplication::exec();
}
