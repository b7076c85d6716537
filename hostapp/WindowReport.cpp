/*
 * Reads a live tool window through Qt's general widget and model interfaces and turns what it
 * finds into JSON or plain text. Controls are found by object name and tree contents come from
 * model roles, so the tool's own classes are not needed. windowReport collects the whole window as
 * nested objects, while describeWindow condenses it into lines and takes the entered marks from
 * the menu data. Recorded calls and menu items have writers of their own. The functions hand out
 * borrowed pointers and change nothing in the window; since they read widgets, they belong on the
 * GUI thread.
 */
#include "WindowReport.h"

#include "JsonText.h"
#include "MenuData.h"
#include "ToolManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QItemSelectionModel>
#include <QTreeView>

namespace tallyboard::host {

using namespace Qt::StringLiterals;

namespace {

constexpr double TwipsPerInch = 1440.0;

// The context of the summary's texts, which follow the host's language.
struct Summary {
    Q_DECLARE_TR_FUNCTIONS(Summary)
};

// The search covers all descendants, and both name and type must match: a widget of that name but
// another class gives null. A null window passes through as null, so callers need not test it
// first.
template <typename T> T* namedChild(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A model may answer a colour role with a QColor or with a brush, so the stored type decides how
// it is unpacked. A value that converts to neither ends as the default brush's colour, black.
QColor colorOfRole(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    return value.value<QBrush>().color();
}

QFont nodeFont(const QTreeView* tree, const QModelIndex& node)
{
    const QVariant own = node.data(Qt::FontRole);
    return own.isValid() ? own.value<QFont>() : tree->font();
}

QString keyOf(const QModelIndex& node)
{
    return node.data(Qt::UserRole).toString();
}

// The children of a node, or the top-level nodes for an invalid index.
QList<QModelIndex> childrenOf(const QTreeView* tree, const QModelIndex& parent)
{
    // Only column 0 is read, and a view without a model has no children. The indexes are not
    // persistent: use them before the model changes.
    QList<QModelIndex> children;
    const QAbstractItemModel* model = tree->model();
    if (!model)
        return children;
    const int rows = model->rowCount(parent);
    children.reserve(rows);
    for (int row = 0; row < rows; ++row)
        children.append(model->index(row, 0, parent));
    return children;
}

// Where a control lies in the window's pixels.
QJsonObject placeOf(QWidget* window, QWidget* control)
{
    // mapTo needs the window to be an ancestor of the control, which holds for controls found with
    // findChild. Visibility is taken relative to the window, so a control that is not itself
    // hidden reports true even while the whole window is hidden.
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    return {{QStringLiteral("left"), at.x()},
            {QStringLiteral("top"), at.y()},
            {QStringLiteral("width"), control->width()},
            {QStringLiteral("height"), control->height()},
            {QStringLiteral("visible"), control->isVisibleTo(window)}};
}

QJsonObject exitButtonReport(QWidget* window, QAbstractButton* exit)
{
    QJsonObject report = placeOf(window, exit);
    // The caption a screen reader reads: the button draws its own.
    report.insert(QStringLiteral("caption"), exit->accessibleName());
    report.insert(QStringLiteral("pointedAt"), exit->underMouse());
    return report;
}

QJsonObject labelReport(QWidget* window, QLabel* label)
{
    QJsonObject report = placeOf(window, label);
    // A label's entry keeps its position and visibility but not its size, which also leaves the
    // key "size" to mean the font's points.
    report.remove(QStringLiteral("width"));
    report.remove(QStringLiteral("height"));
    const QFont font = label->font();
    report.insert(QStringLiteral("text"), label->text());
    report.insert(QStringLiteral("font"), font.family());
    report.insert(QStringLiteral("bold"), font.bold());
    // This is -1 for a font whose size was set in pixels.
    report.insert(QStringLiteral("size"), font.pointSizeF());
    report.insert(QStringLiteral("color"), colorValueOf(label->palette().color(label->foregroundRole())));
    return report;
}

QString plainText(const QModelIndex& node)
{
    // Static, so that the pattern is compiled once. A run of tabs of whatever length becomes two
    // spaces: "A<tab><tab>B" gives "A  B".
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    return node.data(Qt::DisplayRole).toString().replace(tabs, QStringLiteral("  ")).trimmed();
}

// The unit whose lessons the lesson tree holds: the first two parts of a lesson's key.
QString chosenUnitKey(const QTreeView* lessons)
{
    // The unit is derived from the first top-level lesson alone, not from a selection in the unit
    // tree. A first key "2.3.1" gives "2.3"; a key without a dot, an empty tree or a null one
    // gives an empty string.
    const QList<QModelIndex> top = lessons ? childrenOf(lessons, {}) : QList<QModelIndex>();
    if (top.isEmpty())
        return {};
    const QStringList parts = keyOf(top.first()).split(u'.');
    return parts.size() >= 2 ? parts.at(0) + u'.' + parts.at(1) : QString();
}

void describeNodes(QString& out, const QTreeView* tree, const QModelIndex& parent, int depth)
{
    for (const QModelIndex& child : childrenOf(tree, parent)) {
        // Parents come before their children, and each level indents two more spaces: depth 0
        // starts at column 2, depth 2 at column 6.
        out += QString(2 + 2 * depth, u' ') + keyOf(child) + QStringLiteral("  ") + plainText(child) + u'\n';
        describeNodes(out, tree, child, depth + 1);
    }
}

QModelIndex findNodeUnder(const QTreeView* tree, const QModelIndex& parent, const QString& key)
{
    for (const QModelIndex& child : childrenOf(tree, parent)) {
        // A node is compared before its descendants, and its whole branch before the next sibling,
        // so of duplicate keys the first in that order is returned.
        if (keyOf(child) == key)
            return child;
        if (const QModelIndex found = findNodeUnder(tree, child, key); found.isValid())
            return found;
    }
    return {};
}

} // namespace

QWidget* findToolWindow()
{
    // The list holds child widgets and hidden ones too, so the window is found when a host has
    // embedded it or not yet shown it.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmTallyboard"))
            return widget;
    return nullptr;
}

QTreeView* unitTreeOf(QWidget* window)
{
    return namedChild<QTreeView>(window, "SSUnitTree");
}

QTreeView* lessonTreeOf(QWidget* window)
{
    return namedChild<QTreeView>(window, "SSLessonTree");
}

QAbstractButton* exitButtonOf(QWidget* window)
{
    return namedChild<QAbstractButton>(window, "roseExit");
}

QModelIndex findNode(const QTreeView* tree, const QString& key)
{
    return tree ? findNodeUnder(tree, {}, key) : QModelIndex();
}

qint32 colorValueOf(const QColor& color)
{
    // Red 255, green 128, blue 0 gives 255 + 32768 = 33023. Alpha is dropped, and the largest
    // value, 16777215 for white, fits the type easily.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

qint32 nodeForeColor(const QTreeView* tree, const QModelIndex& node)
{
    const QVariant own = node.data(Qt::ForegroundRole);
    if (own.isValid())
        return colorValueOf(colorOfRole(own));
    return colorValueOf(tree->palette().color(QPalette::Text));
}

qint32 nodeBackColor(const QModelIndex& node)
{
    // Colour values start at 0, so -1 cannot be mistaken for a colour.
    const QVariant own = node.data(Qt::BackgroundRole);
    return own.isValid() ? colorValueOf(colorOfRole(own)) : -1;
}

int pointerCode()
{
    // Only the application-wide override is looked at; a cursor set on a single widget does not
    // show up here.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor)
        return 0;
    return cursor->shape() == Qt::WaitCursor ? 11 : 99;
}

// The origin of the result depends on the case: a sub-window or plain child is placed relative to
// its parent, a top-level window relative to the desktop. Use outerGeometryOnScreen where
// positions must be comparable.
QRect outerGeometry(const QWidget* window)
{
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        return sub->geometry();
    return window->isWindow() ? window->frameGeometry() : window->geometry();
}

QJsonObject pixelRect(const QRect& rect)
{
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()}};
}

QRect outerGeometryOnScreen(const QWidget* window)
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    const QWidget* outer = sub ? static_cast<const QWidget*>(sub) : window;
    // A top-level window's frame is already in desktop coordinates; anything embedded has its
    // corner mapped there, with its size unchanged.
    if (outer->isWindow())
        return outer->frameGeometry();
    return QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size());
}

