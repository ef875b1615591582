#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

// A QTextDocument reports its edits (contentsChange, which its page
// document follows) only once it has a layout, and its own layout measures
// fonts, which a program without a GUI application has not. This one lays
// nothing out, for tests and tools that run without a display:
//     reportEdits(&document);
//     PageDocument* page = PageDocument::of(&document);
class EditReportingLayout final : public QAbstractTextDocumentLayout {
public:
    explicit EditReportingLayout(QTextDocument* document)
        : QAbstractTextDocumentLayout(document) {}
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

inline void reportEdits(QTextDocument* document) {
    document->setDocumentLayout(new EditReportingLayout(document));
}
