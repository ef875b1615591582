#pragma once

#include <QString>

class DocumentDecorations;
class FindInFilesControl;
class PageCheckControl;
class RecoveryStore;
class TypingAidOptions;
class ViewOptions;

// The names the program registers its document features under.
namespace DocumentFeature {
// The text box's marks: the tag marks, and the makers of the next three.
inline const QString TextBoxMarks = QStringLiteral("textBoxMarks");
inline const QString Colours = QStringLiteral("colours");
inline const QString LineNumbers = QStringLiteral("lineNumbers");
inline const QString WideSpaces = QStringLiteral("wideSpaces");
inline const QString TypingAids = QStringLiteral("typingAids");
inline const QString PageCheck = QStringLiteral("pageCheck");
inline const QString FindInFiles = QStringLiteral("findInFiles");
inline const QString Recovery = QStringLiteral("recovery");
} // namespace DocumentFeature

// What the document features share, owned by the main window for the run.
struct DocumentFeatureContext {
    ViewOptions& viewOptions;
    TypingAidOptions& typingAids;
    RecoveryStore& recovery;
    PageCheckControl& checker;
    FindInFilesControl& findInFiles;
};

// Registers every feature of a document window, once at start-up, and sets
// each switch from the option that drives it, following the option from then
// on: the colours, the line numbers, the wide-space marks and the page
// check's marks follow the view options, the typing aids are on while any of
// them is.
void registerDocumentFeatures(DocumentDecorations& features, const DocumentFeatureContext& context);