// At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 100 pixels give 1500. The same density
// is assumed when there is no screen. The axes have separate functions because their logical
// densities can differ.
double twipsX(double pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixels * TwipsPerInch / (screen ? screen->logicalDotsPerInchX() : 96.0);
}

double twipsY(double pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixels * TwipsPerInch / (screen ? screen->logicalDotsPerInchY() : 96.0);
}

// Recursion takes in the full subtree from the model, so children of collapsed nodes are reported
// too; "expanded" tells whether the view has them open. The font size is rounded to whole points
// here, unlike a label's: 8.25 becomes 8.
QJsonObject nodeReport(const QTreeView* tree, const QModelIndex& node)
{
    const QFont font = nodeFont(tree, node);
    QJsonArray children;
    for (const QModelIndex& child : childrenOf(tree, node))
        children.append(nodeReport(tree, child));
    // A view without a model has no selection model, hence the null test below.
    const QItemSelectionModel* selection = tree->selectionModel();
    return {{QStringLiteral("key"), keyOf(node)},
            {QStringLiteral("text"), node.data(Qt::DisplayRole).toString()},
            {QStringLiteral("accessibleName"), node.data(Qt::AccessibleTextRole).toString()},
            {QStringLiteral("accessibleDescription"), node.data(Qt::AccessibleDescriptionRole).toString()},
            {QStringLiteral("fore"), nodeForeColor(tree, node)},
            {QStringLiteral("back"), nodeBackColor(node)},
            {QStringLiteral("bold"), font.bold()},
            {QStringLiteral("size"), qRound(font.pointSizeF())},
            {QStringLiteral("expanded"), tree->isExpanded(node)},
            {QStringLiteral("selected"), selection && selection->isSelected(node)},
            {QStringLiteral("children"), children}};
}

