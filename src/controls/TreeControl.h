#pragma once

#include <QMetaType>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTreeView>

#include <functional>
#include <optional>
#include <vector>

// The window's tree control: a QTreeView over a model of its own (TreeModel), whose column 0
// answers for each node its text (tabs included) in Qt::DisplayRole, its key in Qt::UserRole, its
// fore and back colours in Qt::ForegroundRole and Qt::BackgroundRole (none: no colour of its own)
// and its font in Qt::FontRole.
//
// What the control does of its own: a press of the left button on a node gives it the control's
// selection mark; nodes open and close only when the program says so (never by clicks or keys of
// the control itself); the picture is drawn at the top left of the node area and does not scroll.
namespace tallyboard {

class TreeControl;
class TreeModel;
struct TreeNodeRecord;

// A node, as a handle on its record; it is invalid once the tree's nodes are cleared.
class TreeNode {
public:
    TreeNode() = default;
    TreeNode(TreeNodeRecord* node, TreeControl* tree)
        : m_node(node)
        , m_tree(tree)
    {
    }

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const TreeNode& other) const { return m_node == other.m_node; }

    QString Key() const;
    QString Text() const;

    // Colour values (red + 256 * green + 65536 * blue); a back colour of -1 is none of its own.
    qint32 ForeColor() const;
    void setForeColor(qint32 color);
    qint32 BackColor() const;
    void setBackColor(qint32 color);

    bool FontBold() const;
    void setFontBold(bool bold);
    // Points; 1 to 32767.
    qint16 FontSize() const;
    void setFontSize(qint16 points);

    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);

    // The node this one is a child of, or none for a top-level node.
    TreeNode Parent() const;
    bool HasChildren() const;

    // What assistive technology reads beside the node's name (see TreeModel); the selected state
    // it is told is this one, whatever the tree's own selection mark.
    void setAccessibleDescription(const QString& description);
    void setAccessibleSelected(bool selected);

private:
    friend class TreeControl;
    QFont font() const;
    TreeModel& model() const;

    TreeNodeRecord* m_node = nullptr;
    TreeControl* m_tree = nullptr;
};

// The relationship of a new node to its relative.
enum TreeRelationship : int {
    tvwChild = 4, // the last child of the relative
};

class TreeNodes {
public:
    void Clear();
    // A top-level node after the existing ones.
    TreeNode Add(const QString& Key, const QString& Text);
    // Relationship tvwChild: the last child of the node keyed Relative. Keys are unique: a
    // duplicate key, an unknown relative or another relationship throws AutomationError 5.
    TreeNode Add(const QString& Relative, int Relationship, const QString& Key, const QString& Text);
    // Throws AutomationError 5 when no node has the key.
    TreeNode Item(const QString& Key) const;
    int Count() const;

private:
    friend class TreeControl;
    TreeNodes(TreeControl& tree, TreeModel& model)
        : m_tree(tree)
        , m_model(model)
    {
    }
    // The new node, or AutomationError 5 when its key was taken (null).
    TreeNode added(TreeNodeRecord* node, const QString& Key);

    TreeControl& m_tree;
    TreeModel& m_model;
    TreeNodeRecord* m_lastRelative = nullptr; // until the nodes are cleared
};

class TreeControl : public QTreeView {
    Q_OBJECT

public:
    // Mouse button and shift codes of the events.
    enum : qint16 { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum : qint16 { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    explicit TreeControl(QWidget* parent = nullptr);
    ~TreeControl() override;

    TreeNodes& Nodes() { return m_nodes; }
    const TreeNodes& Nodes() const { return m_nodes; }

    // Off while nodes are rebuilt: nothing is drawn until it is on again, and new top-level
    // nodes join the view only then, in one insertion (or when something asks the view about them).
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool redraw);

    QString TabStops() const { return m_tabStopsText; }
    void setTabStops(const QString& text);
    const QList<int>& tabStopPositions() const { return m_tabStops; }

    QPixmap Picture() const { return m_picture; }
    // A null pixmap removes the picture.
    void setPicture(const QPixmap& picture);

    // The node at a point in the coordinates of the mouse events, or none between or below nodes.
    TreeNode HitTest(qint32 x, qint32 y) const;

