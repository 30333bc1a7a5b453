#pragma once

#include "reports/print_target.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// A print target that writes the PDF document itself: one content stream
// per page, each text drawn as one run of the glyph ids of Qt's shaping
// (of its letters and their pairs, each shaped once, or of the whole text,
// once), the faces Qt picks embedded as TrueType subsets with a map back to
// their characters, so that the text stays selectable. Qt's own PDF
// engine writes every glyph as an operation of its own, which at hundreds
// of pages is most of the printout's time. Measures are those of
// PainterTarget on a PDF device of the same layout and resolution, so that
// a printout lays out the same on either.
//
// The jobs of a run follow one another in the one document, each starting
// on a new page; finish() gives the whole file.
class PdfTarget final : public PrintTarget {
public:
    PdfTarget(const QPageLayout& layout, int resolution, const QString& title);
    ~PdfTarget() override;

    void setFont(const QString& face, double points, bool bold) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    int columnWidth() const override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void newPage() override;
    Status endDoc() override;

    // The bytes of the whole document; nothing more is drawn after it.
    QByteArray finish();
    int pages() const { return static_cast<int>(pageIds_.size()); }

private:
    struct Face;
    struct Deflater;
    // A text shaped in one requested font: a run per font of the document
    // it needed.
    struct Run {
        int font = 0;        // in resources_
        int x = 0;           // the run's start from the text's, in twips
        std::string glyphs;  // the operand of TJ
    };
    // A font of the document: a face embedded as TrueType, or a slice of
    // up to 256 glyphs of a face drawn from its outlines (Type 3).
    struct Resource {
        int face = 0;
        int slice = -1;
    };
    struct Font {
        QFont font;
        QFontMetricsF metrics{font};
        int size = 0;  // in twips, the text space unit
        double ascent = 0;
        QHash<QString, std::vector<Run>> shaped;
        // The Latin letters' glyphs and their pairs' kerning, each shaped
        // once: most texts are made of these alone.
        struct Letter {
            bool known = false;
            bool plain = false;  // one glyph of its own, of a face embedded
            int face = -1;
            quint32 glyph = 0;
            char code[4] = {};  // the glyph as a string of TJ holds it
            int codeLength = 0;
        };
        std::array<Letter, 0x250> letters{};
        // By pair of letters, what TJ moves the second one by; NaN where
        // the pair shapes into something else than its letters. ASCII pairs
        // in a table (infinite where not yet known), the others by pair.
        std::vector<float> asciiKerning;
        QHash<quint32, float> kerning;
    };

    void ready();
    void endPage();
    const std::vector<Run>& shape(Font& font, const QString& text);
    bool shapeLetters(Font& font, const QString& text, Run& run);
    double kerning(Font& font, char16_t first, char16_t second);
    void shapeWithLayout(Font& font, const QString& text, std::vector<Run>& runs);
    const Font::Letter& letter(Font& font, char16_t c);
    void mapGlyph(int face, quint32 glyph, const QString& text);
    // The Type 3 font and its code for a glyph of a face not embedded.
    std::pair<int, int> outlineCode(int face, quint32 glyph);
    QByteArray type3Font(int face, int slice);
    int faceFor(const QRawFont& raw);
    int reserve(int count);
    void beginObject(int id);

    QPageLayout layout_;
    int resolution_;
    QString title_;
    QByteArray out_;
    std::vector<qint64> offsets_;  // by object id; 0 for the free entry
    std::vector<int> pageIds_;
    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QString, int> faceIndex_;
    std::vector<std::unique_ptr<Font>> fonts_;
    QHash<QString, int> fontIndex_;
    Font* font_ = nullptr;
    // The page being drawn: its rules and its texts, which PDF keeps apart.
    std::string rules_;
    std::string texts_;
    std::string content_;
    std::unique_ptr<Deflater> deflater_;
    std::vector<Resource> resources_;
    std::vector<Run> letterRuns_;
    bool pageOpen_ = false;
    bool pendingPage_ = false;
    bool finished_ = false;
    // The text state of the page being drawn.
    int pageFont_ = -1;
    int pageSize_ = 0;
    int lineX_ = 0;
    int lineY_ = 0;
};

}  // namespace qv