QJsonObject treeReport(QWidget* window, QTreeView* tree)
{
    QJsonObject report = placeOf(window, tree);
    report.insert(QStringLiteral("font"), tree->font().family());
    QJsonArray nodes;
    for (const QModelIndex& node : childrenOf(tree, {}))
        nodes.append(nodeReport(tree, node));
    report.insert(QStringLiteral("nodes"), nodes);
    return report;
}

QJsonValue windowReport(QWidget* window)
{
    if (!window)
        return QJsonValue::Null;
    const QRect outer = outerGeometry(window);
    QJsonObject labels;
    // The names become the keys of the object, so unnamed labels are skipped, and of labels
    // sharing a name only the last one visited stays.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
            labels.insert(label->objectName(), labelReport(window, label));
    // A missing tree is reported as null, which a reader can tell from an empty tree: that is an
    // object whose "nodes" array is empty.
    const auto treeOrNull = [window](QTreeView* tree) -> QJsonValue {
        return tree ? QJsonValue(treeReport(window, tree)) : QJsonValue(QJsonValue::Null);
    };
    QAbstractButton* exit = exitButtonOf(window);
    // The control of the window the keys go to (also while the host's window is not active).
    const QWidget* focus = window->window()->focusWidget();
    // When the window is embedded, the focus widget asked for above belongs to the host's
    // top-level window and may lie outside the tool; the report then gives null rather than a
    // foreign name.
    const bool focusInWindow = focus && (focus == window || window->isAncestorOf(focus));
    // The tool's following of the learner's file, once the host has asked for it.
    QJsonValue following;
    // The counters are read as properties by name, so a missing one reads as false or 0. Without
    // such an object "following" stays null.
    if (const QObject* follower = window->findChild<QObject*>(QStringLiteral("progressFollowing")))
        following = QJsonObject{{QStringLiteral("pending"), follower->property("pending").toBool()},
                                {QStringLiteral("reloads"), follower->property("reloads").toInt()},
                                {QStringLiteral("retries"), follower->property("retries").toInt()}};
    // Units are mixed: the outer left, top, width and height are in twips, while "onScreen" and
    // the places of labels, trees and button are in pixels.
    QJsonObject report{{QStringLiteral("caption"), window->windowTitle()},
                       {QStringLiteral("visible"), window->isVisible()},
                       {QStringLiteral("enabled"), window->isEnabled()},
                       {QStringLiteral("left"), twipsX(outer.x())},
                       {QStringLiteral("top"), twipsY(outer.y())},
                       {QStringLiteral("width"), twipsX(outer.width())},
                       {QStringLiteral("height"), twipsY(outer.height())},
                       {QStringLiteral("onScreen"), pixelRect(outerGeometryOnScreen(window))},
                       {QStringLiteral("pointer"), pointerCode()},
                       {QStringLiteral("focus"), focusInWindow ? QJsonValue(focus->objectName()) : QJsonValue()},
                       {QStringLiteral("following"), following},
                       {QStringLiteral("labels"), labels},
                       {QStringLiteral("unitTree"), treeOrNull(unitTreeOf(window))},
                       {QStringLiteral("lessonTree"), treeOrNull(lessonTreeOf(window))},
                       {QStringLiteral("exitButton"),
                        exit ? QJsonValue(exitButtonReport(window, exit)) : QJsonValue(QJsonValue::Null)}};
    return report;
}

