#pragma once

#include "editing/findstate.h"

#include <QString>

#include <optional>

// Replacing what the search finds, for the replace dialog. The matching is
// the search's own (matchFrom): the same letter-case rule, the same regular
// expressions.

// The text that takes the place of the selection start..start + length when
// the selection is a whole match of the state's search; nothing otherwise.
std::optional<QString> replacementForSelection(const QString& text, qsizetype start,
                                               qsizetype length, const FindState& state);

// What replacing every match changes, as one edit: the part of the old text
// from the first match's start to the last match's end, and what stands
// there afterwards.
struct ReplaceAllResult {
    int count = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    QString replacement;

    // The whole text after the replacing.
    QString applyTo(const QString& oldText) const;
};

// Replaces every match from the start of the text, left to right, matches
// not overlapping, in one pass over the text. Nothing is replaced for an
// empty search text or an invalid regular expression (see patternError).
ReplaceAllResult replaceAll(const QString& text, const FindState& state);
