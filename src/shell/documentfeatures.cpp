/*
 * Registers a factory for each named document feature with a DocumentDecorations registry, then
 * sets each on/off switch from the option that drives it and keeps it in step. TextBoxMarks builds
 * a TextBoxDecorations on the window's text box. The colour, line-number and wide-space factories
 * fetch their decorations from that object, so TextBoxMarks must be registered first. The other
 * factories capture the shared objects named in the context, so those objects have to outlive the
 * registry.
 */
#include "shell/documentfeatures.h"

#include "checker/pagecheckpane.h"
#include "documents/documentdecorations.h"
#include "documents/documenttextbox.h"
#include "documents/frmnotepad.h"
#include "findinfiles/findinfilescontrol.h"
#include "highlight/htmlhighlighter.h"
#include "highlight/textboxdecorations.h"
#include "highlight/viewoptions.h"
#include "highlight/widespacemarks.h"
#include "html/pagedocument.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoverystore.h"
#include "typingaids/typingaidoptions.h"
#include "typingaids/typingassistant.h"

#include <array>
#include <utility>

namespace {

using namespace DocumentFeature;

// Finds the TextBoxDecorations that the TextBoxMarks factory made on this text box.
TextBoxDecorations* marksOf(const DocumentParts& parts) {
    return TextBoxDecorations::of(&parts.textBox);
}

// True when at least one of the three aids is on.
bool anyTypingAid(const TypingAidOptions& options) {
    return options.autoClose() || options.completion() || options.linkedRename();
}

} // namespace

void registerDocumentFeatures(DocumentDecorations& features,
                              const DocumentFeatureContext& context) {
    // First: the three after it take their decorations from it.
    features.add(TextBoxMarks, [](const DocumentParts& parts) -> DocumentDecoration* {
        new TextBoxDecorations(&parts.textBox, parts.textBox);
        return nullptr; // the tag marks are always shown
    });
    features.add(Colours, [](const DocumentParts& parts) -> DocumentDecoration* {
        return marksOf(parts)->highlighter();
    });
    features.add(LineNumbers, [](const DocumentParts& parts) -> DocumentDecoration* {
        return marksOf(parts)->lineNumberSwitch();
    });
    features.add(WideSpaces, [](const DocumentParts& parts) -> DocumentDecoration* {
        return marksOf(parts)->wideSpaceMarks();
    });
    // The context may be a temporary at the call site, so each lambda captures the object it
    // refers to, not the context itself.
    TypingAidOptions& typingAids = context.typingAids;
    features.add(TypingAids, [&typingAids](const DocumentParts& parts) -> DocumentDecoration* {
        return new TypingAssistant(&parts.textBox, typingAids);
    });
    PageCheckControl& checker = context.checker;
    features.add(PageCheck, [&checker](const DocumentParts& parts) -> DocumentDecoration* {
        return checker.attach(&parts.textBox, &parts.page, marksOf(parts), parts.window.editMenu());
    });
    FindInFilesControl& findInFiles = context.findInFiles;
    features.add(FindInFiles, [&findInFiles](const DocumentParts& parts) -> DocumentDecoration* {
        findInFiles.attach(parts.window.editMenu());
        return nullptr;
    });
    RecoveryStore& store = context.recovery;
    features.add(Recovery, [&store](const DocumentParts& parts) -> DocumentDecoration* {
        // The title function can outlive the window; the QPointer then reads null and the title
        // comes back empty.
        const QPointer<frmNotePad> window(&parts.window);
        auto* keeper = new RecoveryKeeper(
            store, store.newId(), &parts.page,
            [window] { return window ? window->windowTitle() : QString(); }, &parts.textBox);
        // The copy goes with a normal close (saved, or "いいえ"); a crash or a
        // termination signal leaves it for the next start.
        QObject::connect(&parts.window, &frmNotePad::closed, keeper, &RecoveryKeeper::discard);
        return nullptr;
    });

    // The view options that switch a feature.
    static const std::array<std::pair<ViewSwitch, QString>, 4> ViewSwitched{{
        {ViewSwitch::Highlight, Colours},
        {ViewSwitch::LineNumbers, LineNumbers},
        {ViewSwitch::WideSpaces, WideSpaces},
        {ViewSwitch::CheckPane, PageCheck},
    }};
    const ViewOptions& view = context.viewOptions;
    // For example, with Highlight off, Colours starts disabled.
    for (const auto& [which, feature] : ViewSwitched)
        features.setEnabled(feature, view.isOn(which));
    // The table is static, so the lambda reads it without a capture. Using features as the context
    // object ends the connection along with the registry.
    QObject::connect(&view, &ViewOptions::switched, &features,
                     [&features](ViewSwitch which, bool on) {
                         for (const auto& [switched, feature] : ViewSwitched) {
                             // Only the matching pair changes; a switch absent from the table,
                             // such as Toolbar, changes nothing.
                             if (switched == which)
                                 features.setEnabled(feature, on);
                         }
                     });
    features.setEnabled(TypingAids, anyTypingAid(typingAids));
    // Turning completion on while all aids were off emits changed and enables TypingAids again.
    QObject::connect(&typingAids, &TypingAidOptions::changed, &features, [&features, &typingAids] {
        features.setEnabled(TypingAids, anyTypingAid(typingAids));
    });
}