QJsonObject hostWindowReport(const QMainWindow* window)
{
    // Both rectangles are cut to this screen: a client area from x -10 with width 500, on a screen
    // starting at 0, is reported as x 0, width 490. With no screen, or no overlap, the result is
    // all zeros.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect shown = screen ? screen->geometry() : QRect();
    const QWidget* central = window->centralWidget();
    const QRect centralRect = central ? QRect(central->mapToGlobal(QPoint(0, 0)), central->size()) : QRect();
    const QStatusBar* status = window->findChild<QStatusBar*>();
    return {{QStringLiteral("client"), pixelRect(window->geometry() & shown)},
            {QStringLiteral("central"), pixelRect(centralRect & shown)},
            {QStringLiteral("status"), status ? status->currentMessage() : QString()}};
}

QJsonObject callReport(const HostCall& call)
{
    QJsonObject report{{QStringLiteral("call"), call.call}, {QStringLiteral("ResID"), call.ResID}};
    // The kind of call decides which arguments are written, so fields that merely stayed zero are
    // left out. RequestClose gets neither group; an unrecognised name gets both, so that nothing
    // it carries is lost.
    const bool placement = call.call == QLatin1String("ReportShutdown");
    const bool error =
        call.call == QLatin1String("ReportError") || call.call == QLatin1String("ShutdownFailed");
    const bool known = placement || error || call.call == QLatin1String("RequestClose");
    if (error || !known) {
        report.insert(QStringLiteral("Code"), call.Code);
        report.insert(QStringLiteral("Text"), call.Text);
    }
    if (placement || !known) {
        report.insert(QStringLiteral("Left"), double(call.Left));
        report.insert(QStringLiteral("Top"), double(call.Top));
        report.insert(QStringLiteral("Width"), double(call.Width));
        report.insert(QStringLiteral("Height"), double(call.Height));
    }
    return report;
}

