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

} // namespace tallyboard
