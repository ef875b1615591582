#include "common/settingsstore.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "preview/previewpane.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

bool engineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libQt6WebEngine");
}

} // namespace

// This program does not link the engine: what it maps, the pane loaded.
// Each function runs as its own test, with VELMORA_PREVIEW_PLUGIN naming the
// built library or a file that is not there.
class tst_PreviewLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hiddenPaneMapsNoEngine();
    void missingLibraryLeavesANote();
};

// Until F12 shows the pane, no part of the engine is in the process.
void tst_PreviewLoad::hiddenPaneMapsNoEngine() {
    if (!QFileInfo::exists(qEnvironmentVariable("VELMORA_PREVIEW_PLUGIN")))
        QSKIP("runs with VELMORA_PREVIEW_PLUGIN naming the built library");
    TestServices t;
    frmMDI mdi{t.services};
    mdi.Load();
    QTest::keyClicks(mdi.documents().document(1)->Text1(), QStringLiteral("<p>x</p>"));
    QTest::qWait(PreviewControl::PauseMs * 2);
    QVERIFY(!mdi.findChild<PreviewPane*>());
    QVERIFY(!engineMapped());

    mdi.findChild<QAction*>(QStringLiteral("mnuFPreviewPane"))->trigger();
    QVERIFY(mdi.findChild<PreviewPane*>());
    QTRY_VERIFY_WITH_TIMEOUT(engineMapped(), 20000);
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("PreviewPane")),
             QStringLiteral("1"));
}

// Without the library the pane says what is missing and the editor works.
void tst_PreviewLoad::missingLibraryLeavesANote() {
    if (QFileInfo::exists(qEnvironmentVariable("VELMORA_PREVIEW_PLUGIN")))
        QSKIP("runs with VELMORA_PREVIEW_PLUGIN naming a file that is not there");
    TestServices t;
    t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("PreviewPane"),
                            QStringLiteral("1"));
    frmMDI mdi{t.services};
    mdi.Load();
    auto* pane = mdi.findChild<PreviewPane*>();
    QVERIFY(pane);
    QTRY_COMPARE(pane->note(), PreviewNotes::LibraryMissing);
    QVERIFY(!pane->view());

    frmNotePad* page = mdi.documents().document(1);
    QTest::keyClicks(page->Text1(), QStringLiteral("<p>x</p>"));
    QVERIFY(page->text().startsWith(QStringLiteral("<p>x</p>")));
    QTest::qWait(PreviewControl::PauseMs * 2);
    QCOMPARE(pane->note(), PreviewNotes::LibraryMissing);
    // F12 still hides and shows the pane.
    QAction* item = mdi.findChild<QAction*>(QStringLiteral("mnuFPreviewPane"));
    item->trigger();
    QVERIFY(!pane->isVisible());
    QVERIFY(!item->isChecked());
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("PreviewPane")),
             QStringLiteral("0"));
}

QTEST_MAIN(tst_PreviewLoad)
#include "tst_previewload.moc"