void writeMenuReport(JsonText& out, const MenuCollection* menu)
{
    out.beginArray();
    // Positions in the collection count from 1. A null menu skips the loop and still writes an
    // empty array, so the output stays well formed.
    for (int position = 1; menu && position <= menu->Count(); ++position) {
        const MenuItem* item = menu->itemAt(position);
        out.beginObject();
        out.key("ToolId"_L1);
        out.value(QStringView(item->ToolId()));
        out.key("Entered"_L1);
        out.value(item->Entered());
        out.key("TotalSeconds"_L1);
        out.value(double(item->TotalSeconds()));
        out.key("LastDate"_L1);
        // An item without a valid date gets an explicit null, so each object has the same four
        // keys.
        if (item->LastDate().isValid())
            out.value(QStringView(item->LastDate().toString(Qt::ISODate)));
        else
            out.null();
        out.endObject();
    }
    out.endArray();
}

QString describeCall(const HostCall& call)
{
    // The text is filled in last, so a percent sequence inside it is not taken for a place marker.
    if (call.call == QLatin1String("ReportError") || call.call == QLatin1String("ShutdownFailed"))
        return QStringLiteral("%1 %2: code %3, \"%4\"")
            .arg(call.call, call.ResID)
            .arg(call.Code)
            .arg(call.Text);
    if (call.call == QLatin1String("ReportShutdown"))
        return QStringLiteral("%1 %2: left %3, top %4, width %5, height %6 twips")
            .arg(call.call, call.ResID)
            .arg(call.Left)
            .arg(call.Top)
            .arg(call.Width)
            .arg(call.Height);
    return QStringLiteral("%1 %2").arg(call.call, call.ResID);
}

QString describeWindow(QWidget* window, const MenuCollection* menu)
{
    if (!window)
        return Summary::tr("The tool has no window.") + u'\n';
    // The outside size includes the frame or sub-window around the tool; the inside size is the
    // widget's own.
    const QRect outer = outerGeometry(window);
    QString out = Summary::tr("Window \"%1\": %2, %3 x %4 pixels outside, %5 x %6 inside")
                      .arg(window->windowTitle(), window->isVisible() ? Summary::tr("shown") : Summary::tr("hidden"))
                      .arg(outer.width())
                      .arg(outer.height())
                      .arg(window->width())
                      .arg(window->height()) +
                  u'\n';
    if (auto* user = namedChild<QLabel>(window, "lblUserName"))
        out += Summary::tr("Learner: %1").arg(user->text()) + u'\n';

    QTreeView* units = unitTreeOf(window);
    QTreeView* lessons = lessonTreeOf(window);
    // This is empty while the lesson tree has no nodes, and then no unit with a key gets the ">"
    // mark.
    const QString chosen = chosenUnitKey(lessons);
    if (units) {
        out += Summary::tr("Units (> chosen, + entered):") + u'\n';
        for (const QModelIndex& unit : childrenOf(units, {})) {
            const QString key = keyOf(unit);
            // Units are matched to menu items by key. Without a menu, or without a matching item,
            // the entered mark stays blank.
            const MenuItem* item = menu ? menu->find(key) : nullptr;
            // A chosen and entered unit "2.3" reads "  >+ 2.3  Title"; blanks stand in for absent
            // marks, so the keys stay aligned.
            out += QStringLiteral("  %1%2 %3  %4\n")
                       .arg(QChar(key == chosen ? u'>' : u' '))
                       .arg(QChar(item && item->Entered() ? u'+' : u' '))
                       .arg(key, plainText(unit));
        }
    }
    // A missing tree, a tree without a model and one without rows all end in the same "no unit
    // chosen" line.
    if (lessons && lessons->model() && lessons->model()->rowCount() > 0) {
        out += Summary::tr("Lessons of unit %1:").arg(chosen) + u'\n';
        describeNodes(out, lessons, {}, 0);
    } else {
        out += Summary::tr("No unit chosen: the lesson tree is empty.") + u'\n';
    }
    return out;
}

} // namespace tallyboard::host