    // The node's row in the view's model, once it is in the view (asking puts waiting nodes in).
    QModelIndex indexOf(const TreeNode& node) const;
    // The node of a row of the view's model, or none.
    TreeNode nodeOf(const QModelIndex& index) const;
    TreeModel& treeModel() const { return *m_model; }
    // The headings over the node texts' columns, left to right, which assistive technology gets as
    // the tree's column headers.
    void setColumnHeadings(const QStringList& headings) { m_columnHeadings = headings; }
    const QStringList& columnHeadings() const { return m_columnHeadings; }

    // How the nodes' texts are said to assistive technology (see TreeModel::Speaker).
    void setAccessibleNames(std::function<QString(const QString& text, int depth)> speaker);
    static TreeNodeRecord* recordOf(const TreeNode& node) { return node.m_node; }

    // A learner's click on the node, for assistive technology: the pointer onto its row (scrolled
    // into view), a press and a release, so that every check of a click applies. A node under a
    // closed parent cannot be clicked.
    void clickAsLearner(const TreeNode& node);

    // The node the keys act on, which assistive technology is told has the focus while the tree
    // has it (and is told again as the mark moves). It is kept by key, so a refill of the same
    // nodes keeps it; under a closed parent it is that parent, and it is none once no node has
    // the key. Setting it scrolls it into view.
    void setFocusMark(const TreeNode& node);
    TreeNode focusMark() const;
    void clearFocusMark() { m_focusMarkKey.clear(); }
    // The shown node (under no closed parent) a key's step away from `from`; `from` itself when
    // there is none further. A page is as many rows as the node area shows.
    enum class Step { Up, Down, PageUp, PageDown, First, Last };
    TreeNode shownNode(const TreeNode& from, Step step) const;

    // Where each tab-separated piece of the node's text is drawn, in the mouse events' coordinates.
    QList<QRect> textColumns(const TreeNode& node) const;

    WId hWnd();

    // Where position 0 of the tab stops lies in the node area's coordinates.
    int tabOrigin() const;

    // The look the tree draws in: a style no widget is given, the palette and the font the nodes'
    // own fonts complete. A host's style sheet reaches a widget only through the style it asks and
    // its styled background; the tree, its rows, arrows, frame and scroll bar draw with this one.
    void setOwnLook(QStyle* style, const QPalette& palette, const QFont& font);
    QStyle* ownStyle() const;
    const QPalette& ownPalette() const { return m_ownPalette; }
    const QFont& ownFont() const { return m_ownFont; }
    // The open and close arrows' colour; none (invalid): the look's own.
    void setBranchColour(const QColor& colour);

    // A font that differs from `from` in its boldness or point size. Nodes take few distinct
    // fonts: each is made once and shared by every node that takes it.
    enum class FontChange { Bold, PointSize };
    QFont changedFont(const QFont& from, FontChange change, int value);

signals:
    // On a left-button press over a node, after MouseDown and while the button is still down.
    void NodeClick(tallyboard::TreeNode Node);
    // Writing 0 to both swallows the key before the control acts on it. Keys are Windows
    // virtual-key codes; a key without one reports 255.
    void KeyDown(qint16& KeyCode, qint16& Shift);
    // Coordinates are pixels of the node area.
    void MouseDown(qint16 Button, qint16 Shift, float x, float y);
    void MouseUp(qint16 Button, qint16 Shift, float x, float y);
    // Also when the pointer comes onto the node area: an enter at a point is a move to it.
    void MouseMove(qint16 Button, qint16 Shift, float x, float y);
    // The keyboard focus went to another control (not when the whole window lost activation).
    void LostFocus();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void updateGeometries() override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    friend class TreeNode;
    void pressed(QMouseEvent* event);
    void tellFocusMark();
    QModelIndex pageFrom(const QModelIndex& from, bool down) const;


    struct KnownFont {
        QFont from;
        FontChange change;
        int value;
        QFont to;
    };

    // First: the child events of the members after them already ask for the style.
    QPointer<QStyle> m_ownStyle;
    QPalette m_ownPalette;
    QFont m_ownFont;
    TreeModel* m_model; // a child of the control
    TreeNodes m_nodes;
    std::vector<KnownFont> m_knownFonts;
    QStringList m_columnHeadings;
    QString m_tabStopsText;
    QList<int> m_tabStops;
    QPixmap m_picture;
    QString m_focusMarkKey;
    QColor m_branchColour;
    std::optional<QPalette> m_branchPalette; // the own palette with the arrows' colour
};

} // namespace tallyboard

Q_DECLARE_METATYPE(tallyboard::TreeNode)
