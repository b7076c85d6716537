#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label of the skin: a QLabel with its text, which draws that text itself in the font and colour
// the skin gave it, on a transparent ground. A host's style sheet reaches a widget through the
// style it asks and its styled background; this label asks neither, so a sheet that gives labels
// another font, colour or background changes nothing of it.
namespace tallyboard {

class SkinLabel : public QLabel {
    Q_OBJECT

public:
    explicit SkinLabel(const QString& text, QWidget* parent = nullptr);

    // The font and colour it draws in; also the widget's own, for those who read them.
    void setSkinFont(const QFont& font);
    QFont skinFont() const { return m_font; }
    void setSkinColour(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_colour;
};

// A sheet's background rule marks a widget for a styled background, which Qt paints before the
// widget's own paint: the skin's controls keep theirs transparent.
void keepOwnBackground(QWidget* widget);
// The same after the events a style's polish comes with (the widget's own polish, a new style).
void keepOwnBackgroundAfter(QWidget* widget, const QEvent* event);

// A font whose every property is its own: a painter completes a font's unset properties from the
// widget's font, which a host's style sheet may have made italic or another family.
QFont wholeFont(const QFont& font);

} // namespace tallyboard
